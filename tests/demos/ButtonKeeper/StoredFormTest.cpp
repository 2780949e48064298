// The stored form against what the demo must hold, and its round trip through the writer.

#include "DemoFixture.h"

#include "controls/Image.h"
#include "core/Published.h"
#include "core/Text.h"
#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "graphics/ImageList.h"
#include "streaming/FormResource.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Form1 as the designer sees it: read from the stored form, setters only store.
class DesignedForm : public bktest::DemoTest {
protected:
  // The base fixture is set up before the form is made, and TearDown undoes the two steps in the
  // opposite order.
  void SetUp() override {
    DemoTest::SetUp();
    designed = std::make_unique<TForm1>(nullptr);
    // rmDesigning reads the stored form the way the designer does, so handlers such as FormCreate
    // do not run and the values stay as stored.
    ReadFormResource(*designed, nullptr, rmDesigning);
  }
  void TearDown() override {
    // The form is destroyed while the base fixture's setup is still in place.
    designed.reset();
    DemoTest::TearDown();
  }

  // FindComponent searches only the components the form owns, so the name "Form1" is mapped to the
  // form itself. An unknown name throws, and gtest reports the exception as a failure of the test.
  TObject& Object(const std::wstring& name) {
    if (name == L"Form1") return *designed;
    TComponent* component = designed->FindComponent(name);
    if (!component) throw std::runtime_error("Form1 has no component " + ToUtf8(name));
    return *component;
  }

  std::unique_ptr<TForm1> designed;
};

// A published value as the form text writes it; the path may name nested objects (Font.Name)
// and collection items (ThumbButtons[2].Flags).
std::wstring StoredValue(TObject& object, std::wstring_view path) {
  // Each pass takes one segment of the path. When no dot is left, substr(0, npos) takes the whole
  // rest, so the last segment is formatted below.
  TObject* target = &object;
  for (;;) {
    const std::size_t dot = path.find(L'.');
    std::wstring_view name = path.substr(0, dot);
    int item = -1;
    if (const std::size_t bracket = name.find(L'['); bracket != std::wstring_view::npos) {
      // std::stoi stops at the closing bracket, so "ThumbButtons[2]" gives item 2 and the name
      // "ThumbButtons".
      item = std::stoi(std::wstring(name.substr(bracket + 1)));
      name = name.substr(0, bracket);
    }
    const TPropertyInfo* info = PublishedTable(target->ClassType()).FindProperty(name);
    // A marker string is returned instead of throwing, so the failed EXPECT_EQ shows which
    // property was missing.
    if (!info) return L"<no property " + std::wstring(name) + L">";
    const TValue value = info->Get(*target);
    // Example: for "ThumbButtons[2].Flags" the collection is fetched, item 2 becomes the target,
    // and the loop goes on with "Flags".
    if (dot != std::wstring_view::npos) {
      target = std::get<TObject*>(value);
      if (item >= 0) target = static_cast<TCollection*>(target)->Items(item);
      path = path.substr(dot + 1);
      continue;
    }
    switch (info->Kind()) {
      case pkBoolean: return std::get<bool>(value) ? L"True" : L"False";
      // at() throws if the stored ordinal lies outside the enumeration's names.
      case pkEnumeration: return info->Enum()->names.at(static_cast<std::size_t>(std::get<long long>(value)));
      case pkSet: {
        std::wstring text;
        // Bit i stands for names[i], and the names are joined in enumeration order. For example,
        // bits 0 and 2 set over the names {a, b, c} give "[a, c]". No bits set give "[]".
        for (std::size_t i = 0; i < info->Enum()->names.size(); ++i)
          if (std::get<long long>(value) & (1LL << i)) text += (text.empty() ? L"" : L", ") + info->Enum()->names[i];
        return L"[" + text + L"]";
      }
      case pkInteger: {
        const auto* names = info->Identifiers();
        // An integer with an identifier map prints by name, as Color gives "clBtnFace". Without a
        // match it prints in decimal, as Font.Height gives "-10".
        const std::wstring* named = names ? names->NameOf(std::get<long long>(value)) : nullptr;
        return named ? *named : std::to_wstring(std::get<long long>(value));
      }
      case pkString:
      case pkEvent: return std::get<std::wstring>(value);
      case pkReference: {
        // A null reference gives "nil", and so does an object that is not a component. Otherwise
        // the component's name is used, as in FocusControl "TrackBar1".
        auto* component = dynamic_cast<TComponent*>(std::get<TObject*>(value));
        return component ? component->Name() : L"nil";
      }
      case pkStrings: {
        auto* strings = static_cast<TStrings*>(std::get<TObject*>(value));
        std::wstring text;
        // The lines are joined with "|", matching how the rows of the test write ComboBox1's
        // Items. An empty list gives an empty string.
        for (int i = 0; i < strings->Count(); ++i) text += (i ? L"|" : L"") + strings->Strings(i);
        return text;
      }
      default: return L"<not compared>";
    }
  }
}

