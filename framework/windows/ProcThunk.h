#pragma once
// Small pieces of executable code that turn a window procedure call into a call with an object
// pointer in place of the window handle, so a window finds its object without any lookup.

#include <windows.h>

namespace vcl {

class TProcThunk {
public:
  // The procedure the thunk stands for receives `self` as its first argument.
  using TTarget = LRESULT(CALLBACK*)(void* self, UINT message, WPARAM wParam, LPARAM lParam);

  TProcThunk(void* self, TTarget target);
  ~TProcThunk();
  TProcThunk(const TProcThunk&) = delete;
  TProcThunk& operator=(const TProcThunk&) = delete;

  WNDPROC Proc() const noexcept { return proc_; }

  // The `self` of the thunk that `proc` is, when it is one of ours with that target; else null.
  static void* OwnerOf(WNDPROC proc, TTarget target) noexcept;

private:
  WNDPROC proc_;
};

}  // namespace vcl
