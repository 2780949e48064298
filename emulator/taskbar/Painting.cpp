// How the strip, the popup and the live preview look: Windows 7's colours for the progress
// states, the overlay on the icon's lower right, thumbnails with title and close box, the
// toolbar under a window's thumbnail.

#include "Taskbar.h"

#include <algorithm>

namespace emu {

namespace {

// The strip's palette: the strip itself, a closed button, a button whose popup is open, then the
// progress fill for TBPF_NORMAL, TBPF_ERROR and TBPF_PAUSED in that order.
constexpr COLORREF kStripColour = RGB(0x1C, 0x2A, 0x3A);
constexpr COLORREF kButtonColour = RGB(0x3A, 0x50, 0x6A);
constexpr COLORREF kButtonOpenColour = RGB(0x52, 0x70, 0x94);
constexpr COLORREF kNormalColour = RGB(0x29, 0xB6, 0x2F);
constexpr COLORREF kErrorColour = RGB(0xD3, 0x2F, 0x2F);
constexpr COLORREF kPausedColour = RGB(0xE6, 0xC2, 0x1A);
// The popup's palette: its background, the hovered cell, the active tab's frame, the close box,
// the placeholder for a thumbnail with no picture, the toolbar buttons and their frame, and
// tooltips.
constexpr COLORREF kPopupColour = RGB(0xE8, 0xEE, 0xF6);
constexpr COLORREF kHoverColour = RGB(0xC8, 0xDA, 0xF0);
constexpr COLORREF kActiveTabColour = RGB(0x2A, 0x6C, 0xC4);
constexpr COLORREF kCloseColour = RGB(0xC7, 0x50, 0x50);
constexpr COLORREF kEmptyPictureColour = RGB(0xB0, 0xB8, 0xC4);
constexpr COLORREF kToolbarButtonColour = RGB(0xF8, 0xFA, 0xFD);
constexpr COLORREF kToolbarFrameColour = RGB(0x8A, 0x9A, 0xB0);
constexpr COLORREF kTooltipColour = RGB(0xFF, 0xFF, 0xE1);
// Windows 7's orange for a button that asks for attention.
constexpr COLORREF kFlashColour = RGB(0xF0, 0x8A, 0x24);
// The edge of a second button behind one that holds several windows.
constexpr COLORREF kStackColour = RGB(0x8A, 0xA0, 0xBC);

// A new solid brush on every call, held by TBrushHandle only for this one fill.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  TBrushHandle brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.get());
}

// Draws `width` one-pixel frames, each one pixel further in, so the border grows inward: width 2
// on {0,0,10,10} draws {0,0,10,10} and {1,1,9,9}. A width of 0 or less draws nothing.
void Frame(HDC dc, const RECT& rect, COLORREF colour, int width) {
  for (int i = 0; i < width; ++i) {
    const RECT inner{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
    TBrushHandle brush(CreateSolidBrush(colour));
    FrameRect(dc, &inner, brush.get());
  }
}

// A height of -12 asks for a 12-unit character height. Transparent mode lets the fill underneath
// show through. DT_VCENTER has an effect only together with DT_SINGLELINE. DT_NOPREFIX shows '&'
// as it is instead of underlining the next character.
void Text(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, UINT format) {
  TFontHandle font(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
  TSelection selection(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            format | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// The icon is stretched to the whole rect. Nothing is drawn when the pixels give no icon. A
// disabled image goes through DrawStateW with DSS_DISABLED, which draws it greyed.
void DrawIconPixels(HDC dc, const TPixels& pixels, const RECT& rect, bool disabled = false) {
  TIconHandle icon = IconOfPixels(pixels);
  if (!icon) return;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (disabled)
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.get()), 0, rect.left, rect.top, width, height,
               DST_ICON | DSS_DISABLED);
  else
    DrawIconEx(dc, rect.left, rect.top, icon.get(), width, height, 0, nullptr, DI_NORMAL);
}

// A DWM bitmap: blended by its own (premultiplied) alpha when it has one, else copied opaque.
void DrawPicture(HDC dc, const TPixels& pixels, const RECT& rect) {
  // Nothing is drawn if either the bitmap or the memory DC could not be made. The whole source is
  // stretched to the rect.
  TBitmapHandle bitmap = DibOfPixels(pixels);
  TMemoryDc memory(CreateCompatibleDC(dc));
  if (!bitmap || !memory) return;
  TSelection selection(memory.get(), bitmap.get());
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (pixels.HasAlpha()) {
    // AC_SRC_ALPHA with a constant alpha of 255 blends by the per-pixel alpha alone, and that
    // alpha must already be premultiplied.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, rect.left, rect.top, width, height, memory.get(), 0, 0, pixels.width, pixels.height, blend);
  } else {
    // HALFTONE averages the source pixels when shrinking, instead of dropping rows and columns.
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, rect.left, rect.top, width, height, memory.get(), 0, 0, pixels.width, pixels.height, SRCCOPY);
  }
}

// For box {0,0,100,50} and 24x24 this gives {38,13,62,37}. A box smaller than the size gives
// negative offsets, so the result overhangs the box evenly on both sides.
RECT Centred(const RECT& box, int width, int height) {
  const int left = box.left + (box.right - box.left - width) / 2;
  const int top = box.top + (box.bottom - box.top - height) / 2;
  return {left, top, left + width, top + height};
}

void DrawProgress(HDC dc, const TWindowRecord& record, const RECT& button, int phase) {
  // Inset by one pixel so the frame PaintStrip draws afterwards stays visible around the fill.
  const RECT inner{button.left + 1, button.top + 1, button.right - 1, button.bottom - 1};
  const int width = inner.right - inner.left;
  switch (record.progressState) {
    case TBPF_INDETERMINATE: {
      // A quarter-wide band sweeping across, always wholly on the button.
      const int band = width / 4;
      // Moves 8 pixels per marquee phase and wraps. With width 80, band 20 and phase 10: 80 % 60 =
      // 20, so the band covers inner.left+20 to +40. The max(1, …) keeps the modulus from being
      // zero when the band is as wide as the button.
      const int left = inner.left + (phase * 8) % std::max(1, width - band);
      Fill(dc, {left, inner.top, left + band, inner.bottom}, kNormalColour);
      return;
    }
    case TBPF_NORMAL:
    case TBPF_ERROR:
    case TBPF_PAUSED: {
      // With no total there is no fraction to show, and this also avoids dividing by zero.
      if (record.total == 0) return;
      // Clamped so a completed value above the total fills no more than the whole button. For
      // example, 30 of 120 on an 80-pixel button fills 20 pixels.
      const std::uint64_t completed = std::min(record.completed, record.total);
      const auto filled = static_cast<int>(static_cast<double>(completed) / static_cast<double>(record.total) * width);
      const COLORREF colour = record.progressState == TBPF_NORMAL  ? kNormalColour
                              : record.progressState == TBPF_ERROR ? kErrorColour
                                                                   : kPausedColour;
      if (filled > 0) Fill(dc, {inner.left, inner.top, inner.left + filled, inner.bottom}, colour);
      return;
    }
    // TBPF_NOPROGRESS and any unknown state leave the button unfilled.
    default:
      return;
  }
}

}  // namespace

void TTaskbar::PaintStrip(HDC dc) const {
  RECT client{};
  GetClientRect(Strip(), &client);
  Fill(dc, client, kStripColour);
  const TStripLayout layout = StripLayoutNow();
  const std::vector<TGroup> groups = Groups();
  // The index of the button whose popup is open, compared with each group's index so that button
  // gets the open colour.
  const int open = GroupIndexOf(popupState_.button);
  const ULONGLONG now = GetTickCount64();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // The button shows its first window: icon, title, progress and overlay.
    const TButton& button = buttons_[groups[i].members.front()];
    const TButtonLayout& place = layout.buttons[i];
    // A button holding several windows is lit when any of them is lit or highlighted. The flash
    // colour takes precedence over the open colour.
    bool lit = false;
    for (std::size_t member : groups[i].members) {
      const TFlash* flash = FlashOf(buttons_[member].window);
      const TFlashLook look = flash ? FlashLook(*flash, now) : TFlashLook::None;
      lit = lit || look == TFlashLook::Lit || look == TFlashLook::Highlighted;
    }
    Fill(dc, place.button, lit ? kFlashColour : static_cast<int>(i) == open ? kButtonOpenColour : kButtonColour);
    if (groups[i].members.size() > 1)
      Fill(dc, {place.button.right - 4, place.button.top + 2, place.button.right - 1, place.button.bottom - 2}, kStackColour);
    // Progress and overlay come from the record of the window StateWindowOf names. Painting order
    // matters: fill, progress, frame, icon, then the overlay on the icon, then the title.
    const TWindowRecord* record = model_.Find(StateWindowOf(button.window));
    if (record) DrawProgress(dc, *record, place.button, marqueePhase_);
    Frame(dc, place.button, RGB(0x6A, 0x82, 0xA0), 1);
    DrawIconPixels(dc, button.icon, place.icon);
    if (record && record->hasOverlay) DrawIconPixels(dc, record->overlay, place.overlay);
    Text(dc, button.title, place.text, RGB(0xFF, 0xFF, 0xFF), DT_LEFT);
  }
}

