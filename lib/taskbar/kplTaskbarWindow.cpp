/*
 * Keeps, in one process-wide owner, the window that carries the taskbar button. A claim joins the
 * owner on Take and leaves on Release, and each change to the claim list or to a claimed window
 * runs Update, which picks the newest claim that has a window, else the application window.
 * Watches are listed in the owner and are told of each move, and of the shell's button-created
 * message, which the owner hears by hooking the current window while any watch or claim exists.
 * Watches are told only between StartTaskbarWindow and FinishTaskbarWindow; outside that span
 * Update still moves the choice.
 */
#include "taskbar/kplTaskbarWindow.h"

#include "taskbar/kplTaskbarCommon.h"

#include "windows/ExceptionBoundary.h"
#include "windows/WindowHook.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace kpl {

// The one writer of the taskbar window.
class TTaskbarButtonOwner {
public:
  // Function-local static, made on first use, so a claim or watch made before StartTaskbarWindow
  // still finds the owner; until Start the application window reads null.
  static TTaskbarButtonOwner& Instance() {
    static TTaskbarButtonOwner owner;
    return owner;
  }

  HWND Current() const noexcept { return current_; }
  bool ButtonExists() const noexcept { return buttonExists_; }

  // Chooses again from the claims already held, since Take may run before start-up; the button
  // counts as absent until the shell's message arrives, and watches are not told of this choice.
  void Start(HWND applicationWindow) noexcept {
    applicationWindow_ = applicationWindow;
    current_ = Chosen();
    started_ = true;
    buttonExists_ = false;
    HookCurrent();
  }

  // Only stops telling watches; the choice of window and the hook go on.
  void Finish() noexcept { started_ = false; }

  // The claim is already last when Update runs, so it counts as the newest; HookCurrent runs again
  // because Update returns early when the window is unchanged, and this first claim may be what
  // makes the hook needed.
  void Add(TTaskbarButtonClaim& claim) {
    claims_.push_back(&claim);
    Update();
    HookCurrent();
  }

  // std::erase drops every entry equal to this claim.
  void Remove(TTaskbarButtonClaim& claim) noexcept {
    std::erase(claims_, &claim);
    Update();
    HookCurrent();
  }

  // The first watch is what installs the hook when no claim is held.
  void AddWatch(TTaskbarWindowWatch& watch) {
    watches_.push_back(&watch);
    HookCurrent();
  }
  void RemoveWatch(TTaskbarWindowWatch& watch) noexcept {
    std::erase(watches_, &watch);
    HookCurrent();
  }

  // The newest claim that has a window, else the application window. The window the button
  // moves to has none until the shell says it has made one.
  void Update() noexcept {
    // Returning early when nothing moved also keeps buttonExists_ as it was; for example, with
    // claims A (window a) then B (window destroyed, so null), Chosen gives a, and when B's window
    // is made again Follow sets it and the button moves to B.
    const HWND chosen = Chosen();
    if (chosen == current_) return;
    current_ = chosen;
    buttonExists_ = false;
    HookCurrent();
    if (started_) TellWatches(&TTaskbarWindowWatch::moved_);
  }

private:
  HWND Chosen() const noexcept {
    // From the back, so the newest claim wins; a claim whose control has no window is passed over.
    for (auto claim = claims_.rbegin(); claim != claims_.rend(); ++claim)
      if ((*claim)->window_) return (*claim)->window_;
    return applicationWindow_;
  }

  // A watch stopped by another one's handler is not told any more.
  void TellWatches(std::function<void()> TTaskbarWindowWatch::*handler) noexcept {
    // A copy, because a handler may start or stop watches and change watches_ during the loop.
    const std::vector<TTaskbarWindowWatch*> watches = watches_;
    for (TTaskbarWindowWatch* watch : watches) {
      // A watch removed by an earlier handler is skipped.
      if (std::find(watches_.begin(), watches_.end(), watch) == watches_.end()) continue;
      try {
        (watch->*handler)();
      } catch (...) {
        // The remaining watches are still told after one handler throws.
        vcl::HandleBoundaryException(std::current_exception());
      }
    }
  }

  // The taskbar window is hooked while anyone watches or claims it, to hear from the shell.
  void HookCurrent() noexcept {
    try {
      // current_ may be null before Start or already destroyed; then the hook comes off, as it
      // also does when Install throws.
      if ((!watches_.empty() || !claims_.empty()) && IsWindow(current_))
        hook_.Install(current_);
      else
        hook_.Remove();
    } catch (...) {
      hook_.Remove();
    }
  }

  LRESULT TaskbarWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A hidden window (wParam false) has lost its button.
    if (message == WM_SHOWWINDOW && !wParam) buttonExists_ = false;
    // The zero test keeps message 0 from matching when the registered message id reads 0.
    if (message != 0 && message == TaskbarButtonCreatedMsg()) {
      buttonExists_ = true;
      if (started_) TellWatches(&TTaskbarWindowWatch::created_);
    }
    return vcl::TWindowHook::PassOn(message, wParam, lParam);
  }

  vcl::TWindowHook hook_{[this](UINT message, WPARAM wParam, LPARAM lParam) {
    return TaskbarWndProc(message, wParam, lParam);
  }};
  bool buttonExists_ = false;
  bool started_ = false;
  HWND applicationWindow_ = nullptr;
  HWND current_ = nullptr;
  std::vector<TTaskbarButtonClaim*> claims_;
  std::vector<TTaskbarWindowWatch*> watches_;
};

HWND TaskbarWindow() noexcept { return TTaskbarButtonOwner::Instance().Current(); }

bool TaskbarButtonExists() noexcept { return TTaskbarButtonOwner::Instance().ButtonExists(); }

// The first handler runs when the control's window is destroyed, the second when it is made again,
// so the claim follows the window.
TTaskbarButtonClaim::TTaskbarButtonClaim()
    : watch_([this] { Follow(nullptr); }, [this] { Follow(watch_.Control()->Handle()); }) {}

TTaskbarButtonClaim::~TTaskbarButtonClaim() { Release(); }

void TTaskbarButtonClaim::Take(vcl::TWinControl& control) {
  // Releasing first puts a claim taken again at the end, as the newest, and never in the list
  // twice.
  Release();
  window_ = control.Handle();
  watch_.Start(control);
  TTaskbarButtonOwner::Instance().Add(*this);
}

void TTaskbarButtonClaim::Release() noexcept {
  // Held reads the watch's control, which Stop clears.
  if (!Held()) return;
  watch_.Stop();
  window_ = nullptr;
  TTaskbarButtonOwner::Instance().Remove(*this);
}

void TTaskbarButtonClaim::Follow(HWND window) noexcept {
  window_ = window;
  TTaskbarButtonOwner::Instance().Update();
}

void TTaskbarWindowWatch::Start() {
  // Start and Stop can each be called twice; the second call does nothing.
  if (started_) return;
  TTaskbarButtonOwner::Instance().AddWatch(*this);
  started_ = true;
}

void TTaskbarWindowWatch::Stop() noexcept {
  if (!started_) return;
  TTaskbarButtonOwner::Instance().RemoveWatch(*this);
  started_ = false;
}

void StartTaskbarWindow(HWND applicationWindow) { TTaskbarButtonOwner::Instance().Start(applicationWindow); }

void FinishTaskbarWindow() noexcept { TTaskbarButtonOwner::Instance().Finish(); }

}  // namespace kpl
