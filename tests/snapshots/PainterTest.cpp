/*
 * Tests for kpl::PaintControlTree and the rich edit's text rectangle. Each test places recording
 * controls on the fixture's form and paints them onto a test surface. It then checks either the
 * logged messages, reduced to Sent pairs, or the resulting pixels. Several tests run twice: once
 * in place, then after RouteThroughScratch has put classes on the paint-at-origin list, and both
 * routes must give the same result. DcStateTest captures a DC's origin, clip and save level before
 * a walk and compares them afterwards, including after a paint that throws.
 */
#include "PaintFixture.h"

#include "snapshots/kplRichEditRange.h"

#include "graphics/GdiHandles.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <functional>
#include <string>
#include <utility>

using namespace snaptest;
using namespace vcl;

namespace {

// A logged message reduced to the two things the strategy tests compare, so expected sequences can
// be written as constants.
struct Sent {
  UINT message;
  // lParam of the erase, paint and print messages; wParam of EM_FORMATRANGE.
  std::intptr_t argument;
  bool operator==(const Sent&) const = default;
};

// EM_FORMATRANGE's wParam says whether to render (1) or only finish (0), so it is taken instead of
// lParam, which there is a pointer. For WM_PRINT the lParam holds the PRF_ flags, e.g. {WM_PRINT,
// PRF_CLIENT}.
Sent SentOf(const PaintRecord& record) {
  return {record.message, static_cast<std::intptr_t>(record.message == EM_FORMATRANGE ? record.wParam : record.lParam)};
}

// Lets gtest print Sent values in failure output, with the message in hex so it can be matched
// against the WM_ constants.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  return out << "{0x" << std::hex << sent.message << std::dec << ", " << sent.argument << "}";
}

// The expected shapes of each message; a single strategy's sequence is built from these, e.g. a
// rich edit gets kErase, kFormatRange, kFormatDone.
constexpr Sent kErase{WM_ERASEBKGND, 0};
constexpr Sent kPaint{WM_PAINT, 0};
constexpr Sent kPaintWindow{kPaintWindowCall, 0};
constexpr Sent kPrintClient{WM_PRINT, PRF_CLIENT};
constexpr Sent kPrintWhole{WM_PRINT, PRF_NONCLIENT | PRF_CLIENT};
constexpr Sent kFormatRange{EM_FORMATRANGE, 1};
constexpr Sent kFormatDone{EM_FORMATRANGE, 0};

// RECT has no operator==, so rectangles are compared as vectors, which gtest can also print.
std::vector<LONG> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The DC's clip region, for comparing before and after; empty region when there is no clip.
TOwnedRegion ClipOf(HDC dc) {
  // GetClipRgn returns 1 only when the DC has a clip region, 0 when it has none and -1 on error.
  // In every other case the handle is dropped, so "no clip" reads as a null region.
  TOwnedRegion region(CreateRectRgn(0, 0, 0, 0));
  if (GetClipRgn(dc, region.Get()) != 1) region.Reset();
  return region;
}

// Two null regions count as equal and a null one never equals a real one; EqualRgn is only called
// with both present.
bool SameRegion(HRGN a, HRGN b) { return (!a && !b) || (a && b && EqualRgn(a, b)); }

// SaveDC returns the new level, one above the current one, and RestoreDC(-1) pops it again. The DC
// is left as it was, and two calls on the same DC return the same number only if nothing changed
// in between.
int SavedLevels(HDC dc) {
  const int level = SaveDC(dc);
  RestoreDC(dc, -1);
  return level;
}

