#pragma once
// A component that puts the application's events on a form: while any of these components
// lives, an exception that reaches the application goes to their OnException handlers.

#include "core/Component.h"
#include "forms/Application.h"

namespace vcl {

class TCustomApplicationEvents : public TComponent {
  VCL_CLASS(TCustomApplicationEvents, TComponent)
public:
  explicit TCustomApplicationEvents(TComponent* owner);
  ~TCustomApplicationEvents() override;

  const TExceptionEvent& OnException() const noexcept { return onException_; }
  void SetOnException(TExceptionEvent handler) { onException_ = std::move(handler); }

private:
  TExceptionEvent onException_;
};

class TApplicationEvents : public TCustomApplicationEvents {
  VCL_CLASS(TApplicationEvents, TCustomApplicationEvents)
public:
  using TCustomApplicationEvents::TCustomApplicationEvents;
  static void DeclarePublished(TPublishedTable& table);
};

}  // namespace vcl
