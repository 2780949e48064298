#pragma once
// Track bars: the common control TRACKBAR_CLASS. OnChange follows every change of Position,
// by the user's dragging or by the program, as in the classic library (not while loading).

#include "controls/WinControl.h"

namespace vcl {

enum class TTrackBarOrientation { trHorizontal, trVertical };
using enum TTrackBarOrientation;

class TTrackBar : public TWinControl {
  VCL_CLASS(TTrackBar, TWinControl)
public:
  explicit TTrackBar(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  int Min() const noexcept { return min_; }
  void SetMin(int min);
  int Max() const noexcept { return max_; }
  void SetMax(int max);
  int Position() const noexcept { return position_; }
  // Clamped to Min .. Max.
  void SetPosition(int position);
  // One tick mark every Frequency positions.
  int Frequency() const noexcept { return frequency_; }
  void SetFrequency(int frequency);
  TTrackBarOrientation Orientation() const noexcept { return orientation_; }
  void SetOrientation(TTrackBarOrientation orientation);

  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;

private:
  void ApplyRange();
  void Changed();

  int min_ = 0;
  int max_ = 10;
  int position_ = 0;
  int frequency_ = 1;
  TTrackBarOrientation orientation_ = trHorizontal;
  TNotifyEvent onChange_;
};

}  // namespace vcl
