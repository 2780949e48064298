#pragma once
// The window that carries the process's taskbar button, kept by one owner. From start-up on it
// is the application window; while a claim is held (the tab manager claims its form) it is the
// window of the newest claim that has a window. A claim follows its control's window: when the
// window is destroyed the button returns to the window before it, at last the application
// window, and when the control's window is made again the button goes back to it. Components
// that drive the button watch the owner and are told each time the button moves.
//
// The shell refuses or forgets taskbar calls for a window until it has made that window's
// button, which it announces with "TaskbarButtonCreated" (again after the window was hidden and
// shown, its styles changed, or the shell restarted: each time a new button, with no state). The
// owner hooks the taskbar window from start-up on, so it knows whether the button exists now,
// and tells the watches each time it is made.

#include "controls/WinControl.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace kpl {

// The window whose taskbar button the library drives.
HWND TaskbarWindow() noexcept;

// Whether the shell has made the button of TaskbarWindow: it said "TaskbarButtonCreated" to the
// window, which has not been hidden since, and the button has not moved to another window.
bool TaskbarButtonExists() noexcept;
// A number that changes whenever the button is made anew, goes or moves: what was sent to the
// button under another number is not on the button shown now.
std::uint64_t TaskbarButtonIdentity() noexcept;

// The id of the registered "TaskbarButtonCreated" message; 0 until the owner has started.
UINT TaskbarButtonCreatedMsg() noexcept;

// A component's hold on the taskbar button, for a control's window. Released with its holder
// at the latest.
class TTaskbarButtonClaim {
public:
  TTaskbarButtonClaim();
  ~TTaskbarButtonClaim();
  TTaskbarButtonClaim(const TTaskbarButtonClaim&) = delete;
  TTaskbarButtonClaim& operator=(const TTaskbarButtonClaim&) = delete;

  // Moves the button to the control's window, made now if it does not exist: this becomes the
  // newest claim.
  void Take(vcl::TWinControl& control);
  // The button goes back to the window of the claim before this one, or the application window.
  void Release() noexcept;
  bool Held() const noexcept { return watch_.Control() != nullptr; }
  // The claimed window; null when the claim is not held or its control has no window now.
  HWND Window() const noexcept { return window_; }

private:
  friend class TTaskbarButtonOwner;
  void Follow(HWND window) noexcept;
  vcl::TWindowWatch watch_;
  HWND window_ = nullptr;
};

// Told after each move of the button and each time the shell makes the button of the taskbar
// window (a new button, to be sent the whole state), while started. A failure of a handler goes
// to the application's exception handler; the move stands, and the message is passed on.
class TTaskbarWindowWatch {
public:
  explicit TTaskbarWindowWatch(std::function<void()> moved, std::function<void()> created = {})
      : moved_(std::move(moved)), created_(std::move(created)) {}
  ~TTaskbarWindowWatch() { Stop(); }
  TTaskbarWindowWatch(const TTaskbarWindowWatch&) = delete;
  TTaskbarWindowWatch& operator=(const TTaskbarWindowWatch&) = delete;

  void Start();
  void Stop() noexcept;

private:
  friend class TTaskbarButtonOwner;
  std::function<void()> moved_;
  std::function<void()> created_;
  bool started_ = false;
};

// The window that carries the button while no claim has one: the application's (its hidden
// window, or the main form's when the application puts that on the taskbar); null while it has
// none. The button moves there unless a claim holds it.
void MoveBaseTaskbarWindow(HWND window) noexcept;

// The start-up of the owner (run by the kplTaskbarCommon unit) registers "TaskbarButtonCreated"
// and names the application's window, which it hooks; after the finish nobody is told of moves
// any more, so the components going at exit, after the shell layer, send nothing.
void StartTaskbarWindow(HWND applicationWindow);
void FinishTaskbarWindow() noexcept;

}  // namespace kpl
