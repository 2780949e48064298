/*
 * Tests how a panel-like windowed control paints itself and its graphic children into a DC it is
 * handed. TTestPanel erases to lime and frames itself in navy, TTestLabel fills itself yellow and
 * TTestImage draws a red bitmap. The fixture puts the panel at 20,20 with size 120 x 80 on the
 * form, the label at 10,10 with size 40 x 20 inside the panel, and the image at 60,30 with size 30
 * x 30. PaintInto sends an erase and then a paint with a surface's DC, so the 120 x 80 surface
 * ends up holding the panel's client area. The tests then read pixels, the csPaintCopy flag and
 * the DC's window origin.
 */
#include "ControlsFixture.h"
#include "TestSurface.h"

#include "controls/CustomControl.h"
#include "controls/GraphicControl.h"
#include "graphics/Bitmap.h"

#include <cstdint>

using namespace vcl;

namespace {

bool HasPaintCopy(const TControl* control) { return control->ControlState().Contains(csPaintCopy); }

// Panel-like: the background comes from WM_ERASEBKGND in its colour; Paint draws a frame.
class TTestPanel : public TCustomControl {
  VCL_CLASS(TTestPanel, TCustomControl)
public:
  // Lime is the colour WM_ERASEBKGND fills with, so every pixel not covered by the frame or a
  // child reads RGB(0, 255, 0).
  explicit TTestPanel(TComponent* owner) : TCustomControl(owner) { SetColor(clLime); }

protected:
  // FrameRect draws a one-pixel border in the brush colour along the whole client rect, so on the
  // 120 x 80 surface both (0,0) and (119,79) come out navy.
  void Paint() override {
    Canvas()->Brush()->SetColor(clNavy);
    const RECT frame = ClientRect();
    Canvas()->FrameRect(frame);
  }
};

// Label-like: fills itself with its colour and remembers how it was asked to paint.
class TTestLabel : public TGraphicControl {
  VCL_CLASS(TTestLabel, TGraphicControl)
public:
  explicit TTestLabel(TComponent* owner) : TGraphicControl(owner) { SetColor(clYellow); }
  // Counts calls to Paint, so a test can tell whether a hidden or repainted label was drawn.
  int paints = 0;
  bool paintedAsCopy = false;

protected:
  void Paint() override {
    ++paints;
    paintedAsCopy = HasPaintCopy(this);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

// Image-like: draws a red bitmap of its own size.
class TTestImage : public TGraphicControl {
  VCL_CLASS(TTestImage, TGraphicControl)
public:
  explicit TTestImage(TComponent* owner) : TGraphicControl(owner) {}
  bool paintedAsCopy = false;

protected:
  void Paint() override {
    paintedAsCopy = HasPaintCopy(this);
    // The bitmap matches the control's size and is drawn at 0,0 in the control's own coordinates;
    // the panel's painting has to shift it to 60,30 for the pixel checks to pass.
    TBitmap picture(Width(), Height());
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect({0, 0, Width(), Height()});
    Canvas()->Draw(0, 0, &picture);
  }
};

class PaintTest : public ControlsTest {
protected:
  PaintTest() {
    panel = Create<TTestPanel>(form);
    panel->SetParent(form);
    // SetBounds takes left, top, width and height, so the panel's client area is exactly the size
    // of the 120 x 80 surfaces the tests use.
    panel->SetBounds(20, 20, 120, 80);
    label = Create<TTestLabel>(form);
    label->SetParent(panel);
    label->SetBounds(10, 10, 40, 20);
    image = Create<TTestImage>(form);
    image->SetParent(panel);
    image->SetBounds(60, 30, 30, 30);
  }

  void PaintInto(TTestSurface& surface) {
    // The erase goes first; sent after WM_PAINT, the lime fill would cover the frame and the
    // children.
    panel->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
    panel->Perform(WM_PAINT, reinterpret_cast<WPARAM>(surface.Dc()), 0);
  }

  TTestPanel* panel;
  TTestLabel* label;
  TTestImage* image;
};

// Worked bounds: the label covers x 10..49 and y 10..29, so (50,15) and (30,30) fall just outside
// it. The image covers x 60..89 and y 30..59, so (90,45) is background.
TEST_F(PaintTest, PaintWithDcDrawsThePanelAndTheChildrenItPaintsAtTheirPlaces) {
  TTestSurface surface(120, 80);
  PaintInto(surface);

  struct Expect {
    int x, y;
    COLORREF color;
    const char* what;
  };
  const Expect expected[] = {
      {0, 0, RGB(0, 0, 128), "panel frame, top left"},
      {119, 79, RGB(0, 0, 128), "panel frame, bottom right"},
      {5, 5, RGB(0, 255, 0), "panel background"},
      {10, 10, RGB(255, 255, 0), "label, first pixel"},
      {49, 29, RGB(255, 255, 0), "label, last pixel"},
      {50, 15, RGB(0, 255, 0), "right of the label"},
      {30, 30, RGB(0, 255, 0), "below the label"},
      {60, 30, RGB(255, 0, 0), "image, first pixel"},
      {89, 59, RGB(255, 0, 0), "image, last pixel"},
      {90, 45, RGB(0, 255, 0), "right of the image"},
  };
  for (const Expect& e : expected) EXPECT_EQ(surface.ColorRef(e.x, e.y), e.color) << e.what;
}

// The flag is set on the panel only, and the children see it while they paint. Afterwards it must
// be gone from them. After the flag is excluded, a second paint overwrites paintedAsCopy with
// false.
TEST_F(PaintTest, PaintCopyPassesToTheChildrenOnlyWhileTheyPaint) {
  TTestSurface surface(120, 80);
  TControlState state = panel->ControlState();
  state.Include(csPaintCopy);
  panel->SetControlState(state);
  PaintInto(surface);
  EXPECT_TRUE(label->paintedAsCopy);
  EXPECT_TRUE(image->paintedAsCopy);
  EXPECT_FALSE(HasPaintCopy(label)) << "cleared after the paint";
  EXPECT_FALSE(HasPaintCopy(image));

  state.Exclude(csPaintCopy);
  panel->SetControlState(state);
  PaintInto(surface);
  EXPECT_FALSE(label->paintedAsCopy) << "an ordinary paint is no copy";
  EXPECT_FALSE(image->paintedAsCopy);
}

TEST_F(PaintTest, HiddenChildIsNotPaintedAndTheDcComesBackAsItWas) {
  TTestSurface surface(120, 80);
  label->Hide();
  POINT originBefore{};
  GetWindowOrgEx(surface.Dc(), &originBefore);
  PaintInto(surface);
  POINT originAfter{};
  GetWindowOrgEx(surface.Dc(), &originAfter);
  EXPECT_EQ(label->paints, 0);
  // (20,15) lies inside the hidden label's rect, so it must show the panel's lime background.
  EXPECT_EQ(surface.ColorRef(20, 15), RGB(0, 255, 0));
  // An unchanged window origin shows that whatever offset the panel applied to reach its children
  // was undone before WM_PAINT returned.
  EXPECT_EQ(originAfter.x, originBefore.x);
  EXPECT_EQ(originAfter.y, originBefore.y);
}

TEST_F(PaintTest, PaintingOnScreenDrawsTheChildrenToo) {
  form->Show();
  // UpdateWindow flushes the paint the window owes after being shown, so before already counts
  // that paint and Repaint must add exactly one.
  UpdateWindow(form->Handle());
  const int before = label->paints;
  label->Repaint();
  EXPECT_EQ(label->paints, before + 1);
}

}  // namespace
