/*
 * Turns shortcut codes into menu text, and builds a code from a key press plus the modifiers held.
 * KeyName spells the key in the low byte: fixed names for letters, digits, function, numpad and
 * common keys, and the keyboard layout's name for the rest. ShortCutToText puts the modifiers in
 * front of that name.
 */
#include "controls/ShortCuts.h"

namespace vcl {

namespace {

std::wstring KeyName(WORD key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::wstring(1, static_cast<wchar_t>(key));
  // VK_F1 to VK_F24 are consecutive, so VK_F5 gives "F5".
  if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return L"Num " + std::to_wstring(key - VK_NUMPAD0);
  switch (key) {
    case VK_BACK: return L"Backspace";
    case VK_TAB: return L"Tab";
    case VK_RETURN: return L"Enter";
    case VK_ESCAPE: return L"Esc";
    case VK_SPACE: return L"Space";
    case VK_PRIOR: return L"PgUp";
    case VK_NEXT: return L"PgDn";
    case VK_END: return L"End";
    case VK_HOME: return L"Home";
    case VK_LEFT: return L"Left";
    case VK_UP: return L"Up";
    case VK_RIGHT: return L"Right";
    case VK_DOWN: return L"Down";
    case VK_INSERT: return L"Ins";
    case VK_DELETE: return L"Del";
    case VK_ADD: return L"Num +";
    case VK_SUBTRACT: return L"Num -";
    case VK_MULTIPLY: return L"Num *";
    case VK_DIVIDE: return L"Num /";
    case VK_OEM_PLUS: return L"+";
    case VK_OEM_MINUS: return L"-";
    case VK_OEM_COMMA: return L",";
    case VK_OEM_PERIOD: return L".";
    default: break;
  }
  // What the keyboard layout calls it, for the rest.
  const UINT scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  wchar_t name[64]{};
  // GetKeyNameTextW expects the scan code in bits 16 to 23 of its argument.
  if (scanCode && GetKeyNameTextW(static_cast<LONG>(scanCode << 16), name, 64) > 0) return name;
  return L"";
}

// While the key is down, GetKeyState sets the high bit, which makes the SHORT negative.
bool Held(int key) { return GetKeyState(key) < 0; }

}  // namespace

std::wstring ShortCutToText(TShortCut shortCut) {
  const std::wstring key = KeyName(static_cast<WORD>(shortCut & 0xFF));
  // A key with no name makes the whole text empty, modifiers included.
  if (key.empty()) return L"";
  std::wstring text;
  // The modifiers are always written in the order Ctrl, Alt, Shift.
  if (shortCut & scCtrl) text += L"Ctrl+";
  if (shortCut & scAlt) text += L"Alt+";
  if (shortCut & scShift) text += L"Shift+";
  return text + key;
}

TShortCut ShortCutOfKey(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
      return scNone;
    default:
      break;
  }
  // Only keys that fit in the low byte can be coded.
  if (key > 0xFF) return scNone;
  TShortCut modifiers = scNone;
  if (Held(VK_SHIFT)) modifiers |= scShift;
  if (Held(VK_CONTROL)) modifiers |= scCtrl;
  if (Held(VK_MENU)) modifiers |= scAlt;
  return ShortCut(key, modifiers);
}

}  // namespace vcl
