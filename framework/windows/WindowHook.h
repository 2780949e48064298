#pragma once
// Window-procedure hooks: an object takes the messages of any window (one of ours or not)
// before the procedure the window had, and passes on what it does not consume.
//
//   TWindowHook hook([&](UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
//     if (msg == WM_COMMAND) { ...; }
//     return hook.CallNext(msg, wp, lp);   // on to the next hook, at last the old procedure
//   });
//   hook.Install(window);                   // from now on it sees every message first
//   hook.Remove();                          // or let the hook's destructor do it
//
// - Several hooks may sit on one window; the one installed last sees a message first. Hooks
//   may be removed in any order, also inside a handler: the others and the original procedure
//   go on seeing every message exactly once, and a removed hook is never called again, not even
//   for the rest of the message being handled.
// - A handler may free its own hook, or the object that holds it (a component freed by an event
//   it raised), and still pass the message on: where the message goes next is kept by the
//   delivery in progress, not by the hook. After anything that may have freed the hook, pass
//   the message on with the static TWindowHook::PassOn, which needs no hook object.
// - When the last hook of a window goes, the window gets back the procedure it had, unless
//   someone else has replaced the procedure since; then the chain stays as a pass-through.
// - After WM_NCDESTROY has gone down the chain, every hook of the window is removed.
// - A message reaches the hook's handler through a thunk: no lookup per message.
// - An exception thrown by a handler never leaves the window procedure: it goes to
//   HandleBoundaryException (windows/ExceptionBoundary.h) and the message returns
//   FailedMessageResult.
// Hooks belong to the thread of their window.

#include <windows.h>

#include <functional>
#include <memory>

namespace vcl {

class TWindowChain;

class TWindowHook {
public:
  using THandler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

  TWindowHook() = default;
  explicit TWindowHook(THandler handler) { SetHandler(std::move(handler)); }
  // A hook may be destroyed inside its own handler (a form freeing itself on a message).
  ~TWindowHook();
  TWindowHook(const TWindowHook&) = delete;
  TWindowHook& operator=(const TWindowHook&) = delete;

  // Without a handler a hook passes every message on. A handler replaced while it runs stays
  // alive until it returns.
  void SetHandler(THandler handler);

  // Hooks `window` (moving from the window hooked before, if another). Installing on the window
  // already hooked does nothing. Raises Exception when the window's procedure cannot be replaced.
  void Install(HWND window);
  void Remove() noexcept;

  bool Installed() const noexcept { return chain_ != nullptr; }
  // The hooked window; null when not installed.
  HWND Window() const noexcept;

  // Passes a message to the next hook of the chain and at last to the window's original
  // procedure. Inside this hook's handler it continues the delivery in progress and reads
  // nothing of this object; outside it enters at this hook's place in the chain.
  LRESULT CallNext(UINT message, WPARAM wParam, LPARAM lParam);

  // Passes a message on from the handler running innermost on this thread, as its CallNext
  // would, without touching its hook: for handlers that raised an event which may have freed
  // the hook's owner. Returns 0 outside any handler.
  static LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam);

private:
  friend class TWindowChain;
  std::shared_ptr<const THandler> handler_;
  TWindowChain* chain_ = nullptr;
};

// For windows of our own classes: the hook named by a TCreationHook takes the window's very
// first message, so it also sees WM_NCCREATE and WM_CREATE. Register the class with
// CreationWindowProc as its procedure and create the window while the TCreationHook lives.
LRESULT CALLBACK CreationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class TCreationHook {
public:
  // `classProc` is the procedure the hook chains to: DefWindowProcW, or the procedure of the
  // system class a framework class is derived from.
  TCreationHook(TWindowHook& hook, WNDPROC classProc) noexcept;
  ~TCreationHook();
  TCreationHook(const TCreationHook&) = delete;
  TCreationHook& operator=(const TCreationHook&) = delete;

private:
  friend LRESULT CALLBACK CreationWindowProc(HWND, UINT, WPARAM, LPARAM);
  TWindowHook* hook_;
  WNDPROC classProc_;
  TCreationHook* outer_;
};

}  // namespace vcl
