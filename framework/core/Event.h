#pragma once
// Event delegates: an event is "assigned" only while a handler is bound; raising an
// unassigned event does nothing.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace vcl {

class TObject;

template <class Signature>
class TEvent;

template <class... Args>
class TEvent<void(Args...)> {
public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}

  // Any callable taking the event's arguments.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent> && std::is_invocable_v<F&, Args...>)
  TEvent(F handler) : handler_(std::move(handler)) {}

  // A member function of an object, as a form binds its handlers.
  template <class C>
  TEvent(C* object, void (C::*method)(Args...))
      : handler_([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }) {}

  // A form's published method bound by the form reader; the name lets a writer store it back.
  template <class C>
  TEvent(C* object, void (C::*method)(Args...), std::wstring handlerName)
      : TEvent(object, method) {
    handlerName_ = std::move(handlerName);
  }

  // The name of the published method this event is bound to; empty for any other handler.
  const std::wstring& HandlerName() const noexcept { return handlerName_; }

  bool Assigned() const noexcept { return static_cast<bool>(handler_); }
  explicit operator bool() const noexcept { return Assigned(); }

  void operator()(Args... args) const {
    if (handler_) handler_(std::forward<Args>(args)...);
  }

private:
  std::function<void(Args...)> handler_;
  std::wstring handlerName_;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

}  // namespace vcl
