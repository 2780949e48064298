/*
 * Checks that broken form text is refused with an EFormError that names the source, the line and
 * column where the text breaks, and what the reader expected there. Each BadInput entry becomes
 * one parameterised case, and after the throw the case also checks that the root owns no
 * components and is not loading. The cleanup tests use the shared journal from Recorders to check
 * that components made before a failure are destroyed in reverse order of creation, and that only
 * registered classes are constructed. Every test holds a TRecorderClasses, which registers the
 * recorder classes and clears the journal.
 */
#include "Recorders.h"

#include "core/ClassRegistry.h"
#include "streaming/Reader.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace recorders;

namespace {

// One piece of broken form text and the error the reader must report for it.
struct BadInput {
  // Short label for the case, which the instantiation below also turns into the gtest case name.
  const char* what;
  const wchar_t* text;
  int line;
  int column;
  const wchar_t* reason;  // a part of the reason that says what was expected
};

// Each starts as a valid form and breaks at one place.
const BadInput badInputs[] = {
    {"unknown class", L"object Form1: TRecForm\n  object A: TNoSuch\n  end\nend", 2, 13, L"Unknown class 'TNoSuch'"},
    {"unknown property", L"object Form1: TRecForm\n  Colour = 1\nend", 2, 3, L"expected a published property of TRecForm"},
    {"unknown nested property", L"object Form1: TRecForm\n  Part.Width = 1\nend", 2, 3, L"published property of TPart"},
    {"dot after a plain value", L"object Form1: TRecForm\n  Count.X = 1\nend", 2, 3, L"Expected a published object"},
    {"string for an integer", L"object Form1: TRecForm\n  Count = '7'\nend", 2, 11, L"Expected an integer"},
    {"integer for a boolean", L"object Form1: TRecForm\n  Active = 1\nend", 2, 12, L"Expected True or False"},
    {"unknown enumerator", L"object Form1: TRecForm\n  Mood = mdSad\nend", 2, 10, L"Expected one of mdCalm, mdBusy, mdAngry"},
    {"unknown set member", L"object Form1: TRecForm\n  Traits = [trRed, trPink]\nend", 2, 12, L"'trPink'"},
    {"identifier for a string", L"object Form1: TRecForm\n  Caption = Hello\nend", 2, 13, L"Expected a quoted string"},
    {"value for an object", L"object Form1: TRecForm\n  Part = 1\nend", 2, 10, L"is an object"},
    {"unknown handler", L"object Form1: TRecForm\n  OnPing = Pong\nend", 2, 12, L"expected a published method of TRecForm"},
    {"mismatched handler", L"object Form1: TRecForm\n  OnPing = Notified\nend", 2, 12, L"does not match the type of the event 'OnPing'"},
    {"missing '='", L"object Form1: TRecForm\n  Count 1\nend", 2, 9, L"Expected '='"},
    {"unterminated block", L"object Form1: TRecForm\n  object A: TRecorder\n  end\n", 4, 1, L"Expected 'object' or 'end'"},
    {"unterminated string", L"object Form1: TRecForm\n  Caption = 'abc\nend", 2, 13, L"Unterminated string"},
    {"odd hex", L"object Form1: TRecForm\n  Part.Data = {0A1}\nend", 2, 18, L"Odd number"},
    {"invalid hex", L"object Form1: TRecForm\n  Part.Data = {0G}\nend", 2, 17, L"Expected a hexadecimal digit"},
    {"unterminated hex", L"object Form1: TRecForm\n  Part.Data = {00\n", 2, 15, L"expected '}'"},
    {"missing reference", L"object Form1: TRecForm\n  Buddy = Nobody\nend", 2, 11, L"Unknown component 'Nobody'"},
    {"reference of the wrong class", L"object Form1: TRecForm\n  Buddy = P\n  object P: TPlain\n  end\nend", 2, 11, L"Expected a TRecorder, but P is a TPlain"},
    {"number out of the property's range", L"object Form1: TRecForm\n  Count = 40000\nend", 2, 11, L"expected -32768 to 32767"},
    {"number out of 64 bits", L"object Form1: TRecForm\n  Count = 9223372036854775808\nend", 2, 11, L"Number out of range"},
    {"character code out of range", L"object Form1: TRecForm\n  Caption = #1114112\nend", 2, 13, L"Character code out of range"},
    {"wrong root class", L"object Form1: TRecorder\nend", 1, 15, L"Expected the class TRecForm"},
    {"duplicate component name", L"object Form1: TRecForm\n  object A: TRecorder\n  end\n  object a: TRecorder\n  end\nend", 4, 3, L"already exists"},
    {"text after the form", L"object Form1: TRecForm\nend\nend", 3, 1, L"Expected the end of the text"},
    {"three numbers for a rectangle", L"object Form1: TRecForm\n  Area = (1 2 3)\nend", 2, 10, L"Expected a rectangle"},
    {"strings for a rectangle", L"object Form1: TRecForm\n  Area = ('1' '2' '3' '4')\nend", 2, 10, L"Expected a rectangle"},
    {"a rectangle's side out of range", L"object Form1: TRecForm\n  Area = (0 0 3000000000 4)\nend", 2, 10, L"Number out of range"},
    {"a fraction in a list", L"object Form1: TRecForm\n  Area = (0 0 1.5 4)\nend", 2, 15, L"Expected ')'"},
    {"stray character", L"object Form1: TRecForm\n  Count = 1 ;\nend", 2, 13, L"Unexpected character"},
};

// The fixture's only member keeps the recorder classes registered, with a freshly cleared journal,
// for each parameterised case.
class ReadErrorTest : public ::testing::TestWithParam<BadInput> {
protected:
  TRecorderClasses classes;
};

TEST_P(ReadErrorTest, NamesSourceLineColumnAndWhatWasExpected) {
  const BadInput& bad = GetParam();
  TRecForm form(nullptr);
  // ReadRootComponent must throw, so reaching FAIL means the broken text was accepted.
  try {
    ReadRootComponent(form, bad.text, L"Unit1.dfm");
    FAIL() << "no error";
  } catch (const EFormError& error) {
    EXPECT_EQ(error.Source(), L"Unit1.dfm");
    EXPECT_EQ(error.Line(), bad.line);
    EXPECT_EQ(error.Column(), bad.column);
    // The reason only has to contain the table's fragment, so the wording around it may change
    // without breaking a case.
    EXPECT_NE(error.Reason().find(bad.reason), std::wstring::npos) << error.what();
    // The full message must begin with "source(line,column): ", for example "Unit1.dfm(2,11): "
    // for the string-for-an-integer case. An rfind at position 0 works as a starts-with test.
    const std::wstring place = L"Unit1.dfm(" + std::to_wstring(bad.line) + L"," + std::to_wstring(bad.column) + L"): ";
    EXPECT_EQ(error.Message().rfind(place, 0), 0u) << error.what();
  }
  // Nothing made by the failed read stays with the root.
  EXPECT_EQ(form.ComponentCount(), 0);
  // The root must also have left the loading state, even though the read ended in a throw.
  EXPECT_FALSE(form.IsLoading());
}

// Each case is named after its what field, with every non-alphanumeric character replaced by '_'.
// For example, "missing '='" becomes "missing____", since gtest names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Each, ReadErrorTest, ::testing::ValuesIn(badInputs), [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// A, B (inside A, referring to A) and C are all created before C's "Count = x" fails. The journal
// must then show them freed last first: C, then B, then A.
TEST(ReadErrorCleanup, FreesTheComponentsOfAFailedReadLastFirst) {
  TRecorderClasses classes;
  TRecForm form(nullptr);
  EXPECT_THROW(ReadRootComponent(form,
                                 L"object Form1: TRecForm\n"
                                 L"  object A: TRecorder\n"
                                 L"    object B: TRecorder\n"
                                 L"      Buddy = A\n"
                                 L"    end\n"
                                 L"  end\n"
                                 L"  object C: TRecorder\n"
                                 L"    Count = x\n"
                                 L"  end\n"
                                 L"end\n",
                                 L"cleanup"),
               EFormError);
  // Form1 does not appear in the journal because the root is the test's own stack object, not one
  // the reader made.
  EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"free C", L"free B", L"free A"}));
  EXPECT_EQ(form.ComponentCount(), 0);
}

