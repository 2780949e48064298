#pragma once
// Scroll bars: the system SCROLLBAR control. The control moves its thumb itself in answer to
// the scroll codes and reports each move through OnChange.

#include "controls/WinControl.h"

namespace vcl {

enum class TScrollBarKind { sbHorizontal, sbVertical };
using enum TScrollBarKind;

class TScrollBar : public TWinControl {
  VCL_CLASS(TScrollBar, TWinControl)
public:
  explicit TScrollBar(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  TScrollBarKind Kind() const noexcept { return kind_; }
  void SetKind(TScrollBarKind kind);
  int Min() const noexcept { return min_; }
  void SetMin(int min);
  int Max() const noexcept { return max_; }
  void SetMax(int max);
  int Position() const noexcept { return position_; }
  // Clamped to Min .. Max.
  void SetPosition(int position);
  int SmallChange() const noexcept { return smallChange_; }
  void SetSmallChange(int change) { smallChange_ = change; }
  int LargeChange() const noexcept { return largeChange_; }
  void SetLargeChange(int change) { largeChange_ = change; }

  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;

private:
  void Apply();
  void Scroll(int code, int trackPosition);

  TScrollBarKind kind_ = sbHorizontal;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int smallChange_ = 1;
  int largeChange_ = 1;
  TNotifyEvent onChange_;
};

}  // namespace vcl
