#pragma once
// TFreeWatch tells whether a component was freed while it looked: code that raised an event
// whose handler may free the component checks it before touching the component again.

#include "core/Component.h"

namespace vcl {

class TFreeWatch final : public TComponent {
  VCL_CLASS(TFreeWatch, TComponent)
public:
  explicit TFreeWatch(TComponent* watched) : TComponent(nullptr), watched_(watched) { FreeNotification(watched); }
  bool Freed() const noexcept { return watched_ == nullptr; }

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == watched_) watched_ = nullptr;
  }

private:
  TComponent* watched_;
};

}  // namespace vcl