TEST_F(PaintTest, EachKindOfControlGetsTheMessagesOfItsStrategy) {
  // A frame drawn by hand moves the origin inside it: 2 pixels for a client edge, 1 for a border.
  struct Case {
    const char* what;
    std::function<TWinControl*()> make;
    std::vector<Sent> expected;
    // The expected window origin after the erase is minus this amount in both directions, e.g. 2
    // gives (-2, -2).
    int shiftAfterErase;
  };
  // TToolPanel now sits in two lists; the expected kPrintWhole below shows the print-whole list is
  // consulted before the paint-message list.
  kpl::PrintWholeClasses()->Add(L"TToolPanel");  // also in PaintMessageClasses through TCustomPanel
  const std::vector<Case> cases = {
      {"plain, scroll bar", [&] { return Place<TPlainControl>(form, 0, 0, 60, 40, clLime, WS_VSCROLL); },
       {kErase, kPrintClient}, 0},
      {"plain, client edge", [&] { return Place<TPlainControl>(form, 0, 0, 60, 40, clLime, 0, WS_EX_CLIENTEDGE); },
       {kErase, kPrintClient}, 2},
      {"plain, border", [&] { return Place<TPlainControl>(form, 0, 0, 60, 40, clLime, WS_BORDER); },
       {kErase, kPrintClient}, 1},
      {"plain, client edge before border",
       [&] { return Place<TPlainControl>(form, 0, 0, 60, 40, clLime, WS_BORDER, WS_EX_CLIENTEDGE); },
       {kErase, kPrintClient}, 2},
      {"plain, no frame", [&] { return Place<TPlainControl>(form, 0, 0, 60, 40, clLime); }, {kErase, kPrintClient}, 0},
      {"rich edit, scroll bar", [&] { return Place<TRichEdit>(form, 0, 0, 60, 40, clLime, WS_HSCROLL, WS_EX_CLIENTEDGE); },
       {kErase, kFormatRange, kFormatDone}, 2},
      {"rich edit, client edge", [&] { return Place<TRichEdit>(form, 0, 0, 60, 40, clLime, 0, WS_EX_CLIENTEDGE); },
       {kErase, kFormatRange, kFormatDone}, 2},
      {"print-whole class", [&] { return Place<TVirtualStringTree>(form, 0, 0, 60, 40, clLime, 0, WS_EX_CLIENTEDGE); },
       {kErase, kPrintWhole}, 0},
      {"grid", [&] { return Place<TCustomGrid>(form, 0, 0, 60, 40, clLime, 0, WS_EX_CLIENTEDGE); },
       {kErase, kPaint, kPaintWindow}, 2},
      {"paint-message class", [&] { return Place<TCustomPanel>(form, 0, 0, 60, 40, clLime, 0, WS_EX_CLIENTEDGE); },
       {kErase, kPaint, kPaintWindow}, 2},
      {"paint-message class, scroll bar",
       [&] { return Place<TCustomPanel>(form, 0, 0, 60, 40, clLime, WS_VSCROLL, WS_EX_CLIENTEDGE); },
       {kErase, kPaint, kPaintWindow}, 2},
      {"paint-window class", [&] { return Place<TCustomGroupBox>(form, 0, 0, 60, 40, clLime, 0, WS_EX_CLIENTEDGE); },
       {kErase, kPaintWindow}, 0},
      {"in two lists, the earlier row wins",
       [&] { return Place<TToolPanel>(form, 0, 0, 60, 40, clLime, 0, WS_EX_CLIENTEDGE); }, {kErase, kPrintWhole}, 0},
  };
  TTestSurface surface(100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWinControl* control = c.make();
    // The window is made before the log is cleared, so messages from creating it are not mistaken
    // for the walk's.
    control->HandleNeeded();
    log.clear();
    kpl::PaintControlTree(control, surface.Dc(), 0, 0);

    std::vector<Sent> sent;
    for (const PaintRecord& record : RecordsOf(control)) {
      sent.push_back(SentOf(record));
      // Every message, the erase included, must arrive while the control carries csPaintCopy.
      EXPECT_TRUE(record.paintCopy) << "message 0x" << std::hex << record.message;
      // The erase comes with the origin still at the outer corner. Every later message comes after
      // any frame drawn by hand, e.g. a client edge shifts the origin to (-2, -2) so the control's
      // (0, 0) lands 2 pixels in.
      const POINT expected = record.message == WM_ERASEBKGND ? POINT{0, 0}
                                                             : POINT{-c.shiftAfterErase, -c.shiftAfterErase};
      // The finishing EM_FORMATRANGE carries no FORMATRANGE, so Record took no origin for it and
      // there is nothing to check.
      if (record.message != EM_FORMATRANGE || record.range) {
        EXPECT_EQ(record.origin.x, expected.x) << "message 0x" << std::hex << record.message;
        EXPECT_EQ(record.origin.y, expected.y) << "message 0x" << std::hex << record.message;
      }
    }
    EXPECT_EQ(sent, c.expected);
    // The flag has to be cleared again once the walk is over, not left on the control.
    EXPECT_FALSE(control->ControlState().Contains(csPaintCopy));
    // Each case gets a fresh control, so earlier ones neither paint nor log.
    Free(control);
  }
}

