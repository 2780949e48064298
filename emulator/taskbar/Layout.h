#pragma once
// Where everything of the strip and the popup sits, in the client coordinates of its window.
// Drawing, mouse hit tests and the state report all read it from here.

#include <windows.h>

#include <cstddef>
#include <vector>

namespace emu {

inline constexpr int kStripHeight = 44;
inline constexpr int kThumbnailWidth = 200;
inline constexpr int kThumbnailHeight = 120;

struct TButtonLayout {
  RECT button;
  RECT icon;     // 32 x 32
  RECT overlay;  // 16 x 16 on the icon's lower right
  RECT text;
};

struct TStripLayout {
  std::vector<TButtonLayout> buttons;
};

struct TThumbnailLayout {
  RECT cell;
  RECT title;
  RECT close;
  RECT picture;
};

struct TPopupLayout {
  SIZE size{};
  std::vector<TThumbnailLayout> thumbnails;
  std::vector<RECT> toolbar;  // one per visible toolbar button, under the first thumbnail
};

TStripLayout LayoutStrip(std::size_t buttons);
TPopupLayout LayoutPopup(std::size_t thumbnails, std::size_t toolbarButtons);

// Where the hovered toolbar button's tooltip shows: over the foot of the first thumbnail.
RECT TooltipRect(const TPopupLayout& layout);
// Where a hovered thumbnail's tooltip shows: over the foot of that thumbnail.
RECT ThumbnailTooltipRect(const TPopupLayout& layout, std::size_t thumbnail);

// The largest rectangle of the picture's aspect that fits the box, centred in it.
RECT FitPicture(const RECT& box, int width, int height);

// The index of the rectangle that holds the point, or -1.
int HitTest(const std::vector<RECT>& rects, POINT point);

}  // namespace emu
