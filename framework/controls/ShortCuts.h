#pragma once
// Keyboard shortcuts of menu items, coded as the classic library codes them: the virtual key
// in the low byte, with scShift, scCtrl and scAlt added (Ctrl+O is 0x404F, 16463), so stored
// forms keep their numbers.

#include <windows.h>

#include <cstdint>
#include <string>

namespace vcl {

using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

constexpr TShortCut ShortCut(WORD key, TShortCut modifiers = scNone) noexcept {
  return static_cast<TShortCut>((key & 0xFF) | modifiers);
}

// As a menu shows it: "Ctrl+O", "Ctrl+Shift+F5", "Del"; empty for none.
std::wstring ShortCutToText(TShortCut shortCut);

// The shortcut a key pressed now makes with the modifiers held (GetKeyState); scNone for a
// modifier key alone.
TShortCut ShortCutOfKey(WORD key);

}  // namespace vcl
