/*
 * Tests windowed controls through the real Win32 windows they create: handles made on demand up
 * the parent chain, window watches told of a window's end and rebirth, and messages routed through
 * WndProc and Perform. Further tests cover a failed creation, alignment on resize, coordinate
 * mapping, font and colour inheritance, mouse clicks on graphic children, a reflected button
 * click, background erasing and freeing. TProbeControl answers every message from WM_APP upward
 * itself with twice its wParam and can be told to throw from WM_CREATE. TTestButton puts a
 * framework class over the system BUTTON class and turns a reflected BN_CLICKED back into Click.
 */
#include "ControlsFixture.h"

#include "controls/CustomControl.h"
#include "controls/GraphicControl.h"
#include "core/DcGuards.h"
#include "graphics/GdiHandles.h"
#include "windows/ExceptionBoundary.h"

#include <windowsx.h>

#include <optional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Records the probe messages its WndProc sees and answers them itself.
class TProbeControl : public TCustomControl {
  VCL_CLASS(TProbeControl, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  // Holds the probe messages in the order they arrived, whether they came through Perform or
  // through the window.
  std::vector<UINT> seen;
  bool failCreate = false;

  void WndProc(TMessage& message) override {
    // Probe messages return before the base class, so neither the framework nor the window's
    // original procedure ever sees them. For example, a wParam of 21 gives a Result of 42.
    if (message.Msg >= WM_APP) {
      seen.push_back(message.Msg);
      message.Result = static_cast<LRESULT>(message.WParam * 2);
      return;
    }
    // The exception leaves the window procedure and reaches whoever asked for the handle, as the
    // failed-creation test relies on.
    if (message.Msg == WM_CREATE && failCreate) throw Exception(L"refused to be created");
    TCustomControl::WndProc(message);
  }
};

class TClickable : public TGraphicControl {
  VCL_CLASS(TClickable, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
};

// The system button under a framework class: its click comes back reflected.
class TTestButton : public TWinControl {
  VCL_CLASS(TTestButton, TWinControl)
public:
  explicit TTestButton(TComponent* owner) : TWinControl(owner) { SetClickOnMouseUp(false); }
  void WndProc(TMessage& message) override {
    // A reflected command carries the notification code in the high word of wParam. Any other code
    // is dropped here without reaching the base class.
    if (message.Msg == CN_COMMAND) {
      if (HIWORD(message.WParam) == BN_CLICKED) Click();
      return;
    }
    TWinControl::WndProc(message);
  }

protected:
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    // The window is created on the system button class, so BM_CLICK and the window text are
    // handled by the system control.
    params.BaseClassName = L"BUTTON";
    params.Style |= BS_PUSHBUTTON;
  }
};

using WinControlTest = ControlsTest;

// Reading inner's Handle must first create the form's window and then outer's, because a child
// window needs its parent's HWND.
TEST_F(WinControlTest, HandleIsMadeOnFirstUseAndTheParentsFirst) {
  auto* outer = Create<TProbeControl>(form);
  auto* inner = Create<TProbeControl>(form);
  outer->SetParent(form);
  inner->SetParent(outer);
  inner->SetBounds(5, 6, 20, 10);
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_FALSE(inner->HandleAllocated());

  HWND window = inner->Handle();
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_TRUE(outer->HandleAllocated());
  EXPECT_EQ(GetParent(window), outer->Handle());
  EXPECT_EQ(GetParent(outer->Handle()), form->Handle());
  RECT r{};
  GetWindowRect(window, &r);
  // Mapping the screen rect into outer's client coordinates shows the bounds set before any window
  // existed were applied relative to the parent.
  MapWindowPoints(nullptr, outer->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right - r.left, 20);

  wchar_t className[32]{};
  GetClassNameW(window, className, 32);
  // The window class is registered under the control's class name.
  EXPECT_STREQ(className, L"TProbeControl");
}

// first has both a destroyed and a recreated callback; second passes nullptr for destroyed and so
// only hears of recreation.
TEST_F(WinControlTest, WindowWatchesHearOfTheWindowsEndAndOfEachNewOne) {
  auto* control = Create<TProbeControl>(form);
  control->SetParent(form);
  std::vector<std::string> heard;
  TWindowWatch first([&] { heard.push_back("destroyed, allocated " + std::to_string(control->HandleAllocated())); },
                     [&] { heard.push_back("recreated"); });
  std::optional<TWindowWatch> second;
  second.emplace(nullptr, [&] { heard.push_back("second"); });
  control->HandleNeeded();
  first.Start(*control);
  second->Start(*control);
  // Starting a watch on a window that already exists does not count as a new window.
  EXPECT_TRUE(heard.empty()) << "the first window is not announced";

  control->DestroyHandle();
  control->HandleNeeded();
  // The destroyed callback runs after the handle is released, so it reads HandleAllocated as 0.
  // Recreation then reaches first before second, in the order they were started.
  EXPECT_EQ(heard, (std::vector<std::string>{"destroyed, allocated 0", "recreated", "second"}));

  // A watch stopped by another one's handler is not told; one that is gone is never told.
  heard.clear();
  first.Stop();
  second->Stop();
  // stopper was started before second, so on recreation its handler runs first and stops second
  // before second is told.
  TWindowWatch stopper(nullptr, [&] {
    heard.push_back("stopping the second");
    if (second) second->Stop();
  });
  stopper.Start(*control);
  second->Start(*control);
  control->DestroyHandle();
  control->HandleNeeded();
  second->Start(*control);
  // Resetting the optional destroys the watch while it is still started. The later recreation logs
  // only stopper's line, because the `if (second)` guard finds it empty.
  second.reset();
  control->DestroyHandle();
  control->HandleNeeded();
  EXPECT_EQ(heard, (std::vector<std::string>{"stopping the second", "stopping the second"}));

  first.Start(*control);
  Free(control);
  // Freeing the control stops every watch still started on it, so Control reads nullptr
  // afterwards.
  EXPECT_EQ(first.Control(), nullptr) << "stops by itself with the control";
}

// Once the parent already has a window, SetParent creates the child's window at once instead of
// waiting for first use.
TEST_F(WinControlTest, ChildAddedToAParentWithAWindowGetsItsWindowThere) {
  form->HandleNeeded();
  auto* child = Create<TProbeControl>(form);
  child->SetParent(form);
  ASSERT_TRUE(child->HandleAllocated());
  EXPECT_EQ(GetParent(child->Handle()), form->Handle());
  EXPECT_EQ(form->FindChildControl(child->Handle()), child);
  EXPECT_EQ(form->ControlCount(), 1);
  EXPECT_EQ(form->Controls(0), child);
  // Controls checks its index and throws EListError for one past the last child.
  EXPECT_THROW(form->Controls(1), EListError);
}

TEST_F(WinControlTest, PerformReachesTheControlsOwnProcedureAndTheWindowsOriginal) {
  auto* control = Create<TProbeControl>(form);
  control->SetParent(form);
  control->SetCaption(L"abc");
  control->HandleNeeded();
  EXPECT_EQ(control->Perform(WM_APP + 1, 21, 0), 42);
  EXPECT_EQ(control->seen, (std::vector<UINT>{WM_APP + 1}));
  // Unhandled messages go on to the window's original procedure.
  EXPECT_EQ(control->Perform(WM_GETTEXTLENGTH, 0, 0), 3);
  // A message sent straight to the HWND also reaches the overridden WndProc, so 5 comes back as
  // 10.
  EXPECT_EQ(SendMessageW(control->Handle(), WM_APP + 2, 5, 0), 10);
}

TEST_F(WinControlTest, WindowWhoseCreateFailsRaisesToTheCallerAndLeavesNoWindow) {
  auto* control = Create<TProbeControl>(form);
  control->SetParent(form);
  control->failCreate = true;
  // The throw must not leave a half-made handle behind. With failCreate cleared, Handle() creates
  // the window again from scratch.
  EXPECT_THROW(control->HandleNeeded(), Exception);
  EXPECT_FALSE(control->HandleAllocated());
  control->failCreate = false;
  EXPECT_TRUE(IsWindow(control->Handle()));
}

TEST_F(WinControlTest, AlignedChildrenFillTheParentAndFollowItsSize) {
  auto* parent = Create<TProbeControl>(form);
  parent->SetParent(form);
  parent->SetBounds(0, 0, 200, 100);
  struct Child {
    TAlign align;
    int width, height;
    RECT expected;        // at 200 x 100
    RECT expectedLarger;  // at 300 x 150
  };
  // Children are aligned in table order. For 200 x 100: top takes y 0..20, bottom y 90..100, left
  // x 0..30 and right x 160..200 of the band between them, and client the rest, 30..160 by 20..90.
  // At 300 x 150 the bottom and right edges move and client grows to 30..260 by 20..140. A zero
  // width or height is the side that alignment fills.
  const Child children[] = {
      {alTop, 0, 20, {0, 0, 200, 20}, {0, 0, 300, 20}},
      {alBottom, 0, 10, {0, 90, 200, 100}, {0, 140, 300, 150}},
      {alLeft, 30, 0, {0, 20, 30, 90}, {0, 20, 30, 140}},
      {alRight, 40, 0, {160, 20, 200, 90}, {260, 20, 300, 140}},
      {alClient, 0, 0, {30, 20, 160, 90}, {30, 20, 260, 140}},
  };
  std::vector<TControl*> made;
  for (const Child& c : children) {
    auto* child = Create<TClickable>(form);
    child->SetBounds(0, 0, c.width, c.height);
    child->SetAlign(c.align);
    child->SetParent(parent);
    made.push_back(child);
  }
  auto check = [&](bool larger) {
    for (std::size_t i = 0; i < made.size(); ++i) {
      const RECT want = larger ? children[i].expectedLarger : children[i].expected;
      const RECT got = made[i]->BoundsRect();
      EXPECT_TRUE(EqualRect(&got, &want)) << "child " << i << (larger ? " after resize" : "") << ": " << got.left
                                          << "," << got.top << "," << got.right << "," << got.bottom;
    }
  };
  check(false);
  // With no window, a SetBounds alone must realign the children.
  parent->SetBounds(0, 0, 300, 150);  // no window yet
  check(true);
  parent->SetBounds(0, 0, 200, 100);
  parent->HandleNeeded();
  // Resizing the window directly, as a user would, must also realign the children and update the
  // control's own Width.
  SetWindowPos(parent->Handle(), nullptr, 0, 0, 300, 150, SWP_NOZORDER | SWP_NOMOVE);  // as a user resize
  check(true);
  EXPECT_EQ(parent->Width(), 300);
}

TEST_F(WinControlTest, ClientCoordinatesMapThroughTheParents) {
  form->SetBounds(50, 60, 300, 200);
  auto* panel = Create<TProbeControl>(form);
  panel->SetParent(form);
  panel->SetBounds(10, 20, 100, 80);
  auto* graphic = Create<TClickable>(form);
  graphic->SetParent(panel);
  graphic->SetBounds(7, 9, 20, 20);
  panel->HandleNeeded();

  POINT formOrigin{0, 0};
  ClientToScreen(form->Handle(), &formOrigin);
  const POINT panelOrigin = panel->ClientToScreen({0, 0});
  EXPECT_EQ(panelOrigin.x, formOrigin.x + 10);
  EXPECT_EQ(panelOrigin.y, formOrigin.y + 20);
  // graphic sits at 7,9 in the panel, so its point (1,2) is 8,11 from the panel's origin;
  // ScreenToClient must undo the same offset.
  const POINT graphicPoint = graphic->ClientToScreen({1, 2});
  EXPECT_EQ(graphicPoint.x, panelOrigin.x + 8);
  EXPECT_EQ(graphicPoint.y, panelOrigin.y + 11);
  const POINT back = graphic->ScreenToClient(graphicPoint);
  EXPECT_EQ(back.x, 1);
  EXPECT_EQ(back.y, 2);
  const RECT client = panel->ClientRect();
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 80);
}

