/*
 * Checks the text writer. A populated form written, read back and written again must give
 * identical text, and only properties that pass their stored rule may be written. A file written
 * and read back must give the same tree, reading a missing file must raise an EFormError naming
 * the path, and a reference to a component outside the form must be left out.
 */
#include "Recorders.h"

#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace vcl;
using namespace recorders;

namespace {

// A form holding every kind: a collection, an icon-like binary, a reference, events, and a
// nested tree of components.
void Populate(TRecForm& form) {
  // The values are chosen to stress the writer. The Caption holds an apostrophe, a non-ASCII
  // letter, CR LF, a character outside the Basic Multilingual Plane and an 80-character run. Data
  // holds 40 bytes, Lines has an empty second line, and Area reaches the largest LONG.
  form.SetName(L"Form1");
  form.SetActive(true);
  form.SetCount(-5);
  form.SetMood(TMood::mdBusy);
  form.SetTraits({TTrait::trRed, TTrait::trBlue});
  form.SetCaption(L"It's \u00FCber\r\n\U0001F600 " + std::wstring(80, L'x'));
  form.SetRatio(0.1);
  form.Part()->SetHeight(-10);
  form.Part()->SetData(TBytes(40, 0xA5));
  form.Lines()->Add(L"one");
  form.Lines()->Add(L"");
  auto* first = static_cast<TRecItem*>(form.Items()->Add());
  first->SetId(1);
  first->SetHint(L"first");
  first->Part()->SetData({0x00, 0x01, 0xFF});
  static_cast<TRecItem*>(form.Items()->Add())->SetId(2);
  // The handler carries the name "Ping", the name of a published method on the root.
  form.SetOnPing({&form, &TRecForm::Ping, L"Ping"});
  form.SetArea({-4, 2, 300, 2147483647});

  // A, B and C are all owned by the form. B's parent is A, so B is written nested inside A, while
  // C has no parent set.
  auto* a = Create<TRecorder>(&form);
  a->SetName(L"A");
  a->SetParentComponent(&form);
  auto* b = Create<TRecorder>(&form);
  b->SetName(L"B");
  b->SetParentComponent(a);
  b->SetOnNotify({&form, &TRecForm::Notified, L"Notified"});
  // B and the form refer to each other, so reading this back needs both references bound after the
  // whole form.
  b->SetBuddy(&form);
  auto* c = Create<TRecorder>(&form);
  c->SetName(L"C");
  form.SetBuddy(b);
}

TEST(Writer, RoundTripGivesTheSameTree) {
  TRecorderClasses classes;
  TRecForm original(nullptr);
  Populate(original);
  const std::wstring text = WriteComponent(original);

  TRecForm copy(nullptr);
  ReadRootComponent(copy, text, L"written");
  // A second write of the copy must match the first byte for byte, which checks every stored
  // property at once.
  EXPECT_EQ(WriteComponent(copy), text);

  EXPECT_EQ(copy.Caption(), original.Caption());
  EXPECT_NE(text.find(L"Area = (-4 2 300 2147483647)\n"), std::wstring::npos);
  EXPECT_EQ((std::vector<LONG>{copy.Area().left, copy.Area().top, copy.Area().right, copy.Area().bottom}),
            (std::vector<LONG>{-4, 2, 300, 2147483647}));
  // Exact equality requires that 0.1 survives the trip through text without losing bits.
  EXPECT_EQ(copy.Ratio(), 0.1);
  EXPECT_EQ(copy.Part()->Data(), TBytes(40, 0xA5));
  ASSERT_EQ(copy.Items()->Count(), 2);
  EXPECT_EQ(copy.Items()->Items(0)->Part()->Data(), (TBytes{0x00, 0x01, 0xFF}));
  auto* b = static_cast<TRecorder*>(copy.FindComponent(L"B"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetParentComponent(), copy.FindComponent(L"A"));
  EXPECT_EQ(copy.Buddy(), b);
  EXPECT_EQ(b->Buddy(), &copy);
  copy.OnPing()(&copy, 3);
  b->OnNotify()(b);
  EXPECT_EQ(copy.calls, (std::vector<std::wstring>{L"Ping Form1 3", L"Notified B"}));
}

// Besides the defaults, the expected text shows A's lines nested after the form's own, and the
// item's default Hint and empty Part left out inside the item.
TEST(Writer, WritesEachPropertyByItsStoredRule) {
  TRecorderClasses classes;
  TRecForm form(nullptr);
  form.SetName(L"Form1");
  auto* item = static_cast<TRecItem*>(form.Items()->Add());
  item->SetId(4);
  auto* a = Create<TRecorder>(&form);
  a->SetName(L"A");
  a->SetParentComponent(&form);
  a->SetCount(2);
  a->SetTraits({TTrait::trGreen});
  // A handler that is no published method cannot be stored.
  a->SetOnNotify([](TObject*) {});

  // Defaults (Count 0, Mood, Caption, Ratio, Part.Height) and an empty Part.Data are left out;
  // Active, Traits, the lists and the collection are always stored.
  EXPECT_EQ(WriteComponent(form),
            L"object Form1: TRecForm\n"
            L"  Active = False\n"
            L"  Traits = []\n"
            L"  Lines = ()\n"
            L"  Items = <\n"
            L"    item\n"
            L"      Id = 4\n"
            L"    end>\n"
            L"  object A: TRecorder\n"
            L"    Active = False\n"
            L"    Count = 2\n"
            L"    Traits = [trGreen]\n"
            L"    Lines = ()\n"
            L"    Items = <>\n"
            L"  end\n"
            L"end\n");
}

TEST(Writer, FilesRoundTripAndAMissingFileIsAFormError) {
  TRecorderClasses classes;
  TRecForm original(nullptr);
  Populate(original);
  wchar_t folder[MAX_PATH];
  ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
  // The file goes in the temp folder and is deleted right after it is read, so the second read
  // meets a missing file.
  const std::wstring path = std::wstring(folder) + L"kpl-writer-test.dfm";
  WriteComponentToFile(original, path);
  std::unique_ptr<TComponent> copy = ReadComponentFromFile(path);
  ::DeleteFileW(path.c_str());
  // The two trees are compared by their written text rather than object by object.
  EXPECT_EQ(WriteComponent(*copy), WriteComponent(original));

  try {
    ReadComponentFromFile(path);
    FAIL() << "no error";
  } catch (const EFormError& error) {
    // The error's Source is the path that could not be read.
    EXPECT_EQ(error.Source(), path);
  }
}

// stranger has no owner, so it is not part of the form's tree, and the writer leaves Buddy out
// entirely rather than writing a name the reader could not resolve.
TEST(Writer, LeavesOutAReferenceOutsideTheForm) {
  TRecorderClasses classes;
  TRecForm form(nullptr);
  form.SetName(L"Form1");
  TRecorder stranger(nullptr);
  stranger.SetName(L"Stranger");
  form.SetBuddy(&stranger);
  EXPECT_EQ(WriteComponent(form).find(L"Buddy"), std::wstring::npos);
}

}  // namespace