TEST_F(PaintTest, RichEditGetsItsClientAreaLessFourPixelsInTwips) {
  auto* edit = Place<TRichEdit>(form, 0, 0, 200, 100, clWhite);
  ASSERT_EQ(edit->ClientWidth(), 200);
  TTestSurface surface(300, 200);
  // The twip values below assume 96 dots per inch, i.e. 15 twips a pixel.
  ASSERT_EQ(GetDeviceCaps(surface.Dc(), LOGPIXELSX), 96);
  ASSERT_EQ(GetDeviceCaps(surface.Dc(), LOGPIXELSY), 96);
  kpl::PaintControlTree(edit, surface.Dc(), 0, 0);

  const std::vector<PaintRecord> records = RecordsOf(edit);
  ASSERT_EQ(records.size(), 3u);  // erase, then the two format-range messages
  ASSERT_TRUE(records[1].range);
  const FORMATRANGE& range = *records[1].range;
  EXPECT_EQ(range.hdc, surface.Dc());
  EXPECT_EQ(range.hdcTarget, surface.Dc());
  // 200 x 100 client at 15 twips a pixel, inset 4 pixels on each side: left/top 4*15 = 60, right
  // (200-4)*15 = 2940, bottom (100-4)*15 = 1440.
  EXPECT_EQ(Sides(range.rc), Sides({60, 60, 2940, 1440}));
  EXPECT_EQ(Sides(range.rcPage), Sides(range.rc));
  EXPECT_EQ(range.chrg.cpMin, 0);
  // cpMin 0 with cpMax -1 selects the whole text.
  EXPECT_EQ(range.chrg.cpMax, -1);
  // The second message, with wParam and lParam both 0, only finishes the formatting.
  EXPECT_EQ(records[2].wParam, 0u);
  EXPECT_EQ(records[2].lParam, 0);

  // With a border the client area is what counts, not the outer size.
  auto* bordered = Place<TRichEdit>(form, 0, 0, 200, 100, clWhite, WS_BORDER);
  // WS_BORDER takes 1 pixel each side: 198 x 98 client, so right (198-4)*15 = 2910 and bottom
  // (98-4)*15 = 1410.
  ASSERT_EQ(bordered->ClientWidth(), 198);
  log.clear();
  kpl::PaintControlTree(bordered, surface.Dc(), 0, 0);
  ASSERT_EQ(log.size(), 3u);
  ASSERT_TRUE(log[1].range);
  EXPECT_EQ(Sides(log[1].range->rc), Sides({60, 60, 2910, 1410}));

  // A metafile DC knows no resolution: 120 dots per inch stand in for it.
  struct MetafileDc {
    HDC dc = CreateMetaFileW(nullptr);
    ~MetafileDc() { DeleteMetaFile(CloseMetaFile(dc)); }
  } metafile;
  ASSERT_EQ(GetDeviceCaps(metafile.dc, LOGPIXELSX), 0);
  ASSERT_EQ(GetDeviceCaps(metafile.dc, LOGPIXELSY), 0);
  log.clear();
  // Called directly, without the walk: no erase, only the two format-range messages.
  kpl::RenderRichEditText(edit, metafile.dc);
  ASSERT_EQ(log.size(), 2u);
  ASSERT_TRUE(log[0].range);
  // At 120 dpi a pixel is 1440/120 = 12 twips: 4*12 = 48, 196*12 = 2352, 96*12 = 1152.
  EXPECT_EQ(Sides(log[0].range->rc), Sides({48, 48, 2352, 1152}));
}

