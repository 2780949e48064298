#pragma once
// Splitters: a bar between two aligned controls; dragging it resizes the control before it
// (the one aligned to the same side and touching it).

#include "controls/GraphicControl.h"

namespace vcl {

class TSplitter : public TGraphicControl {
  VCL_CLASS(TSplitter, TGraphicControl)
public:
  explicit TSplitter(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  // The smallest size the resized control keeps.
  int MinSize() const noexcept { return minSize_; }
  void SetMinSize(int size) { minSize_ = size; }
  // The control this splitter resizes; null when none touches it.
  TControl* ResizedControl() const;
  // Moves the splitter (and the resized control's edge) by delta pixels.
  void MoveBy(int delta);

  void WndProc(TMessage& message) override;

protected:
  void Paint() override;

private:
  int minSize_ = 30;
  POINT dragFrom_{};
};

}  // namespace vcl