TEST_F(DesignedForm, HoldsTheControlsInCreationOrder) {
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"Label2", L"TLabel"},       {L"Label1", L"TLabel"},
      {L"Label3", L"TLabel"},       {L"lblAPPID", L"TLabel"},
      {L"Label4", L"TLabel"},       {L"Label5", L"TLabel"},
      {L"Label6", L"TLabel"},       {L"ComboBox1", L"TComboBox"},
      {L"TrackBar1", L"TTrackBar"}, {L"Panel1", L"TPanel"},
      {L"Image1", L"TImage"},       {L"Image2", L"TImage"},
      {L"CheckBox1", L"TCheckBox"}, {L"CheckBox2", L"TCheckBox"},
      {L"kplButtonKeeper1", L"TkplButtonKeeper"}, {L"ImageList1", L"TImageList"},
      {L"Timer1", L"TTimer"},       {L"ApplicationEvents1", L"TApplicationEvents"},
      {L"kplTaskbarPreviews1", L"TkplTaskbarPreviews"}};
  std::vector<std::pair<std::wstring, std::wstring>> found;
  // Components(i) follows the order in which the form took ownership. Comparing whole vectors
  // checks names, classes and count together.
  for (int i = 0; i < designed->ComponentCount(); ++i)
    found.emplace_back(designed->Components(i)->Name(), designed->Components(i)->ClassName());
  EXPECT_EQ(found, expected);
}

