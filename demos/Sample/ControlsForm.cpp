/*
 * Builds a form that shows a sample of the standard controls across the three pages of a page
 * control, with a sunken status line below it. The constructor makes the pages, hands each one to
 * its Build method, then places the status text and shows the form. The Build methods create every
 * control through Place and wire some of its events to lambdas that call Report, which writes a
 * sentence into the status line. The track bar's handler also moves the progress bar. MakeGlyph
 * and MakePicture draw bitmaps in code for the speed button and the image control.
 */
#include "ControlsForm.h"

#include "controls/Bevel.h"
#include "controls/BitBtn.h"
#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Grid.h"
#include "controls/GroupBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/ListView.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "controls/ProgressBar.h"
#include "controls/RichEdit.h"
#include "controls/ScrollBar.h"
#include "controls/Shape.h"
#include "controls/SpeedButton.h"
#include "controls/Splitter.h"
#include "controls/StaticText.h"
#include "controls/ToolBar.h"
#include "controls/TrackBar.h"
#include "controls/TreeView.h"
#include "controls/UpDown.h"
#include "core/Text.h"
#include "graphics/Bitmap.h"

namespace sample {

using namespace vcl;

namespace {

// Creates a T owned by owner, parents it to parent and gives it its bounds, in that order, then
// returns it. Every call in this file passes the form as owner, while parent is the page, panel,
// group or sheet that shows the control.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  T* control = Create<T>(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// Two 16 x 16 images side by side, up and disabled, on a magenta (transparent) ground.
std::unique_ptr<TBitmap> MakeGlyph() {
  // The bitmap is two 16-pixel images wide. The up image sits in x 0 to 15 and the disabled one 16
  // pixels further right, so the ellipse at 2..14 repeats at 18..30.
  auto glyph = std::make_unique<TBitmap>(32, 16);
  TCanvas* canvas = glyph->Canvas();
  canvas->Brush()->SetColor(clFuchsia);
  // The ground is filled first so that it covers both halves before either ellipse is drawn.
  canvas->FillRect({0, 0, 32, 16});
  canvas->Pen()->SetColor(clNavy);
  canvas->Brush()->SetColor(RGB(80, 160, 255));
  canvas->Ellipse(2, 2, 14, 14);
  canvas->Pen()->SetColor(clGray);
  canvas->Brush()->SetColor(clSilver);
  canvas->Ellipse(18, 2, 30, 14);
  return glyph;
}

// A small landscape for the image control.
std::unique_ptr<TBitmap> MakePicture() {
  auto picture = std::make_unique<TBitmap>(120, 60);
  TCanvas* canvas = picture->Canvas();
  // The sky is 40 one-pixel strips, each a little lighter than the last. Row 0 is RGB(60, 120,
  // 220) and row 39 is RGB(138, 198, 220); the blue part stays at 220.
  for (int y = 0; y < 40; ++y) {
    canvas->Brush()->SetColor(RGB(60 + y * 2, 120 + y * 2, 220));
    canvas->FillRect({0, y, 120, y + 1});
  }
  canvas->Brush()->SetColor(RGB(70, 150, 70));
  // The ground fills rows 40 to 59, directly under the last sky strip.
  canvas->FillRect({0, 40, 120, 60});
  canvas->Pen()->SetColor(RGB(230, 160, 0));
  canvas->Brush()->SetColor(RGB(255, 210, 0));
  // The sun's box, 80..100 by 6..26, lies wholly within the sky rows.
  canvas->Ellipse(80, 6, 100, 26);
  return picture;
}

}  // namespace

TControlsForm::TControlsForm(TComponent* owner) : TForm(owner) {
  SetName(L"ControlsForm");
  SetCaption(L"Sample controls – every standard control");
  SetBounds(8, 8, 900, 600);

  auto* pages = Place<TPageControl>(this, this, 8, 8, 876, 520);
  // Each sheet is created with the form as owner and joins the page control through SetPageControl
  // rather than through Place.
  auto* standard = Create<TTabSheet>(this);
  standard->SetCaption(L"Standard");
  standard->SetPageControl(pages);
  auto* lists = Create<TTabSheet>(this);
  lists->SetCaption(L"Lists and edits");
  lists->SetPageControl(pages);
  auto* common = Create<TTabSheet>(this);
  common->SetCaption(L"Common controls");
  common->SetPageControl(pages);

  BuildStandardControls(standard);
  BuildListsAndEdits(lists);
  BuildCommonControls(common);
  // The first page is picked before the change handler is attached, so this pick cannot reach the
  // handler.
  pages->SetActivePage(standard);
  // The lambda reads the active sheet's caption when the change arrives, not when the handler is
  // set.
  pages->SetOnChange([this, pages](TObject*) { Report(L"Page picked: " + pages->ActivePage()->Caption()); });

  // The status strip sits below the page control, which ends at 8 + 520 = 528, leaving an 8-pixel
  // gap.
  status_ = Place<TStaticText>(this, this, 8, 536, 876, 20);
  status_->SetBorderStyle(sbsSunken);
  status_->SetCaption(L"Ready");
  Show();
}

// Handlers wired in the Build methods exist before status_ is placed, so any report made while
// status_ is still null is dropped.
void TControlsForm::Report(const std::wstring& what) {
  if (status_) status_->SetCaption(what);
}

void TControlsForm::BuildStandardControls(TWinControl* page) {
  auto* image = Place<TImage>(this, page, 12, 12, 120, 60);
  image->Picture()->SetGraphic(MakePicture().get());
  auto* label = Place<TLabel>(this, page, 150, 14, 0, 0);
  label->SetCaption(L"Label: Windows 7 Taskbar test!");
  auto* staticText = Place<TStaticText>(this, page, 150, 40, 240, 20);
  staticText->SetCaption(L"StaticText: Windows 7 Taskbar test");

  auto* panel = Place<TPanel>(this, page, 12, 90, 300, 110);
  panel->SetBevelInner(bvLowered);
  panel->SetColor(clAqua);
  panel->SetCaption(L"Windows 7 Taskbar test");
  // The button is parented to the panel, so its 10, 10 is measured from the panel's corner, not
  // the page's.
  auto* button = Place<TButton>(this, panel, 10, 10, 75, 25);
  button->SetCaption(L"Button6");
  button->SetOnClick([this](TObject*) { Report(L"Button6 clicked"); });

  // The circle and the square are each 80 x 80, side by side with a 20-pixel gap (330 + 80 = 410,
  // next at 430).
  auto* circle = Place<TShape>(this, page, 330, 90, 80, 80);
  circle->SetShape(stCircle);
  circle->Pen()->SetWidth(3);
  circle->Brush()->SetColor(RGB(255, 220, 120));
  auto* square = Place<TShape>(this, page, 430, 90, 80, 80);
  square->SetShape(stSquare);
  square->Pen()->SetWidth(3);
  square->Brush()->SetColor(RGB(160, 200, 255));
  // Its top-left corner at 340, 120 falls inside the circle's box (330..410, 90..170), so
  // transparency lets the shapes show behind its text.
  auto* transparent = Place<TLabel>(this, page, 340, 120, 0, 0);
  transparent->SetCaption(L"Aspect Ratio is preserved on preview");
  transparent->SetTransparent(true);

  // The bevel is a 2-pixel line at y 220 that divides the panel row (which ends at 200) from the
  // row starting at 236.
  auto* bevel = Place<TBevel>(this, page, 12, 220, 500, 2);
  bevel->SetShape(bsTopLine);

  auto* wrapped = Place<TLabel>(this, page, 12, 236, 240, 0);
  wrapped->SetWordWrap(true);
  wrapped->SetCaption(L"A word-wrapped label: its text breaks at the label's width and the height follows.");

  auto* speed = Place<TSpeedButton>(this, page, 270, 236, 100, 26);
  speed->Glyph()->Assign(MakeGlyph().get());
  // Two glyphs split the 32-pixel-wide bitmap into the two 16-pixel images that MakeGlyph drew.
  speed->SetNumGlyphs(2);
  speed->SetCaption(L"Speed");
  speed->SetOnClick([this](TObject*) { Report(L"Speed button clicked"); });
  auto* ok = Place<TBitBtn>(this, page, 390, 236, 90, 28);
  ok->SetKind(bkOK);
  ok->SetOnClick([this](TObject*) { Report(L"OK clicked"); });
}

void TControlsForm::BuildListsAndEdits(TWinControl* page) {
  auto* group = Place<TGroupBox>(this, page, 12, 8, 180, 110);
  group->SetCaption(L"GroupBox1");
  auto* check = Place<TCheckBox>(this, group, 12, 22, 150, 20);
  check->SetCaption(L"CheckBox1");
  // The lambda keeps check and reads Checked when the click is reported.
  check->SetOnClick([this, check](TObject*) { Report(check->Checked() ? L"CheckBox1 checked" : L"CheckBox1 unchecked"); });
  auto* radio1 = Place<TRadioButton>(this, group, 12, 48, 150, 20);
  radio1->SetCaption(L"RadioButton1");
  // Both radio buttons share the group box as parent, and radio1 starts checked.
  radio1->SetChecked(true);
  auto* radio2 = Place<TRadioButton>(this, group, 12, 74, 150, 20);
  radio2->SetCaption(L"RadioButton2");

  auto* list = Place<TListBox>(this, page, 210, 12, 120, 106);
  // Format fills %d with i from 1 to 10, giving Item1 through Item10.
  for (int i = 1; i <= 10; ++i) list->Items()->Add(Format(L"Item%d", i));

  auto* caption = Place<TLabel>(this, page, 350, 12, 0, 0);
  caption->SetCaption(L"Label1");
  auto* edit = Place<TEdit>(this, page, 350, 32, 150, 21);
  edit->SetText(L"Edit1");
  auto* combo = Place<TComboBox>(this, page, 350, 64, 150, 21);
  combo->SetStyle(csDropDownList);
  for (const wchar_t* item : {L"NoProgress", L"Indeterminate", L"Normal", L"Error", L"Paused"}) combo->Items()->Add(item);
  // ItemIndex is read when the change arrives and its item's text is reported. For example,
  // picking the third entry gives index 2 and reports "Picked Normal".
  combo->SetOnChange([this, combo](TObject*) { Report(L"Picked " + combo->Items()->Strings(combo->ItemIndex())); });
  auto* button = Place<TButton>(this, page, 350, 96, 75, 25);
  button->SetCaption(L"Button4");

  auto* twoLines = Place<TLabel>(this, page, 12, 130, 0, 0);
  // The \r\n splits the caption into two lines, which is why the memo below starts at y 170.
  twoLines->SetCaption(L"Edit will be displayed correctly when theme enabled \r\nand Theme manager is active.");

  auto* memo = Place<TMemo>(this, page, 12, 170, 240, 120);
  memo->SetScrollBars(ssBoth);
  memo->Lines()->Add(L"A memo with both scroll bars");

  auto* rich = Place<TRichEdit>(this, page, 270, 170, 260, 120);
  rich->SetScrollBars(ssVertical);
  rich->Font()->SetCharset(RUSSIAN_CHARSET);
  rich->Lines()->Add(L"Rich Edit is displayed via");
  rich->Lines()->Add(L"EM_FORMATRANGE message");
  rich->Lines()->Add(L"");
}

void TControlsForm::BuildCommonControls(TWinControl* page) {
  auto* tree = Place<TTreeView>(this, page, 12, 12, 160, 150);
  tree->SetAutoExpand(true);
  // Passing nullptr as the parent adds a top-level node. On the next line the inner AddChild
  // returns the Button node, so Progress sits two levels under Taskbar.
  TTreeNode* root = tree->AddChild(nullptr, L"Taskbar");
  tree->AddChild(tree->AddChild(root, L"Button"), L"Progress");
  tree->AddChild(root, L"Thumbnails");

  auto* listView = Place<TListView>(this, page, 184, 12, 160, 150);
  listView->SetViewStyle(vsList);
  for (const wchar_t* item : {L"First", L"Second", L"Third", L"Fourth"}) listView->Items()->Add(item);

  // A page control nested in the Common page; its two sheets are owned by the form, like the outer
  // sheets.
  auto* inner = Place<TPageControl>(this, page, 356, 12, 300, 150);
  auto* sheet6 = Create<TTabSheet>(this);
  sheet6->SetCaption(L"TabSheet6");
  sheet6->SetPageControl(inner);
  auto* sheet7 = Create<TTabSheet>(this);
  sheet7->SetCaption(L"TabSheet7");
  sheet7->SetPageControl(inner);
  // The panel and the splitter align left and the check list takes the rest of sheet6. Their
  // starting lefts of 0, 90 and 94 order them panel, splitter, list, with the splitter's 4 pixels
  // in between.
  auto* leftPanel = Place<TPanel>(this, sheet6, 0, 0, 90, 100);
  leftPanel->SetAlign(alLeft);
  leftPanel->SetCaption(L"Panel3");
  auto* splitter = Place<TSplitter>(this, sheet6, 90, 0, 4, 100);
  splitter->SetAlign(alLeft);
  auto* checks = Place<TCheckListBox>(this, sheet6, 94, 0, 100, 100);
  checks->SetAlign(alClient);
  for (const wchar_t* item : {L"Item1", L"Item2", L"Item3"}) checks->Items()->Add(item);
  // Checks the item at index 1 of the three just added.
  checks->SetChecked(1, true);
  auto* toolBar = Place<TToolBar>(this, sheet7, 0, 0, 290, 28);
  toolBar->SetShowCaptions(true);
  // Each pair is a caption and a button style; the empty caption goes with the separator.
  const std::pair<const wchar_t*, TToolButtonStyle> buttons[] = {
      {L"One", tbsButton}, {L"Two", tbsButton}, {L"", tbsSeparator}, {L"Menu", tbsDropDown}, {L"Five", tbsButton}};
  // Each button is styled and captioned before SetParent puts it on the tool bar. Its lambda
  // captures that button, so a click reports its own caption, e.g. "Tool button Two".
  for (const auto& [text, style] : buttons) {
    auto* button = Create<TToolButton>(this);
    button->SetStyle(style);
    button->SetCaption(text);
    button->SetParent(toolBar);
    button->SetOnClick([this, button](TObject*) { Report(L"Tool button " + button->Caption()); });
  }
  inner->SetActivePage(sheet6);

  auto* bevel = Place<TBevel>(this, page, 670, 12, 180, 150);
  bevel->SetShape(bsFrame);

  auto* calendar = Place<TMonthCalendar>(this, page, 12, 176, 220, 160);
  calendar->SetOnChange([this](TObject*) { Report(L"A date was picked"); });

  auto* progress = Place<TProgressBar>(this, page, 250, 176, 200, 18);
  progress->SetSmooth(true);
  progress->SetPosition(60);

  // Row 0 and column 0 hold headings: the loop writes Col 1..Col 4 across row 0 and Row 1..Row 4
  // down column 0, and nothing writes cell 0, 0. SetCells takes the column first, then the row.
  auto* grid = Place<TStringGrid>(this, page, 250, 204, 332, 130);
  for (int i = 1; i < 5; ++i) {
    grid->SetCells(i, 0, Format(L"Col %d", i));
    grid->SetCells(0, i, Format(L"Row %d", i));
  }
  // Column 2, row 2 lies inside the heading frame.
  grid->SetCells(2, 2, L"Cell");

  auto* buddy = Place<TEdit>(this, page, 600, 176, 60, 21);
  // The up-down sits at 660 = 600 + 60, right against the edit's edge, and SetAssociate links the
  // two.
  auto* upDown = Place<TUpDown>(this, page, 660, 176, 17, 21);
  upDown->SetAssociate(buddy);
  upDown->SetPosition(7);

  auto* track = Place<TTrackBar>(this, page, 600, 208, 200, 40);
  // The handler scales the track position by ten into the progress bar, e.g. position 6 sets the
  // bar to 60, its starting value.
  track->SetOnChange([this, track, progress](TObject*) {
    progress->SetPosition(track->Position() * 10);
    Report(Format(L"Track bar at %d", track->Position()));
  });
  auto* picker = Place<TDateTimePicker>(this, page, 600, 256, 160, 21);
  picker->SetKind(dtkDate);
  auto* scroll = Place<TScrollBar>(this, page, 600, 290, 200, 17);
  scroll->SetPosition(50);
}

}  // namespace sample