void TTaskbar::PaintPopup(HDC dc) const {
  RECT client{};
  GetClientRect(Popup(), &client);
  Fill(dc, client, kPopupColour);
  const TPopupLayout layout = PopupLayoutNow();
  // The active-tab frame applies only to thumbnails marked as tabs of the open button's group.
  const TTabGroup* group = popupState_.button ? TabsOf(popupState_.button) : nullptr;
  for (std::size_t i = 0; i < popupState_.thumbnails.size(); ++i) {
    const TThumbnail& thumbnail = popupState_.thumbnails[i];
    const TThumbnailLayout& cell = layout.thumbnails[i];
    if (static_cast<int>(i) == popupState_.hover) Fill(dc, cell.cell, kHoverColour);
    if (thumbnail.isTab && group && group->active == thumbnail.window) Frame(dc, cell.cell, kActiveTabColour, 2);
    Text(dc, thumbnail.title, cell.title, RGB(0x10, 0x10, 0x10), DT_LEFT);
    Fill(dc, cell.close, kCloseColour);
    Text(dc, L"\u00D7", cell.close, RGB(0xFF, 0xFF, 0xFF), DT_CENTER);
    // A window with no picture yet gets a grey box at half the thumbnail size, centred in its
    // cell.
    if (thumbnail.picture.Empty())
      Fill(dc, Centred(cell.picture, kThumbnailWidth / 2, kThumbnailHeight / 2), kEmptyPictureColour);
    else
      DrawPicture(dc, thumbnail.picture, FitPicture(cell.picture, thumbnail.picture.width, thumbnail.picture.height));
  }
  const std::vector<const TThumbButtonData*> toolbar = VisibleToolbar();
  const TWindowRecord* record = model_.Find(popupState_.stateWindow);
  // Without a record there are no toolbar images to index, so the whole toolbar is skipped.
  for (std::size_t i = 0; i < toolbar.size() && record; ++i) {
    const TThumbButtonData& button = *toolbar[i];
    const RECT& rect = layout.toolbar[i];
    // Flags count only when the mask says they were set.
    const std::uint32_t flags = (button.mask & THB_FLAGS) ? button.flags : 0;
    if (!(flags & THBF_NOBACKGROUND)) {
      Fill(dc, rect, kToolbarButtonColour);
      Frame(dc, rect, kToolbarFrameColour, 1);
    }
    const TPixels* image = nullptr;
    // An icon takes precedence over a bitmap. A bitmap index beyond the images the window added
    // draws no image, only the button's background.
    if ((button.mask & THB_ICON) && !button.icon.Empty()) image = &button.icon;
    else if ((button.mask & THB_BITMAP) && button.bitmap < record->images.size()) image = &record->images[button.bitmap];
    if (!image) continue;
    // Drawn at most 24 pixels square and never larger than the image, so small images are not
    // enlarged.
    const int side = std::min({image->width, image->height, 24});
    DrawIconPixels(dc, *image, Centred(rect, side, side), (flags & THBF_DISABLED) != 0);
  }
  // The hovered thumbnail's tooltip, over its foot.
  if (const int hover = popupState_.hover; hover >= 0 && static_cast<std::size_t>(hover) < popupState_.thumbnails.size()) {
    const RECT box = ThumbnailTooltipRect(layout, static_cast<std::size_t>(hover));
    Fill(dc, box, kTooltipColour);
    Frame(dc, box, RGB(0x60, 0x60, 0x60), 1);
    Text(dc, ThumbnailTooltip(popupState_.thumbnails[static_cast<std::size_t>(hover)]),
         {box.left + 4, box.top, box.right - 4, box.bottom}, RGB(0, 0, 0), DT_LEFT);
  }
  // The hovered toolbar button's tooltip, over the foot of the thumbnail.
  if (const TThumbButtonData* tipped = TooltipButton()) {
    const RECT box = TooltipRect(layout);
    Fill(dc, box, kTooltipColour);
    Frame(dc, box, RGB(0x60, 0x60, 0x60), 1);
    Text(dc, tipped->tip, {box.left + 4, box.top, box.right - 4, box.bottom}, RGB(0, 0, 0), DT_LEFT);
  }
}

// The hovered window's live preview, drawn at its own size from the top left. Nothing is drawn
// when nothing is hovered or no preview has been set.
void TTaskbar::PaintPeek(HDC dc) const {
  if (popupState_.hover < 0 || static_cast<std::size_t>(popupState_.hover) >= popupState_.thumbnails.size()) return;
  const TWindowRecord* record = model_.Find(popupState_.thumbnails[static_cast<std::size_t>(popupState_.hover)].window);
  if (!record || record->livePreview.Empty()) return;
  DrawPicture(dc, record->livePreview, {0, 0, record->livePreview.width, record->livePreview.height});
}

}  // namespace emu