// The label follows the panel's font by default, and follows its colour only because
// SetParentColor(true) is set before parenting.
TEST_F(WinControlTest, ChildrenFollowTheParentsFontAndColourUntilGivenTheirOwn) {
  auto* panel = Create<TProbeControl>(form);
  panel->SetParent(form);
  auto* label = Create<TClickable>(form);
  label->SetParentColor(true);
  label->SetParent(panel);
  EXPECT_EQ(label->Font()->Name(), panel->Font()->Name());

  panel->Font()->SetHeight(-20);
  panel->SetColor(clTeal);
  EXPECT_EQ(label->Font()->Height(), -20);
  EXPECT_TRUE(label->ParentFont());
  EXPECT_EQ(label->Color(), clTeal);

  // Giving the label its own font height or colour clears ParentFont and ParentColor, so later
  // changes to the panel no longer reach it.
  label->Font()->SetHeight(-9);
  label->SetColor(clRed);
  EXPECT_FALSE(label->ParentFont());
  EXPECT_FALSE(label->ParentColor());
  panel->Font()->SetHeight(-30);
  panel->SetColor(clNavy);
  EXPECT_EQ(label->Font()->Height(), -9);
  EXPECT_EQ(label->Color(), clRed);
}

TEST_F(WinControlTest, MouseClickOnAGraphicChildIsItsClick) {
  auto* panel = Create<TProbeControl>(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 100);
  auto* graphic = Create<TClickable>(form);
  graphic->SetParent(panel);
  graphic->SetBounds(10, 10, 30, 30);
  int clicks = 0;
  graphic->SetOnClick([&](TObject* sender) {
    EXPECT_EQ(sender, graphic);
    ++clicks;
  });
  // Coordinates are in the panel's client space. The graphic covers 10..39 in x and y, so a click
  // counts only when both press and release land inside it.
  auto click = [&](int x, int y, int releaseX, int releaseY) {
    SendMessageW(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(releaseX, releaseY));
  };
  click(15, 15, 20, 20);
  EXPECT_EQ(clicks, 1);
  click(60, 60, 60, 60);  // beside it
  EXPECT_EQ(clicks, 1);
  click(15, 15, 80, 80);  // pressed on it, released elsewhere
  EXPECT_EQ(clicks, 1);
}

