#pragma once
// Event delegates: an event is "assigned" only while a handler is bound; raising an
// unassigned event does nothing. A handler may assign its own event (or free the object that
// holds it) while it runs: raising keeps the running handler alive until it returns.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace vcl {

class TObject;

template <class Signature>
class TEvent;

template <class... Args>
class TEvent<void(Args...)> {
  using THandler = std::function<void(Args...)>;

public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}

  // Any callable taking the event's arguments.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent> && std::is_invocable_v<F&, Args...>)
  TEvent(F handler) : handler_(std::make_shared<const THandler>(std::move(handler))) {}

  // A member function of an object, as a form binds its handlers.
  template <class C>
  TEvent(C* object, void (C::*method)(Args...))
      : TEvent([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }) {}

  // A form's published method bound by the form reader; the name lets a writer store it back.
  template <class C>
  TEvent(C* object, void (C::*method)(Args...), std::wstring handlerName)
      : TEvent(object, method) {
    handlerName_ = std::move(handlerName);
  }

  // The name of the published method this event is bound to; empty for any other handler.
  const std::wstring& HandlerName() const noexcept { return handlerName_; }

  bool Assigned() const noexcept { return handler_ && *handler_; }
  explicit operator bool() const noexcept { return Assigned(); }

  // Touches nothing of this event once the handler has been called.
  void operator()(Args... args) const {
    if (!Assigned()) return;
    const std::shared_ptr<const THandler> running = handler_;
    (*running)(std::forward<Args>(args)...);
  }

private:
  // Shared by copies of the event; never changed in place, only replaced.
  std::shared_ptr<const THandler> handler_;
  std::wstring handlerName_;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

}  // namespace vcl
