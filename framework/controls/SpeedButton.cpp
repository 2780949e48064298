/*
 * Draws a speed button on its parent's surface: the face, an edge, then the glyph and caption
 * centred as a pair. WndProc tracks the pressed state from left button down and up and repaints at
 * once. Paint picks the glyph image from the pressed and enabled states, and DrawGlyph cuts that
 * image out of the strip.
 */
#include "controls/SpeedButton.h"

#include "controls/ControlProperties.h"
#include "graphics/Canvas.h"

#include <algorithm>

namespace vcl {

void DrawGlyph(HDC dc, TBitmap& glyph, int count, int index, int x, int y) {
  if (glyph.Empty() || count < 1) return;
  // This is integer division: a 64-pixel strip of 4 images gives 16-pixel images.
  const int width = glyph.Width() / count;
  const int height = glyph.Height();
  HDC source = glyph.Canvas()->Handle();
  const COLORREF transparent = GetPixel(source, 0, height - 1);
  // TransparentBlt leaves out every pixel of that colour.
  TransparentBlt(dc, x, y, width, height, source, index * width, 0, width, height, transparent);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 23, 22);
  SetParentColor(true);
  glyph_->SetOnChange([this](TObject*) { Invalidate(); });
}

// The handler captures this, and the bitmap is destroyed after this body runs, so the handler is
// cleared first.
TSpeedButton::~TSpeedButton() { glyph_->SetOnChange(nullptr); }

void TSpeedButton::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareCaption(table);
  table.Property(L"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  table.Property(L"Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  table.Property(L"NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
}

void TSpeedButton::SetNumGlyphs(int count) {
  numGlyphs_ = std::clamp(count, 1, 4);
  Invalidate();
}

void TSpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  Invalidate();
}

void TSpeedButton::WndProc(TMessage& message) {
  if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONUP) {
    pressed_ = message.Msg == WM_LBUTTONDOWN;
    Repaint();
  }
  TGraphicControl::WndProc(message);
}

void TSpeedButton::Paint() {
  TCanvas& canvas = *Canvas();
  RECT face = ClientRect();
  canvas.Brush()->SetColor(clBtnFace);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.FillRect(face);
  // A flat button shows an edge only while pressed. BF_ADJUST shrinks face to the area inside the
  // edge.
  if (!flat_ || pressed_) canvas.DrawEdge(face, pressed_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);

  // Glyph and caption side by side, the pair centred; pressed, everything moves by a pixel.
  const int shift = pressed_ ? 1 : 0;
  const std::wstring caption = Caption();
  const int glyphWidth = glyph_->Empty() ? 0 : glyph_->Width() / numGlyphs_;
  const int glyphHeight = glyph_->Empty() ? 0 : glyph_->Height();
  const int textWidth = caption.empty() ? 0 : canvas.TextWidth(caption);
  const int spacing = glyphWidth && textWidth ? 4 : 0;
  // A 16-pixel glyph, a 30-pixel caption and spacing 4 in a 60-pixel button start at (60 - 50) / 2
  // = 5.
  const int left = (Width() - glyphWidth - spacing - textWidth) / 2 + shift;
  // The glyph's second image, when it has one, is its disabled look.
  const bool enabled = EnabledWithParents();
  if (glyphWidth) {
    // A disabled button uses image 1 when there are at least two images; a pressed one uses image
    // 2 when there are at least three; otherwise image 0 is used.
    const int image = !enabled && numGlyphs_ >= 2 ? 1 : pressed_ && numGlyphs_ >= 3 ? 2 : 0;
    DrawGlyph(canvas.Handle(), *glyph_, numGlyphs_, image, left, (Height() - glyphHeight) / 2 + shift);
  }
  if (textWidth) {
    canvas.Brush()->SetStyle(bsClear);
    if (!enabled) canvas.Font()->SetColor(clGrayText);
    canvas.TextOut(left + glyphWidth + spacing, (Height() - canvas.TextHeight(caption)) / 2 + shift, caption);
  }
}

}  // namespace vcl
