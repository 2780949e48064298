/*
 * Builds a fixed catalogue of standard controls, each paired with a name and a function that
 * creates, sizes and fills it so its drawing has something to show. Every factory goes through
 * Place, which creates the control under the given owner, sets its bounds and then gives it the
 * parent. The memo and rich edit entries with lines also pass through WithLines. The table is
 * built on the first call of StandardControls, and every later call returns that same vector.
 */
#include "StandardControls.h"

#include "controls/BitBtn.h"
#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Grid.h"
#include "controls/GroupBox.h"
#include "controls/ListBox.h"
#include "controls/ListView.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "controls/ProgressBar.h"
#include "controls/RichEdit.h"
#include "controls/ScrollBar.h"
#include "controls/StaticText.h"
#include "controls/ToolBar.h"
#include "controls/TrackBar.h"
#include "controls/TreeView.h"
#include "controls/UpDown.h"

namespace bench {

namespace {

using namespace vcl;

// Creates a T owned by owner, gives it its bounds and then puts it on parent, returning the typed
// pointer so the caller can go on setting it up; each entry fixes the width and height, and only
// the corner comes from the caller.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  T* control = Create<T>(owner);
  control->SetBounds(left, top, width, height);
  control->SetParent(parent);
  return control;
}

// Lines enough to scroll a memo-like control of 90 pixels' height.
template <class T>
T* WithLines(T* control) {
  for (int i = 0; i < 12; ++i) control->Lines()->Add(L"Line " + std::to_wstring(i) + L" of the text");
  return control;
}

}  // namespace

