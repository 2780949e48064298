// Form1's stored form: it reads completely, the writer stores it back without losing or changing
// a value, and what it builds is the form the program describes.

#include "Form1Fixture.h"

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplSheetKeeper.h"

#include "controls/Calendar.h"
#include "controls/ComboBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/Panel.h"
#include "controls/RichEdit.h"
#include "controls/ScrollBar.h"
#include "controls/Shape.h"
#include "controls/ToolBar.h"
#include "controls/TrackBar.h"
#include "core/Text.h"
#include "forms/Timer.h"
#include "graphics/Icon.h"
#include "streaming/FormResource.h"
#include "streaming/Writer.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace kpltest {
namespace {

using namespace vcl;

// Every object of a tree by name, with its class and the name of the object it is nested in.
struct TFlatObject {
  std::wstring className;
  std::wstring parent;
  std::map<std::wstring, std::wstring> properties;  // name -> the property as printed
};

// Bounds that the framework works out itself once the form is read: aligned controls, pages,
// tool buttons and labels that size themselves to their text. Those follow the fonts and frames
// of the system, so only the other properties must come back as stored.
bool LaidOut(const TComponent* component, const std::wstring& property) {
  static const std::wstring bounds[] = {L"Left", L"Top", L"Width", L"Height"};
  if (std::find(std::begin(bounds), std::end(bounds), property) == std::end(bounds)) return false;
  const auto* control = dynamic_cast<const TControl*>(component);
  if (!control) return false;
  const auto* label = dynamic_cast<const TCustomLabel*>(control);
  return control->Align() != alNone || dynamic_cast<const TTabSheet*>(control) ||
         dynamic_cast<const TToolButton*>(control) || (label && label->AutoSize());
}

void Flatten(const TObjectNode& node, const std::wstring& parent, std::map<std::wstring, TFlatObject>& out,
             std::vector<std::wstring>& order) {
  TFlatObject& flat = out[node.name];
  flat.className = node.className;
  flat.parent = parent;
  order.push_back(node.name);
  for (const TPropertyNode& property : node.properties)
    flat.properties[property.name] = PrintForm(TObjectNode{L"X", L"T", {}, {}, {property}, {}});
  for (const TObjectNode& child : node.children) Flatten(child, node.name, out, order);
}

TEST_F(Form1Test, StoredFormRoundTripsThroughTheWriter) {
  const std::wstring stored = StoredForm1Text();
  ASSERT_FALSE(stored.empty());
  // Only read, as a designer would hold it: no FormCreate.
  sheetkeeper::TForm1 read(nullptr);
  ASSERT_TRUE(ReadFormResource(read));
  const std::wstring written = WriteComponent(read);

  std::map<std::wstring, TFlatObject> storedObjects, writtenObjects;
  std::vector<std::wstring> storedOrder, writtenOrder;
  Flatten(ParseForm(stored), L"", storedObjects, storedOrder);
  Flatten(ParseForm(written), L"", writtenObjects, writtenOrder);
  // The same objects, nested the same way, in the same order.
  EXPECT_EQ(writtenOrder, storedOrder);
  for (const auto& [name, object] : storedObjects) {
    const TFlatObject& copy = writtenObjects[name];
    EXPECT_EQ(copy.className, object.className) << name;
    EXPECT_EQ(copy.parent, object.parent) << name;
    // Every stored value comes back as it was; the writer may add values it always stores.
    for (const auto& [property, text] : object.properties) {
      if (LaidOut(read.FindComponent(name), property)) continue;
      const auto found = copy.properties.find(property);
      if (found == copy.properties.end())
        ADD_FAILURE() << "not written: " << ToUtf8(name + L"." + property);
      else
        EXPECT_EQ(found->second, text) << ToUtf8(name + L"." + property);
    }
  }

  // What the writer stores reads back into the same form.
  sheetkeeper::TForm1 again(nullptr);
  ReadRootComponent(again, written, L"written Form1");
  EXPECT_EQ(WriteComponent(again), written);
}

TEST_F(Form1Test, StoredFormBuildsTheDescribedForm) {
  CreateForm1();
  EXPECT_EQ(form->Name(), L"Form1");
  EXPECT_EQ(form->Caption(), L"Form1");
  EXPECT_EQ(form->Width(), 686);
  EXPECT_EQ(form->Height(), 555);
  EXPECT_EQ(form->Position(), poScreenCenter);
  EXPECT_EQ(form->Font()->Name(), L"MS Sans Serif");
  EXPECT_EQ(form->Font()->Height(), -10);

  EXPECT_EQ(PageCaptions(), (std::vector<std::wstring>{L"TabSheet1", L"TabSheet2", L"TabSheet3", L"TabSheet4"}));
  EXPECT_EQ(Find<TPanel>(L"Panel1")->Align(), alRight);
  EXPECT_EQ(Find<TPanel>(L"Panel1")->Width(), 151);
  EXPECT_EQ(Find<TLabel>(L"Label6")->Caption(), L"SheetKeeper doen't hinder ButtonKeeper");
  EXPECT_TRUE(Find<TLabel>(L"Label6")->WordWrap());
  EXPECT_EQ(Find<TLabel>(L"Label2")->Caption(),
            L"Edit will be displayed correctly when theme enabled \r\nand Theme manager is active.");
  for (const wchar_t* name : {L"Shape1", L"Shape2"}) EXPECT_EQ(Find<TShape>(name)->Pen()->Width(), 3) << name;
  auto* panel2 = Find<TPanel>(L"Panel2");
  EXPECT_EQ(panel2->Color(), clAqua);
  EXPECT_EQ(panel2->BevelInner(), bvLowered);
  EXPECT_EQ(Find<TListBox>(L"ListBox1")->Items()->Count(), 10);
  auto* trackBar = form->TrackBar2;
  EXPECT_EQ(trackBar->Max(), 20);
  EXPECT_EQ(trackBar->Position(), 0);
  EXPECT_EQ(trackBar->Frequency(), 1);
  EXPECT_EQ(form->ComboBox1->Items()->Count(), 5);
  EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
  auto* picker = Find<TDateTimePicker>(L"DateTimePicker1");
  EXPECT_EQ(picker->Kind(), dtkDate);
  EXPECT_EQ(picker->DateFormat(), dfShort);
  EXPECT_EQ(picker->DateMode(), dmComboBox);
  EXPECT_EQ(Find<TScrollBar>(L"ScrollBar1")->Position(), 50);
  auto* rich = Find<TRichEdit>(L"RichEdit1");
  EXPECT_EQ(rich->Font()->Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(rich->Font()->Height(), -11);
  EXPECT_EQ(rich->Lines()->Count(), 3);
  EXPECT_EQ(Find<TPageControl>(L"PageControl2")->ActivePage(), Find<TTabSheet>(L"TabSheet6"));
  auto* toolBar = Find<TToolBar>(L"ToolBar1");
  std::vector<TToolButtonStyle> styles;
  for (int i = 0; i < toolBar->ControlCount(); ++i)
    styles.push_back(static_cast<TToolButton*>(toolBar->Controls(i))->Style());
  EXPECT_EQ(styles, (std::vector<TToolButtonStyle>{tbsButton, tbsButton, tbsSeparator, tbsDropDown, tbsButton}));

  auto* timer = Find<TTimer>(L"Timer1");
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 200u);
  EXPECT_EQ(form->kplButtonKeeper1->ThumbButtons()->Count(), 0);
  EXPECT_TRUE(form->kplButtonKeeper1->OverlayIcon()->Empty());
}

}  // namespace
}  // namespace kpltest
