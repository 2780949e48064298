/*
 * Measures how far a control's snapshot differs from what the screen shows. The container is
 * repainted, and its client area is copied from the screen once two copies taken a moment apart
 * agree. The snapshot is copied into a DIB of the same size, and the two are compared pixel by
 * pixel inside a given area, with a tolerance per channel. The stage helpers show a form with a
 * borderless panel, place one standard control on it at a fixed offset and free that control after
 * measuring; MeasurePage does the same for one page of a page control. The screen copy needs the
 * window visible and unobscured, so the stage and MeasurePage bring their form to the front first.
 */
#include "Fidelity.h"

#include "snapshots/kplSnapshots.h"

#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "core/DcGuards.h"
#include "graphics/DibSurface.h"
#include "forms/Forms.h"
#include "graphics/GdiHandles.h"

#include <algorithm>
#include <cstdlib>

namespace bench {

namespace {

// Up to 50 tries 40 ms apart, plus one first wait, gives the screen about two seconds to settle.
// If it never settles, the last copy stands.
constexpr int kStableScreenAttempts = 50;
constexpr DWORD kStableScreenWaitMs = 40;

// Where each control stands on the stage (PlaceOnStage says why so far from its corner).
constexpr POINT kPlace{160, 120};
constexpr int kStageWidth = 400;
constexpr int kStageHeight = 300;

// Only the low three bytes are compared; the top byte is ignored. For example, a green channel of
// 0x30 against 0x70 differs by 64, which still counts as the same; against 0x80 it differs by 80,
// which counts as differing.
bool Same(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > kChannelTolerance)
      return false;
  return true;
}

// Copies as many pixels as the target holds, from (x, y) in the source to the target's top-left
// corner.
void CopyFrom(const vcl::TDibSurface& target, HDC source, int x, int y) {
  BitBlt(target.Dc(), 0, 0, target.Width(), target.Height(), source, x, y, SRCCOPY);
}

// The display shows a window's painting a moment after it is done (under Wine the window's
// surface goes to the X server later): the screen counts once two copies a moment apart agree.
void CopyStableScreen(const vcl::TDibSurface& target, POINT origin) {
  const vcl::TScreenDC screen;
  vcl::TDibSurface previous(target.Width(), target.Height());
  Sleep(kStableScreenWaitMs);
  CopyFrom(previous, screen.Get(), origin.x, origin.y);
  for (int attempt = 0; attempt < kStableScreenAttempts; ++attempt) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(kStableScreenWaitMs);
    CopyFrom(target, screen.Get(), origin.x, origin.y);
    // Makes the BitBlt finish before its pixels are read directly from memory.
    GdiFlush();
    if (std::equal(target.Pixels(), target.Pixels() + target.PixelCount(), previous.Pixels())) return;
    // No match yet: the new copy becomes the one the next attempt is compared with.
    CopyFrom(previous, target.Dc(), 0, 0);
  }
}

}  // namespace

TFidelity MeasureFidelity(vcl::TWinControl* container, const RECT& area) {
  HWND window = container->Handle();
  // Invalidates, erases and repaints the frame and all children at once, so the screen shows a
  // fresh picture before it is copied.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();

  const RECT client = container->ClientRect();
  // Both images have the client area's size, so one index addresses the same point in each.
  // Because of this, area must lie inside the client area.
  vcl::TDibSurface screenImage(client.right, client.bottom);
  vcl::TDibSurface snapshotImage(client.right, client.bottom);
  // ClientToScreen of (0, 0) gives the client area's corner on the screen, where the copy starts.
  CopyStableScreen(screenImage, container->ClientToScreen({0, 0}));
  {
    // Leaving this scope undoes the selection, deletes the DC and deletes the snapshot bitmap, in
    // reverse order of creation, after the pixels have been copied out.
    const vcl::TOwnedBitmap snapshot(kpl::CreateSnapshot(container, false));
    const vcl::TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    const vcl::TDcSelection selected(dc.Get(), snapshot.Get());
    CopyFrom(snapshotImage, dc.Get(), 0, 0);
  }
  const std::uint32_t* onScreen = screenImage.Pixels();
  const std::uint32_t* inSnapshot = snapshotImage.Pixels();
  TFidelity result;
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x) {
      // Row-major index: with a client area 400 wide, pixel (170, 130) is 130 * 400 + 170 = 52170.
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(client.right) + static_cast<std::size_t>(x);
      ++result.pixels;
      result.differing += !Same(onScreen[i], inSnapshot[i]);
    }
  return result;
}

vcl::TWinControl* ShowFidelityStage(vcl::TCustomForm* form) {
  auto* stage = vcl::Create<vcl::TPanel>(form);
  stage->SetBevelOuter(vcl::bvNone);
  stage->SetBounds(0, 0, kStageWidth, kStageHeight);
  // The bounds are set before the panel is parented. Showing the form and bringing it forward is
  // what lets the later screen copies see the stage unobscured.
  stage->SetParent(form);
  form->Show();
  SetForegroundWindow(form->Handle());
  return stage;
}

vcl::TWinControl* PlaceOnStage(const TStandardControl& control, vcl::TComponent* owner, vcl::TWinControl* stage) {
  vcl::TWinControl* made = control.make(owner, stage, kPlace.x, kPlace.y);
  // Lets the new control create its window and paint before anything is measured.
  vcl::Application->ProcessMessages();
  return made;
}

TFidelity MeasureStandardControl(const TStandardControl& control, vcl::TComponent* owner, vcl::TWinControl* stage) {
  vcl::TWinControl* made = PlaceOnStage(control, owner, stage);
  // The control's bounds in the stage's client coordinates. For example, a 120 x 24 control covers
  // (160, 120) to (280, 144).
  const RECT area{kPlace.x, kPlace.y, kPlace.x + made->Width(), kPlace.y + made->Height()};
  const TFidelity fidelity = MeasureFidelity(stage, area);
  // Freed after measuring, so the next control stands alone on the stage.
  vcl::Free(made);
  return fidelity;
}

TFidelity MeasurePage(vcl::TPageControl* pages, int index) {
  pages->SetActivePageIndex(index);
  SetForegroundWindow(GetAncestor(pages->Handle(), GA_ROOT));
  // Processes messages so that the newly active page has painted before the screen is copied.
  vcl::Application->ProcessMessages();
  vcl::TTabSheet* page = pages->Pages(index);
  return MeasureFidelity(page, page->ClientRect());
}

}  // namespace bench
