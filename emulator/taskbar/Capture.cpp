#include "Capture.h"

namespace emu {

namespace {

long Area(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return static_cast<long>(rect.right - rect.left) * (rect.bottom - rect.top);
}

}  // namespace

HWND PlaceOf(HWND window) {
  if (Area(window) > 0) return window;
  struct TSearch {
    HWND owner;
    HWND found;
  } search{window, window};
  // Windows come top first: the first one is the form the user sees in front.
  EnumWindows(
      [](HWND candidate, LPARAM parameter) -> BOOL {
        auto& search = *reinterpret_cast<TSearch*>(parameter);
        if (GetWindow(candidate, GW_OWNER) != search.owner || !IsWindowVisible(candidate) || Area(candidate) <= 0)
          return TRUE;
        search.found = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TPixels CaptureWindow(HWND window, const RECT* clip) {
  RECT rect{};
  if (IsIconic(window) || !GetWindowRect(window, &rect)) return {};
  if (clip) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT onScreen = *clip;
    OffsetRect(&onScreen, origin.x, origin.y);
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
  for (std::uint32_t& pixel : pixels.argb) pixel |= 0xFF000000u;
  return pixels;
}

}  // namespace emu