// ReadComponent constructs the root itself, so a failed read also frees the root, after its
// children: B, then A, then Form1.
TEST(ReadErrorCleanup, AFailedReadComponentLeavesNothing) {
  TRecorderClasses classes;
  EXPECT_THROW(ReadComponent(L"object Form1: TRecForm\n  object A: TRecorder\n  end\n"
                             L"  object B: TRecorder\n    Count = x\n  end\nend",
                             L"late"),
               EFormError);
  EXPECT_EQ(Journal(), (std::vector<std::wstring>{L"free B", L"free A", L"free Form1"}));
  // A root class name that TRecorderClasses did not register is refused with the same exception
  // type.
  EXPECT_THROW(ReadComponent(L"object X: TUnregistered\nend", L"class"), EFormError);
}

// Only a class found in the registry is constructed by name, so the first read fails at TComponent
// and the second fails once TRecorder has been removed.
TEST(ReadErrorCleanup, OnlyRegisteredClassesAreConstructed) {
  TRecorderClasses classes;
  TRecForm form(nullptr);
  // TComponent is constructible but nobody registered it.
  EXPECT_THROW(ReadRootComponent(form, L"object Form1: TRecForm object A: TComponent end end", L"reg"), EFormError);
  UnregisterClasses({TRecorder::StaticClass()});
  EXPECT_THROW(ReadRootComponent(form, L"object Form1: TRecForm object A: TRecorder end end", L"reg"), EFormError);
  // Neither refused read leaves a component on the form.
  EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
