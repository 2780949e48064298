// The component reference: which classes it finds, and what it says of each property.

#include "ClassCatalog.h"
#include "ReferenceText.h"

#include "core/ClassRegistry.h"
#include "core/Collection.h"
#include "core/Component.h"
#include "core/EnumSet.h"
#include "core/Exceptions.h"
#include "core/Event.h"
#include "core/Published.h"
#include "core/Units.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

enum class TShade { shLight, shDark };
enum class TEdge { edLeft, edTop, edRight };
// Name tables handed to the Shade and Edges properties, with names in ordinal order; the reference
// prints each enumeration's values in that order.
const TEnumInfo shades{L"TShade", {L"shLight", L"shDark"}};
const TEnumInfo edges{L"TEdge", {L"edLeft", L"edTop", L"edRight"}};

// A collection item that the catalog reaches only through an item of TBranches.
class TLeaf : public TCollectionItem {
  VCL_CLASS(TLeaf, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  static void DeclarePublished(TPublishedTable& table) { table.Property(L"Text", &TLeaf::Text, &TLeaf::SetText); }
  std::wstring Text() const { return text_; }
  void SetText(const std::wstring& text) { text_ = text; }

private:
  std::wstring text_;
};

class TLeaves : public TCollection {
  VCL_CLASS(TLeaves, TCollection)
public:
  // Passes the item class to TCollection; the catalog's itemClasses maps TLeaves to TLeaf.
  TLeaves() : TCollection(TLeaf::StaticClass()) {}
};

// An item that holds a collection of its own: only an item made for the purpose shows it.
class TBranch : public TCollectionItem {
  VCL_CLASS(TBranch, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  // A null setter makes Leaves read-only, and the catalog still follows it to find TLeaves and
  // TLeaf.
  static void DeclarePublished(TPublishedTable& table) { table.Property(L"Leaves", &TBranch::Leaves, nullptr); }
  TLeaves* Leaves() const { return leaves_.get(); }

private:
  // Every branch owns its own leaves collection, made when the item is made.
  std::unique_ptr<TLeaves> leaves_ = std::make_unique<TLeaves>();
};

class TBranches : public TCollection {
  VCL_CLASS(TBranches, TCollection)
public:
  TBranches() : TCollection(TBranch::StaticClass()) {}
};

// An item that holds a collection of its own kind, as a tree's nodes do.
class TNodes;
// An item whose Children collection holds items of this same class, so following properties forms
// a loop: TNode, TNodes, TNode again.
class TNode : public TCollectionItem {
  VCL_CLASS(TNode, TCollectionItem)
public:
  TNode(TCollection* collection, TItemCreation key);
  static void DeclarePublished(TPublishedTable& table);
  TNodes* Children() const { return children_.get(); }

private:
  std::unique_ptr<TNodes> children_;
};

class TNodes : public TCollection {
  VCL_CLASS(TNodes, TCollection)
public:
  TNodes() : TCollection(TNode::StaticClass()) {}
};

// Defined after TNodes, because make_unique needs the complete type, which the forward declaration
// above does not give.
TNode::TNode(TCollection* collection, TItemCreation key)
    : TCollectionItem(collection, key), children_(std::make_unique<TNodes>()) {}
void TNode::DeclarePublished(TPublishedTable& table) { table.Property(L"Children", &TNode::Children, nullptr); }

// A component used only as a form in ATreeOfItemsIsFollowedOnce; its Nodes property is the way
// into the loop of nodes.
class TTree : public TComponent {
  VCL_CLASS(TTree, TComponent)
public:
  using TComponent::TComponent;
  static void DeclarePublished(TPublishedTable& table) { table.Property(L"Nodes", &TTree::Nodes, nullptr); }
  TNodes* Nodes() const { return nodes_.get(); }

private:
  std::unique_ptr<TNodes> nodes_ = std::make_unique<TNodes>();
};

// Publishes one property of each kind the reference text describes: integer, enumeration, set,
// string, rectangle, collection and event.
class TGadget : public TComponent {
  VCL_CLASS(TGadget, TComponent)
public:
  using TComponent::TComponent;
  static void DeclarePublished(TPublishedTable& table) {
    // The defaults declared here match the fields' initial values below, so a new gadget stores
    // none of these properties.
    table.Property(L"Count", &TGadget::Count, &TGadget::SetCount).Default(3);
    table.Property(L"Shade", &TGadget::Shade, &TGadget::SetShade, shades).Default(TShade::shDark);
    table.Property(L"Edges", &TGadget::Edges, &TGadget::SetEdges, edges).Default(TEnumSet<TEdge>{TEdge::edLeft, TEdge::edRight});
    // The apostrophe is doubled and the value put in single quotes in the reference: `'it''s'`.
    table.Property(L"Caption", &TGadget::Caption, &TGadget::SetCaption).Default(L"it's");
    // Declared with no default, so its default cell is empty and it is always stored.
    table.Property(L"Clip", &TGadget::Clip, &TGadget::SetClip);
    table.Property(L"Branches", &TGadget::Branches, nullptr);
    table.Property(L"OnPoke", &TGadget::OnPoke, &TGadget::SetOnPoke);
  }
  int Count() const { return count_; }
  void SetCount(int count) { count_ = count; }
  TShade Shade() const { return shade_; }
  void SetShade(TShade shade) { shade_ = shade; }
  TEnumSet<TEdge> Edges() const { return edges_; }
  void SetEdges(TEnumSet<TEdge> edges) { edges_ = edges; }
  std::wstring Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption) { caption_ = caption; }
  RECT Clip() const { return clip_; }
  void SetClip(const RECT& clip) { clip_ = clip; }
  TBranches* Branches() const { return branches_.get(); }
  TEvent<void(TObject*, HBITMAP&, POINT&)> OnPoke() const { return onPoke_; }
  void SetOnPoke(TEvent<void(TObject*, HBITMAP&, POINT&)> handler) { onPoke_ = std::move(handler); }

private:
  // Each initial value equals the declared default: 3, shDark, {edLeft, edRight} and "it's".
  int count_ = 3;
  TShade shade_ = TShade::shDark;
  TEnumSet<TEdge> edges_{TEdge::edLeft, TEdge::edRight};
  std::wstring caption_ = L"it's";
  RECT clip_{};
  std::unique_ptr<TBranches> branches_ = std::make_unique<TBranches>();
  TEvent<void(TObject*, HBITMAP&, POINT&)> onPoke_;
};

// Redeclares Count with another default, and adds properties stored by other rules.
class TBigGadget : public TGadget {
  VCL_CLASS(TBigGadget, TGadget)
public:
  using TGadget::TGadget;
  static void DeclarePublished(TPublishedTable& table) {
    // Redeclares Count with default 5: the reference lists it among TBigGadget's own entries and
    // drops it from those inherited from TGadget.
    table.Property(L"Count", &TBigGadget::Count, &TBigGadget::SetCount).Default(5);
    // Not stored, so the stored cell reads "never (read when present)".
    table.Property(L"Spare", &TBigGadget::Spare, &TBigGadget::SetSpare).NotStored();
    // Stored by the rule HasRatio, which is true only while the ratio is non-zero.
    table.Property(L"Ratio", &TBigGadget::Ratio, &TBigGadget::SetRatio).Stored(&TBigGadget::HasRatio);
  }
  bool Spare() const { return spare_; }
  void SetSpare(bool spare) { spare_ = spare; }
  double Ratio() const { return ratio_; }
  void SetRatio(double ratio) { ratio_ = ratio; }
  bool HasRatio() const { return ratio_ != 0; }

private:
  bool spare_ = false;
  double ratio_ = 0;
};

// Declares nothing itself.
class TPlainGadget : public TGadget {
  // With no entries of its own, its section says that it declares no property of its own.
  VCL_CLASS(TPlainGadget, TGadget)
public:
  using TGadget::TGadget;
};

// The unit's start registers both derived gadgets and its finish unregisters them; the static
// local gives the same unit object on every call.
const TUnit& GadgetsUnit() {
  static const TUnit unit{L"Gadgets", {},
                          [] { RegisterClasses({TBigGadget::StaticClass(), TPlainGadget::StaticClass()}); },
                          [] { UnregisterClasses({TBigGadget::StaticClass(), TPlainGadget::StaticClass()}); }};
  return unit;
}

// Uses Gadgets, whose classes it must not claim.
const TUnit& MoreGadgetsUnit() {
  // Lists Gadgets as a unit it uses, so starting MoreGadgets also starts Gadgets.
  static const TUnit unit{L"MoreGadgets", {&GadgetsUnit}, [] { RegisterClasses({TGadget::StaticClass()}); },
                          [] { UnregisterClasses({TGadget::StaticClass()}); }};
  return unit;
}

// Keeps the classes' order, so the comparisons also check the order in which they were found.
std::vector<std::wstring> Names(const std::vector<TClass>& classes) {
  std::vector<std::wstring> names;
  for (TClass type : classes) names.emplace_back(type->Name());
  return names;
}

// FindProperty also finds inherited entries: the Name case below is declared by TComponent.
const TPropertyInfo& PropertyOf(TClass type, const wchar_t* name) {
  const TPropertyInfo* info = PublishedTable(type).FindProperty(name);
  EXPECT_NE(info, nullptr) << name;
  return *info;
}

// The section of one class, from its heading to the next.
std::wstring Section(const std::wstring& text, const std::wstring& heading) {
  // The heading must end its line, so a heading that only starts with the same text does not
  // match.
  const std::size_t start = text.find(L"\n### " + heading + L"\n");
  if (start == std::wstring::npos) return L"";
  // The search for the next heading starts past this one. When none follows, the count exceeds
  // what is left and substr takes the rest. For "\n### A\nx\n### B\n" and heading A, start is 0,
  // the next heading is at 8, and the section is "\n### A\nx".
  return text.substr(start, text.find(L"\n### ", start + 1) - start);
}

TEST(ReferenceCatalog, EachUnitClaimsWhatItRegistersAndInstancesShowTheirParts) {
  // Two units and no forms; the units come back in the order they were given.
  const kplref::TClassCatalog catalog = kplref::CatalogOf({GadgetsUnit, MoreGadgetsUnit}, {});
  ASSERT_EQ(catalog.units.size(), 2u);
  EXPECT_EQ(catalog.units[0].unit, L"Gadgets");
  EXPECT_EQ(Names(catalog.units[0].classes), (std::vector<std::wstring>{L"TBigGadget", L"TPlainGadget"}));
  EXPECT_EQ(catalog.units[1].unit, L"MoreGadgets");
  EXPECT_EQ(Names(catalog.units[1].classes), std::vector<std::wstring>{L"TGadget"});
  // The leaves are reached only through an item of the branches.
  EXPECT_EQ(Names(catalog.parts), (std::vector<std::wstring>{L"TBranch", L"TBranches", L"TLeaf", L"TLeaves"}));
  // itemClasses maps each collection class the catalog found to the class of its items.
  EXPECT_EQ(catalog.itemClasses.at(TBranches::StaticClass()), TBranch::StaticClass());
  EXPECT_EQ(catalog.itemClasses.at(TLeaves::StaticClass()), TLeaf::StaticClass());
  // The units were finished again.
  EXPECT_EQ(FindClass(L"TBigGadget"), nullptr);
  EXPECT_EQ(FindClass(L"TGadget"), nullptr);
}

TEST(ReferenceCatalog, AClassRegisteredBeforeIsNoUnitsAndFormsAreListedApart) {
  RegisterClasses({TGadget::StaticClass()});
  // TPlainGadget is given as a form; it is also one of the Gadgets classes.
  const kplref::TClassCatalog catalog = kplref::CatalogOf({MoreGadgetsUnit}, {TPlainGadget::StaticClass()});
  UnregisterClasses({TGadget::StaticClass()});
  // MoreGadgets started Gadgets, whose classes it reports; TGadget was there before either.
  ASSERT_EQ(catalog.units.size(), 1u);
  EXPECT_EQ(Names(catalog.units[0].classes), (std::vector<std::wstring>{L"TBigGadget", L"TPlainGadget"}));
  EXPECT_EQ(Names(catalog.forms), std::vector<std::wstring>{L"TPlainGadget"});
}

TEST(ReferenceCatalog, ATreeOfItemsIsFollowedOnce) {
  // No units, only a form: every part is found by following the tree's properties.
  const kplref::TClassCatalog catalog = kplref::CatalogOf({}, {TTree::StaticClass()});
  EXPECT_EQ(Names(catalog.parts), (std::vector<std::wstring>{L"TNode", L"TNodes"}));
}

TEST(ReferenceText, CellsOfEachKindOfProperty) {
  const TClass gadget = TGadget::StaticClass();
  const TClass big = TBigGadget::StaticClass();
  // Class names come back without links: collections show a plain class name, while enumerations
  // still get their own anchors.
  const auto plainName = [](TClass type) { return std::wstring(type->Name()); };
  struct Case {
    TClass type;
    const wchar_t* name;
    std::wstring type_, default_, stored;
  };
  // Each case lists the expected type, default and stored cells; Name is inherited from
  // TComponent.
  const std::vector<Case> cases{
      {gadget, L"Count", L"Integer", L"`3`", L"when not the default"},
      {gadget, L"Shade", L"[TShade](#tshade-enumeration)", L"`shDark`", L"when not the default"},
      {gadget, L"Edges", L"set of [TEdge](#tedge-enumeration)", L"`[edLeft, edRight]`", L"when not the default"},
      {gadget, L"Caption", L"String", L"`'it''s'`", L"when not the default"},
      {gadget, L"Clip", L"Rectangle", L"", L"always"},
      {gadget, L"Branches", L"Collection TBranches", L"", L"always"},
      {gadget, L"Name", L"String", L"", L"never (read when present)"},
      {big, L"Count", L"Integer", L"`5`", L"when not the default"},
      {big, L"Ratio", L"Float", L"", L"when the class's rule says"},
  };
  for (const Case& c : cases) {
    const TPropertyInfo& info = PropertyOf(c.type, c.name);
    EXPECT_EQ(kplref::TypeText(info, plainName), c.type_) << c.name;
    EXPECT_EQ(kplref::DefaultText(info), c.default_) << c.name;
    // The property name is streamed into each check so that a failure shows which case it was.
    EXPECT_EQ(kplref::StoredText(info), c.stored) << c.name;
  }
}

TEST(ReferenceText, HandlerSignaturesReadAsTheHeadersWriteThem) {
  // EventSignature gives the handler's type, printed as it appears in the headers.
  EXPECT_EQ(kplref::SignatureText(*PropertyOf(TGadget::StaticClass(), L"OnPoke").EventSignature()),
            L"void(TObject*, HBITMAP&, POINT&)");
  EXPECT_EQ(kplref::SignatureText(typeid(void(TObject*, const std::vector<RECT>&, const Exception&))),
            L"void(TObject*, const std::vector<RECT>&, const Exception&)");
  EXPECT_EQ(kplref::SignatureText(typeid(void(const std::wstring&, int))), L"void(const std::wstring&, int)");
}

TEST(ReferenceText, AClassShowsItsOwnEntriesThenItsInheritedOnesByAncestor) {
  // Built by hand instead of by CatalogOf, so no unit is started and the text comes only from
  // these entries.
  kplref::TClassCatalog catalog;
  catalog.units.push_back({L"Gadgets", {TBigGadget::StaticClass(), TPlainGadget::StaticClass()}});
  catalog.parts = {TBranches::StaticClass(), TBranch::StaticClass()};
  catalog.itemClasses = {{TBranches::StaticClass(), TBranch::StaticClass()}};
  const std::wstring text = kplref::ReferenceText(catalog);

  // The units table row links each class to its section's anchor.
  EXPECT_NE(text.find(L"| `Gadgets` | [TBigGadget](#tbiggadget), [TPlainGadget](#tplaingadget) |"), std::wstring::npos);
  const std::wstring big = Section(text, L"TBigGadget");
  // Only classes that have sections are linked; TPersistent and TObject appear as plain names.
  EXPECT_NE(big.find(L"Derives from [TGadget](#tgadget) > [TComponent](#tcomponent) > TPersistent > TObject."),
            std::wstring::npos)
      << big;
  // Own entries in declaration order; the redeclared one says whose it replaces.
  const std::size_t count = big.find(L"| Count (redeclares [TGadget](#tgadget)'s) | Integer | `5` |");
  // Spare has no default, so its default cell stays empty between the pipes.
  const std::size_t spare = big.find(L"| Spare | Boolean |  | never (read when present) |");
  const std::size_t ratio = big.find(L"| Ratio | Float |");
  ASSERT_NE(count, std::wstring::npos) << big;
  EXPECT_LT(count, spare);
  EXPECT_LT(spare, ratio);
  // OnPoke belongs to TGadget, so it is listed only among the inherited entries.
  EXPECT_EQ(big.find(L"| OnPoke"), std::wstring::npos);
  // Inherited, the furthest ancestor first; Count is not inherited, it is replaced.
  EXPECT_NE(big.find(L"- from [TComponent](#tcomponent): Name\n"
                     L"- from [TGadget](#tgadget): Shade, Edges, Caption, Clip, Branches, OnPoke\n"),
            std::wstring::npos)
      << big;

  // An ancestor that declares something has a section of its own, with its events apart.
  const std::wstring gadget = Section(text, L"TGadget");
  // Events are listed in a table of their own, with the handler signature in code format.
  EXPECT_NE(gadget.find(L"| OnPoke | `void(TObject*, HBITMAP&, POINT&)` |"), std::wstring::npos) << gadget;
  EXPECT_NE(Section(text, L"TPlainGadget").find(L"It declares no property of its own."), std::wstring::npos);
  // A collection's section names its item class and links to it.
  EXPECT_NE(Section(text, L"TBranches").find(L"Its items are [TBranch](#tbranch).\n"), std::wstring::npos);
  // Every enumeration used, with its values in ordinal order.
  EXPECT_NE(text.find(L"### TEdge (enumeration)\n\n`edLeft`, `edTop`, `edRight`\n"), std::wstring::npos);
}

}  // namespace
