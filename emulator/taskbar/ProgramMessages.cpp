#include "ProgramMessages.h"

#include "Protocol.h"

namespace emu {

TProgramMessages::TOutcome TProgramMessages::Send(HWND to, UINT message, WPARAM wParam, LPARAM lParam,
                                                  DWORD_PTR& result) {
  if (SendMessageTimeoutW(to, message, wParam, lParam, SMTO_ABORTIFHUNG, kProgramAnswerMs, &result))
    return TOutcome::Answered;
  // A thread takes the messages sent to it in order: once it has answered this one, it reads its
  // messages again. (Wine withdraws a message not taken within the time limit; so the program
  // never sees the request it was too late for, and is asked afresh next time.)
  if (IsWindow(to) && SendMessageCallbackW(to, WM_NULL, 0, 0, &TProgramMessages::Answered,
                                           reinterpret_cast<ULONG_PTR>(this)))
    owing_.insert(to);
  return TOutcome::Unanswered;
}

void TProgramMessages::Prune() {
  std::erase_if(owing_, [](HWND window) { return !IsWindow(window); });
}

// Called from the taskbar's message loop, while the taskbar, which holds this object, lives.
void CALLBACK TProgramMessages::Answered(HWND window, UINT, ULONG_PTR self, LRESULT) {
  reinterpret_cast<TProgramMessages*>(self)->owing_.erase(window);
}

}  // namespace emu