TEST(RichEditTextRect, TwipsTruncateTowardZeroPerDirection) {
  struct Case {
    RECT client;
    int dpiX, dpiY;
    RECT expected;
  };
  for (const Case& c : {
           // A zero dpi falls back to 120 in that direction alone, as the next two cases show with
           // 48 and 2352 in x but 60 and 1440 in y.
           Case{{0, 0, 200, 100}, 96, 96, {60, 60, 2940, 1440}},
           Case{{0, 0, 200, 100}, 100, 100, {57, 57, 2822, 1382}},  // 57.6, 2822.4, 1382.4
           Case{{0, 0, 200, 100}, 0, 96, {48, 60, 2352, 1440}},
           Case{{0, 0, 200, 100}, 96, 0, {60, 48, 2940, 1152}},
           Case{{0, 0, 2, 3}, 100, 100, {57, 57, -28, -14}},  // -28.8 and -14.4 go toward zero
       }) {
    const RECT r = kpl::RichEditTextRect(c.client, c.dpiX, c.dpiY);
    EXPECT_EQ(Sides(r), Sides(c.expected))
        << "dpi " << c.dpiX << " x " << c.dpiY << ", client " << c.client.right << " x " << c.client.bottom;
  }
}

// The painter's second route: the same controls painted at (0, 0) of a scratch surface and copied
// into place. Either route must give the same picture.
void RouteThroughScratch() {
  // Controls of these classes are then painted at (0, 0) of the painter's scratch surface and
  // copied into place. The list is only added to, so within one test the route stays in effect for
  // all later iterations.
  for (const wchar_t* name : {L"TCustomPanel", L"TPlainControl", L"TCustomGroupBox"}) kpl::PaintAtOriginClasses()->Add(name);
}

const char* RouteName(bool throughScratch) { return throughScratch ? "through a scratch surface" : "in place"; }

// A themed arrow button is drawn once and copied from then on: at every paint the copy is the
// theme's own drawing of that arrow, pixel for pixel, in the arrow's place. (One bar a control:
// where two meet, this platform's bar rectangles overlap by a pixel.)
TEST_F(PaintTest, ThemedScrollBarArrowsAreTheThemesOwnDrawingAtEveryPaint) {
  struct Arrow {
    bool forward;
    int normalState;
  };
  for (const LONG bar : {OBJID_VSCROLL, OBJID_HSCROLL}) {
    const bool vertical = bar == OBJID_VSCROLL;
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    auto* control = Place<TPlainControl>(form, 0, 0, 120, 80, clLime, vertical ? WS_VSCROLL : WS_HSCROLL);
    control->HandleNeeded();
    // Opened without a window, so the control's own theme is not replaced; see the next test.
    const HTHEME theme = OpenThemeData(nullptr, L"Scrollbar");
    if (!theme) GTEST_SKIP() << "no theme is active";
    RECT window{};
    // rcScrollBar is in screen coordinates; the window rectangle turns it into coordinates from
    // the window's outer corner, where the painter draws.
    GetWindowRect(control->Handle(), &window);
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(control->Handle(), bar, &info));
    // Each arrow's own state; disabled arrows sit four states further on.
    const auto disabled = [&info](bool forward) {
      // SCROLLBARINFO's rgstate holds the top or left arrow at index 1 and the bottom or right
      // arrow at index 5. A disabled arrow adds the distance from the normal to the disabled state
      // of the same arrow group.
      return info.rgstate[forward ? 5 : 1] & STATE_SYSTEM_UNAVAILABLE ? ABS_UPDISABLED - ABS_UPNORMAL : 0;
    };
    // Two paints: the first draws the arrow, the second must give the same pixels from the copy.
    for (int paint = 0; paint < 2; ++paint) {
      SCOPED_TRACE(paint == 0 ? "first paint" : "second paint");
      TTestSurface painted(120, 80, 0);
      kpl::PaintControlTree(control, painted.Dc(), 0, 0);
      for (const Arrow& arrow : {Arrow{false, vertical ? ABS_UPNORMAL : ABS_LEFTNORMAL},
                                 Arrow{true, vertical ? ABS_DOWNNORMAL : ABS_RIGHTNORMAL}}) {
        RECT place = info.rcScrollBar;
        OffsetRect(&place, -window.left, -window.top);
        LONG& start = vertical ? place.top : place.left;
        LONG& end = vertical ? place.bottom : place.right;
        // The system's arrow size (SCROLLBARINFO's dxyLineButton holds the thumb's length here).
        const int length = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
        // The forward arrow is cut from the bar's far end, the backward one from its near end,
        // each one system arrow length long.
        if (arrow.forward)
          start = end - length;
        else
          end = start + length;
        const int state = arrow.normalState + disabled(arrow.forward);
        const int width = place.right - place.left;
        const int height = place.bottom - place.top;
        TTestSurface expected(width, height, 0);
        const RECT whole{0, 0, width, height};
        // The reference arrow is drawn by the theme at exactly the arrow's size, so pixels compare
        // one for one.
        DrawThemeBackground(theme, expected.Dc(), SBP_ARROWBTN, state, &whole, nullptr);
        int differing = 0;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) differing += painted.Rgb(place.left + x, place.top + y) != expected.Rgb(x, y);
        EXPECT_EQ(differing, 0) << "arrow state " << state << " at " << place.left << ", " << place.top;
      }
    }
    CloseThemeData(theme);
    Free(control);
  }
}

