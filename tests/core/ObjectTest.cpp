/*
 * Checks the run-time class information that VCL_CLASS gives a TComponent descendant: class names,
 * the parent chain up to TObject, InheritsFrom, case-insensitive ClassNameIs, and the constructor
 * factories a class record exposes. It also checks that Assign raises EConvertError naming both
 * classes when the target does not accept the source. TBase and TDerived add nothing beyond
 * registration and inherited constructors, so every result comes from the framework.
 */
#include "core/Component.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class TBase : public TComponent {
  VCL_CLASS(TBase, TComponent)
public:
  using TComponent::TComponent;
};

class TDerived : public TBase {
  VCL_CLASS(TDerived, TBase)
public:
  using TBase::TBase;
};

TEST(ClassInfo, NamesAndParentsUpTheChain) {
  TDerived object(nullptr);
  EXPECT_EQ(object.ClassName(), L"TDerived");
  EXPECT_EQ(object.ClassParent(), TBase::StaticClass());
  EXPECT_EQ(object.ClassType(), TDerived::StaticClass());
  EXPECT_TRUE(object.InheritsFrom(TComponent::StaticClass()));
  EXPECT_TRUE(object.InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TBase::StaticClass()->InheritsFrom(TDerived::StaticClass()));
  // A null class is never an ancestor.
  EXPECT_FALSE(object.InheritsFrom(nullptr));

  std::vector<std::wstring> chain;
  // Follows Parent until it yields null, which happens after TObject.
  for (TClass c = object.ClassType(); c; c = c->Parent()) chain.emplace_back(c->Name());
  EXPECT_EQ(chain, (std::vector<std::wstring>{L"TDerived", L"TBase", L"TComponent", L"TPersistent", L"TObject"}));
}

TEST(ClassInfo, ClassNameIsIgnoresOnlyBit0x20) {
  struct Case { const wchar_t* name; bool matches; };
  // Characters may differ only in bit 0x20. 'D' (0x44) and 'd' (0x64) therefore match, while 0x04
  // against 'd' also differs in bit 0x40. A trailing space still counts as an extra character, so
  // lengths must be equal.
  const Case cases[] = {
      {L"TDerived", true}, {L"tderived", true}, {L"TDERIVED", true},
      {L"TDerive", false},      // a prefix
      {L"TDerivedX", false},    // longer
      {L"", false},             // empty never matches
      {L"TDerived\x20", false},
      {L"T\x44" L"erived", true},
      {L"TDerive\x44", true},   // 'D' vs 'd' differ only in bit 0x20
      {L"TDerive\x04", false},  // differs in another bit
  };
  TDerived object(nullptr);
  for (const Case& c : cases) EXPECT_EQ(object.ClassNameIs(c.name), c.matches) << c.name;
}

TEST(ClassInfo, FactoriesExistOnlyForConstructibleClasses) {
  // TDerived gets a component factory but no item factory; TObject has no component factory.
  EXPECT_NE(TDerived::StaticClass()->ComponentConstructor(), nullptr);
  EXPECT_EQ(TObject::StaticClass()->ComponentConstructor(), nullptr);
  EXPECT_EQ(TDerived::StaticClass()->ItemConstructor(), nullptr);

  TComponent owner(nullptr);
  // The factory takes the owner, and the component it makes reports that owner.
  TComponent* made = TDerived::StaticClass()->ComponentConstructor()(&owner);
  EXPECT_EQ(made->ClassType(), TDerived::StaticClass());
  EXPECT_EQ(made->Owner(), &owner);
}

TEST(Persistent, AssignOfAnUnknownSourceNamesBothClasses) {
  TDerived target(nullptr);
  TBase source(nullptr);
  try {
    target.Assign(&source);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), L"Cannot assign a TBase to a TDerived");
    EXPECT_STREQ(e.what(), "Cannot assign a TBase to a TDerived");
  }
  // A null source raises EConvertError as well.
  EXPECT_THROW(target.Assign(nullptr), EConvertError);
}

}  // namespace
