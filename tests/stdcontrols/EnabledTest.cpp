// Enabled: what a disabled control, or a control on a disabled parent, looks like and does.

#include "StdControlsFixture.h"

#include "controls/Button.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/SpeedButton.h"
#include "streaming/Writer.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;

namespace {

// Each test gets a named 300 by 200 panel on the form to hold its controls. The name lets the
// writer stream it.
class EnabledTest : public StdControlsTest {
protected:
  EnabledTest() {
    panel = Create<TPanel>(form);
    panel->SetName(L"Panel1");
    panel->SetParent(form);
    panel->SetBounds(0, 0, 300, 200);
  }

  // Pixels of the colour among those the control paints at its own (0, 0).
  static int PaintedIn(TControl& control, TColor colour) {
    // The surface starts in kUnpainted. The control paints into it through the DC passed as the
    // paint message's wParam.
    TTestSurface surface(control.Width(), control.Height(), kUnpainted);
    control.Perform(WM_PAINT, surface.DcParam(), 0);
    // The colour is turned into the surface's pixel layout and cut to 24 bits, so it compares with
    // surface.Rgb.
    const std::uint32_t wanted = DibPixelOf(Rgb(colour)) & 0xFFFFFF;
    int count = 0;
    for (int y = 0; y < control.Height(); ++y)
      for (int x = 0; x < control.Width(); ++x) count += surface.Rgb(x, y) == wanted;
    return count;
  }

  TPanel* panel;
};

// A newly created button is enabled. The writer leaves the default out and writes Enabled only
// once it is False.
TEST_F(EnabledTest, OnlyADisabledControlStoresEnabled) {
  auto* button = Create<TButton>(form);
  // The name gives the button an entry in the streamed form, so its properties can appear there.
  button->SetName(L"Button1");
  button->SetParent(panel);
  EXPECT_EQ(WriteComponent(*form).find(L"Enabled"), std::wstring::npos);
  button->SetEnabled(false);
  EXPECT_NE(WriteComponent(*form).find(L"Enabled = False"), std::wstring::npos);
}

TEST_F(EnabledTest, AWindowMadeAgainStaysDisabled) {
  auto* button = Create<TButton>(form);
  button->SetParent(panel);
  button->SetEnabled(false);  // before its window exists
  // Handle() creates the window, which starts disabled from the stored value.
  EXPECT_FALSE(IsWindowEnabled(button->Handle()));
  button->DestroyHandle();
  // After DestroyHandle, Handle() makes a new window, which still takes the stored Enabled.
  EXPECT_FALSE(IsWindowEnabled(button->Handle()));
  button->SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(button->Handle()));
}

TEST_F(EnabledTest, AWindowedChildOfADisabledParentCannotTakeTheFocus) {
  auto* button = Create<TButton>(form);
  button->SetParent(panel);
  form->Show();
  // The form is shown first so CanFocus has a visible window to judge. It is true before the panel
  // is disabled.
  EXPECT_TRUE(button->CanFocus());
  panel->SetEnabled(false);
  EXPECT_TRUE(button->Enabled()) << "the child keeps its own value";
  EXPECT_FALSE(button->EnabledWithParents());
  EXPECT_FALSE(button->CanFocus());
}

// Windowless controls paint disabled when they are, or any parent is: the text leaves its
// font colour for the system's disabled colours.
TEST_F(EnabledTest, WindowlessControlsPaintDisabledWithTheirParent) {
  auto* label = Create<TLabel>(form);
  label->SetParent(panel);
  label->SetCaption(L"WWWW");
  auto* speed = Create<TSpeedButton>(form);
  speed->SetParent(panel);
  speed->SetBounds(0, 40, 80, 24);
  speed->SetCaption(L"WWWW");
  for (TControl* control : {static_cast<TControl*>(label), static_cast<TControl*>(speed)})
    control->Font()->SetColor(clBlack);
  form->Show();

  // Both controls paint black text while enabled. This baseline makes the zero counts below
  // meaningful.
  EXPECT_GT(PaintedIn(*label, clBlack), 0);
  EXPECT_GT(PaintedIn(*speed, clBlack), 0);
  panel->SetEnabled(false);
  EXPECT_EQ(PaintedIn(*label, clBlack), 0);
  // The disabled label draws in clBtnShadow, while the disabled speed button draws in clGrayText.
  EXPECT_GT(PaintedIn(*label, clBtnShadow), 0);
  EXPECT_EQ(PaintedIn(*speed, clBlack), 0);
  EXPECT_GT(PaintedIn(*speed, clGrayText), 0);
  panel->SetEnabled(true);
  // The panel is enabled again, so only the label's own setting can be what turns off its black.
  label->SetEnabled(false);
  EXPECT_EQ(PaintedIn(*label, clBlack), 0) << "disabled on its own";
}

TEST_F(EnabledTest, AMouseClickOnADisabledWindowlessControlIsNotItsClick) {
  auto* speed = Create<TSpeedButton>(form);
  speed->SetParent(panel);
  speed->SetBounds(10, 10, 30, 30);
  int clicks = 0;
  speed->SetOnClick([&](TObject*) { ++clicks; });
  auto click = [&] {
    // The speed button has no window, so the press and release go to the panel's window. (15, 15)
    // falls inside the button's span of 10..39.
    SendMessageW(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    SendMessageW(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
  };
  click();
  EXPECT_EQ(clicks, 1);
  speed->SetEnabled(false);
  click();
  // Once the button is disabled, the same press and release at (15, 15) raise no click.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