// A theme opened for a window becomes the window's own (GetWindowTheme), and a themed control
// draws its border with it: drawing scroll bars by hand must leave the window's theme alone.
TEST_F(PaintTest, APaintLeavesTheWindowsThemeAsItWas) {
  if (!IsThemeActive()) GTEST_SKIP() << "no theme is active";
  auto* control = Place<TPlainControl>(form, 0, 0, 120, 80, clLime, WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE);
  control->HandleNeeded();
  // The theme the window had before the walk; a walk that opened its own theme for the window
  // would change this.
  const HTHEME before = GetWindowTheme(control->Handle());
  TTestSurface painted(120, 80);
  kpl::PaintControlTree(control, painted.Dc(), 0, 0);
  EXPECT_EQ(GetWindowTheme(control->Handle()), before);
}

TEST_F(PaintTest, ChildrenSitInsideTheFrameAndTheClientOffset) {
  struct Case {
    const char* what;
    std::function<TWinControl*()> make;
    // E.g. 4 for a client edge: 2 pixels of frame plus 2 of client offset.
    int inset;         // from the container's outer corner to its children's (0, 0)
    bool frameByHand;  // the container's outer corner shows a frame, not its own colour
  };
  const std::vector<Case> cases = {
      {"client edge, frame by hand",
       [&] { return Place<TCustomPanel>(form, 0, 0, 120, 80, clYellow, 0, WS_EX_CLIENTEDGE); }, 4, true},
      {"client edge and scroll bar",
       [&] { return Place<TCustomPanel>(form, 0, 0, 120, 80, clYellow, WS_VSCROLL, WS_EX_CLIENTEDGE); }, 4, true},
      {"border: no client offset", [&] { return Place<TCustomPanel>(form, 0, 0, 120, 80, clYellow, WS_BORDER); }, 1, true},
      {"plain control with client edge",
       [&] { return Place<TPlainControl>(form, 0, 0, 120, 80, clYellow, 0, WS_EX_CLIENTEDGE); }, 4, true},
      {"group box: no frame by hand",
       [&] { return Place<TCustomGroupBox>(form, 0, 0, 120, 80, clYellow, 0, WS_EX_CLIENTEDGE); }, 2, false},
  };
  for (bool throughScratch : {false, true}) {
    SCOPED_TRACE(RouteName(throughScratch));
    if (throughScratch) RouteThroughScratch();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      TWinControl* container = c.make();
      // A red 20 x 12 child at (10, 6) inside the container's client area.
      Place<TPlainControl>(container, 10, 6, 20, 12, clRed);
      TTestSurface surface(200, 150);
      kpl::PaintControlTree(container, surface.Dc(), 30, 20);

      // For the client edge case: x = 30 + 4 + 10 = 44, y = 20 + 4 + 6 = 30.
      const int x = 30 + c.inset + 10;
      const int y = 20 + c.inset + 6;
      EXPECT_EQ(surface.Rgb(x, y), PixelOf(clRed));
      // The child's last pixel, 19 and 11 on from its first, must still be red; the three checks
      // after it are each just outside the child.
      EXPECT_EQ(surface.Rgb(x + 19, y + 11), PixelOf(clRed));
      EXPECT_NE(surface.Rgb(x - 1, y), PixelOf(clRed));
      EXPECT_NE(surface.Rgb(x, y - 1), PixelOf(clRed));
      EXPECT_NE(surface.Rgb(x + 20, y), PixelOf(clRed));
      // The surface's untouched white just above and left of where the container starts.
      EXPECT_EQ(surface.Rgb(29, 19), 0x00FFFFFFu) << "nothing drawn outside the container";
      // The outer corner shows the container's own yellow only when its frame is not drawn by
      // hand.
      EXPECT_EQ(surface.Rgb(30, 20) == PixelOf(clYellow), !c.frameByHand);
      Free(container);
    }
  }
}

