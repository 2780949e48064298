// Snapshot bitmaps: a control painted into a memory DC, optionally scaled, alpha cleared.

#include "snapshots/kplSnapshots.h"

#include "snapshots/kplControlPainter.h"
#include "snapshots/kplPaintSurface.h"
#include "snapshots/kplSnapshotBits.h"
#include "taskbar/kplTaskbarApi.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kpl {

namespace {

void PaintInto(vcl::TWinControl* control, HDC dc, bool usePrintWindow) {
  const TPrintWindow printWindow = EntryPoints().PrintWindow;
  if (usePrintWindow && printWindow)
    printWindow(control->Handle(), dc, PW_CLIENTONLY);
  else
    PaintControlTree(control, dc, 0, 0);
}

bool FitsInt(double value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Nearest integer, a value exactly halfway going to the even neighbour; empty when the result
// does not fit an int.
std::optional<int> RoundHalfToEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  double rounded = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
  if (!FitsInt(rounded)) return {};
  return static_cast<int>(rounded);
}

// Shrinks the target on one side so that it has the source's proportions; false when the fitted
// size is not representable.
bool FitToAspect(double sourceWidth, double sourceHeight, int& width, int& height) {
  const double sourceRatio = sourceWidth / sourceHeight;
  const double targetRatio = static_cast<double>(width) / height;
  if (sourceRatio > targetRatio) {
    const std::optional<int> fitted = RoundHalfToEven(height * targetRatio / sourceRatio);
    if (!fitted) return false;
    height = *fitted;
  } else {
    const std::optional<int> fitted = RoundHalfToEven(width * sourceRatio / targetRatio);
    if (!fitted) return false;
    width = *fitted;
  }
  return true;
}

}  // namespace

HBITMAP CreateSnapshot(vcl::TWinControl* control, bool usePrintWindow) {
  control->HandleNeeded();  // the client size of a window that exists, scroll bars taken off
  vcl::TDibSurface snapshot(control->ClientWidth(), control->ClientHeight());
  if (!snapshot) return nullptr;
  PaintInto(control, snapshot.Dc(), usePrintWindow);
  return HandOver(snapshot);
}

HBITMAP CreateScaledSnapshot(vcl::TWinControl* control, const RECT& sourceRect, int destWidth, int destHeight,
                             bool keepAspect, bool usePrintWindow) {
  // Wide differences: a rectangle spanning more than an int's range must not overflow.
  const double sourceWidth = static_cast<double>(sourceRect.right) - sourceRect.left;
  const double sourceHeight = static_cast<double>(sourceRect.bottom) - sourceRect.top;
  if (sourceWidth == 0 || sourceHeight == 0 || destWidth == 0 || destHeight == 0) return nullptr;
  if (!FitsInt(sourceWidth) || !FitsInt(sourceHeight)) return nullptr;  // StretchBlt takes int sizes
  if (keepAspect && !FitToAspect(sourceWidth, sourceHeight, destWidth, destHeight)) return nullptr;
  // A negative height would make a bottom-up bitmap; neither size can be drawn into.
  if (destWidth <= 0 || destHeight <= 0) return nullptr;

  control->HandleNeeded();  // the client size of a window that exists, scroll bars taken off
  vcl::TDibSurface target(destWidth, destHeight);
  if (!target) return nullptr;
  const TSurfaceCache::TLease source = SnapshotSourceSurfaces().Acquire(control->ClientWidth(), control->ClientHeight());

  // Without a source surface the result keeps its cleared pixels: no picture, still a bitmap.
  if (source) {
    PaintInto(control, source.Dc(), usePrintWindow);
    SetStretchBltMode(target.Dc(), HALFTONE);
    SetBrushOrgEx(target.Dc(), 0, 0, nullptr);
    StretchBlt(target.Dc(), 0, 0, destWidth, destHeight, source.Dc(), sourceRect.left, sourceRect.top,
               static_cast<int>(sourceWidth), static_cast<int>(sourceHeight), SRCCOPY);
  }
  return HandOver(target);
}

}  // namespace kpl
