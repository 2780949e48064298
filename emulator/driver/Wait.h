#pragma once
// Waiting for another program as the system lets one wait for it: its window's thread taking a
// sent message (SendMessageTimeout), its process idle for input (WaitForInputIdle), and what the
// user sees of it no longer changing. Each wait has a time limit and, when it runs out, throws a
// TStepError that says what was waited for.

#include <windows.h>

#include <string>

namespace drive {

// The time one step may take, counted from its start.
class TDeadline {
public:
  explicit TDeadline(DWORD limitMs) : limitMs_(limitMs), end_(GetTickCount64() + limitMs) {}
  DWORD LimitMs() const { return limitMs_; }
  // What is left, in milliseconds; 0 once it has passed.
  DWORD LeftMs() const;
  bool Passed() const { return LeftMs() == 0; }
  // Throws the error that the time ran out while waiting for `what`.
  [[noreturn]] void Fail(const std::wstring& what) const;

private:
  DWORD limitMs_;
  ULONGLONG end_;
};

// Sends the message and returns the answer. Waits as long as the deadline allows, however long
// the program was idle before (a thread blocked in GetMessage is waiting, not hung).
LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const TDeadline& deadline);

// Waits until the program of `window` has handled the input sent to it and what it shows has
// settled: its thread answers, its process waits for input with none pending, and the focus,
// the foreground window and the focused control's text stay as they are over two rounds. A
// window the input closed has nothing left to settle.
void Settle(HWND window, const TDeadline& deadline);

}  // namespace drive
