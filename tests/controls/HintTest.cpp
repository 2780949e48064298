// Hints are tools of the application's tooltip window: a windowed control by its window, a
// graphic control by its rectangle on its parent's window, kept up to date with the control
// and gone with it.

#include "ControlsFixture.h"

#include "controls/CustomControl.h"
#include "controls/GraphicControl.h"
#include "controls/HintTool.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

class TBox : public TCustomControl {
  VCL_CLASS(TBox, TCustomControl)
public:
  using TCustomControl::TCustomControl;
};

class TMark : public TGraphicControl {
  VCL_CLASS(TMark, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
};

// The text and rectangle of one tool as the tooltip window reports it.
struct ShownTool {
  std::wstring text;
  RECT rect;
};

// The tool registered for (window, id) as the tooltip window reports it; none when absent.
std::optional<ShownTool> Tool(HWND window, UINT_PTR id) {
  HWND tips = HintWindow();
  if (!tips) return std::nullopt;
  TTTOOLINFOW info{};
  // The V2 size is the one this query uses.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = window;
  info.uId = id;
  // TTM_GETTOOLINFOW returns false when no tool has this window and id.
  if (!SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) return std::nullopt;
  wchar_t text[256]{};
  info.lpszText = text;
  // The buffer length, 256, goes in wParam.
  SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
  return ShownTool{text, info.rect};
}

std::optional<ShownTool> WindowTool(TWinControl& control) {
  // A windowed control's tool sits on its own window, with that handle as its id.
  return Tool(control.Handle(), reinterpret_cast<UINT_PTR>(control.Handle()));
}

std::optional<ShownTool> GraphicTool(TControl& control) {
  // A graphic control's tool sits on its parent's window, with the control's address as its id.
  return Tool(control.Parent()->Handle(), reinterpret_cast<UINT_PTR>(&control));
}

std::vector<LONG> Corners(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Counts 0 when there is no tooltip window.
LRESULT ToolCount() { return HintWindow() ? SendMessageW(HintWindow(), TTM_GETTOOLCOUNT, 0, 0) : 0; }

class HintTest : public ControlsTest {
protected:
  template <class T>
  T* Place(const std::wstring& hint) {
    T* control = Create<T>(form);
    control->SetParent(form);
    control->SetBounds(10, 10, 80, 30);
    control->SetHint(hint);
    return control;
  }
};

TEST_F(HintTest, AWindowedControlsShortHintIsAToolOfItsWindowWhileHintsShow) {
  auto* box = Place<TBox>(L"Save|Saves the document to disk");
  form->HandleNeeded();
  EXPECT_EQ(HintWindow(), nullptr) << "ShowHint is off until the form turns it on";

  form->SetShowHint(true);
  ASSERT_NE(HintWindow(), nullptr);
  wchar_t className[64]{};
  GetClassNameW(HintWindow(), className, 64);
  EXPECT_STREQ(className, TOOLTIPS_CLASSW);
  ASSERT_TRUE(WindowTool(*box));
  // Only the part before the bar is the tool's text.
  EXPECT_EQ(WindowTool(*box)->text, L"Save");

  box->SetHint(L"Open");
  EXPECT_EQ(WindowTool(*box)->text, L"Open");
  box->SetHint(L"");
  // An empty hint removes the tool.
  EXPECT_EQ(HintWindow(), nullptr) << "the last tool gone, the tooltip window goes";
  box->SetHint(L"Open");
  box->Hide();
  // A hidden control has no tool, and showing it brings the tool back.
  EXPECT_EQ(ToolCount(), 0);
  box->Show();
  EXPECT_EQ(ToolCount(), 1);

  const HWND first = box->Handle();
  box->DestroyHandle();
  // The tool goes with the old window, and the new window gets one of its own.
  EXPECT_EQ(ToolCount(), 0) << "no tool is left on a destroyed window";
  box->HandleNeeded();
  ASSERT_NE(box->Handle(), first);
  ASSERT_TRUE(WindowTool(*box));
  EXPECT_EQ(ToolCount(), 1);

  Free(box);
  // Freeing the control removes its tool, and with it the tooltip window.
  EXPECT_EQ(HintWindow(), nullptr);
}

TEST_F(HintTest, AGraphicControlIsARectangleOnItsParentsWindowThatFollowsItsBounds) {
  form->SetShowHint(true);
  auto* parent = Place<TBox>(L"");
  parent->SetBounds(0, 0, 300, 200);
  auto* mark = Create<TMark>(form);
  mark->SetParent(parent);
  mark->SetBounds(20, 30, 40, 16);
  mark->SetHint(L"Mark|long");
  EXPECT_EQ(HintWindow(), nullptr) << "no window to put the tool on yet";
  form->HandleNeeded();

  ASSERT_TRUE(GraphicTool(*mark));
  EXPECT_EQ(GraphicTool(*mark)->text, L"Mark");
  // The rectangle's right and bottom are left + width and top + height: 20 + 40 = 60, 30 + 16 =
  // 46.
  EXPECT_EQ(Corners(GraphicTool(*mark)->rect), (std::vector<LONG>{20, 30, 60, 46}));
  mark->SetBounds(50, 60, 40, 16);
  // Moving to 50, 60 gives 90, 76.
  EXPECT_EQ(Corners(GraphicTool(*mark)->rect), (std::vector<LONG>{50, 60, 90, 76}));
  mark->Hide();
  EXPECT_FALSE(GraphicTool(*mark));
  mark->Show();
  ASSERT_TRUE(GraphicTool(*mark));

  auto* other = Place<TBox>(L"");
  other->SetBounds(0, 0, 300, 200);
  mark->SetParent(other);
  // Changing the parent removes the tool from the old parent's window.
  EXPECT_FALSE(Tool(parent->Handle(), reinterpret_cast<UINT_PTR>(mark)));
  ASSERT_TRUE(GraphicTool(*mark)) << "moved to its new parent's window";
  parent->DestroyHandle();
  other->DestroyHandle();
  EXPECT_EQ(ToolCount(), 0);
  form->HandleNeeded();
  // Making the form's window does not make the children's windows again.
  EXPECT_EQ(ToolCount(), 0) << "the windows are back only on demand";
  other->HandleNeeded();
  EXPECT_TRUE(GraphicTool(*mark));
  Free(other);
  EXPECT_EQ(HintWindow(), nullptr) << "the child's tool went with its parent";
}

TEST_F(HintTest, ShowHintFollowsTheParentUntilSetAndTheApplicationSwitchesAllHints) {
  auto* panel = Place<TBox>(L"");
  auto* follower = Create<TMark>(form);
  follower->SetParent(panel);
  follower->SetHint(L"follows");
  auto* own = Create<TMark>(form);
  own->SetParent(panel);
  own->SetHint(L"own");
  own->SetShowHint(false);
  // An explicit SetShowHint stops the control following its parent.
  EXPECT_FALSE(own->ParentShowHint());
  form->HandleNeeded();

  form->SetShowHint(true);
  EXPECT_TRUE(panel->ShowHint());
  EXPECT_TRUE(follower->ShowHint()) << "through its parent";
  EXPECT_FALSE(own->ShowHint());
  EXPECT_TRUE(GraphicTool(*follower));
  EXPECT_FALSE(GraphicTool(*own));
  own->SetParentShowHint(true);
  EXPECT_TRUE(GraphicTool(*own));

  Application->SetShowHint(false);
  EXPECT_FALSE(Application->ShowHint());
  EXPECT_EQ(HintWindow(), nullptr);
  own->SetHint(L"changed while hints are off");
  EXPECT_EQ(HintWindow(), nullptr);
  Application->SetShowHint(true);
  // Two tools: follower and own; the panel's empty hint makes none.
  EXPECT_EQ(ToolCount(), 2);
  // A hint changed while hints were off shows once they are back on.
  EXPECT_EQ(GraphicTool(*own)->text, L"changed while hints are off");

  form->SetShowHint(false);
  // Turning the form's ShowHint off removes the children's tools, which follow it.
  EXPECT_EQ(HintWindow(), nullptr);
}

TEST(ShortHint, IsThePartBeforeTheFirstBar) {
  EXPECT_EQ(GetShortHint(L"Save|Saves it|really"), L"Save");
  EXPECT_EQ(GetShortHint(L"No bar"), L"No bar");
  // A hint that starts with a bar has an empty short hint.
  EXPECT_EQ(GetShortHint(L"|Long only"), L"");
}

}  // namespace
