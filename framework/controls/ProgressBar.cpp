/*
 * Wraps the system progress bar. The values live in this object, and Apply copies the range,
 * position and state to the window whenever one exists: once after creation and again after each
 * setter. Smooth is a creation style, so changing it rebuilds the window, and the new window's
 * CreateHandleDone restores the values.
 */
#include "controls/ProgressBar.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

namespace {

const TEnumInfo progressStateNames{L"TProgressBarState", {L"pbsNormal", L"pbsError", L"pbsPaused"}};

// pbsNormal, and any value outside the enum, map to PBST_NORMAL.
WPARAM NativeState(TProgressBarState state) {
  switch (state) {
    case pbsError:
      return PBST_ERROR;
    case pbsPaused:
      return PBST_PAUSED;
    case pbsNormal:
      break;
  }
  return PBST_NORMAL;
}

}  // namespace

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 150, 16);
  SetParentColor(true);
}

void TProgressBar::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
  table.Property(L"Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
  table.Property(L"Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
  table.Property(L"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false);
  table.Property(L"Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
  table.Property(L"State", &TProgressBar::State, &TProgressBar::SetState, progressStateNames).Default(pbsNormal);
}

void TProgressBar::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_PROGRESS_CLASS);
  TWinControl::CreateParams(params);
  params.BaseClassName = PROGRESS_CLASSW;
  if (smooth_) params.Style |= PBS_SMOOTH;
}

void TProgressBar::CreateHandleDone() { Apply(); }

void TProgressBar::Apply() {
  if (!HandleAllocated()) return;
  // PBM_SETRANGE32 takes the low limit in wParam and the high limit in lParam.
  SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
  SendMessageW(Handle(), PBM_SETSTATE, NativeState(state_), 0);
}

void TProgressBar::SetState(TProgressBarState state) {
  state_ = state;
  Apply();
}

void TProgressBar::SetMin(int min) {
  min_ = min;
  Apply();
}

void TProgressBar::SetMax(int max) {
  max_ = max;
  Apply();
}

void TProgressBar::SetPosition(int position) {
  // The upper bound is never below min_, so std::clamp keeps its lo <= hi rule even when Max <
  // Min. With Min 0 and Max 100, a value of 150 gives 100. While loading, the value is kept as
  // read, because Min and Max may still be set afterwards.
  position_ = IsLoading() ? position : std::clamp(position, min_, std::max(min_, max_));
  Apply();
}

void TProgressBar::SetSmooth(bool smooth) {
  if (smooth == smooth_) return;
  smooth_ = smooth;
  if (HandleAllocated()) {
    DestroyHandle();
    HandleNeeded();
  }
}

void TProgressBar::StepIt() {
  int next = position_ + step_;
  // Position 95 with Step 10 gives 105, which is past Max 100, so it becomes Min. Position 90 with
  // Step 10 gives exactly 100, which stays.
  if (next > max_) next = min_;
  SetPosition(next);
}

}  // namespace vcl
