/*
 * Draws through a DC that the canvas either borrows via SetHandle or gets from a derived class's
 * CreateHandle. Each drawing call goes through Require, which obtains the DC and selects the font,
 * pen or brush that the call needs, keeping a shared reference to each selected handle so it
 * outlives its use in the DC. SetHandle records a SaveDC level on attach and restores it on
 * detach; only after that restore are the selected handles dropped.
 */
#include "graphics/Canvas.h"

#include "graphics/Graphic.h"
#include "graphics/GraphicsErrors.h"

namespace vcl {

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {}

// Detaching on destruction restores a borrowed DC and releases the handles selected into it.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
  // The base CreateHandle does nothing, so a canvas that has never been given a DC raises here.
  if (!dc_) CreateHandle();
  if (!dc_) throw EInvalidOperation(L"Canvas does not allow drawing");
  return dc_;
}

void TCanvas::SetHandle(HDC dc) {
  // Re-attaching the same DC does nothing, so SaveDC is not pushed a second time.
  if (dc == dc_) return;
  if (dc_) {
    // Puts back what the DC held when it came, which deselects our objects; only then may
    // they be deleted.
    ::RestoreDC(dc_, savedState_);
    selectedFont_.reset();
    selectedPen_.reset();
    selectedBrush_.reset();
    dc_ = nullptr;
    savedState_ = 0;
  }
  if (dc) {
    // SaveDC returns a nonzero level; RestoreDC to that level later also discards any states saved
    // after it.
    savedState_ = ::SaveDC(dc);
    if (!savedState_) throw EInvalidOperation(L"Cannot save the state of the device context");
    dc_ = dc;
  }
}

void TCanvas::Select(const TGraphicsObject& object, TSharedGdiObject& selected) {
  // An equal shared handle means that object is already in the DC; otherwise it is selected and
  // the reference to the previous one is dropped only after SelectObject has taken it out.
  TSharedGdiObject current = object.SharedHandle();
  if (current == selected) return;
  ::SelectObject(dc_, current->Get());
  // The object selected before is out of the DC now and may go.
  selected = std::move(current);
}

// needs is a bit set: kFont | kBrush = 5 selects the font and the brush and leaves the pen as it
// was.
HDC TCanvas::Require(unsigned needs) {
  HDC dc = Handle();
  if (needs & kFont) Select(*font_, selectedFont_);
  if (needs & kPen) Select(*pen_, selectedPen_);
  if (needs & kBrush) Select(*brush_, selectedBrush_);
  return dc;
}

// Colours go through ColorToRGB on every text call, so system colours follow the current scheme.
void TCanvas::PrepareText(HDC dc) {
  ::SetTextColor(dc, ColorToRGB(font_->Color()));
  if (brush_->Style() == bsClear) {
    ::SetBkMode(dc, TRANSPARENT);
  } else {
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, ColorToRGB(brush_->Color()));
  }
}

POINT TCanvas::PenPos() {
  POINT position{};
  ::GetCurrentPositionEx(Handle(), &position);
  return position;
}

void TCanvas::MoveTo(int x, int y) { ::MoveToEx(Handle(), x, y, nullptr); }

void TCanvas::LineTo(int x, int y) { ::LineTo(Require(kPen | kBrush), x, y); }

void TCanvas::Polyline(std::span<const POINT> points) {
  ::Polyline(Require(kPen | kBrush), points.data(), static_cast<int>(points.size()));
}

void TCanvas::Polygon(std::span<const POINT> points) {
  ::Polygon(Require(kPen | kBrush), points.data(), static_cast<int>(points.size()));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  ::Rectangle(Require(kPen | kBrush), left, top, right, bottom);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  ::Ellipse(Require(kPen | kBrush), left, top, right, bottom);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  ::RoundRect(Require(kPen | kBrush), left, top, right, bottom, cornerWidth, cornerHeight);
}

void TCanvas::FillRect(const RECT& rect) {
  HDC dc = Require(kBrush);
  ::FillRect(dc, &rect, brush_->Handle());
}

