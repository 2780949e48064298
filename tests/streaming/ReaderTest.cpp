/*
 * Checks successful reads of form text into TRecForm trees. It covers the order of setter calls
 * and Loaded, owner and parent links built from nesting, each value syntax, batched collections,
 * references resolved late, event binding, design mode, constructing a root by class name, and
 * decoding raw bytes. Most tests compare the whole shared journal that the recorders write. The
 * fixture's TRecorderClasses clears the journal first, so the expected lists begin with the first
 * setter the reader runs.
 */
#include "Recorders.h"

#include "streaming/Reader.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace recorders;

namespace {

using Lines = std::vector<std::wstring>;

// classes is declared before form, so registration and journal clearing happen before the root
// exists, and the root is destroyed before the classes are unregistered.
class ReaderTest : public ::testing::Test {
protected:
  TRecorderClasses classes;
  TRecForm form{nullptr};

  // Finds a component owned by the form by name and casts it without a check, so it is only used
  // for names the test text declares as recorders.
  TRecorder* Child(const wchar_t* name) { return static_cast<TRecorder*>(form.FindComponent(name)); }
};

// Setters run in the order the lines appear in the text. Form1's Active therefore sees Count still
// 0, while A's Active, written after Count, sees 3. Loaded runs for Form1, A and B only after
// every property of the whole tree has been set.
TEST_F(ReaderTest, SettersRunInStoredOrderWhileLoadingThenLoadedInCreationOrder) {
  ReadRootComponent(form,
                    L"object Form1: TRecForm\n"
                    L"  Active = True\n"
                    L"  Count = 7\n"
                    L"  object A: TRecorder\n"
                    L"    Count = 3\n"
                    L"    Active = True\n"
                    L"    object B: TRecorder\n"
                    L"      Mood = mdAngry\n"
                    L"    end\n"
                    L"  end\n"
                    L"end\n",
                    L"order");
  // Active is set before Count has been read, and Loaded comes only after every setter.
  EXPECT_EQ(Journal(), (Lines{L"Form1.Active=True (Count 0) loading", L"Form1.Count=7 loading", L"A.Count=3 loading",
                              L"A.Active=True (Count 3) loading", L"B.Mood=mdAngry loading", L"Loaded Form1",
                              L"Loaded A", L"Loaded B"}));
  // Loading is off again for the root and for the deepest child.
  EXPECT_FALSE(form.IsLoading());
  EXPECT_FALSE(Child(L"B")->IsLoading());
}

TEST_F(ReaderTest, BuildsOwnerAndParentFromNesting) {
  // All three components are owned by the root even though B is written inside A. Nesting only
  // decides the parent: B's parent is A, while A and C have the root as parent.
  ReadRootComponent(form, L"object Form1: TRecForm object A: TRecorder object B: TRecorder end end object C: TRecorder end end",
                    L"tree");
  EXPECT_EQ(form.Name(), L"Form1");
  ASSERT_EQ(form.ComponentCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form.Components(i)->Owner(), &form);
  EXPECT_EQ(Child(L"A")->GetParentComponent(), &form);
  EXPECT_EQ(Child(L"B")->GetParentComponent(), Child(L"A"));
  EXPECT_EQ(Child(L"C")->GetParentComponent(), &form);
}

// The Caption joins 'It''s' (a doubled quote is one quote), the codes #13#10, a '+' continued on
// the next line, and the hex code #$263A. Data takes whitespace, line breaks and lowercase digits
// between hex pairs. Lines joins 'tw' + 'o' into one line.
TEST_F(ReaderTest, ReadsEveryKindOfValue) {
  ReadRootComponent(form,
                    L"object Form1: TRecForm\n"
                    L"  Traits = [trBlue, trRed]\n"
                    L"  Caption = 'It''s'#13#10 +\n"
                    L"    ' two'#$263A\n"
                    L"  Ratio = -1.5e2\n"
                    L"  Part.Height = -10\n"
                    L"  Part.Data = { 00 ff\n 10 }\n"
                    L"  Lines = ('one' 'tw' + 'o')\n"
                    L"end\n",
                    L"kinds");
  EXPECT_TRUE(form.Traits().Contains(TTrait::trRed));
  EXPECT_FALSE(form.Traits().Contains(TTrait::trGreen));
  EXPECT_TRUE(form.Traits().Contains(TTrait::trBlue));
  EXPECT_EQ(form.Caption(), L"It's\r\n two\u263A");
  EXPECT_EQ(form.Ratio(), -150.0);
  EXPECT_EQ(form.Part()->Height(), -10);
  EXPECT_EQ(form.Part()->Data(), (TBytes{0x00, 0xFF, 0x10}));
  // A string list's Text ends every line with CR LF, including the last one.
  EXPECT_EQ(form.Lines()->Text(), L"one\r\ntwo\r\n");
}

TEST_F(ReaderTest, FillsACollectionInOneBatch) {
  // Item setters call Note directly, so they carry no loading flag. Update adds "(item)" only for
  // a non-null item, so "Items.Update count=2" means a single whole-list update after both items.
  ReadRootComponent(form,
                    L"object Form1: TRecForm\n"
                    L"  Items = <\n"
                    L"    item\n      Id = 1\n      Hint = 'first'\n    end\n"
                    L"    item\n      Id = 2\n      Part.Data = {AB}\n    end>\n"
                    L"  Count = 1\n"
                    L"end\n",
                    L"items");
  ASSERT_EQ(form.Items()->Count(), 2);
  EXPECT_EQ(form.Items()->Items(0)->Hint(), L"first");
  EXPECT_EQ(form.Items()->Items(1)->Id(), 2);
  EXPECT_EQ(form.Items()->Items(1)->Part()->Data(), TBytes{0xAB});
  // The collection announces the complete list once, at the end of the property.
  EXPECT_EQ(Journal(), (Lines{L"Item.Id=1", L"Item.Id=2", L"Items.Update count=2", L"Form1.Count=1 loading",
                              L"Loaded Form1"}));
}

// Buddy = Later names a component defined further down, so the reader can only bind it once Later
// exists. The journal still shows each Buddy setter in text order and before any Loaded.
TEST_F(ReaderTest, ResolvesReferencesAfterTheWholeForm) {
  ReadRootComponent(form,
                    L"object Form1: TRecForm\n"
                    L"  Buddy = Later\n"
                    L"  object Later: TRecorder\n"
                    L"    Buddy = Form1\n"
                    L"  end\n"
                    L"end\n",
                    L"refs");
  EXPECT_EQ(form.Buddy(), Child(L"Later"));
  EXPECT_EQ(Child(L"Later")->Buddy(), &form);
  EXPECT_EQ(Journal(), (Lines{L"Form1.Buddy=Later loading", L"Later.Buddy=Form1 loading", L"Loaded Form1",
                              L"Loaded Later"}));
}

// The text writes "ping" in lower case, yet it binds to the published method Ping, so handler
// names are matched without regard to case. Firing the events records the sender's name and value
// in the form's calls.
TEST_F(ReaderTest, BindsEventsToTheRootsPublishedMethods) {
  ReadRootComponent(form,
                    L"object Form1: TRecForm\n"
                    L"  object A: TRecorder\n"
                    L"    OnPing = ping\n"
                    L"    OnNotify = Notified\n"
                    L"  end\n"
                    L"end\n",
                    L"events");
  TRecorder* a = Child(L"A");
  a->OnPing()(a, 42);
  a->OnNotify()(a);
  EXPECT_EQ(form.calls, (Lines{L"Ping A 42", L"Notified A"}));
  // The declared spelling is kept, so the writer stores it back as declared.
  EXPECT_EQ(a->OnPing().HandlerName(), L"Ping");
}

// With rmDesigning, the designing flag is already set on each component when its first setter
// runs. A's Active sees Count 0 because A has no Count line.
TEST_F(ReaderTest, DesignModeMarksEveryComponentBeforeItsProperties) {
  ReadRootComponent(form,
                    L"object Form1: TRecForm\n"
                    L"  Active = True\n"
                    L"  object A: TRecorder\n"
                    L"    Active = True\n"
                    L"  end\n"
                    L"end\n",
                    L"design", rmDesigning);
  EXPECT_EQ(Journal(), (Lines{L"Form1.Active=True (Count 0) loading designing",
                              L"A.Active=True (Count 0) loading designing", L"Loaded Form1", L"Loaded A"}));
  EXPECT_TRUE(Child(L"A")->IsDesigning());
}

// ReadComponent looks up TRecForm among the registered classes, constructs it as the root, fills
// it and hands ownership to the caller.
TEST_F(ReaderTest, ReadComponentConstructsTheRootByClassName) {
  std::unique_ptr<TComponent> root =
      ReadComponent(L"object Form7: TRecForm\n  Caption = 'made'\nend\n", L"made");
  ASSERT_EQ(root->ClassType(), TRecForm::StaticClass());
  EXPECT_EQ(root->Name(), L"Form7");
  EXPECT_EQ(static_cast<TRecForm&>(*root).Caption(), L"made");
}

// Each input starts with a byte order mark that selects UTF-8 or little-endian UTF-16. The
// expected text shows that the mark is dropped from the result.
TEST(FormText, DecodesUtf8AndUtf16Bytes) {
  const std::string utf8 = "\xEF\xBB\xBFobject A: T\xC3\xA9";
  EXPECT_EQ(DecodeFormText(reinterpret_cast<const std::byte*>(utf8.data()), utf8.size()), L"object A: T\u00E9");
  const unsigned char utf16[] = {0xFF, 0xFE, 'o', 0, 0x3A, 0x26};
  EXPECT_EQ(DecodeFormText(reinterpret_cast<const std::byte*>(utf16), sizeof utf16), L"o\u263A");
}

}  // namespace