// Paints far beyond its own rectangle.
class TSpillingBox : public TCustomGroupBox {
  VCL_CLASS(TSpillingBox, TCustomGroupBox)
public:
  using TCustomGroupBox::TCustomGroupBox;

protected:
  // Fills far past its own rectangle, so any missing clip shows as blue outside it.
  void Paint() override {
    Canvas()->Brush()->SetColor(clBlue);
    Canvas()->FillRect({-100, -100, 500, 500});
  }
};

TEST_F(PaintTest, EachControlIsClippedToItsOwnRectangleAndItsParentsFrame) {
  for (bool throughScratch : {false, true}) {
    SCOPED_TRACE(RouteName(throughScratch));
    if (throughScratch) RouteThroughScratch();
    // The children's (0, 0) lies 2 (frame) + 2 (client offset) pixels inside the container.
    auto* container = Place<TCustomPanel>(form, 0, 0, 120, 80, clYellow, 0, WS_EX_CLIENTEDGE);
    Place<TSpillingBox>(container, 20, 10, 30, 20, clBlue);
    // At (100, 60) with width 30 it runs past the container's 120 x 80.
    Place<TSpillingBox>(container, 100, 60, 30, 20, clBlue);  // reaches past the container
    TTestSurface surface(200, 150);
    kpl::PaintControlTree(container, surface.Dc(), 30, 20);

    // x = 54, y = 34: the first box's top-left pixel on the surface.
    const int x = 30 + 4 + 20;
    const int y = 20 + 4 + 10;
    EXPECT_EQ(surface.Rgb(x, y), PixelOf(clBlue));
    EXPECT_EQ(surface.Rgb(x + 29, y + 19), PixelOf(clBlue));
    // Just outside each side of the first box the container's yellow must remain.
    for (POINT outside : {POINT{x - 1, y}, POINT{x, y - 1}, POINT{x + 30, y}, POINT{x, y + 20}})
      EXPECT_EQ(surface.Rgb(outside.x, outside.y), PixelOf(clYellow)) << outside.x << ", " << outside.y;
    // The second box is cut where the container's frame begins, 2 pixels inside its outer edge.
    EXPECT_EQ(surface.Rgb(30 + 117, 20 + 77), PixelOf(clBlue));
    // 30 + 118 is where the container's 2-pixel frame starts (120 - 2), so blue must stop before
    // it.
    EXPECT_NE(surface.Rgb(30 + 118, 20 + 77), PixelOf(clBlue));
    EXPECT_NE(surface.Rgb(30 + 117, 20 + 78), PixelOf(clBlue));
    // 30 + 120 is the first pixel past the container's outer edge.
    EXPECT_EQ(surface.Rgb(30 + 120, 20 + 77), 0x00FFFFFFu) << "nothing outside the container";
    Free(container);
  }
}

