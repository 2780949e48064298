#pragma once
// The messages the taskbar sends to programs and waits for. Each is waited for at most
// kProgramAnswerMs; a window that lets one go unanswered owes its answer, and is sent nothing
// more to wait for until it has given it, so a hung program holds the taskbar up once, not at
// every request.

#include <windows.h>

#include <set>

namespace emu {

class TProgramMessages {
public:
  enum class TOutcome { Answered, Unanswered };

  TOutcome Send(HWND to, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result);
  bool Owes(HWND window) const { return owing_.count(window) != 0; }
  // Forgets the windows that are gone.
  void Prune();

private:
  static void CALLBACK Answered(HWND window, UINT message, ULONG_PTR self, LRESULT result);
  std::set<HWND> owing_;
};

}  // namespace emu
