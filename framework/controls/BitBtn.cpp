/*
 * Draws a push button itself. CreateParams swaps the button type for BS_OWNERDRAW, WndProc catches
 * the reflected CN_DRAWITEM, and DrawItem paints the frame, glyph and caption. SetKind takes its
 * caption, modal result and default flag from DefaultsOf. When no glyph bitmap is set, a kind's
 * tick or cross is drawn with lines. The bitmap's change handler invalidates the button, and the
 * destructor removes that handler.
 */
#include "controls/BitBtn.h"

#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"
#include "controls/SpeedButton.h"
#include "core/DcGuards.h"
#include "graphics/GdiHandles.h"

#include <algorithm>
#include <array>

namespace vcl {

namespace {

const TEnumInfo bitBtnKindNames{L"TBitBtnKind", {L"bkCustom", L"bkOK", L"bkCancel", L"bkHelp", L"bkYes", L"bkNo",
                                                 L"bkClose", L"bkAbort", L"bkRetry", L"bkIgnore", L"bkAll"}};

struct TKindDefaults {
  const wchar_t* caption;
  TModalResult result;
};

// bkCustom, like any value not listed, falls through to an empty caption and mrNone.
TKindDefaults DefaultsOf(TBitBtnKind kind) {
  switch (kind) {
    case bkOK:
      return {L"OK", mrOk};
    case bkCancel:
      return {L"Cancel", mrCancel};
    case bkHelp:
      return {L"&Help", mrNone};
    case bkYes:
      return {L"&Yes", mrYes};
    case bkNo:
      return {L"&No", mrNo};
    case bkClose:
      return {L"&Close", mrClose};
    case bkAbort:
      return {L"Abort", mrAbort};
    case bkRetry:
      return {L"&Retry", mrRetry};
    case bkIgnore:
      return {L"&Ignore", mrIgnore};
    case bkAll:
      return {L"&All", mrAll};
    case bkCustom:
      break;
  }
  return {L"", mrNone};
}

void DrawStroke(HDC dc, COLORREF color, int width, const POINT* points, int count) {
  TOwnedPen pen(CreatePen(PS_SOLID, width, color));
  // Declared after the pen, so this selection object is destroyed before the pen, in reverse
  // declaration order.
  const TDcSelection selected(dc, pen.Get());
  Polyline(dc, points, count);
}

}  // namespace

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {
  glyph_->SetOnChange([this](TObject*) { Invalidate(); });
}

// The change handler captures this, so it is removed while the button is still whole, before
// glyph_ is destroyed with the members.
TBitBtn::~TBitBtn() { glyph_->SetOnChange(nullptr); }

void TBitBtn::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Kind", &TBitBtn::Kind, &TBitBtn::SetKind, bitBtnKindNames).Default(bkCustom);
  table.Property(L"Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
  table.Property(L"NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
}

void TBitBtn::CreateParams(TCreateParams& params) {
  TButton::CreateParams(params);
  // Clears the type bits TButton chose, BS_PUSHBUTTON or BS_DEFPUSHBUTTON, and sets BS_OWNERDRAW,
  // so the window asks for drawing instead of drawing itself.
  params.Style = (params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  if (kind == kind_) return;
  // Read before kind_ changes, so the old kind's caption can be recognised. Going from bkOK to
  // bkCancel, caption "OK" becomes "Cancel", while "Go" stays "Go".
  const std::wstring previousCaption = DefaultsOf(kind_).caption;
  kind_ = kind;
  const TKindDefaults defaults = DefaultsOf(kind);
  // A caption of one's own stays; the previous kind's caption gives way to the new one's.
  if (Caption().empty() || Caption() == previousCaption) SetCaption(defaults.caption);
  SetModalResult(defaults.result);
  // Only OK and Yes set Default; other kinds leave Default as it was.
  if (kind == bkOK || kind == bkYes) SetDefault(true);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(int count) {
  // 0 becomes 1 and 9 becomes 4. DrawItem divides the bitmap width by this value, so it never
  // reaches zero.
  numGlyphs_ = std::clamp(count, 1, 4);
  Invalidate();
}

void TBitBtn::WndProc(TMessage& message) {
  if (message.Msg == CN_DRAWITEM) {
    // LParam of the reflected message points to the DRAWITEMSTRUCT, and TRUE reports the item as
    // drawn.
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
    message.Result = TRUE;
    return;
  }
  TButton::WndProc(message);
}

void TBitBtn::DrawKindGlyph(HDC dc, int x, int y, int size) const {
  switch (kind_) {
    case bkOK:
    case bkYes: {
      // For size 18 at (0, 0), the tick's points are (2, 9), (7, 14) and (16, 3).
      const std::array<POINT, 3> tick{{{x + 2, y + size / 2}, {x + size / 3 + 1, y + size - 4}, {x + size - 2, y + 3}}};
      DrawStroke(dc, RGB(0, 128, 0), 3, tick.data(), 3);
      break;
    }
    case bkCancel:
    case bkNo:
    case bkAbort: {
      // Two diagonals inset 3 pixels from the square's corners form a cross.
      const std::array<POINT, 2> down{{{x + 3, y + 3}, {x + size - 3, y + size - 3}}};
      const std::array<POINT, 2> up{{{x + 3, y + size - 3}, {x + size - 3, y + 3}}};
      DrawStroke(dc, RGB(192, 0, 0), 3, down.data(), 2);
      DrawStroke(dc, RGB(192, 0, 0), 3, up.data(), 2);
      break;
    }
    // The other kinds draw no glyph.
    default:
      break;
  }
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT face = item.rcItem;
  const bool pushed = item.itemState & ODS_SELECTED;
  const bool focused = item.itemState & ODS_FOCUS;
  // A default or focused button gets a one-pixel frame, and the face shrinks inside it.
  if (Default() || focused) {
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
  }
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

  // Glyph and caption side by side, the pair centred.
  const int shift = pushed ? 1 : 0;
  const std::wstring caption = Caption();
  const TDcSelection fontSelected(dc, Font()->Handle());
  RECT textSize{0, 0, 0, 0};
  // DT_CALCRECT only measures: textSize.right becomes the caption's width and nothing is drawn.
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textSize, DT_CALCRECT | DT_SINGLELINE);
  const bool ownGlyph = !glyph_->Empty();
  // With a bitmap of its own, the glyph is one of numGlyphs_ side-by-side images. Otherwise a kind
  // other than bkCustom gets an 18-pixel square, and bkCustom gets no glyph and no gap.
  const int glyphWidth = ownGlyph ? glyph_->Width() / numGlyphs_ : (kind_ == bkCustom ? 0 : 18);
  const int glyphHeight = ownGlyph ? glyph_->Height() : glyphWidth;
  const int spacing = glyphWidth && !caption.empty() ? 4 : 0;
  const int width = item.rcItem.right - item.rcItem.left;
  const int height = item.rcItem.bottom - item.rcItem.top;
  // Width 75, glyph 18, spacing 4 and text 30 give left = (75 - 18 - 4 - 30) / 2 = 11, so the text
  // runs from 33 to 63. Pushed adds 1 to both.
  const int left = (width - glyphWidth - spacing - textSize.right) / 2 + shift;
  if (ownGlyph)
    DrawGlyph(dc, *glyph_, numGlyphs_, 0, left, (height - glyphHeight) / 2 + shift);
  else if (glyphWidth)
    DrawKindGlyph(dc, left, (height - glyphHeight) / 2 + shift, glyphWidth);

  // The rectangle spans the full height, so DT_VCENTER centres the single line vertically.
  RECT text{left + glyphWidth + spacing, shift, left + glyphWidth + spacing + textSize.right, height + shift};
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER);
  // The mode and colour are put back in reverse order to how they were set.
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (focused) {
    RECT focus = face;
    // The focus rectangle sits 4 pixels inside the face.
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace vcl
