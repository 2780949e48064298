/*
 * Wraps the common trackbar. Min, max, frequency and position live in fields, and ApplyRange
 * pushes them to the window, both when it is made and after each range or frequency change. The
 * program's position changes raise OnChange through SetPosition. The user's changes arrive as
 * reflected scroll messages that read the window's position back. While loading, range and
 * position are stored as given, without clamping, so a form may set Position 20 before Max 50 and
 * keep 20.
 */
#include "controls/TrackBar.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

namespace {

const TEnumInfo trackOrientationNames{L"TTrackBarOrientation", {L"trHorizontal", L"trVertical"}};

}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 150, 45);
  SetParentColor(true);
}

void TTrackBar::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
  table.Property(L"Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
  table.Property(L"Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation, trackOrientationNames)
      .Default(trHorizontal);
  table.Property(L"Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
  table.Property(L"Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
  table.Property(L"OnChange", &TTrackBar::OnChange, &TTrackBar::SetOnChange);
}

void TTrackBar::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_BAR_CLASSES);
  TWinControl::CreateParams(params);
  params.BaseClassName = TRACKBAR_CLASSW;
  params.Style |= TBS_AUTOTICKS | (orientation_ == trVertical ? TBS_VERT : TBS_HORZ);
}

void TTrackBar::CreateHandleDone() { ApplyRange(); }

void TTrackBar::ApplyRange() {
  if (!HandleAllocated()) return;
  // The range messages pass FALSE and do not redraw. The final TBM_SETPOS passes TRUE, so the
  // control repaints once.
  SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, min_);
  SendMessageW(Handle(), TBM_SETRANGEMAX, FALSE, max_);
  SendMessageW(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(frequency_), 0);
  SendMessageW(Handle(), TBM_SETPOS, TRUE, position_);
}

void TTrackBar::Changed() {
  // Values read from a form raise no OnChange.
  if (!IsLoading()) onChange_(this);
}

void TTrackBar::SetMin(int min) {
  min_ = min;
  // Example: with Min 0 and Max 10, SetMin(15) also sets Max to 15. Position is not clamped again.
  if (max_ < min_ && !IsLoading()) max_ = min_;
  ApplyRange();
}

void TTrackBar::SetMax(int max) {
  max_ = max;
  if (min_ > max_ && !IsLoading()) min_ = max_;
  ApplyRange();
}

void TTrackBar::SetPosition(int position) {
  // The upper bound is max(min_, max_), so std::clamp never gets a high below its low even if
  // loading left Max under Min. Example: with range 5..10, SetPosition(12) stores 10.
  if (!IsLoading()) position = std::clamp(position, min_, std::max(min_, max_));
  if (position == position_) return;
  position_ = position;
  if (HandleAllocated()) SendMessageW(Handle(), TBM_SETPOS, TRUE, position_);
  Changed();
}

void TTrackBar::SetFrequency(int frequency) {
  // Frequencies below 1 become 1, so 0 or -3 gives a tick at every position.
  frequency_ = std::max(1, frequency);
  ApplyRange();
}

void TTrackBar::SetOrientation(TTrackBarOrientation orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  if (HandleAllocated()) {
    // Orientation is a creation style, so the window is made again.
    DestroyHandle();
    HandleNeeded();
  }
}

void TTrackBar::WndProc(TMessage& message) {
  if (message.Msg == CN_HSCROLL || message.Msg == CN_VSCROLL) {
    // The window's position is read back, and OnChange is raised only when it differs. Repeated
    // scroll notifications at the same spot raise nothing.
    const int position = static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0));
    if (position != position_) {
      position_ = position;
      Changed();
    }
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

}  // namespace vcl
