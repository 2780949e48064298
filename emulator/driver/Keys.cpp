/*
 * Turns step words into keyboard input records and sends them to a window in front. KeyNamed
 * resolves one key name to a virtual key plus the modifiers the layout needs. ChordInput joins
 * several such keys into one press-and-release sequence. TextInput makes Unicode records that need
 * no layout. SendToWindow must bring the window to the foreground before SendInput, since the
 * input goes to the foreground thread, and then waits for the program to settle.
 */
#include "Keys.h"

#include "Steps.h"

#include <cwctype>
#include <utility>

namespace drive {

namespace {

// Pause between tries in BringToFront, which calls SetForegroundWindow again each round until the
// window is in front or the deadline passes.
constexpr DWORD kForegroundRoundMs = 50;

// Searched in order with SameLetters, so case does not matter and the first match wins; "Apps" and
// "Menu" both give VK_APPS.
const std::pair<const wchar_t*, WORD> kNamedKeys[] = {
    {L"Tab", VK_TAB},         {L"Enter", VK_RETURN},   {L"Esc", VK_ESCAPE},   {L"Space", VK_SPACE},
    {L"Up", VK_UP},           {L"Down", VK_DOWN},      {L"Left", VK_LEFT},    {L"Right", VK_RIGHT},
    {L"Home", VK_HOME},       {L"End", VK_END},        {L"PageUp", VK_PRIOR}, {L"PageDown", VK_NEXT},
    {L"Backspace", VK_BACK},  {L"Delete", VK_DELETE},  {L"Insert", VK_INSERT}, {L"Apps", VK_APPS},
    {L"Menu", VK_APPS},       {L"F1", VK_F1},          {L"F2", VK_F2},        {L"F3", VK_F3},
    {L"F4", VK_F4},           {L"F5", VK_F5},          {L"F6", VK_F6},        {L"F7", VK_F7},
    {L"F8", VK_F8},           {L"F9", VK_F9},          {L"F10", VK_F10},      {L"F11", VK_F11},
    {L"F12", VK_F12},         {L"Shift", VK_SHIFT},    {L"Ctrl", VK_CONTROL}, {L"Alt", VK_MENU},
    {L"Win", VK_LWIN}};

// Keys of the extended set (beside the main block), which the keyboard marks as such: without
// the mark Delete or Home would read as the number pad's.
bool IsExtended(WORD key) {
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: case VK_PRIOR:
    case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_APPS: case VK_LWIN:
      return true;
    default:
      return false;
  }
}

// True only when both strings end together, so "F1" does not match "F10": the loop stops at the
// end of "F1" while b still has '0'.
bool SameLetters(const std::wstring& a, const wchar_t* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return i == a.size() && !b[i];
}

// The key and the modifiers the layout needs for it.
struct TKey {
  WORD key;
  std::vector<WORD> modifiers;
};

// Lookup order is the named table first, then an ASCII letter or digit, then whatever the keyboard
// layout can type; anything else throws.
TKey KeyNamed(const std::wstring& name) {
  for (const auto& [known, key] : kNamedKeys)
    if (SameLetters(name, known)) return {key, {}};
  // For ASCII letters and digits the virtual-key code equals the upper-case character, so "a"
  // becomes 0x41, the A key. Non-ASCII letters fall through to VkKeyScanW.
  if (name.size() == 1 && std::iswalnum(name[0]) && name[0] < 0x80)
    return {static_cast<WORD>(std::towupper(name[0])), {}};
  if (name.size() == 1) {
    // VkKeyScanW gives -1 when the layout has no key for the character. Otherwise the low byte is
    // the key and the high byte holds shift bits: 1 is Shift, 2 is Ctrl, 4 is Alt.
    const SHORT scan = VkKeyScanW(name[0]);
    if (scan != -1) {
      TKey typed{static_cast<WORD>(LOBYTE(scan)), {}};
      const BYTE shifts = HIBYTE(scan);
      if (shifts & 1) typed.modifiers.push_back(VK_SHIFT);
      if (shifts & 2) typed.modifiers.push_back(VK_CONTROL);
      if (shifts & 4) typed.modifiers.push_back(VK_MENU);
      return typed;
    }
  }
  throw TStepError{L"no such key: \"" + name + L"\" (type \"TEXT\" types any character)"};
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  // A scan code is filled in as well, for programs that read the scan code rather than the virtual
  // key.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtended(key) ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

INPUT CharacterInput(wchar_t unit, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  // With KEYEVENTF_UNICODE the UTF-16 unit itself travels in wScan and wVk stays 0.
  input.ki.wScan = unit;
  input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

void BringToFront(HWND window, const TDeadline& deadline) {
  while (GetForegroundWindow() != window) {
    SetForegroundWindow(window);
    if (deadline.Passed()) deadline.Fail(L"the window to come to the front");
    Sleep(kForegroundRoundMs);
  }
}

}  // namespace

// Tracing "Ctrl++": after "Ctrl", the first '+' starts a new empty name, and the second '+' lands
// in that empty name, giving "Ctrl" and "+". "Ctrl+" leaves an empty last name and throws, as does
// an empty chord.
std::vector<INPUT> ChordInput(const std::wstring& chord) {
  // The names between the "+"; a "+" that begins a name is the plus key itself ("Ctrl++").
  std::vector<std::wstring> names(1);
  for (wchar_t c : chord) {
    if (c == L'+' && !names.back().empty())
      names.emplace_back();
    else
      names.back() += c;
  }
  std::vector<WORD> keys;
  for (const std::wstring& name : names) {
    if (name.empty()) throw TStepError{L"a key is missing in \"" + chord + L"\""};
    const TKey key = KeyNamed(name);
    // The layout's modifiers go just before their key. If "%" needs Shift, then "Ctrl+%" presses
    // Ctrl, then Shift, then the key.
    keys.insert(keys.end(), key.modifiers.begin(), key.modifiers.end());
    keys.push_back(key.key);
  }
  std::vector<INPUT> input;
  for (WORD key : keys) input.push_back(KeyInput(key, false));
  // Releases walk the same list backwards, so the first key pressed is the last one let go.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) input.push_back(KeyInput(*key, true));
  return input;
}

std::vector<INPUT> TextInput(const std::wstring& text) {
  std::vector<INPUT> input;
  for (wchar_t unit : text) {
    input.push_back(CharacterInput(unit, false));
    input.push_back(CharacterInput(unit, true));
  }
  return input;
}

void SendToWindow(HWND window, const std::vector<INPUT>& input, const TDeadline& deadline) {
  BringToFront(window, deadline);
  // SendInput returns how many records it inserted, so any shortfall means part of the chord or
  // text never reached the queue.
  if (SendInput(static_cast<UINT>(input.size()), const_cast<INPUT*>(input.data()), sizeof(INPUT)) != input.size())
    throw TStepError{L"the keys could not be sent"};
  Settle(window, deadline);
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Null when the thread's GUI information cannot be read, as well as when nothing has the focus.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

}  // namespace drive
