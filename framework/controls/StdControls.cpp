/*
 * Lists the standard control classes once and hooks them into the class registry. The list is
 * built on first use and kept for the program's life. The register and unregister functions each
 * walk it in the same order. A TUnit named StdControls carries both functions, so the unit
 * machinery can run them at start-up and at the end.
 */
#include "controls/StdControls.h"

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
#include "controls/Menus.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "controls/ProgressBar.h"
#include "controls/RichEdit.h"
#include "controls/ScrollBar.h"
#include "controls/Shape.h"
#include "controls/SpeedButton.h"
#include "controls/Splitter.h"
#include "controls/StaticText.h"
#include "controls/StatusBar.h"
#include "controls/ToolBar.h"
#include "controls/TrackBar.h"
#include "controls/TreeView.h"
#include "controls/UpDown.h"
#include "core/ClassRegistry.h"

namespace vcl {

const std::vector<TClass>& StandardControlClasses() {
  // The function-local static is built once, on first call, and the returned reference stays valid
  // for the rest of the program.
  static const std::vector<TClass> classes{
      TButton::StaticClass(),        TCheckBox::StaticClass(),      TRadioButton::StaticClass(),
      TEdit::StaticClass(),          TMemo::StaticClass(),          TRichEdit::StaticClass(),
      TListBox::StaticClass(),       TCheckListBox::StaticClass(),  TComboBox::StaticClass(),
      TStaticText::StaticClass(),    TTrackBar::StaticClass(),      TProgressBar::StaticClass(),
      TScrollBar::StaticClass(),     TUpDown::StaticClass(),        TMonthCalendar::StaticClass(),
      TDateTimePicker::StaticClass(), TTreeView::StaticClass(),     TListView::StaticClass(),
      TToolBar::StaticClass(),       TToolButton::StaticClass(),    TPanel::StaticClass(),
      TGroupBox::StaticClass(),      TStringGrid::StaticClass(),    TDrawGrid::StaticClass(),
      TPageControl::StaticClass(),   TTabSheet::StaticClass(),      TBitBtn::StaticClass(),
      TSplitter::StaticClass(),      TLabel::StaticClass(),         TImage::StaticClass(),
      TShape::StaticClass(),         TBevel::StaticClass(),         TSpeedButton::StaticClass(),
      TMainMenu::StaticClass(),      TPopupMenu::StaticClass(),     TMenuItem::StaticClass(),
      TStatusBar::StaticClass()};
  return classes;
}

void RegisterStandardControls() {
  // Registers one class per call, in list order.
  for (TClass type : StandardControlClasses()) RegisterClasses({type});
}

void UnregisterStandardControls() {
  // Unregisters in the same order as registration, not in reverse.
  for (TClass type : StandardControlClasses()) UnregisterClasses({type});
}

const TUnit& StdControlsUnit() {
  // The unit is built on first call, and the same object is returned every time.
  static const TUnit unit{L"StdControls", {}, &RegisterStandardControls, &UnregisterStandardControls};
  return unit;
}

}  // namespace vcl