TEST_F(DesignedForm, SettingsTextsAndHandlersAreAsGiven) {
  struct Row {
    const wchar_t* component;
    const wchar_t* property;
    const wchar_t* value;
  };
  const Row rows[] = {
      {L"Form1", L"Caption", L"Form1"},
      {L"Form1", L"Width", L"619"},
      {L"Form1", L"Height", L"474"},
      {L"Form1", L"Position", L"poScreenCenter"},
      {L"Form1", L"Font.Name", L"MS Sans Serif"},
      {L"Form1", L"Font.Height", L"-10"},
      {L"Form1", L"Color", L"clBtnFace"},
      {L"Form1", L"OnCreate", L"FormCreate"},
      {L"Label2", L"Caption", L"Task button &progress"},
      {L"Label2", L"FocusControl", L"TrackBar1"},
      {L"Label1", L"Caption", L"Progress &State"},
      {L"Label1", L"FocusControl", L"ComboBox1"},
      {L"Label3", L"Caption", L"Current AppID:"},
      {L"lblAPPID", L"Caption", L"APPID"},
      {L"Label4", L"Caption", L"Run this app twice and see that they don't share the same taskbar button in WIn7"},
      {L"Label5", L"Caption", L"Move the slider and see the tasbar button progress"},
      {L"Label6", L"Caption", L"This panel forms the preview window for the taskbar button"},
      {L"ComboBox1", L"Style", L"csDropDownList"},
      {L"ComboBox1", L"Items", L"NoProgress|Indeterminate|Normal|Error|Paused"},
      {L"ComboBox1", L"ItemIndex", L"-1"},
      {L"ComboBox1", L"OnChange", L"ComboBox1Change"},
      {L"ComboBox1", L"TabOrder", L"1"},
      {L"TrackBar1", L"Orientation", L"trHorizontal"},
      {L"TrackBar1", L"Max", L"50"},
      {L"TrackBar1", L"Position", L"0"},
      {L"TrackBar1", L"Frequency", L"1"},
      {L"TrackBar1", L"OnChange", L"TrackBar1Change"},
      {L"TrackBar1", L"TabOrder", L"0"},
      {L"Panel1", L"Width", L"299"},
      {L"Panel1", L"Height", L"111"},
      {L"Image1", L"Align", L"alClient"},
      {L"Image1", L"Center", L"True"},
      {L"Image1", L"AutoSize", L"True"},
      {L"Image2", L"Left", L"20"},
      {L"Image2", L"Top", L"66"},
      {L"Image2", L"AutoSize", L"True"},
      {L"CheckBox1", L"Caption", L"Taskbar button overlay icon"},
      {L"CheckBox1", L"Checked", L"False"},
      {L"CheckBox1", L"OnClick", L"CheckBox1Click"},
      {L"CheckBox2", L"Caption", L"Thumb buttons enabled"},
      {L"CheckBox2", L"Checked", L"True"},
      {L"CheckBox2", L"OnClick", L"CheckBox2Click"},
      {L"CheckBox2", L"TabOrder", L"3"},
      {L"kplButtonKeeper1", L"Active", L"True"},
      {L"kplButtonKeeper1", L"ProgressValue", L"0"},
      {L"kplButtonKeeper1", L"ProgressValueMax", L"100"},
      {L"kplButtonKeeper1", L"ProgressState", L"kptpsNoProgress"},
      {L"kplButtonKeeper1", L"Images", L"nil"},
      {L"kplButtonKeeper1", L"OnThumbButtonClick", L"kplButtonKeeper1ThumbButtonClick"},
      {L"ImageList1", L"Width", L"16"},
      {L"ImageList1", L"Height", L"16"},
      {L"Timer1", L"Enabled", L"True"},
      {L"Timer1", L"Interval", L"1000"},
      {L"Timer1", L"OnTimer", L"Timer1Timer"},
      {L"ApplicationEvents1", L"OnException", L""},
      {L"kplTaskbarPreviews1", L"Active", L"True"},
      {L"kplTaskbarPreviews1", L"CustomLiveView", L"False"},
      {L"kplTaskbarPreviews1", L"OnNeedIconicBitmap", L"kplTaskbarPreviews1NeedIconicBitmap"},
      {L"kplTaskbarPreviews1", L"OnNeedIconicLivePreview", L"kplTaskbarPreviews1NeedIconicLivePreview"},
  };
  // A row that names an unknown component throws from Object, which ends the test. The failure
  // message names the component and the property.
  for (const Row& row : rows)
    EXPECT_EQ(StoredValue(Object(row.component), row.property), row.value)
        << ToUtf8(row.component) << "." << ToUtf8(row.property);
  // Both images sit on Panel1, not directly on the form.
  EXPECT_EQ(static_cast<TControl&>(Object(L"Image1")).Parent(), &Object(L"Panel1"));
  EXPECT_EQ(static_cast<TControl&>(Object(L"Image2")).Parent(), &Object(L"Panel1"));
  // The stored form holds no overlay icon for the button keeper.
  EXPECT_TRUE(static_cast<kpl::TkplButtonKeeper&>(Object(L"kplButtonKeeper1")).OverlayIcon()->Empty());
}

