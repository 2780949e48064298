/*
 * Lets the user resize the sibling aligned on the same side by dragging the splitter.
 * ResizedControl finds that sibling by matching edges. WndProc turns each mouse move made with the
 * left button down into a pixel delta, and MoveBy applies it to the sibling's width or height,
 * never going below MinSize.
 */
#include "controls/Splitter.h"

#include "controls/ControlProperties.h"
#include "controls/WinControl.h"

#include <algorithm>

namespace vcl {

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetParentColor(true);
}

void TSplitter::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
}

TControl* TSplitter::ResizedControl() const {
  if (!Parent()) return nullptr;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* control = Parent()->Controls(i);
    if (control == this || control->Align() != Align() || !control->Visible()) continue;
    // For alLeft, a sibling at Left 0 with Width 120 touches a splitter at Left 120. The first
    // visible sibling that touches is used.
    const bool touches = (Align() == alLeft && control->Left() + control->Width() == Left()) ||
                         (Align() == alRight && control->Left() == Left() + Width()) ||
                         (Align() == alTop && control->Top() + control->Height() == Top()) ||
                         (Align() == alBottom && control->Top() == Top() + Height());
    if (touches) return control;
  }
  return nullptr;
}

void TSplitter::MoveBy(int delta) {
  TControl* control = ResizedControl();
  if (!control || delta == 0) return;
  switch (Align()) {
    case alLeft:
      control->SetWidth(std::max(minSize_, control->Width() + delta));
      break;
    case alRight:
      // For right and bottom alignment, a positive delta (a drag rightwards or downwards) shrinks
      // the control.
      control->SetWidth(std::max(minSize_, control->Width() - delta));
      break;
    case alTop:
      control->SetHeight(std::max(minSize_, control->Height() + delta));
      break;
    case alBottom:
      control->SetHeight(std::max(minSize_, control->Height() - delta));
      break;
    default:
      break;
  }
}

void TSplitter::WndProc(TMessage& message) {
  // Screen coordinates: the splitter itself moves while it is dragged.
  if (message.Msg == WM_LBUTTONDOWN) GetCursorPos(&dragFrom_);
  if (message.Msg == WM_MOUSEMOVE && ControlState().Contains(csLButtonDown)) {
    POINT at{};
    GetCursorPos(&at);
    const bool horizontal = Align() == alLeft || Align() == alRight;
    MoveBy(horizontal ? at.x - dragFrom_.x : at.y - dragFrom_.y);
    // Measuring from the last point rather than from the press applies each move's increment only
    // once.
    dragFrom_ = at;
  }
  TGraphicControl::WndProc(message);
}

void TSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

}  // namespace vcl
