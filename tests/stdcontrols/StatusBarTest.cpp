// The status bar shows its panels (or its simple text) in the system control at once, keeps
// them through a new window, and sits at the bottom of its form however the form is sized.

#include "StdControlsFixture.h"

#include "controls/StatusBar.h"
#include "controls/StdControls.h"
#include "core/Text.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <commctrl.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

class StatusBarTest : public StdControlsTest {
protected:
  // No window is created here, so each test decides whether panels are added before or after
  // HandleNeeded.
  StatusBarTest() {
    bar = Create<TStatusBar>(form);
    bar->SetParent(form);
  }

  // The right edges of the control's parts.
  std::vector<int> Parts() {
    // The first SB_GETPARTS, with no buffer, returns the count of parts; the second fills the
    // right edges, where -1 means the part runs to the end.
    std::vector<int> edges(static_cast<std::size_t>(SendMessageW(bar->Handle(), SB_GETPARTS, 0, 0)));
    SendMessageW(bar->Handle(), SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    return edges;
  }
  std::wstring PartText(int part) {
    // The length is in the low word; the buffer gets one extra character for the terminator and is
    // then cut back to the length.
    const LRESULT length = SendMessageW(bar->Handle(), SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
    std::wstring text(LOWORD(length) + 1u, L'\0');
    SendMessageW(bar->Handle(), SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(length));
    return text;
  }
  // In simple mode the control answers for its one part, the simple one.
  std::wstring SimplePartText() { return PartText(0); }
  void AddPanel(const std::wstring& text, int width, TAlignment alignment = taLeftJustify) {
    TStatusPanel* panel = bar->Panels()->Add();
    panel->SetText(text);
    panel->SetWidth(width);
    panel->SetAlignment(alignment);
  }

  TStatusBar* bar;
};

TEST_F(StatusBarTest, PanelsShowAsPartsAndEveryChangeShowsAtOnce) {
  form->HandleNeeded();
  AddPanel(L"Ready", 80);
  AddPanel(L"Line 1", 120, taCenter);
  AddPanel(L"UTF-8", 60, taRightJustify);

  // Widths 80, 120 and 60 give the edges 80 and 80 + 120 = 200, and the last panel gets -1;
  // alignment shows as leading tabs in the part's text.
  EXPECT_EQ(Parts(), (std::vector<int>{80, 200, -1})) << "the last panel runs to the end";
  EXPECT_EQ(PartText(0), L"Ready");
  EXPECT_EQ(PartText(1), L"\tLine 1") << "one tab centres";
  EXPECT_EQ(PartText(2), L"\t\tUTF-8") << "two tabs right-align";

  bar->Panels()->Items(1)->SetText(L"Line 2");
  EXPECT_EQ(PartText(1), L"\tLine 2");
  bar->Panels()->Items(0)->SetWidth(100);
  // Panel 0 at width 100 moves both edges: 100, and then 100 + 120 = 220.
  EXPECT_EQ(Parts(), (std::vector<int>{100, 220, -1}));
  bar->Panels()->Items(2)->SetAlignment(taLeftJustify);
  EXPECT_EQ(PartText(2), L"UTF-8");

  bar->Panels()->Delete(0);
  // After deleting panel 0, the 120-wide panel comes first and the last runs to the end; clearing
  // all panels leaves one empty part, -1.
  EXPECT_EQ(Parts(), (std::vector<int>{120, -1}));
  EXPECT_EQ(PartText(0), L"\tLine 2");
  bar->Panels()->Clear();
  EXPECT_EQ(Parts(), (std::vector<int>{-1}));
  EXPECT_EQ(PartText(0), L"");
}

TEST_F(StatusBarTest, SimplePanelShowsTheSimpleTextInPlaceOfThePanels) {
  AddPanel(L"Ready", 80);
  form->HandleNeeded();
  EXPECT_FALSE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));