TEST_F(DesignedForm, ThumbButtonsAreAsGiven) {
  struct Row {
    const wchar_t* id;
    const wchar_t* hint;
    const wchar_t* showHint;
    const wchar_t* flags;
  };
  const Row rows[] = {
      {L"1", L"First button", L"True", L"[]"},
      {L"2", L"Second button", L"True", L"[kpttfDismissionClick]"},
      {L"3", L"", L"False", L"[kpttfNoBackground]"},
      {L"4", L"", L"False", L"[kpttfDismissionClick, kpttfNoBackground, kpttfNonInteractive]"},
      {L"5", L"", L"False", L"[kpttfHidden]"},
      {L"6", L"", L"False", L"[kpttfNonInteractive]"},
      {L"7", L"", L"False", L"[kpttfDisable]"},
  };
  auto& keeper = static_cast<kpl::TkplButtonKeeper&>(Object(L"kplButtonKeeper1"));
  // This is an ASSERT so that rows[i], which has seven entries, is never indexed past its end.
  ASSERT_EQ(keeper.ThumbButtons()->Count(), 7);
  for (int i = 0; i < 7; ++i) {
    // The prefix is completed per property, for example "ThumbButtons[3].Flags" for the fourth
    // button.
    const std::wstring item = L"ThumbButtons[" + std::to_wstring(i) + L"].";
    EXPECT_EQ(StoredValue(keeper, item + L"ImageIndex"), L"-1") << i;
    EXPECT_EQ(StoredValue(keeper, item + L"Id"), rows[i].id) << i;
    EXPECT_EQ(StoredValue(keeper, item + L"Hint"), rows[i].hint) << i;
    EXPECT_EQ(StoredValue(keeper, item + L"ShowHint"), rows[i].showHint) << i;
    EXPECT_EQ(StoredValue(keeper, item + L"Flags"), rows[i].flags) << i;
  }
}

// Bits per pixel of an icon's colour image; 0 for none.
int IconDepth(HICON icon) {
  // GetIconInfo returns new colour and mask bitmaps that the caller must delete. Each one is
  // handed to a TOwnedBitmap, the mask too, even though only the colour bitmap is measured.
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return 0;
  const TOwnedBitmap color(info.hbmColor);
  const TOwnedBitmap mask(info.hbmMask);
  BITMAP bitmap{};
  // A monochrome icon has no colour bitmap, so it gives 0, as a failed GetIconInfo does.
  return color && GetObjectW(color.Get(), sizeof bitmap, &bitmap) ? bitmap.bmBitsPixel : 0;
}

TEST_F(DesignedForm, PicturesAndIconsHaveTheirSizesAndDepths) {
  auto& image1 = static_cast<TImage&>(Object(L"Image1"));
  // dynamic_cast yields null if the picture holds some other kind of graphic, and the ASSERT then
  // stops before it is dereferenced.
  auto* picture = dynamic_cast<TBitmap*>(image1.Picture()->Graphic());
  ASSERT_NE(picture, nullptr) << "Image1 holds a bitmap";
  EXPECT_EQ(picture->Width(), 294);
  EXPECT_EQ(picture->Height(), 110);

  auto& image2 = static_cast<TImage&>(Object(L"Image2"));
  auto* badge = dynamic_cast<TIcon*>(image2.Picture()->Graphic());
  ASSERT_NE(badge, nullptr) << "Image2 holds an icon";
  EXPECT_EQ(badge->Width(), 16);
  EXPECT_EQ(IconDepth(badge->Handle()), 32);

  // Seven icons of their own: no two alike.
  auto& keeper = static_cast<kpl::TkplButtonKeeper&>(Object(L"kplButtonKeeper1"));
  // Each icon's stored bytes go into a set. Two identical icons would collapse into one entry and
  // leave the size below 7.
  std::set<TBytes> icons;
  for (int i = 0; i < keeper.ThumbButtons()->Count(); ++i) {
    const TIcon* icon = keeper.ThumbButtons()->Items(i)->Icon();
    EXPECT_EQ(icon->Width(), 16) << i;
    EXPECT_EQ(icon->Height(), 16) << i;
    EXPECT_EQ(IconDepth(icon->Handle()), 32) << i;
    // The icon's Data property is read through the published table, giving the bytes as they would
    // be stored.
    icons.insert(std::get<TBytes>(PublishedTable(TIcon::StaticClass()).FindProperty(L"Data")->Get(*icon)));
  }
  EXPECT_EQ(icons.size(), 7u);

  auto& images = static_cast<TCustomImageList&>(Object(L"ImageList1"));
  EXPECT_EQ(images.Count(), 2);
}

