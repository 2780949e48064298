/*
 * TTimer owns a hidden utility window and hooks that window's procedure to raise OnTimer on its
 * own WM_TIMER. Each setter and Loaded call UpdateTimer, which kills any running timer and starts
 * a new one only when all conditions hold, so changing Interval restarts the count.
 */
#include "forms/Timer.h"

#include "core/Exceptions.h"
#include "core/Published.h"
#include "windows/UtilityWindow.h"

namespace vcl {

namespace {
// Each timer has its own window, so one id per window is enough.
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), window_(AllocateUtilityWindow()) {
  hook_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_TIMER && wParam == kTimerId) {
      onTimer_(this);
      return 0;
    }
    // Every other message goes to the next handler.
    return hook_.CallNext(message, wParam, lParam);
  });
  hook_.Install(window_.Get());
}

TTimer::~TTimer() {
  if (running_) KillTimer(window_.Get(), kTimerId);
}

void TTimer::SetInterval(unsigned milliseconds) {
  interval_ = milliseconds;
  UpdateTimer();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  table.Property(L"Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000u);
  table.Property(L"OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (running_) KillTimer(window_.Get(), kTimerId);
  running_ = false;
  // Interval 0, no handler, Enabled false, design time or loading each leave the timer stopped.
  if (!enabled_ || interval_ == 0 || !onTimer_ || IsDesigning() || IsLoading()) return;
  // A failing SetTimer raises; running_ then stays false.
  if (!SetTimer(window_.Get(), kTimerId, interval_, nullptr)) throw Exception(L"Not enough timers available");
  running_ = true;
}

}  // namespace vcl
