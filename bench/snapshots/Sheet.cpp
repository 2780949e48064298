/*
 * Builds the benchmark's sheet and counts its windowed controls. ShowSheetOfControls makes a form
 * whose client-aligned page control holds one tab sheet, fills that sheet through Place, then
 * shows the form and lets it paint. WindowedControlsIn walks the Controls tree recursively.
 */
#include "Sheet.h"

#include "controls/Button.h"
#include "controls/Edit.h"
#include "controls/Grid.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/Panel.h"
#include "forms/Forms.h"

#include <string>

namespace bench {

namespace {

// Sets the bounds before parenting, then returns the control so the caller can set its caption or
// text in the same expression.
template <class T>
T* Place(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top, int width, int height) {
  T* control = vcl::Create<T>(owner);
  control->SetBounds(left, top, width, height);
  control->SetParent(parent);
  return control;
}

void Fill(vcl::TTabSheet* sheet, vcl::TComponent* owner) {
  for (int row = 0; row < 6; ++row) {
    // Rows are 34 pixels apart from y = 10. Row 5 sits at 180, so its 26-pixel button ends at 206,
    // before the list box at 220.
    const int top = 10 + row * 34;
    Place<vcl::TLabel>(owner, sheet, 10, top + 4, 80, 20)->SetCaption(L"Field " + std::to_wstring(row));
    Place<vcl::TEdit>(owner, sheet, 100, top, 180, 24)->SetText(L"Some text " + std::to_wstring(row));
    Place<vcl::TButton>(owner, sheet, 290, top, 90, 26)->SetCaption(L"Button");
    Place<vcl::TCheckBox>(owner, sheet, 390, top, 120, 24)->SetCaption(L"Option");
  }
  auto* list = Place<vcl::TListBox>(owner, sheet, 10, 220, 200, 140);
  for (int i = 0; i < 40; ++i) list->Items()->Add(L"Item " + std::to_wstring(i));
  auto* memo = Place<vcl::TMemo>(owner, sheet, 220, 220, 200, 140);
  for (int i = 0; i < 20; ++i) memo->Lines()->Add(L"Line of the memo " + std::to_wstring(i));
  auto* box = Place<vcl::TGroupBox>(owner, sheet, 430, 210, 230, 150);
  box->SetCaption(L"Group");
  // The radio buttons are parented to the group box, so their tops of 20, 50 and 80 are in the
  // box's client coordinates.
  for (int i = 0; i < 3; ++i) Place<vcl::TRadioButton>(owner, box, 10, 20 + i * 30, 150, 24)->SetCaption(L"Choice");
  // The panel ends at y = 500. The grid and the OK button are placed in the panel's coordinates.
  auto* panel = Place<vcl::TPanel>(owner, sheet, 10, 370, 650, 130);
  Place<vcl::TStringGrid>(owner, panel, 8, 8, 400, 110);
  Place<vcl::TButton>(owner, panel, 420, 8, 100, 30)->SetCaption(L"OK");
}

}  // namespace

vcl::TTabSheet* ShowSheetOfControls() {
  auto* form = vcl::Application->CreateForm<vcl::TForm>();
  form->SetBounds(20, 20, 696, 572);
  auto* pages = Place<vcl::TPageControl>(form, form, 0, 0, 696, 572);
  pages->SetAlign(vcl::alClient);
  auto* sheet = vcl::Create<vcl::TTabSheet>(form);
  sheet->SetPageControl(pages);
  sheet->SetCaption(L"Sheet");
  Fill(sheet, form);
  form->Show();
  // Lets the controls create their windows and paint before the sheet is returned.
  vcl::Application->ProcessMessages();
  return sheet;
}

int WindowedControlsIn(const vcl::TWinControl* control) {
  int count = 0;
  // A child that is not a TWinControl is skipped together with anything beneath it. For example, a
  // panel holding a grid and a button adds 3.
  for (int i = 0; i < control->ControlCount(); ++i)
    if (const auto* child = dynamic_cast<const vcl::TWinControl*>(control->Controls(i)))
      count += 1 + WindowedControlsIn(child);
  return count;
}

}  // namespace bench
