/*
 * Paints a panel and publishes its bevel and border settings. Paint works from the client
 * rectangle inwards: the outer bevel shrinks it, the border width shrinks it again, the inner
 * bevel shrinks it once more, and what remains is filled with the panel's colour and holds the
 * centred caption. Each setter stores its value and invalidates, so the next Paint shows the
 * change.
 */
#include "controls/Panel.h"

#include "controls/ControlProperties.h"

#include <algorithm>

namespace vcl {

// Names are listed in the same order as TBevelCut's members.
const TEnumInfo bevelCutNames{L"TBevelCut", {L"bvNone", L"bvLowered", L"bvRaised", L"bvSpace"}};

void DrawBevel(TCanvas& canvas, RECT& rect, TBevelCut cut, int width) {
  switch (cut) {
    case bvNone:
      return;
    case bvSpace:
      // bvSpace draws nothing but still uses up the bevel width, so later parts move inwards just
      // as they would after a drawn bevel.
      InflateRect(&rect, -width, -width);
      return;
    case bvRaised:
      canvas.Frame3D(rect, clBtnHighlight, clBtnShadow, width);
      return;
    case bvLowered:
      canvas.Frame3D(rect, clBtnShadow, clBtnHighlight, width);
      return;
  }
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, false);
  DeclareCaption(table);
  table.Property(L"BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bevelCutNames).Default(bvNone);
  table.Property(L"BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bevelCutNames).Default(bvRaised);
  table.Property(L"BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
  table.Property(L"BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
}

void TCustomPanel::SetBevelInner(TBevelCut cut) {
  bevelInner_ = cut;
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut cut) {
  bevelOuter_ = cut;
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int width) {
  bevelWidth_ = std::max(1, width);
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int width) {
  borderWidth_ = std::max(0, width);
  Invalidate();
}

void TCustomPanel::Paint() {
  TCanvas& canvas = *Canvas();
  RECT rect = ClientRect();
  // With the defaults (185 by 41, a raised outer bevel of width 1, no border, no inner bevel), the
  // fill covers (1, 1) to (184, 40).
  DrawBevel(canvas, rect, bevelOuter_, bevelWidth_);
  InflateRect(&rect, -borderWidth_, -borderWidth_);
  DrawBevel(canvas, rect, bevelInner_, bevelWidth_);
  canvas.Brush()->SetColor(Color());
  canvas.Brush()->SetStyle(bsSolid);
  canvas.FillRect(rect);

  const std::wstring caption = Caption();
  if (caption.empty()) return;
  // A clear brush puts the text on the fill that was just drawn, without giving it a box of its
  // own.
  canvas.Brush()->SetStyle(bsClear);
  canvas.DrawText(rect, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace vcl
