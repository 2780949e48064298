#pragma once
// Access keys: the letter after a single & in a caption. The form asks its controls in turn
// with CM_DIALOGCHAR whose access key a typed character is; the one that has it acts (a button
// clicks, a label focuses its FocusControl) and answers 1.

#include <windows.h>

#include <string>

namespace vcl {

inline constexpr UINT CM_BASE = 0xB000;
// wParam: the character. Result: 1 when the control took it.
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;

// Whether `key` is the access key of `caption`, letter case aside ("&&" is a plain &).
bool IsAccessKey(wchar_t key, const std::wstring& caption);

}  // namespace vcl
