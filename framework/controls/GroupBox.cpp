/*
 * Draws a group box itself: an etched frame lowered by half a text line, with the caption set over
 * a gap in its top edge that is filled with the control's colour, which it takes from its parent.
 */
#include "controls/GroupBox.h"

#include "controls/ControlProperties.h"

namespace vcl {

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 185, 105);
  SetParentColor(true);
}

void TCustomGroupBox::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, false);
  DeclareCaption(table);
}

void TCustomGroupBox::Paint() {
  TCanvas& canvas = *Canvas();
  const std::wstring caption = Caption();
  const int textHeight = canvas.TextHeight(L"0");

  // The frame's top edge runs through the middle of the caption.
  RECT frame = ClientRect();
  frame.top += textHeight / 2;
  canvas.DrawEdge(frame, EDGE_ETCHED, BF_RECT);

  if (caption.empty()) return;
  RECT text{8, 0, 0, textHeight};
  canvas.DrawText(text, caption, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // Two pixels on each side of the measured caption are filled as well, so the frame line stops
  // short of the text; left is moved back before the text is drawn.
  text.left -= 2;
  text.right += 2;
  canvas.Brush()->SetColor(Color());
  canvas.Brush()->SetStyle(bsSolid);
  canvas.FillRect(text);
  text.left += 2;
  canvas.Brush()->SetStyle(bsClear);
  canvas.DrawText(text, caption, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace vcl