// The binary values of a stored form in the order they appear.
void CollectBinaries(const std::vector<TPropertyNode>& properties, std::vector<TBytes>& out) {
  // A property's own binary value comes before the binaries of its collection items, item by item.
  for (const TPropertyNode& property : properties) {
    if (property.value.type == vtBinary) out.push_back(property.value.bytes);
    for (const TItemNode& item : property.value.items) CollectBinaries(item.properties, out);
  }
}
void CollectBinaries(const TObjectNode& node, std::vector<TBytes>& out) {
  // The walk is depth first: a node's properties, then each child in order. Both parses are walked
  // the same way, so the indexes of the two lists line up.
  CollectBinaries(node.properties, out);
  for (const TObjectNode& child : node.children) CollectBinaries(child, out);
}

TEST_F(DesignedForm, RoundTripsThroughTheWriter) {
  // The form is written, read back into a fresh copy and written again. Equal text shows that the
  // writer's output reads back to the same form.
  const std::wstring written = WriteComponent(*designed);
  TForm1 copy(nullptr);
  ReadRootComponent(copy, written, L"written Form1", rmDesigning);
  EXPECT_EQ(WriteComponent(copy), written) << "what the writer stores reads back into the same form";

  // The artwork goes out byte for byte as it was stored.
  HRSRC resource = FindResourceW(nullptr, L"TFORM1", MAKEINTRESOURCEW(10));
  ASSERT_NE(resource, nullptr);
  const auto* bytes = static_cast<const std::byte*>(LockResource(LoadResource(nullptr, resource)));
  const TObjectNode stored = ParseForm(DecodeFormText(bytes, SizeofResource(nullptr, resource)));
  std::vector<TBytes> storedArtwork;
  std::vector<TBytes> writtenArtwork;
  CollectBinaries(stored, storedArtwork);
  CollectBinaries(ParseForm(written), writtenArtwork);
  // This checks the count in the stored form itself, before the written form is compared with it.
  EXPECT_EQ(storedArtwork.size(), 10u) << "two pictures, seven icons, one image list";
  ASSERT_EQ(writtenArtwork.size(), storedArtwork.size());
  // The image list comes last. Its images go out as stored; of their masks, the system may
  // derive an image's mask from its alpha itself (Wine does), so the masks are left out.
  TBytes& storedImages = storedArtwork.back();
  TBytes& writtenImages = writtenArtwork.back();
  // Bytes 2 to 5 of the image list's blob are read as a DWORD giving the length of its first file,
  // as in a bitmap file header. A blob shorter than 6 bytes gives 0. For example, if they read
  // 1078, both blobs are cut to 1078 bytes, so the masks are left out of the comparison.
  const std::size_t firstFileSize = storedImages.size() >= 6 ? *reinterpret_cast<const DWORD*>(&storedImages[2]) : 0;
  // The first file must end inside the blob, so the cut below never grows the stored bytes.
  ASSERT_LT(firstFileSize, storedImages.size());
  storedImages.resize(firstFileSize);
  // resize would pad a shorter blob with zeros. Taking the minimum keeps a short written blob
  // short, so it fails the comparison.
  writtenImages.resize(std::min(firstFileSize, writtenImages.size()));
  for (std::size_t i = 0; i < storedArtwork.size(); ++i)
    EXPECT_TRUE(writtenArtwork[i] == storedArtwork[i]) << "artwork " << i << " changed";
}

}  // namespace
