/*
 * Copies a window's rectangle, optionally clipped, from the screen device context into a DIB and
 * hands back its pixels with alpha forced to opaque. An empty TPixels means there is nothing to
 * capture or no GDI object could be made.
 */
#include "Capture.h"

namespace emu {

TPixels CaptureWindow(HWND window, const RECT* clip) {
  RECT rect{};
  if (IsIconic(window) || !GetWindowRect(window, &rect)) return {};
  if (clip) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT onScreen = *clip;
    OffsetRect(&onScreen, origin.x, origin.y);
    // The clip is moved from client to screen coordinates by adding the client origin. With origin
    // (108,131) and clip (0,0,50,40) it becomes (108,131,158,171) and is then cut to the window
    // rectangle. If the two do not overlap, IntersectRect leaves an empty rectangle, which the
    // next check returns as empty.
    IntersectRect(&rect, &rect, &onScreen);
  }
  if (rect.right <= rect.left || rect.bottom <= rect.top) return {};
  TPixels pixels;
  pixels.width = rect.right - rect.left;
  pixels.height = rect.bottom - rect.top;
  pixels.argb.assign(static_cast<std::size_t>(pixels.width) * pixels.height, 0);
  TBitmapHandle bitmap = DibOfPixels(pixels);
  TWindowDc screen(nullptr);
  TMemoryDc memory(CreateCompatibleDC(screen.Get()));
  if (!bitmap || !memory) return {};
  {
    TSelection selection(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, pixels.width, pixels.height, screen.Get(), rect.left, rect.top, SRCCOPY);
  }
  pixels = PixelsOfBitmap(bitmap.get());
  // The copy leaves the alpha byte of each pixel unset, so 0xFF000000 is ORed in to make every
  // pixel fully opaque.
  for (std::uint32_t& pixel : pixels.argb) pixel |= 0xFF000000u;
  return pixels;
}

}  // namespace emu