const std::vector<TStandardControl>& StandardControls() {
  // A function-local static, built once on the first call and kept until the program ends, so the
  // returned reference stays valid; each lambda returns its own control type, which the
  // std::function turns into a TWinControl pointer.
  static const std::vector<TStandardControl> controls = {
      {"button", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TButton>(o, p, x, y, 90, 26); c->SetCaption(L"Button"); return c; }},
      {"bitmap button", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TBitBtn>(o, p, x, y, 90, 28); c->SetKind(bkOK); return c; }},
      {"check box", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TCheckBox>(o, p, x, y, 120, 24); c->SetCaption(L"Option"); c->SetChecked(true); return c; }},
      {"radio button", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TRadioButton>(o, p, x, y, 120, 24); c->SetCaption(L"Choice"); c->SetChecked(true); return c; }},
      {"edit", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TEdit>(o, p, x, y, 120, 24); c->SetText(L"Some text"); return c; }},
      {"memo with scroll bars", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = WithLines(Place<TMemo>(o, p, x, y, 140, 90)); c->SetScrollBars(ssBoth); return c; }},
      {"disabled memo with scroll bars", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = WithLines(Place<TMemo>(o, p, x, y, 140, 90));
         c->SetScrollBars(ssBoth);
         // Disabled with EnableWindow on the control's own window, after the lines and scroll bars
         // are set, so it is shown disabled with content in it.
         EnableWindow(c->Handle(), FALSE);
         return c; }},
      {"empty memo with scroll bars", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TMemo>(o, p, x, y, 140, 90); c->SetScrollBars(ssBoth); return c; }},
      {"rich edit", [](TComponent* o, TWinControl* p, int x, int y) {
         return WithLines(Place<TRichEdit>(o, p, x, y, 140, 90)); }},
      {"combo box", [](TComponent* o, TWinControl* p, int x, int y) {
         // One item, selected at index 0, so the box shows text rather than staying empty.
         auto* c = Place<TComboBox>(o, p, x, y, 120, 24); c->Items()->Add(L"Item"); c->SetItemIndex(0); return c; }},
      {"list box", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TListBox>(o, p, x, y, 120, 80);
         // Twelve items, the same count WithLines gives the memos, in a box 80 pixels high.
         for (int i = 0; i < 12; ++i) c->Items()->Add(L"Item " + std::to_wstring(i));
         return c; }},
      {"check list box", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TCheckListBox>(o, p, x, y, 120, 80);
         for (int i = 0; i < 4; ++i) c->Items()->Add(L"Item " + std::to_wstring(i));
         // Items 0 and 2 checked and items 1 and 3 left clear, so both states show side by side.
         c->SetChecked(0, true);
         c->SetChecked(2, true);
         return c; }},
      {"scroll bar", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TScrollBar>(o, p, x, y, 160, 17); c->SetPosition(40); return c; }},
      {"vertical scroll bar", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TScrollBar>(o, p, x, y, 120, 17);
         c->SetKind(sbVertical);  // turns the bar's bounds: 17 x 120
         c->SetPosition(70);
         return c; }},
      // Too short for two whole arrows and the least track between them.
      {"short vertical scroll bar", [](TComponent* o, TWinControl* p, int x, int y) {
         // Set up 30 by 17 like the vertical bar above, so once turned it is 17 wide and 30 tall.
         auto* c = Place<TScrollBar>(o, p, x, y, 30, 17);
         c->SetKind(sbVertical);
         return c; }},
      {"short memo with scroll bars", [](TComponent* o, TWinControl* p, int x, int y) {
         // The same twelve lines and both scroll bars in 30 pixels of height, a third of the other
         // memos' height.
         auto* c = WithLines(Place<TMemo>(o, p, x, y, 140, 30)); c->SetScrollBars(ssBoth); return c; }},
      {"static text", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TStaticText>(o, p, x, y, 120, 20); c->SetCaption(L"Static"); c->SetBorderStyle(sbsSunken); return c; }},
      {"group box", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TGroupBox>(o, p, x, y, 120, 80); c->SetCaption(L"Group"); return c; }},
      {"panel", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TPanel>(o, p, x, y, 120, 80); c->SetCaption(L"Panel"); return c; }},
      {"progress bar", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TProgressBar>(o, p, x, y, 160, 18); c->SetPosition(60); return c; }},
      {"track bar", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TTrackBar>(o, p, x, y, 160, 40); c->SetPosition(3); return c; }},
      {"up-down", [](TComponent* o, TWinControl* p, int x, int y) { return Place<TUpDown>(o, p, x, y, 17, 24); }},
      {"list view", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TListView>(o, p, x, y, 120, 80); c->SetViewStyle(vsList); c->Items()->Add(L"First"); return c; }},
      {"tree view", [](TComponent* o, TWinControl* p, int x, int y) {
         // A null parent node, so Root is added with no node above it.
         auto* c = Place<TTreeView>(o, p, x, y, 120, 80); c->AddChild(nullptr, L"Root"); return c; }},
      {"month calendar", [](TComponent* o, TWinControl* p, int x, int y) {
         return Place<TMonthCalendar>(o, p, x, y, 220, 160); }},
      {"date picker", [](TComponent* o, TWinControl* p, int x, int y) {
         return Place<TDateTimePicker>(o, p, x, y, 160, 24); }},
      {"disabled date picker", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TDateTimePicker>(o, p, x, y, 160, 24);
         // Disabled the same way as the memo, through EnableWindow on its window handle.
         EnableWindow(c->Handle(), FALSE);
         return c; }},
      {"page control", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TPageControl>(o, p, x, y, 160, 80);
         // Owned by o like the page control, but not placed: it is joined to c by SetPageControl
         // instead of SetParent and given no bounds here.
         auto* sheet = Create<TTabSheet>(o);
         sheet->SetCaption(L"Sheet");
         sheet->SetPageControl(c);
         return c; }},
      {"tool bar", [](TComponent* o, TWinControl* p, int x, int y) {
         auto* c = Place<TToolBar>(o, p, x, y, 160, 28);
         // Captions shown, so the one tool button shows its text.
         c->SetShowCaptions(true);
         // Owned by o and parented to the tool bar directly, not through Place, so it gets no
         // bounds here.
         auto* b = Create<TToolButton>(o);
         b->SetCaption(L"Tool");
         b->SetParent(c);
         return c; }},
      {"string grid", [](TComponent* o, TWinControl* p, int x, int y) {
         // Text in cell (1, 1), away from the first row and column.
         auto* c = Place<TStringGrid>(o, p, x, y, 160, 80); c->SetCells(1, 1, L"Cell"); return c; }},
  };
  return controls;
}

}  // namespace bench