TEST_F(PaintTest, GroupBoxIsPaintedByItsPaintWindow) {
  auto* box = Place<TCustomGroupBox>(form, 0, 0, 40, 30, clYellow, 0, WS_EX_CLIENTEDGE);
  TTestSurface surface(60, 50);
  // With this class's origin not shifted, Paint's (2, 2)-(6, 6) lands at surface (2, 2) through
  // (5, 5): FillRect leaves out the right and bottom edges, so (6, 6) stays yellow.
  kpl::PaintControlTree(box, surface.Dc(), 0, 0);
  EXPECT_EQ(surface.Rgb(0, 0), PixelOf(clYellow)) << "no frame";
  EXPECT_EQ(surface.Rgb(2, 2), PixelOf(clBlue));
  EXPECT_EQ(surface.Rgb(5, 5), PixelOf(clBlue));
  EXPECT_EQ(surface.Rgb(6, 6), PixelOf(clYellow));
}

TEST_F(PaintTest, HiddenChildrenAreSkippedWithTheirSubtreeAndLaterSiblingsCoverEarlierOnes) {
  auto* container = Place<TCustomPanel>(form, 0, 0, 120, 80, clYellow);
  auto* hidden = Place<TCustomPanel>(container, 10, 10, 40, 40, clRed);
  auto* insideHidden = Place<TPlainControl>(hidden, 0, 0, 20, 20, clBlue);
  hidden->SetVisible(false);
  auto* first = Place<TPlainControl>(container, 60, 10, 30, 30, clLime);
  auto* second = Place<TPlainControl>(container, 75, 25, 30, 30, clAqua);
  // Windows are made before the log is cleared, so only the walk's messages count.
  container->HandleNeeded();
  log.clear();
  TTestSurface surface(150, 100);
  kpl::PaintControlTree(container, surface.Dc(), 0, 0);

  EXPECT_TRUE(MessagesOf(hidden).empty());
  EXPECT_TRUE(MessagesOf(insideHidden).empty());
  // Inside the hidden child's rectangle the container shows through: neither the child nor its
  // subtree was drawn.
  EXPECT_EQ(surface.Rgb(15, 15), PixelOf(clYellow));
  EXPECT_EQ(surface.Rgb(65, 15), PixelOf(clLime));
  // (80, 30) lies in both the first sibling (60..89, 10..39) and the second (75..104, 25..54).
  EXPECT_EQ(surface.Rgb(80, 30), PixelOf(clAqua)) << "the later sibling covers the earlier one";
  // Parent first, then the children in the order of Controls.
  ASSERT_FALSE(log.empty());
  // The container is logged first and the last sibling last.
  EXPECT_EQ(log.front().control, container);
  EXPECT_EQ(log.back().control, second);
  EXPECT_FALSE(MessagesOf(first).empty());
}

TEST_F(PaintTest, RootIsPaintedEvenWhenHidden) {
  auto* root = Place<TPlainControl>(form, 0, 0, 30, 20, clRed);
  auto* child = Place<TPlainControl>(root, 5, 5, 10, 10, clBlue);
  root->SetVisible(false);
  TTestSurface surface(40, 30);
  kpl::PaintControlTree(root, surface.Dc(), 0, 0);
  // The hidden root itself is drawn.
  EXPECT_EQ(surface.Rgb(1, 1), PixelOf(clRed));
  EXPECT_EQ(surface.Rgb(6, 6), PixelOf(clBlue));
  // The root's children are walked as well.
  EXPECT_FALSE(MessagesOf(child).empty());
}

