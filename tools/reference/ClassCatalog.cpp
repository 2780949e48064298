#include "ClassCatalog.h"

#include "core/ClassRegistry.h"
#include "core/Collection.h"
#include "core/Component.h"
#include "core/Published.h"

#include <algorithm>
#include <memory>
#include <set>

namespace kplref {

namespace {

bool Contains(const std::vector<vcl::TClass>& classes, vcl::TClass type) {
  return std::find(classes.begin(), classes.end(), type) != classes.end();
}

class TPartFinder {
public:
  explicit TPartFinder(const std::vector<vcl::TClass>& known) : known_(known) {}

  // The parts of an object: what its object and collection properties hold, and theirs.
  void Visit(vcl::TObject& object) {
    for (const vcl::TPropertyInfo& info : vcl::PublishedTable(object.ClassType()).Properties()) {
      if (info.Kind() != vcl::pkObject && info.Kind() != vcl::pkCollection) continue;
      Note(info.ObjectClass());
      auto* held = std::get<vcl::TObject*>(info.Get(object));
      if (!held) continue;
      Note(held->ClassType());
      if (auto* collection = dynamic_cast<vcl::TCollection*>(held)) {
        Note(collection->ItemClass());
        // An item of its own shows the collections an item holds (a category's items); once
        // for each collection class, so an item holding its own kind of collection ends.
        if (itemClasses_.emplace(collection->ClassType(), collection->ItemClass()).second) Visit(*collection->Add());
      } else if (!visited_.contains(held)) {
        visited_.insert(held);
        Visit(*held);
      }
    }
  }

  std::vector<vcl::TClass> Parts() const { return parts_; }
  std::map<vcl::TClass, vcl::TClass> ItemClasses() const { return itemClasses_; }

private:
  void Note(vcl::TClass type) {
    if (type && !Contains(known_, type) && !Contains(parts_, type)) parts_.push_back(type);
  }

  const std::vector<vcl::TClass>& known_;
  std::vector<vcl::TClass> parts_;
  std::map<vcl::TClass, vcl::TClass> itemClasses_;
  std::set<vcl::TObject*> visited_;
};

}  // namespace

void SortByName(std::vector<vcl::TClass>& classes) {
  std::sort(classes.begin(), classes.end(), [](vcl::TClass a, vcl::TClass b) { return a->Name() < b->Name(); });
}

TClassCatalog CatalogOf(std::initializer_list<vcl::TUnitRef> units, std::initializer_list<vcl::TClass> forms) {
  TClassCatalog catalog;
  catalog.forms.assign(forms);
  SortByName(catalog.forms);

  // Scopes end in reverse order, so each unit finishes before the units it uses.
  std::vector<std::unique_ptr<vcl::TUnitScope>> started;
  std::vector<vcl::TClass> registered = vcl::RegisteredClasses();
  for (vcl::TUnitRef unit : units) {
    started.push_back(std::make_unique<vcl::TUnitScope>(std::initializer_list<vcl::TUnitRef>{unit}));
    TUnitClasses added{unit().name, {}};
    for (vcl::TClass type : vcl::RegisteredClasses())
      if (!Contains(registered, type)) added.classes.push_back(type);
    registered.insert(registered.end(), added.classes.begin(), added.classes.end());
    SortByName(added.classes);
    catalog.units.push_back(std::move(added));
  }

  std::vector<vcl::TClass> roots;
  for (const TUnitClasses& unit : catalog.units) roots.insert(roots.end(), unit.classes.begin(), unit.classes.end());
  roots.insert(roots.end(), forms.begin(), forms.end());
  TPartFinder finder(roots);
  // Components are made on a form, as the form reader makes them: some accept no other owner.
  std::unique_ptr<vcl::TComponent> form;
  if (!catalog.forms.empty() && catalog.forms.front()->ComponentConstructor())
    form.reset(catalog.forms.front()->ComponentConstructor()(nullptr));
  for (vcl::TClass type : roots)
    if (auto construct = type->ComponentConstructor()) {
      vcl::TComponent* instance = construct(form.get());
      const std::unique_ptr<vcl::TComponent> unowned(form ? nullptr : instance);
      finder.Visit(*instance);
    }
  form.reset();  // with the components it owns
  catalog.parts = finder.Parts();
  catalog.itemClasses = finder.ItemClasses();
  SortByName(catalog.parts);
  while (!started.empty()) started.pop_back();
  return catalog;
}

}  // namespace kplref
