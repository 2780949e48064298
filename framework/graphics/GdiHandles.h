#pragma once
// Owning types for the GDI and user32 handles of the graphics classes.

#include "core/OwnedHandle.h"

#include <windows.h>
#include <commctrl.h>

namespace vcl {

struct TDeleteGdiObject {
  void operator()(HGDIOBJ object) const noexcept { ::DeleteObject(object); }
};
struct TDeleteDC {
  void operator()(HDC dc) const noexcept { ::DeleteDC(dc); }
};
struct TDestroyIcon {
  void operator()(HICON icon) const noexcept { ::DestroyIcon(icon); }
};
struct TDestroyImageList {
  void operator()(HIMAGELIST list) const noexcept { ::ImageList_Destroy(list); }
};

using TOwnedFont = TOwnedHandle<HFONT, TDeleteGdiObject>;
using TOwnedPen = TOwnedHandle<HPEN, TDeleteGdiObject>;
using TOwnedBrush = TOwnedHandle<HBRUSH, TDeleteGdiObject>;
using TOwnedBitmap = TOwnedHandle<HBITMAP, TDeleteGdiObject>;
using TOwnedRegion = TOwnedHandle<HRGN, TDeleteGdiObject>;
using TOwnedMemoryDC = TOwnedHandle<HDC, TDeleteDC>;
using TOwnedIcon = TOwnedHandle<HICON, TDestroyIcon>;
using TOwnedImageList = TOwnedHandle<HIMAGELIST, TDestroyImageList>;

// A DC of the screen, released when it goes out of scope.
class TScreenDC {
public:
  TScreenDC() noexcept : dc_(::GetDC(nullptr)) {}
  ~TScreenDC() { if (dc_) ::ReleaseDC(nullptr, dc_); }
  TScreenDC(const TScreenDC&) = delete;
  TScreenDC& operator=(const TScreenDC&) = delete;
  HDC Get() const noexcept { return dc_; }

private:
  HDC dc_;
};

}  // namespace vcl
