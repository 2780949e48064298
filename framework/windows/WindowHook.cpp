#include "windows/WindowHook.h"

#include "core/Exceptions.h"
#include "windows/ExceptionBoundary.h"
#include "windows/ProcThunk.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vcl {

// The hooks of one window, oldest first, in front of the procedure the window had before.
class TWindowChain {
public:
  // The chain whose thunk is the window's current procedure, or null.
  static TWindowChain* Current(HWND window) noexcept {
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    return static_cast<TWindowChain*>(TProcThunk::OwnerOf(proc, &Enter));
  }

  // Puts a new chain in front of the window's procedure.
  static TWindowChain* Open(HWND window) {
    auto chain = std::make_unique<TWindowChain>(window);
    SetLastError(0);
    LONG_PTR previous = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->thunk_.Proc()));
    if (!previous && GetLastError())
      throw Exception(L"Cannot hook the window: " + SysErrorMessage(GetLastError()));
    chain->original_ = reinterpret_cast<WNDPROC>(previous);
    Chains().push_back(std::move(chain));
    return Chains().back().get();
  }

  explicit TWindowChain(HWND window) : window_(window), thunk_(this, &Enter) {}

  HWND Window() const noexcept { return window_; }

  void Add(TWindowHook* hook) { links_.push_back({hook, true}); }

  void Drop(TWindowHook* hook) noexcept {
    for (TLink& link : links_)
      if (link.hook == hook) link.live = false;
    if (depth_ == 0) Tidy();
  }

  // The hook is going away in the middle of one of its messages: forget it entirely.
  void Forget(TWindowHook* hook) noexcept {
    for (TLink& link : links_)
      if (link.hook == hook) link = {nullptr, false};
  }

  LRESULT CallAfter(TWindowHook* hook, UINT message, WPARAM wParam, LPARAM lParam) {
    // Entered from a handler or from Perform: no link may be erased until the call is over.
    ++depth_;
    struct TLeave {
      TWindowChain* chain;
      ~TLeave() {
        if (--chain->depth_ == 0) chain->Tidy();
      }
    } leave{this};
    std::size_t end = links_.size();
    for (std::size_t i = links_.size(); i-- > 0;)
      if (links_[i].hook == hook) {
        end = i;
        break;
      }
    return Deliver(end, message, wParam, lParam);
  }

private:
  struct TLink {
    TWindowHook* hook;
    bool live;
  };

  static std::vector<std::unique_ptr<TWindowChain>>& Chains() {
    static std::vector<std::unique_ptr<TWindowChain>> chains;
    return chains;
  }

  // The window procedure: the thunk puts the chain where the window handle was.
  static LRESULT CALLBACK Enter(void* self, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* chain = static_cast<TWindowChain*>(self);
    ++chain->depth_;
    LRESULT result;
    try {
      result = chain->Deliver(chain->links_.size(), message, wParam, lParam);
    } catch (...) {
      result = FailedMessageResult(message);
      HandleBoundaryException(std::current_exception());
    }
    --chain->depth_;
    if (message == WM_NCDESTROY) chain->DropAll();
    if (chain->depth_ == 0) chain->Tidy();
    return result;
  }

  // Gives the message to the newest live hook below position `end`, or to the original procedure.
  LRESULT Deliver(std::size_t end, UINT message, WPARAM wParam, LPARAM lParam) {
    for (std::size_t i = end; i-- > 0;) {
      if (!links_[i].live) continue;
      TWindowHook* hook = links_[i].hook;
      if (!hook->handler_) continue;
      TWindowChain* outerCall = hook->callingChain_;
      hook->callingChain_ = this;
      struct TRestore {
        TWindowChain* chain;
        std::size_t index;
        TWindowChain* outer;
        ~TRestore() {
          if (TWindowHook* still = chain->links_[index].hook) still->callingChain_ = outer;
        }
      } restore{this, i, outerCall};
      return hook->handler_(message, wParam, lParam);
    }
    return CallWindowProcW(original_, window_, message, wParam, lParam);
  }

  void DropAll() noexcept {
    for (TLink& link : links_) {
      if (link.live && link.hook && link.hook->chain_ == this) link.hook->chain_ = nullptr;
      link.live = false;
    }
  }

  // Outside any message: forgets removed hooks and, once none is left, gives the window its
  // procedure back and frees the chain.
  void Tidy() noexcept {
    std::erase_if(links_, [](const TLink& link) { return !link.live; });
    if (!links_.empty()) return;
    const bool destroyed = !IsWindow(window_);
    if (!destroyed) {
      if (Current(window_) != this) return;  // someone replaced the procedure after us
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    }
    auto& chains = Chains();
    auto found = std::find_if(chains.begin(), chains.end(), [this](const auto& c) { return c.get() == this; });
    if (found != chains.end()) chains.erase(found);  // frees this chain: touch nothing after
  }

  HWND window_;
  TProcThunk thunk_;
  WNDPROC original_ = nullptr;
  std::vector<TLink> links_;
  int depth_ = 0;
};

TWindowHook::~TWindowHook() {
  if (callingChain_) callingChain_->Forget(this);
  if (callingChain_ == chain_) chain_ = nullptr;
  Remove();
}

void TWindowHook::Install(HWND window) {
  if (chain_ && chain_->Window() == window) return;
  if (!IsWindow(window)) throw Exception(L"Cannot hook a window that does not exist");
  Remove();
  TWindowChain* chain = TWindowChain::Current(window);
  if (!chain) chain = TWindowChain::Open(window);
  chain->Add(this);
  chain_ = chain;
}

void TWindowHook::Remove() noexcept {
  if (!chain_) return;
  TWindowChain* chain = chain_;
  chain_ = nullptr;
  chain->Drop(this);
}

HWND TWindowHook::Window() const noexcept { return chain_ ? chain_->Window() : nullptr; }

LRESULT TWindowHook::CallNext(UINT message, WPARAM wParam, LPARAM lParam) {
  TWindowChain* chain = callingChain_ ? callingChain_ : chain_;
  if (!chain) return 0;
  return chain->CallAfter(this, message, wParam, lParam);
}

namespace {
thread_local TCreationHook* pendingCreation = nullptr;
}

TCreationHook::TCreationHook(TWindowHook& hook, WNDPROC classProc) noexcept
    : hook_(&hook), classProc_(classProc), outer_(pendingCreation) {
  pendingCreation = this;
}

TCreationHook::~TCreationHook() { pendingCreation = outer_; }

LRESULT CALLBACK CreationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TCreationHook* creation = pendingCreation;
  if (!creation || !creation->hook_) return DefWindowProcW(window, message, wParam, lParam);
  TWindowHook* hook = creation->hook_;
  creation->hook_ = nullptr;  // one window per creation
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(creation->classProc_));
  try {
    hook->Install(window);
  } catch (...) {
    HandleBoundaryException(std::current_exception());
    return FailedMessageResult(message);
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)), window,
                         message, wParam, lParam);
}

}  // namespace vcl
