// Hints, anchors, the list box's events and the progress bar's state are stored with a form:
// read from its text, written back by their stored rules, and anchors measure from where the
// form put its controls.

#include "StdControlsFixture.h"

#include "controls/ListBox.h"
#include "controls/ProgressBar.h"
#include "controls/StdControls.h"
#include "core/Published.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <string>

using namespace vcl;

namespace {

// The two handlers are published by name, so "OnClick = ListClick" in the text resolves to them.
// Each appends a word to calls, which records both that a handler ran and the order in which they
// ran.
class TStoredForm : public TForm {
  VCL_CLASS(TStoredForm, TForm)
public:
  using TForm::TForm;
  static void DeclarePublished(TPublishedTable& table) {
    table.Method(L"ListClick", &TStoredForm::ListClick);
    table.Method(L"ListDblClick", &TStoredForm::ListDblClick);
  }
  std::wstring calls;

private:
  void ListClick(TObject*) { calls += L"click "; }
  void ListDblClick(TObject*) { calls += L"double "; }
};

// The list sets no ShowHint of its own, so it takes True from the form. The bar turns
// ParentShowHint off and stores ShowHint = False explicitly.
constexpr wchar_t kText[] = LR"(object StoredForm: TStoredForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  ShowHint = True
  object List: TListBox
    Left = 8
    Top = 8
    Width = 100
    Height = 60
    Anchors = [akLeft, akTop, akBottom]
    Hint = 'Pick|one of them'
    Items = (
      'a'
      'b')
    OnClick = ListClick
    OnDblClick = ListDblClick
  end
  object Bar: TProgressBar
    Left = 116
    Top = 8
    Width = 150
    Height = 18
    Anchors = [akLeft, akTop, akRight]
    Hint = 'Bar'
    ShowHint = False
    ParentShowHint = False
    State = pbsPaused
  end
end
)";

class StoredControlBitsTest : public StdControlsTest {
protected:
  TUnitScope controls_{StdControlsUnit};
};

TEST_F(StoredControlBitsTest, ReadThenWrittenBackByTheirRulesWithAnchorsMeasuredFromTheReadForm) {
  auto* stored = Create<TStoredForm>(Application);
  ReadRootComponent(*stored, kText, L"stored");
  auto* list = static_cast<TListBox*>(stored->FindComponent(L"List"));
  auto* bar = static_cast<TProgressBar*>(stored->FindComponent(L"Bar"));

  // Only the list's anchors include akBottom, so only its height follows the form's height.
  EXPECT_EQ(list->Anchors(), (TAnchors{akLeft, akTop, akBottom}));
  EXPECT_EQ(list->Hint(), L"Pick|one of them");
  EXPECT_TRUE(list->ShowHint()) << "from the form";
  EXPECT_FALSE(bar->ShowHint());
  EXPECT_EQ(bar->State(), pbsPaused);
  list->OnClick()(list);
  list->OnDblClick()(list);
  EXPECT_EQ(stored->calls, L"click double ");

  // The form grows by 40 in width (300 to 340) and 30 in height (200 to 230). The bar is anchored
  // left and right, so its width goes from 150 to 190. The list is anchored top and bottom, so its
  // height goes from 60 to 90. The bounds are then put back so the written text matches what was
  // read.
  stored->SetBounds(0, 0, 340, 230);
  EXPECT_EQ(bar->Width(), 190);
  EXPECT_EQ(list->Height(), 90);
  stored->SetBounds(0, 0, 300, 200);

  const std::wstring written = WriteComponent(*stored);
  for (const wchar_t* line : {L"    Anchors = [akLeft, akTop, akBottom]\n", L"    OnDblClick = ListDblClick\n",
                              L"    State = pbsPaused\n", L"    ShowHint = False\n", L"  ShowHint = True\n"})
    EXPECT_NE(written.find(line), std::wstring::npos) << line;
  // The list's anchors appear in the text only because they include akBottom. A control left at
  // [akLeft, akTop] writes no Anchors line.
  EXPECT_EQ(written.find(L"Anchors = [akLeft, akTop]"), std::wstring::npos) << "the default is not stored";
  EXPECT_EQ(written.find(L"ParentShowHint = True"), std::wstring::npos);

  // Reading the written text into a fresh form and writing it again must give identical text, so
  // the written form is stable under a second round trip.
  TStoredForm copy(nullptr);
  ReadRootComponent(copy, written, L"written");
  EXPECT_EQ(WriteComponent(copy), written);
}

}  // namespace