  // The simple text is set before simple mode is turned on, and a later SetSimpleText still
  // reaches the window.
  bar->SetSimpleText(L"Saving...");
  bar->SetSimplePanel(true);
  EXPECT_TRUE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(SimplePartText(), L"Saving...");
  bar->SetSimpleText(L"Saved");
  EXPECT_EQ(SimplePartText(), L"Saved");

  bar->SetSimplePanel(false);
  EXPECT_FALSE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(PartText(0), L"Ready") << "the panels come back as they were";
}

TEST_F(StatusBarTest, ANewWindowShowsEverythingAgain) {
  AddPanel(L"Ready", 80);
  AddPanel(L"Right", 60, taRightJustify);
  bar->SetSimpleText(L"Simple");
  form->HandleNeeded();
  EXPECT_NE(GetWindowLongW(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP, 0) << "a grip by default";

  // Made again for the grip's style, and again as any control's window may be.
  const HWND before = bar->Handle();
  // Turning the grip off gives a new window handle without SBARS_SIZEGRIP; simple mode is then set
  // while there is no window at all.
  bar->SetSizeGrip(false);
  EXPECT_NE(bar->Handle(), before);
  EXPECT_EQ(GetWindowLongW(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP, 0);
  bar->DestroyHandle();
  bar->SetSimplePanel(true);
  bar->HandleNeeded();

  EXPECT_TRUE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(SimplePartText(), L"Simple");
  bar->SetSimplePanel(false);
  // Back from simple mode, the two panels return with edges 80 and -1 and the right-aligned text's
  // two tabs.
  EXPECT_EQ(Parts(), (std::vector<int>{80, -1}));
  EXPECT_EQ(PartText(0), L"Ready");
  EXPECT_EQ(PartText(1), L"\t\tRight");
}

TEST_F(StatusBarTest, SitsAtTheBottomOfTheFormAcrossItsWidthThroughResizes) {
  form->HandleNeeded();
  // The bar's screen rectangle is mapped into form client coordinates by passing the RECT as two
  // points, then compared with the client rectangle's left, right and bottom.
  auto expectAtBottom = [&] {
    RECT client{}, placed{};
    GetClientRect(form->Handle(), &client);
    GetWindowRect(bar->Handle(), &placed);
    MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom, client.bottom);
    EXPECT_EQ(placed.bottom - placed.top, bar->Height());
  };
  expectAtBottom();
  // Sizing the form to 640 x 300 must move and stretch the bar, as must a new height of 30.
  SetWindowPos(form->Handle(), nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER);
  expectAtBottom();
  bar->SetHeight(30);
  expectAtBottom();
}

TEST_F(StatusBarTest, StoredWithItsPanelsAndReadBack) {
  TUnitScope controls{StdControlsUnit};
  AddPanel(L"Ready", 80);
  AddPanel(L"Mid", 90, taCenter);
  form->SetName(L"StatusForm");
  bar->SetName(L"Status");
  bar->SetSizeGrip(false);
  const std::wstring text = WriteComponent(*form);
  // Align is left out of the written text because bottom is the default.
  EXPECT_EQ(text.find(L"Align ="), std::wstring::npos) << "bottom is the default, not stored:\n" << ToUtf8(text);

  form->SetName(L"");  // the name goes to the copy
  // The original bar is freed before the copy is read, so only the copy bears the name Status.
  Free(bar);
  auto* read = vcl::Application->CreateForm<TForm>();
  ReadRootComponent(*read, text, L"status bar");
  auto* copy = dynamic_cast<TStatusBar*>(read->FindComponent(L"Status"));
  ASSERT_NE(copy, nullptr);
  // Parts and PartText read from bar, so pointing it at the copy makes them query the read
  // control.
  bar = copy;
  read->HandleNeeded();
  EXPECT_EQ(copy->Align(), alBottom);
  EXPECT_FALSE(copy->SizeGrip());
  // Panel Mid is last, so its width is not among the edges: 80, -1, and its text keeps the one tab
  // for centring.
  EXPECT_EQ(Parts(), (std::vector<int>{80, -1}));
  EXPECT_EQ(PartText(1), L"\tMid");
}

}  // namespace
