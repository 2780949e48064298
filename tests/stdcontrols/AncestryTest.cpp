// The snapshot painter picks its strategy by class name up the ancestor chain, so each
// control's chain must hold exactly the names it looks for, and none of the others.

#include "controls/BitBtn.h"
#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ComboBox.h"
#include "controls/Grid.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "controls/RichEdit.h"
#include "controls/Shape.h"
#include "controls/StdControls.h"
#include "controls/ToolBar.h"
#include "core/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Walks the Parent links from the class itself up to the root. A null type, or reaching the root
// without a match, gives false, and the class's own name counts.
bool ChainHas(TClass type, const std::wstring& name) {
  for (; type; type = type->Parent())
    if (type->NameIs(name)) return true;
  return false;
}

// The separator goes only between names. For a chain of A then B, the result is "A > B".
std::wstring Chain(TClass type) {
  std::wstring names;
  for (; type; type = type->Parent()) names += (names.empty() ? L"" : L" > ") + std::wstring(type->Name());
  return names;
}

// Each wide character is cast to char. This only serves the ASCII class names printed in failure
// messages.
std::string Narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

// Every name in matches must appear in the chain, and none in mustNotMatch may appear.
struct AncestryCase {
  TClass type;
  std::vector<std::wstring> matches;
  std::vector<std::wstring> mustNotMatch;
};

}  // namespace

TEST(Ancestry, EachControlMatchesThePainterNamesOfItsKindAndNoOthers) {
  // The class's own name counts as a match. TBitBtn must match TButton because TButton is in its
  // chain, and TTabSheet matches itself.
  const std::vector<AncestryCase> cases{
      {TRichEdit::StaticClass(), {L"TRichEdit", L"TCustomRichEdit", L"TCustomMemo", L"TCustomEdit", L"TWinControl"},
       {L"TCustomControl", L"TCustomPanel", L"TCustomGrid"}},
      {TMemo::StaticClass(), {L"TCustomMemo", L"TCustomEdit", L"TWinControl"}, {L"TRichEdit", L"TCustomControl"}},
      {TPanel::StaticClass(), {L"TCustomPanel", L"TCustomControl", L"TWinControl"},
       {L"TCustomGroupBox", L"TCustomForm", L"TTabSheet", L"TCustomGrid"}},
      {TGroupBox::StaticClass(), {L"TCustomGroupBox", L"TCustomControl", L"TWinControl"},
       {L"TCustomPanel", L"TCustomGrid", L"TTabSheet"}},
      {TStringGrid::StaticClass(), {L"TDrawGrid", L"TCustomDrawGrid", L"TCustomGrid", L"TCustomControl"},
       {L"TCustomPanel", L"TCustomGroupBox"}},
      {TTabSheet::StaticClass(), {L"TTabSheet", L"TWinControl"}, {L"TCustomControl", L"TCustomPanel"}},
      {TPageControl::StaticClass(), {L"TCustomTabControl", L"TWinControl"},
       {L"TTabSheet", L"TCustomControl", L"TCustomPanel"}},
      {TButton::StaticClass(), {L"TCustomButton", L"TButtonControl", L"TWinControl"}, {L"TCustomControl"}},
      {TBitBtn::StaticClass(), {L"TButton", L"TButtonControl"}, {L"TCustomControl", L"TCustomPanel"}},
      {TCheckBox::StaticClass(), {L"TCustomCheckBox", L"TButtonControl"}, {L"TCustomButton"}},
      {TCheckListBox::StaticClass(), {L"TCustomListBox", L"TWinControl"}, {L"TCustomControl"}},
      {TComboBox::StaticClass(), {L"TCustomComboBox", L"TWinControl"}, {L"TCustomControl"}},
      {TMonthCalendar::StaticClass(), {L"TCommonCalendar", L"TWinControl"}, {L"TCustomControl"}},
      {TToolBar::StaticClass(), {L"TToolWindow", L"TWinControl"}, {L"TCustomControl", L"TCustomPanel"}},
      {TLabel::StaticClass(), {L"TCustomLabel", L"TGraphicControl", L"TControl"}, {L"TWinControl"}},
      {TShape::StaticClass(), {L"TGraphicControl"}, {L"TWinControl"}},
  };
  // Each name is checked on its own, so a failure reports the exact class and name pair.
  for (const AncestryCase& c : cases) {
    for (const std::wstring& name : c.matches)
      EXPECT_TRUE(ChainHas(c.type, name)) << Narrow(c.type->Name()) << " should match " << Narrow(name);
    for (const std::wstring& name : c.mustNotMatch)
      EXPECT_FALSE(ChainHas(c.type, name)) << Narrow(c.type->Name()) << " must not match " << Narrow(name);
  }
}

TEST(Ancestry, TheRichEditChainIsTheClassicOneUpToTObject) {
  // The whole chain is compared as one string, so both the order and the root, TObject, are fixed.
  EXPECT_EQ(Chain(TRichEdit::StaticClass()),
            L"TRichEdit > TCustomRichEdit > TCustomMemo > TCustomEdit > TWinControl > TControl > TComponent > "
            L"TPersistent > TObject");
  EXPECT_EQ(Chain(TStringGrid::StaticClass()),
            L"TStringGrid > TDrawGrid > TCustomDrawGrid > TCustomGrid > TCustomControl > TWinControl > TControl > "
            L"TComponent > TPersistent > TObject");
}

TEST(Registration, EveryStandardClassIsFoundByNameWhileTheUnitRunsAndGoneAfter) {
  {
    // The scope registers the unit's classes only while it lives. The lookups after the block show
    // they are gone.
    TUnitScope scope{StdControlsUnit};
    for (TClass type : StandardControlClasses()) {
      EXPECT_EQ(FindClass(type->Name()), type);
      // A registered class also needs a component constructor, so the reader can build it from its
      // name.
      EXPECT_NE(type->ComponentConstructor(), nullptr) << "the reader cannot construct " << Narrow(type->Name());
    }
  }
  EXPECT_EQ(FindClass(L"TStringGrid"), nullptr);
  EXPECT_EQ(FindClass(L"TPageControl"), nullptr);
}