class DcStateTest : public PaintTest {
protected:
  // Gives the DC an origin and a clip of its own, so changes to them show.
  void Prepare(HDC dc) {
    // A non-zero origin and a clip of its own, so a walk that resets or leaves them changed shows.
    SetWindowOrgEx(dc, 5, 7, nullptr);
    IntersectClipRect(dc, 1, 1, 150, 90);
    // Captured after the setup, so the walk alone must leave the level where it is.
    levels = SavedLevels(dc);
    clip = ClipOf(dc);
  }
  void ExpectUnchanged(HDC dc) {
    POINT origin{};
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 5);
    EXPECT_EQ(origin.y, 7);
    TOwnedRegion now = ClipOf(dc);
    EXPECT_TRUE(SameRegion(now.Get(), clip.Get()));
    EXPECT_EQ(SavedLevels(dc), levels);
  }
  int levels = 0;
  TOwnedRegion clip;
};

TEST_F(DcStateTest, DcAndControlStatesAreAsBeforeAfterTheWalk) {
  // Three levels with different frames: a client edge, a border, and a rich edit with a client
  // edge.
  auto* container = Place<TCustomPanel>(form, 0, 0, 120, 80, clYellow, 0, WS_EX_CLIENTEDGE);
  auto* child = Place<TPlainControl>(container, 10, 10, 40, 30, clRed, WS_BORDER);
  auto* grandchild = Place<TRichEdit>(child, 2, 2, 20, 20, clBlue, 0, WS_EX_CLIENTEDGE);
  TTestSurface surface(160, 100);
  Prepare(surface.Dc());
  // Painted at (3, 3) on top of the prepared origin (5, 7).
  kpl::PaintControlTree(container, surface.Dc(), 3, 3);
  ExpectUnchanged(surface.Dc());
  for (const TControl* control : {static_cast<TControl*>(container), static_cast<TControl*>(child),
                                  static_cast<TControl*>(grandchild)}) {
    EXPECT_FALSE(control->ControlState().Contains(csPaintCopy));
    EXPECT_FALSE(MessagesOf(control).empty());
  }
  // Every message logged during the walk arrived under csPaintCopy.
  for (const PaintRecord& record : log) EXPECT_TRUE(record.paintCopy);
}

TEST_F(DcStateTest, APaintThatThrowsLeavesDcAndControlStatesRestored) {
  for (bool throughScratch : {false, true}) {
    SCOPED_TRACE(RouteName(throughScratch));
    if (throughScratch) RouteThroughScratch();
    auto* container = Place<TCustomPanel>(form, 0, 0, 120, 80, clYellow, 0, WS_EX_CLIENTEDGE);
    auto* failing = Place<TCustomPanel>(container, 10, 10, 40, 30, clRed, WS_BORDER);
    // The inner panel's PaintWindow throws after it is logged, partway through the walk.
    failing->throwOnPaintWindow = true;
    TTestSurface surface(160, 100);
    Prepare(surface.Dc());
    // The exception reaches the caller, and the checks after it show the DC and both flags were
    // restored on the way out.
    EXPECT_THROW(kpl::PaintControlTree(container, surface.Dc(), 3, 3), std::runtime_error);
    ExpectUnchanged(surface.Dc());
    EXPECT_FALSE(container->ControlState().Contains(csPaintCopy));
    EXPECT_FALSE(failing->ControlState().Contains(csPaintCopy));

    // The scratch surface came back as it was: the next paint lands where it belongs.
    failing->throwOnPaintWindow = false;
    // Fill white so only the next paint's pixels show.
    surface.Fill(0x00FFFFFF);
    kpl::PaintControlTree(failing, surface.Dc(), 3, 3);
    // The panel's 1-pixel border puts its client at (3 + 1, 3 + 1); had the scratch surface kept a
    // shifted origin or clip from the failed walk, red would be elsewhere.
    EXPECT_EQ(surface.Rgb(3 + 1, 3 + 1), PixelOf(clRed)) << "inside the 1-pixel border";
    // 3 + 40 is the first pixel past the 40-pixel-wide panel.
    EXPECT_EQ(surface.Rgb(3 + 40, 3 + 1), 0x00FFFFFFu);
    Free(container);
  }
}

}  // namespace
