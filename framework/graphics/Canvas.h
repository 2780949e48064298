#pragma once
// A canvas draws with its pen, brush and font on a device context. It can be pointed at a DC
// that someone else owns (a control points its canvas at the paint DC for the length of a
// paint) and detached again; the DC then goes back exactly as it came: the objects selected
// into it before, its colours, modes, origin and clipping.

#include "core/Exceptions.h"
#include "core/Persistent.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/Pen.h"

#include <memory>
#include <span>
#include <string_view>

namespace vcl {

class TGraphic;

class TCanvas : public TPersistent {
  VCL_CLASS(TCanvas, TPersistent)
public:
  TCanvas();
  ~TCanvas() override;

  // The DC drawn on. A canvas that can make its own DC (a bitmap's) makes it here; any other
  // canvas without a DC raises EInvalidOperation.
  HDC Handle();
  // Points the canvas at a DC, or detaches it with null. The DC given before is restored.
  void SetHandle(HDC dc);
  bool HandleAllocated() const noexcept { return dc_ != nullptr; }

  TFont* Font() const noexcept { return font_.get(); }
  TPen* Pen() const noexcept { return pen_.get(); }
  TBrush* Brush() const noexcept { return brush_.get(); }
  void SetFont(const TFont* font) { font_->Assign(font); }
  void SetPen(const TPen* pen) { pen_->Assign(pen); }
  void SetBrush(const TBrush* brush) { brush_->Assign(brush); }

  POINT PenPos();
  void SetPenPos(POINT position) { MoveTo(position.x, position.y); }
  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), which is not drawn; the pen moves there.
  void LineTo(int x, int y);
  void Polyline(std::span<const POINT> points);
  void Polygon(std::span<const POINT> points);

  // Outlined with the pen, filled with the brush; right and bottom are exclusive.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const RECT& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const RECT& rect) { Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  // Filled with the brush, no outline.
  void FillRect(const RECT& rect);
  // A one-pixel frame in the brush.
  void FrameRect(const RECT& rect);
  void DrawFocusRect(const RECT& rect);
  // A raised or sunken frame in the given colours, `width` pixels thick: top and left in one
  // colour, bottom and right in the other. Rect shrinks to the area inside the frame.
  void Frame3D(RECT& rect, TColor topLeft, TColor bottomRight, int width);
  // The system's 3-D edge (EDGE_RAISED, BF_RECT ...); with BF_ADJUST rect shrinks to the inside.
  void DrawEdge(RECT& rect, UINT edge, UINT flags);

  // Text in the font at (x, y); the background is filled with the brush unless it is clear.
  void TextOut(int x, int y, std::wstring_view text);
  // As TextOut, clipped to rect (and filling rect's background unless the brush is clear).
  void TextRect(const RECT& rect, int x, int y, std::wstring_view text);
  // DrawText with its format flags (DT_WORDBREAK, DT_CENTER, DT_CALCRECT ...); returns the
  // height of the text. With DT_CALCRECT rect receives the size needed and nothing is drawn.
  int DrawText(RECT& rect, std::wstring_view text, UINT format);
  SIZE TextExtent(std::wstring_view text);
  int TextWidth(std::wstring_view text) { return TextExtent(text).cx; }
  int TextHeight(std::wstring_view text) { return TextExtent(text).cy; }

  // A graphic at its own size, or stretched into rect. Null or empty graphics draw nothing.
  void Draw(int x, int y, const TGraphic* graphic);
  void StretchDraw(const RECT& rect, const TGraphic* graphic);
  // Copies an area of another canvas, stretching it to dest.
  void CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect);

  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);
  RECT ClipRect();

protected:
  // Called when Handle is needed and the canvas has none: a derived canvas calls SetHandle.
  virtual void CreateHandle() {}

private:
  enum TRequirement : unsigned { kFont = 1, kPen = 2, kBrush = 4 };
  // Makes sure there is a DC and selects the current objects that the drawing needs.
  HDC Require(unsigned needs);
  void Select(const TGraphicsObject& object, TSharedGdiObject& selected);
  void PrepareText(HDC dc);

  std::unique_ptr<TFont> font_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  HDC dc_ = nullptr;
  int savedState_ = 0;
  TSharedGdiObject selectedFont_;
  TSharedGdiObject selectedPen_;
  TSharedGdiObject selectedBrush_;
};


}  // namespace vcl
