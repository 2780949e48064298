/*
 * Checks the class-name lists that kplControlsExt keeps, and the matchers that test a class or a
 * control against one name or a whole list. The lists exist only while the unit runs: the fixture
 * starts it through a TUnitScope member for each test, and outside such a scope the accessors
 * return null. Each list starts sorted with its built-in names, and later additions are merged
 * into sorted order. Matching walks the ancestor chain and compares whole names without regard to
 * case.
 */
#include "snapshots/kplControlsExt.h"
#include "snapshots/kplSys.h"

#include "core/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kpl;
using namespace vcl;

namespace {

// A stand-in ancestry with the names the painter looks for.
class TCustomForm : public TComponent {
  VCL_CLASS(TCustomForm, TComponent)
public:
  using TComponent::TComponent;
};
// Derives from TCustomForm, so a name match on TCustomForm succeeds here only through the ancestor
// walk.
class TMyForm : public TCustomForm {
  VCL_CLASS(TMyForm, TCustomForm)
public:
  using TCustomForm::TCustomForm;
};

class ClassLists : public ::testing::Test {
protected:
  // Starts kplControlsExt before each test body and stops it afterwards, so names added in one
  // test are not seen by the next.
  TUnitScope unit{{&kplControlsExtUnit}};
};

// Copies the list in index order, so the comparisons below check the order as well as the content.
std::vector<std::wstring> Contents(const TStringList& list) {
  std::vector<std::wstring> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list.Strings(i));
  return result;
}

TEST_F(ClassLists, StartWithTheirNamesSortedAndEndWithTheUnit) {
  EXPECT_EQ(Contents(*PaintMessageClasses()), (std::vector<std::wstring>{L"TCustomForm", L"TCustomGrid", L"TCustomPanel", L"TScrollBar", L"TTabSheet"}));
  EXPECT_EQ(Contents(*PrintWholeClasses()), (std::vector<std::wstring>{L"TTBCustomDockableWindow", L"TVirtualStringTree"}));
  EXPECT_EQ(Contents(*PaintThenFrameClasses()), (std::vector<std::wstring>{L"TCustomGridEh"}));
  EXPECT_EQ(Contents(*PaintWindowClasses()), (std::vector<std::wstring>{L"TCustomGroupBox"}));
  EXPECT_EQ(Contents(*PaintAtOriginClasses()), (std::vector<std::wstring>{L"TButtonControl", L"TCustomStaticText"}));
  for (TStringList* list : {PaintMessageClasses(), PrintWholeClasses(), PaintThenFrameClasses(), PaintWindowClasses(),
                            PaintAtOriginClasses()})
    EXPECT_TRUE(list->Sorted());

  // A name already present is not added a second time: the count stays at the five built-in names.
  PaintMessageClasses()->Add(L"TCustomPanel");
  EXPECT_EQ(PaintMessageClasses()->Count(), 5);
  for (const wchar_t* name : {L"TAdvOfficePager", L"TAdvOfficePage", L"TTBXPanelObject"})
    PaintMessageClasses()->Add(name);
  // The order ignores case: TTabSheet comes before TTBXPanelObject because a precedes b, while an
  // ordinal order would put B (66) before a (97).
  EXPECT_EQ(Contents(*PaintMessageClasses()),
            (std::vector<std::wstring>{L"TAdvOfficePage", L"TAdvOfficePager", L"TCustomForm", L"TCustomGrid",
                                       L"TCustomPanel", L"TScrollBar", L"TTabSheet", L"TTBXPanelObject"}));
}

TEST_F(ClassLists, MatchersWalkTheAncestorChain) {
  TMyForm form(nullptr);
  struct Case { const wchar_t* name; bool matches; };
  // Only whole names match, in any case: the prefix TCustom and the empty name both fail.
  for (const Case& c : {Case{L"TCustomForm", true}, Case{L"tcustomform", true}, Case{L"TCUSTOMFORM", true},
                        Case{L"TMyForm", true}, Case{L"TObject", true}, Case{L"TCustom", false},
                        Case{L"TCustomPanel", false}, Case{L"", false}}) {
    EXPECT_EQ(ClassMatchesName(TMyForm::StaticClass(), c.name), c.matches) << c.name;
    EXPECT_EQ(ControlMatchesName(&form, c.name), c.matches) << c.name;
  }
  EXPECT_FALSE(ClassMatchesName(nullptr, L"TObject"));
  EXPECT_FALSE(ControlMatchesName(nullptr, L"TObject"));

  EXPECT_TRUE(ControlMatchesList(&form, *PaintMessageClasses()));
  EXPECT_FALSE(ControlMatchesList(&form, *PrintWholeClasses()));
  EXPECT_FALSE(ClassMatchesList(nullptr, *PaintMessageClasses()));

  // Built unsorted in lower case and sorted afterwards, it still matches the mixed-case class
  // name.
  TStringList lower;
  lower.Add(L"tcustomform");
  lower.SetSorted(true);
  EXPECT_TRUE(ClassMatchesList(TMyForm::StaticClass(), lower));

  // A name added later is found wherever it falls; the root class makes everything match.
  PrintWholeClasses()->Add(L"TMyForm");
  EXPECT_TRUE(ControlMatchesList(&form, *PrintWholeClasses()));
  PaintWindowClasses()->Add(L"TObject");
  EXPECT_TRUE(ClassMatchesList(TComponent::StaticClass(), *PaintWindowClasses()));
}

TEST(ClassListsLifetime, NullOutsideTheUnit) {
  EXPECT_EQ(PaintMessageClasses(), nullptr);
  {
    TUnitScope unit({&kplControlsExtUnit});
    EXPECT_NE(PaintWindowClasses(), nullptr);
  }
  EXPECT_EQ(PaintWindowClasses(), nullptr);
  EXPECT_EQ(PaintAtOriginClasses(), nullptr);
}

}  // namespace
