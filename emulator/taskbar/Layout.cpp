/*
 * Computes every rectangle of the strip and the thumbnail popup from counts alone. Buttons stand
 * in one row 172 pixels apart, and thumbnails in one row of 216-pixel cells with the toolbar
 * centred under the first. FitPicture scales a picture into a box, and HitTest maps a point back
 * to the first rectangle holding it.
 */
#include "Layout.h"

namespace emu {

namespace {

constexpr int kButtonWidth = 168;
constexpr int kGap = 4;
constexpr int kCellPadding = 8;
constexpr int kTitleHeight = 20;
constexpr int kToolbarHeight = 34;
constexpr int kToolbarButton = 28;

}  // namespace

TStripLayout LayoutStrip(std::size_t buttons) {
  TStripLayout layout;
  for (std::size_t i = 0; i < buttons; ++i) {
    // Button i starts at 4 + i * 172: the second at 176, the third at 348.
    const int left = kGap + static_cast<int>(i) * (kButtonWidth + kGap);
    TButtonLayout button;
    button.button = {left, 2, left + kButtonWidth, kStripHeight - 2};
    button.icon = {left + 6, 6, left + 38, 38};
    // A 16-pixel square whose corner overhangs the icon by 2 pixels to the right and down.
    button.overlay = {button.icon.right - 14, button.icon.bottom - 14, button.icon.right + 2, button.icon.bottom + 2};
    button.text = {left + 44, 2, left + kButtonWidth - 4, kStripHeight - 2};
    layout.buttons.push_back(button);
  }
  return layout;
}

TPopupLayout LayoutPopup(std::size_t thumbnails, std::size_t toolbarButtons) {
  TPopupLayout layout;
  // A cell is 216 by 156 pixels: the thumbnail with 8 pixels of padding round it and a 20-pixel
  // title row above.
  const int cellWidth = kThumbnailWidth + 2 * kCellPadding;
  const int cellHeight = kTitleHeight + kThumbnailHeight + 2 * kCellPadding;
  for (std::size_t i = 0; i < thumbnails; ++i) {
    const int left = static_cast<int>(i) * cellWidth;
    TThumbnailLayout cell;
    cell.cell = {left, 0, left + cellWidth, cellHeight};
    cell.title = {left + kCellPadding, kCellPadding, left + cellWidth - kCellPadding - 20, kCellPadding + kTitleHeight};
    cell.close = {left + cellWidth - kCellPadding - 18, kCellPadding + 1, left + cellWidth - kCellPadding,
                  kCellPadding + 19};
    cell.picture = {left + kCellPadding, kCellPadding + kTitleHeight, left + kCellPadding + kThumbnailWidth,
                    kCellPadding + kTitleHeight + kThumbnailHeight};
    layout.thumbnails.push_back(cell);
  }
  // With no thumbnails the popup is still one cell wide.
  layout.size = {static_cast<LONG>(thumbnails ? thumbnails * cellWidth : cellWidth), cellHeight};
  if (toolbarButtons) {
    // Buttons are 28 wide with 2 between, centred under the first cell. Three buttons span 88,
    // start at (216 - 88) / 2 = 64 with top 156 + 3 - 4 = 155, and the height grows by 30 to 186.
    const int rowWidth = static_cast<int>(toolbarButtons) * (kToolbarButton + 2) - 2;
    int left = (cellWidth - rowWidth) / 2;
    const int top = cellHeight + (kToolbarHeight - kToolbarButton) / 2 - kCellPadding / 2;
    for (std::size_t i = 0; i < toolbarButtons; ++i, left += kToolbarButton + 2)
      layout.toolbar.push_back({left, top, left + kToolbarButton, top + kToolbarButton});
    layout.size.cy += kToolbarHeight - kCellPadding / 2;
  }
  return layout;
}

RECT TooltipRect(const TPopupLayout& layout) { return ThumbnailTooltipRect(layout, 0); }

RECT ThumbnailTooltipRect(const TPopupLayout& layout, std::size_t thumbnail) {
  // Any index out of range, including every index when there are no thumbnails, gives an empty
  // rect.
  if (thumbnail >= layout.thumbnails.size()) return {};
  const RECT& picture = layout.thumbnails[thumbnail].picture;
  return {picture.left + 4, picture.bottom - 22, picture.right - 4, picture.bottom - 2};
}

RECT FitPicture(const RECT& box, int width, int height) {
  const int boxWidth = box.right - box.left;
  const int boxHeight = box.bottom - box.top;
  if (width <= 0 || height <= 0) return {box.left, box.top, box.left, box.top};
  int fitWidth = boxWidth;
  // Scaled to the box's width first, in 64-bit so the product cannot overflow, then to its height
  // if too tall. A 400 by 300 picture in a 200 by 120 box would be 150 high, so it becomes 160 by
  // 120, centred 20 pixels in.
  int fitHeight = static_cast<int>(static_cast<long long>(height) * boxWidth / width);
  if (fitHeight > boxHeight) {
    fitHeight = boxHeight;
    fitWidth = static_cast<int>(static_cast<long long>(width) * boxHeight / height);
  }
  // Never enlarged: a small picture keeps its size.
  if (width <= boxWidth && height <= boxHeight) {
    fitWidth = width;
    fitHeight = height;
  }
  const int left = box.left + (boxWidth - fitWidth) / 2;
  const int top = box.top + (boxHeight - fitHeight) / 2;
  return {left, top, left + fitWidth, top + fitHeight};
}

int HitTest(const std::vector<RECT>& rects, POINT point) {
  // PtInRect leaves out the right and bottom edges, so rectangles that touch never both match.
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], point)) return static_cast<int>(i);
  return -1;
}

}  // namespace emu
