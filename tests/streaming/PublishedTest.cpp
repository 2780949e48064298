/*
 * The published tables that classes build in DeclarePublished are tested here. A class lists its
 * parent's properties first, a redeclared name replaces the parent's entry in place, and the
 * getter's return type decides each property's kind. The class registry refuses a second class
 * under a name already registered. TRecorder, TRecForm and TPlain come from Recorders.h.
 */
#include "Recorders.h"

#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace recorders;

namespace {

// "count" matches the inherited Count regardless of case, since a lookup for "COUNT" finds it. It
// therefore replaces that entry rather than adding one, while Extra is new.
class TRedeclared : public TRecorder {
  VCL_CLASS(TRedeclared, TRecorder)
public:
  using TRecorder::TRecorder;
  static void DeclarePublished(TPublishedTable& table) {
    table.Property(L"Extra", &TRedeclared::Count, &TRedeclared::SetCount);
    table.Property(L"count", &TRedeclared::Count, &TRedeclared::SetCount).Default(5);
  }
};

std::vector<std::wstring> Names(TClass type) {
  std::vector<std::wstring> names;
  for (const TPropertyInfo& info : PublishedTable(type).Properties()) names.push_back(info.Name());
  return names;
}

TEST(PublishedTable, AClassInheritsItsParentsEntriesFirst) {
  const std::vector<std::wstring> recorder{L"Name", L"Active", L"Count", L"Mood", L"Traits", L"Caption", L"Ratio",
                                           L"Part", L"Lines", L"Items", L"Buddy", L"OnPing", L"OnNotify"};
  EXPECT_EQ(Names(TRecorder::StaticClass()), recorder);
  // TRecForm adds its one property after them; TPlain declares nothing and gets TComponent's table.
  std::vector<std::wstring> form = recorder;
  form.push_back(L"Area");
  EXPECT_EQ(Names(TRecForm::StaticClass()), form);
  EXPECT_EQ(PublishedTable(TRecForm::StaticClass()).Methods().size(), 2u);
  EXPECT_TRUE(PublishedTable(TRecorder::StaticClass()).Methods().empty());
  EXPECT_EQ(Names(TPlain::StaticClass()), std::vector<std::wstring>{L"Name"});
}

TEST(PublishedTable, ARedeclaredPropertyKeepsItsPlaceWithTheNewRule) {
  std::vector<std::wstring> expected = Names(TRecorder::StaticClass());
  // The redeclared entry takes Count's slot at index 2, with the new spelling, and Extra is
  // appended after all the inherited entries.
  expected[2] = L"count";
  expected.push_back(L"Extra");
  EXPECT_EQ(Names(TRedeclared::StaticClass()), expected);

  TRedeclared object(nullptr);
  const TPropertyInfo* count = PublishedTable(TRedeclared::StaticClass()).FindProperty(L"COUNT");
  ASSERT_NE(count, nullptr);
  object.SetCount(5);
  // With Default(5), a count of 5 is not stored and a count of 0 is.
  EXPECT_FALSE(count->IsStored(object));
  object.SetCount(0);
  EXPECT_TRUE(count->IsStored(object));
}

TEST(PublishedTable, KindsFollowTheGetterTypes) {
  const TPublishedTable& table = PublishedTable(TRecorder::StaticClass());
  struct Case {
    const wchar_t* name;
    TPropertyKind kind;
  };
  const Case cases[] = {{L"Active", pkBoolean}, {L"Count", pkInteger},   {L"Mood", pkEnumeration},
                        {L"Traits", pkSet},     {L"Caption", pkString},  {L"Ratio", pkFloat},
                        {L"Part", pkObject},    {L"Lines", pkStrings},   {L"Items", pkCollection},
                        {L"Buddy", pkReference}, {L"OnPing", pkEvent}};
  for (const Case& c : cases) EXPECT_EQ(table.FindProperty(c.name)->Kind(), c.kind) << c.name;
  // The Count property reports a minimum of -32768.
  EXPECT_EQ(table.FindProperty(L"Count")->Min(), -32768);
  EXPECT_EQ(table.FindProperty(L"Buddy")->ObjectClass(), TRecorder::StaticClass());
  // OnPing and OnNotify are both events, but their signatures differ.
  EXPECT_NE(*table.FindProperty(L"OnPing")->EventSignature(), *table.FindProperty(L"OnNotify")->EventSignature());
  EXPECT_EQ(PublishedTable(TRecForm::StaticClass()).FindProperty(L"Area")->Kind(), pkRect) << "a RECT";
}

namespace impostor {
// This class has the same name, TRecorder, as the real recorder, but lives in another namespace.
class TRecorder : public TComponent {
  VCL_CLASS(TRecorder, TComponent)
public:
  using TComponent::TComponent;
};
}  // namespace impostor

TEST(ClassRegistry, RefusesAnotherClassOfARegisteredName) {
  TRecorderClasses classes;
  // FindClass ignores case. Registering the same class again is accepted, while a different class
  // under that name throws EConvertError and the original stays registered.
  EXPECT_EQ(FindClass(L"trecorder"), recorders::TRecorder::StaticClass());
  EXPECT_NO_THROW(RegisterClasses({recorders::TRecorder::StaticClass()}));
  EXPECT_THROW(RegisterClasses({impostor::TRecorder::StaticClass()}), EConvertError);
  EXPECT_EQ(FindClass(L"TRecorder"), recorders::TRecorder::StaticClass());
}

}  // namespace
