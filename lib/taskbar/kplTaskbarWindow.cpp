#include "taskbar/kplTaskbarWindow.h"

#include "taskbar/kplTaskbarApi.h"

#include "windows/ExceptionBoundary.h"
#include "windows/WindowHook.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace kpl {

// The one writer of the taskbar window.
class TTaskbarButtonOwner {
public:
  static TTaskbarButtonOwner& Instance() {
    static TTaskbarButtonOwner owner;
    return owner;
  }

  HWND Current() const noexcept { return current_; }
  bool ButtonExists() const noexcept { return buttonExists_; }
  std::uint64_t ButtonIdentity() const noexcept { return buttonIdentity_; }
  UINT ButtonCreatedMessage() const noexcept { return buttonCreatedMessage_; }

  void Start(HWND applicationWindow) {
    buttonCreatedMessage_ = RegisterWindowMessageW(L"TaskbarButtonCreated");
    applicationWindow_ = applicationWindow;
    current_ = Chosen();
    started_ = true;
    Hook(current_);
  }

  void Finish() noexcept {
    started_ = false;
    hook_.Remove();
    SetButtonExists(false);
  }

  void MoveBase(HWND window) noexcept {
    applicationWindow_ = window;
    Update();
  }

  void Add(TTaskbarButtonClaim& claim) {
    claims_.push_back(&claim);
    Update();
  }

  void Remove(TTaskbarButtonClaim& claim) noexcept {
    std::erase(claims_, &claim);
    Update();
  }

  void AddWatch(TTaskbarWindowWatch& watch) { watches_.push_back(&watch); }
  void RemoveWatch(TTaskbarWindowWatch& watch) noexcept { std::erase(watches_, &watch); }

  // The newest claim that has a window, else the application window.
  void Update() noexcept {
    const HWND chosen = Chosen();
    if (chosen == current_) return;
    current_ = chosen;
    if (!started_) return;
    Hook(current_);
    TellWatches(&TTaskbarWindowWatch::moved_);
  }

private:
  HWND Chosen() const noexcept {
    for (auto claim = claims_.rbegin(); claim != claims_.rend(); ++claim)
      if ((*claim)->window_) return (*claim)->window_;
    return applicationWindow_;
  }

  // A window the owner has just begun to watch has no button it knows of: whatever the shell
  // made before is announced again only when the shell makes it anew.
  void Hook(HWND window) noexcept {
    SetButtonExists(false);
    hook_.Remove();
    if (!IsWindow(window)) return;
    try {
      hook_.Install(window);
    } catch (...) {
      vcl::HandleBoundaryException(std::current_exception());
      return;
    }
    // The shell runs at a lower integrity level than an elevated program.
    if (const auto allow = EntryPoints().ChangeWindowMessageFilterEx)
      allow(window, buttonCreatedMessage_, MSGFLT_ALLOW, nullptr);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == buttonCreatedMessage_ && message != 0) {
      SetButtonExists(true);
      TellWatches(&TTaskbarWindowWatch::created_);
    } else if (message == WM_WINDOWPOSCHANGED &&
               (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0) {
      // A hidden window loses its button; showing it again makes a new one.
      SetButtonExists(false);
    }
    return hook_.CallNext(message, wParam, lParam);
  }

  // Each button made, and each loss of one, is a new identity.
  void SetButtonExists(bool exists) noexcept {
    buttonExists_ = exists;
    ++buttonIdentity_;
  }

  // A watch stopped by another one's handler is not told any more.
  void TellWatches(std::function<void()> TTaskbarWindowWatch::*handler) noexcept {
    const std::vector<TTaskbarWindowWatch*> watches = watches_;
    for (TTaskbarWindowWatch* watch : watches) {
      if (std::find(watches_.begin(), watches_.end(), watch) == watches_.end()) continue;
      try {
        if (const auto& tell = watch->*handler) tell();
      } catch (...) {
        vcl::HandleBoundaryException(std::current_exception());
      }
    }
  }

  vcl::TWindowHook hook_{[this](UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }};
  bool buttonExists_ = false;
  std::uint64_t buttonIdentity_ = 0;
  UINT buttonCreatedMessage_ = 0;
  bool started_ = false;
  HWND applicationWindow_ = nullptr;
  HWND current_ = nullptr;
  std::vector<TTaskbarButtonClaim*> claims_;
  std::vector<TTaskbarWindowWatch*> watches_;
};

HWND TaskbarWindow() noexcept { return TTaskbarButtonOwner::Instance().Current(); }

bool TaskbarButtonExists() noexcept { return TTaskbarButtonOwner::Instance().ButtonExists(); }

std::uint64_t TaskbarButtonIdentity() noexcept { return TTaskbarButtonOwner::Instance().ButtonIdentity(); }

UINT TaskbarButtonCreatedMsg() noexcept { return TTaskbarButtonOwner::Instance().ButtonCreatedMessage(); }

TTaskbarButtonClaim::TTaskbarButtonClaim()
    : watch_([this] { Follow(nullptr); }, [this] { Follow(watch_.Control()->Handle()); }) {}

TTaskbarButtonClaim::~TTaskbarButtonClaim() { Release(); }

void TTaskbarButtonClaim::Take(vcl::TWinControl& control) {
  Release();
  window_ = control.Handle();
  watch_.Start(control);
  TTaskbarButtonOwner::Instance().Add(*this);
}

void TTaskbarButtonClaim::Release() noexcept {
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

void MoveBaseTaskbarWindow(HWND window) noexcept { TTaskbarButtonOwner::Instance().MoveBase(window); }

}  // namespace kpl
