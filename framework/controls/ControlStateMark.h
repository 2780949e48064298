#pragma once
// A flag of a control's state that holds for as long as the mark lives and then goes back to what
// it was, however the scope ends; marks of the same flag nest.

#include "controls/Control.h"

namespace vcl {

class TControlStateMark {
public:
  TControlStateMark(TControl* control, TControlStateFlag flag) noexcept
      : control_(control), flag_(flag), wasSet_(control->ControlState().Contains(flag)) {
    Set(true);
  }
  ~TControlStateMark() {
    if (!wasSet_) Set(false);
  }
  TControlStateMark(const TControlStateMark&) = delete;
  TControlStateMark& operator=(const TControlStateMark&) = delete;

private:
  void Set(bool on) noexcept {
    TControlState state = control_->ControlState();
    if (on)
      state.Include(flag_);
    else
      state.Exclude(flag_);
    control_->SetControlState(state);
  }

  TControl* control_;
  TControlStateFlag flag_;
  bool wasSet_;
};

}  // namespace vcl
