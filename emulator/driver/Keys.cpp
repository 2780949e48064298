#include "Keys.h"

#include "Steps.h"

#include <cwctype>
#include <utility>
#include <vector>

namespace drive {

namespace {

constexpr UINT kAnswerTimeoutMs = 10000;
constexpr ULONGLONG kForegroundTimeoutMs = 5000;

const std::pair<const wchar_t*, WORD> kNamedKeys[] = {
    {L"Tab", VK_TAB},       {L"Enter", VK_RETURN},   {L"Esc", VK_ESCAPE},     {L"Space", VK_SPACE},
    {L"Up", VK_UP},         {L"Down", VK_DOWN},      {L"Left", VK_LEFT},      {L"Right", VK_RIGHT},
    {L"Home", VK_HOME},     {L"End", VK_END},        {L"PageUp", VK_PRIOR},   {L"PageDown", VK_NEXT},
    {L"Backspace", VK_BACK}, {L"Delete", VK_DELETE}, {L"F1", VK_F1},          {L"F4", VK_F4},
    {L"F10", VK_F10},       {L"Apps", VK_APPS},
    {L"Shift", VK_SHIFT},   {L"Ctrl", VK_CONTROL},   {L"Alt", VK_MENU}};

WORD VirtualKey(const std::wstring& name) {
  for (const auto& [known, key] : kNamedKeys)
    if (name == known) return key;
  // A letter or digit is its own key.
  if (name.size() == 1 && std::iswalnum(name[0])) return static_cast<WORD>(std::towupper(name[0]));
  throw TStepError{L"no such key: " + name};
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

void BringToFront(HWND window) {
  const ULONGLONG end = GetTickCount64() + kForegroundTimeoutMs;
  while (GetForegroundWindow() != window) {
    SetForegroundWindow(window);
    if (GetTickCount64() > end) throw TStepError{L"the window does not come to the front"};
    Sleep(50);
  }
}

// Input waits behind the messages sent to the thread, so each answered message lets the
// program handle at least one more of the keys' messages (down, character, up) first.
void WaitForProgram(HWND window) {
  for (int round = 0; round < 6; ++round) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer)) {
      // The keys closed the window (Esc on a dialog): nothing of it is left to wait for.
      if (!IsWindow(window)) return;
      throw TStepError{L"the program did not answer (busy, or in a modal box?)"};
    }
    Sleep(20);
  }
}

}  // namespace

void PressChord(HWND window, const std::wstring& chord) {
  std::vector<WORD> keys;
  for (std::size_t start = 0;;) {
    const std::size_t plus = chord.find(L'+', start);
    keys.push_back(VirtualKey(chord.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start)));
    if (plus == std::wstring::npos) break;
    start = plus + 1;
  }
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(KeyInput(key, false));
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) inputs.push_back(KeyInput(*key, true));
  BringToFront(window);
  if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
    throw TStepError{L"the keys could not be sent"};
  WaitForProgram(window);
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

}  // namespace drive
