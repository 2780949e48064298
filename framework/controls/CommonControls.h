#pragma once
// The system's control classes that native controls are made from. Each is made available
// once per process, on first use: the common controls by InitCommonControlsEx, the rich edit
// by loading its DLL from the system folder.

#include <windows.h>

#include <string>

namespace vcl {

// Registers the common control classes of the ICC_* flags that were not registered yet.
void UseCommonControls(DWORD classes);

// The window class of the system rich edit control: "RICHEDIT50W" from Msftedit.dll, or
// "RichEdit20W" from riched20.dll where that is missing. Raises Exception when neither loads.
const std::wstring& RichEditClassName();

}  // namespace vcl