void TCanvas::FrameRect(const RECT& rect) {
  HDC dc = Require(kBrush);
  ::FrameRect(dc, &rect, brush_->Handle());
}

void TCanvas::DrawFocusRect(const RECT& rect) { ::DrawFocusRect(Require(kBrush), &rect); }

// Uses two temporary solid brushes of its own, not the canvas brush. With rect {0,0,10,10} and
// width 2, the first ring fills top {0,0,9,1}, left {0,0,1,9}, right {9,0,10,10} and bottom
// {0,9,10,10}; rect shrinks to {1,1,9,9}, then to {2,2,8,8}.
void TCanvas::Frame3D(RECT& rect, TColor topLeft, TColor bottomRight, int width) {
  HDC dc = Handle();
  TOwnedBrush top(::CreateSolidBrush(ColorToRGB(topLeft)));
  TOwnedBrush bottom(::CreateSolidBrush(ColorToRGB(bottomRight)));
  if (!top || !bottom) OutOfResources();
  // Stops early once the rect has no area left, even if width remains.
  for (; width > 0 && rect.right > rect.left && rect.bottom > rect.top; --width) {
    // The corners at top right and bottom left belong to the bottom-right colour.
    const RECT topEdge{rect.left, rect.top, rect.right - 1, rect.top + 1};
    const RECT leftEdge{rect.left, rect.top, rect.left + 1, rect.bottom - 1};
    const RECT rightEdge{rect.right - 1, rect.top, rect.right, rect.bottom};
    const RECT bottomEdge{rect.left, rect.bottom - 1, rect.right, rect.bottom};
    ::FillRect(dc, &topEdge, top.Get());
    ::FillRect(dc, &leftEdge, top.Get());
    ::FillRect(dc, &rightEdge, bottom.Get());
    ::FillRect(dc, &bottomEdge, bottom.Get());
    ::InflateRect(&rect, -1, -1);
  }
}

void TCanvas::DrawEdge(RECT& rect, UINT edge, UINT flags) { ::DrawEdge(Require(kBrush), &rect, edge, flags); }

void TCanvas::TextOut(int x, int y, std::wstring_view text) {
  HDC dc = Require(kFont | kBrush);
  PrepareText(dc);
  ::ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  ::MoveToEx(dc, x + TextWidth(text), y, nullptr);
}

void TCanvas::TextRect(const RECT& rect, int x, int y, std::wstring_view text) {
  HDC dc = Require(kFont | kBrush);
  PrepareText(dc);
  // With ETO_OPAQUE, rect is filled with the background colour that PrepareText set from the
  // brush.
  const UINT options = ETO_CLIPPED | (brush_->Style() == bsClear ? 0u : ETO_OPAQUE);
  ::ExtTextOutW(dc, x, y, options, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
}

int TCanvas::DrawText(RECT& rect, std::wstring_view text, UINT format) {
  HDC dc = Require(kFont | kBrush);
  PrepareText(dc);
  return ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format);
}

SIZE TCanvas::TextExtent(std::wstring_view text) {
  SIZE size{};
  ::GetTextExtentPoint32W(Require(kFont), text.data(), static_cast<int>(text.size()), &size);
  return size;
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  // The target rect takes the graphic's own width and height.
  graphic->Draw(*this, RECT{x, y, x + graphic->Width(), y + graphic->Height()});
}

void TCanvas::StretchDraw(const RECT& rect, const TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(*this, rect);
}

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect) {
  // source.Handle() may make the source canvas's DC or raise; equal sizes copy, unequal ones
  // stretch.
  HDC dc = Require(kBrush);
  ::StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.Handle(),
               sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left,
               sourceRect.bottom - sourceRect.top, SRCCOPY);
}

TColor TCanvas::Pixels(int x, int y) { return ::GetPixel(Handle(), x, y); }

// System colours are resolved before the pixel is set.
void TCanvas::SetPixels(int x, int y, TColor color) { ::SetPixelV(Handle(), x, y, ColorToRGB(color)); }

RECT TCanvas::ClipRect() {
  RECT rect{};
  ::GetClipBox(Handle(), &rect);
  return rect;
}

}  // namespace vcl
