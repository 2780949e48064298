#include "taskbar/kplTaskbarWindow.h"

#include "windows/ExceptionBoundary.h"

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

  void Start(HWND applicationWindow) noexcept {
    applicationWindow_ = applicationWindow;
    current_ = Chosen();
    started_ = true;
  }

  void Finish() noexcept { started_ = false; }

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
    if (started_) TellWatches();
  }

private:
  HWND Chosen() const noexcept {
    for (auto claim = claims_.rbegin(); claim != claims_.rend(); ++claim)
      if ((*claim)->window_) return (*claim)->window_;
    return applicationWindow_;
  }

  // A watch stopped by another one's handler is not told any more.
  void TellWatches() noexcept {
    const std::vector<TTaskbarWindowWatch*> watches = watches_;
    for (TTaskbarWindowWatch* watch : watches) {
      if (std::find(watches_.begin(), watches_.end(), watch) == watches_.end()) continue;
      try {
        watch->moved_();
      } catch (...) {
        vcl::HandleBoundaryException(std::current_exception());
      }
    }
  }

  bool started_ = false;
  HWND applicationWindow_ = nullptr;
  HWND current_ = nullptr;
  std::vector<TTaskbarButtonClaim*> claims_;
  std::vector<TTaskbarWindowWatch*> watches_;
};

HWND TaskbarWindow() noexcept { return TTaskbarButtonOwner::Instance().Current(); }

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
