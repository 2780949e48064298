#pragma once
// Group boxes: an etched frame with the caption set into its top edge, drawn by the control
// itself in Paint, so that PaintWindow draws it into any DC.

#include "controls/CustomControl.h"

namespace vcl {

class TCustomGroupBox : public TCustomControl {
  VCL_CLASS(TCustomGroupBox, TCustomControl)
public:
  explicit TCustomGroupBox(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

protected:
  void Paint() override;
};

class TGroupBox : public TCustomGroupBox {
  VCL_CLASS(TGroupBox, TCustomGroupBox)
public:
  using TCustomGroupBox::TCustomGroupBox;
};

}  // namespace vcl
