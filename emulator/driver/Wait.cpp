#include "Wait.h"

#include "Handles.h"
#include "Steps.h"


namespace drive {

namespace {

// Between two looks at the window: long enough for a handler to post what it causes.
constexpr DWORD kRoundMs = 20;

std::wstring Seconds(DWORD ms) {
  std::wstring text = std::to_wstring(ms / 1000);
  if (ms % 1000) text += L"." + std::to_wstring(ms % 1000 / 100);
  return text + L" s";
}

// What a user sees change after a key: where the focus is, which window is in front, the text of
// the focused control (typed text goes there) and the title of the window.
struct TView {
  HWND focus = nullptr;
  HWND foreground = nullptr;
  std::wstring focusText;
  std::wstring title;
  bool operator==(const TView&) const = default;
};

std::wstring TextOf(HWND window, const TDeadline& deadline) {
  if (!window) return {};
  const auto length = static_cast<std::size_t>(Answer(window, WM_GETTEXTLENGTH, 0, 0, deadline));
  std::wstring text(length + 1, L'\0');
  const auto copied = static_cast<std::size_t>(
      Answer(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), deadline));
  text.resize(copied < length ? copied : length);
  return text;
}

TView ViewOf(HWND window, const TDeadline& deadline) {
  TView view;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) view.focus = info.hwndFocus;
  view.foreground = GetForegroundWindow();
  view.focusText = TextOf(view.focus, deadline);
  view.title = TextOf(window, deadline);
  return view;
}

}  // namespace

DWORD TDeadline::LeftMs() const {
  const ULONGLONG now = GetTickCount64();
  return now >= end_ ? 0 : static_cast<DWORD>(end_ - now);
}

void TDeadline::Fail(const std::wstring& what) const {
  throw TStepError{L"waited " + Seconds(limitMs_) + L" for " + what};
}

namespace {

// The window a step waits on was destroyed, e.g. by the step's own keys (Esc on a dialog).
struct TWindowGone : TStepError {};

}  // namespace

LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const TDeadline& deadline) {
  // No SMTO_ABORTIFHUNG: Wine counts a thread as hung once 5 s have passed since it last asked
  // for a message, unless it is blocked waiting; a thread just woken by input is neither, so a
  // program idle for a few seconds was refused at once although it answers.
  DWORD_PTR answer = 0;
  const DWORD left = deadline.LeftMs();
  if (left == 0 || !SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, left, &answer)) {
    if (!IsWindow(window)) throw TWindowGone{{L"the window went away"}};
    deadline.Fail(L"the program's window to answer a message (its thread is busy or hung)");
  }
  return static_cast<LRESULT>(answer);
}

void Settle(HWND window, const TDeadline& deadline) try {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  const emu::TKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  TView last;
  for (int round = 0, unchanged = 0;; ++round) {
    // Sent messages go before input, so an answer alone does not show the input was read;
    // WaitForInputIdle does on Windows. The rounds below do not rely on it alone, since Wine's
    // idle state need not follow later input.
    Answer(window, WM_NULL, 0, 0, deadline);
    if (process && WaitForInputIdle(process.get(), deadline.LeftMs()) == WAIT_TIMEOUT)
      deadline.Fail(L"the program to wait for input with none pending (WaitForInputIdle)");
    TView now = ViewOf(window, deadline);
    unchanged = round > 0 && now == last ? unchanged + 1 : 0;
    if (unchanged == 2) return;
    last = std::move(now);
    if (deadline.Passed()) deadline.Fail(L"the window to settle (its focus, text and the window in front)");
    Sleep(kRoundMs);
  }
} catch (const TWindowGone&) {
}

}  // namespace drive
