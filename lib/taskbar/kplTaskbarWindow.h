#pragma once
// The window that carries the process's taskbar button, kept by one owner. From start-up on it
// is the application window; while a claim is held (the tab manager claims its form) it is the
// window of the newest claim that has a window. A claim follows its control's window: when the
// window is destroyed the button returns to the window before it, at last the application
// window, and when the control's window is made again the button goes back to it. Components
// that drive the button watch the owner and are told each time the button moves.

#include "controls/WinControl.h"

#include <windows.h>

#include <functional>

namespace kpl {

// The window whose taskbar button the library drives.
HWND TaskbarWindow() noexcept;
// Whether the shell has made that window's button: told by "TaskbarButtonCreated" while a watch
// is started or a claim held; false again once the window is hidden or the button moves.
bool TaskbarButtonExists() noexcept;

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

// Told after each move of the button, and each time the shell makes the button of the taskbar
// window anew, while started. A failure of a handler goes to the application's exception
// handler; the move stands.
class TTaskbarWindowWatch {
public:
  explicit TTaskbarWindowWatch(std::function<void()> moved, std::function<void()> created = [] {})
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

// The start-up of the owner (run by the kplTaskbarCommon unit) names the application window;
// after the finish nobody is told of moves any more, so the components going at exit, after
// the shell layer, send nothing.
void StartTaskbarWindow(HWND applicationWindow);
void FinishTaskbarWindow() noexcept;

}  // namespace kpl
