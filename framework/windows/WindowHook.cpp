#include "windows/WindowHook.h"

#include "core/Exceptions.h"
#include "core/ScopeExit.h"
#include "windows/ExceptionBoundary.h"
#include "windows/ProcThunk.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vcl {

namespace {

// A message on its way down a chain, at the hook whose handler has it. It lives on the stack of
// the delivery, so the rest of the way is known even when the handler frees its hook.
struct TDelivery {
  TWindowChain* chain;
  std::size_t index;
  const TWindowHook* hook;
  TDelivery* outer;
};

thread_local TDelivery* innermostDelivery = nullptr;

}  // namespace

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

  // The hook is out of the chain from now on, also for the messages under way. Its link is
  // erased only once no message is under way: a delivery may still stand on it.
  void Drop(TWindowHook* hook) noexcept {
    for (TLink& link : links_)
      if (link.live && link.hook == hook) link.live = false;
    if (depth_ == 0) Tidy();
  }

  // Continues a message below the link at `index` (a handler's delivery).
  LRESULT CallBelow(std::size_t index, UINT message, WPARAM wParam, LPARAM lParam) {
    // No link may be erased until the call is over.
    ++depth_;
    TScopeExit leave([this] {
      if (--depth_ == 0) Tidy();
    });
    return Deliver(index, message, wParam, lParam);
  }

  // Enters below a live hook of this chain (Perform outside a message).
  LRESULT CallAfter(const TWindowHook* hook, UINT message, WPARAM wParam, LPARAM lParam) {
    std::size_t index = links_.size();
    for (std::size_t i = links_.size(); i-- > 0;)
      if (links_[i].live && links_[i].hook == hook) {
        index = i;
        break;
      }
    return CallBelow(index, message, wParam, lParam);
  }

private:
  // A dead link's hook may be gone: only live links are ever followed to their hook.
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
      HandleBoundaryException(std::current_exception(), chain->window_);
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
      const TWindowHook* hook = links_[i].hook;
      // Held here, so a handler that replaces itself or frees its hook runs to its end.
      const std::shared_ptr<const TWindowHook::THandler> handler = hook->handler_;
      if (!handler) continue;
      TDelivery delivery{this, i, hook, innermostDelivery};
      innermostDelivery = &delivery;
      TScopeExit leave([&delivery] { innermostDelivery = delivery.outer; });
      return (*handler)(message, wParam, lParam);
    }
    return CallWindowProcW(original_, window_, message, wParam, lParam);
  }

  void DropAll() noexcept {
    for (TLink& link : links_) {
      if (link.live && link.hook->chain_ == this) link.hook->chain_ = nullptr;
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

TWindowHook::~TWindowHook() { Remove(); }

void TWindowHook::SetHandler(THandler handler) {
  handler_ = handler ? std::make_shared<const THandler>(std::move(handler)) : nullptr;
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
  if (const TDelivery* delivery = innermostDelivery; delivery && delivery->hook == this)
    return PassOn(message, wParam, lParam);
  if (!chain_) return 0;
  return chain_->CallAfter(this, message, wParam, lParam);
}

LRESULT TWindowHook::PassOn(UINT message, WPARAM wParam, LPARAM lParam) {
  const TDelivery* delivery = innermostDelivery;
  if (!delivery) return 0;
  return delivery->chain->CallBelow(delivery->index, message, wParam, lParam);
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
  TExceptionCapture::ClaimCreation(window);
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(creation->classProc_));
  try {
    hook->Install(window);
  } catch (...) {
    HandleBoundaryException(std::current_exception(), window);
    return FailedMessageResult(message);
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)), window,
                         message, wParam, lParam);
}

}  // namespace vcl