TEST_F(WinControlTest, SystemButtonUnderAFrameworkClassReportsItsClick) {
  auto* button = Create<TTestButton>(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 80, 24);
  button->SetCaption(L"Press");
  int clicks = 0;
  button->SetOnClick([&](TObject*) { ++clicks; });
  // BM_CLICK makes the system button notify its parent. The notification must come back to the
  // control as CN_COMMAND for OnClick to fire exactly once.
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  wchar_t text[16]{};
  GetWindowTextW(button->Handle(), text, 16);
  EXPECT_STREQ(text, L"Press");
  EXPECT_EQ(button->Caption(), L"Press");
}

TEST_F(WinControlTest, EraseBackgroundFillsInTheControlsColour) {
  auto* panel = Create<TProbeControl>(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 8, 8);
  panel->SetColor(clPurple);
  TScreenDC screen;
  // The guards are declared in this order so that, destroyed in reverse, the selection guard goes
  // before the bitmap and the DC.
  const TOwnedMemoryDC dc(CreateCompatibleDC(screen.Get()));
  const TOwnedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 8, 8));
  const TDcSelection selected(dc.Get(), bitmap.Get());
  // A result of 1 means the control erased the background itself. The pixel must then be the
  // purple it was given.
  EXPECT_EQ(panel->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0), 1);
  EXPECT_EQ(GetPixel(dc.Get(), 3, 3), RGB(128, 0, 128));
}

// panel and child are both owned by the form, so freeing panel must also free its child: the count
// drops by 2, the child's window is destroyed, and the form has no controls left.
TEST_F(WinControlTest, DestroyingAParentFreesItsChildrenAndWindows) {
  auto* panel = Create<TProbeControl>(form);
  panel->SetParent(form);
  auto* child = Create<TProbeControl>(form);
  child->SetParent(panel);
  HWND childWindow = child->Handle();
  const int before = form->ComponentCount();
  Free(panel);
  EXPECT_EQ(form->ComponentCount(), before - 2);
  EXPECT_FALSE(IsWindow(childWindow));
  EXPECT_EQ(form->ControlCount(), 0);
}

}  // namespace
