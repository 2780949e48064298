#pragma once
// TTimer raises OnTimer every Interval milliseconds on the thread that made it, through the
// message queue, while it is Enabled and OnTimer is assigned.

#include "core/Component.h"
#include "core/Event.h"
#include "windows/WindowHandle.h"
#include "windows/WindowHook.h"

namespace vcl {

class TTimer : public TComponent {
  VCL_CLASS(TTimer, TComponent)
public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  // Published: Enabled, Interval, OnTimer.
  static void DeclarePublished(TPublishedTable& table);

  unsigned Interval() const noexcept { return interval_; }
  void SetInterval(unsigned milliseconds);
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  const TNotifyEvent& OnTimer() const noexcept { return onTimer_; }
  void SetOnTimer(TNotifyEvent handler);

  void Loaded() override;

private:
  void UpdateTimer();

  TWindowHook hook_;
  TOwnedWindow window_;
  unsigned interval_ = 1000;
  bool enabled_ = true;
  bool running_ = false;
  TNotifyEvent onTimer_;
};

}  // namespace vcl
