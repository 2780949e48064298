#pragma once
// Progress bars: the common control PROGRESS_CLASS.

#include "controls/WinControl.h"

namespace vcl {

// The colour of the bar: green, yellow (paused) or red (error). Shown by comctl32 6 and later;
// older versions draw every state as normal.
enum class TProgressBarState { pbsNormal, pbsError, pbsPaused };
using enum TProgressBarState;

class TProgressBar : public TWinControl {
  VCL_CLASS(TProgressBar, TWinControl)
public:
  explicit TProgressBar(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  int Min() const noexcept { return min_; }
  void SetMin(int min);
  int Max() const noexcept { return max_; }
  void SetMax(int max);
  int Position() const noexcept { return position_; }
  // Clamped to Min .. Max.
  void SetPosition(int position);
  // A continuous bar instead of blocks.
  bool Smooth() const noexcept { return smooth_; }
  void SetSmooth(bool smooth);
  int Step() const noexcept { return step_; }
  void SetStep(int step) { step_ = step; }
  // Advances Position by Step; past Max it starts again at Min, as the system control does.
  void StepIt();
  TProgressBarState State() const noexcept { return state_; }
  void SetState(TProgressBarState state);

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;

private:
  void Apply();

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int step_ = 10;
  bool smooth_ = false;
  TProgressBarState state_ = pbsNormal;
};

}  // namespace vcl
