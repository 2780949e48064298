#pragma once
// The classes the component reference describes, found the way a program meets them: the
// classes each unit registers with the form reader when it starts, the form classes a
// program derives its own from, and the objects, collections and collection items that a
// fresh instance of each of them holds.

#include "core/Object.h"
#include "core/Units.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace kplref {

struct TUnitClasses {
  std::wstring unit;
  // The classes the unit registered (beyond those of the units it uses), by name.
  std::vector<vcl::TClass> classes;
};

struct TClassCatalog {
  std::vector<TUnitClasses> units;
  // Form classes: registered nowhere, since a program registers its own form class instead.
  std::vector<vcl::TClass> forms;
  // The objects, collections and items the instances of the classes above hold, by name.
  std::vector<vcl::TClass> parts;
  // The item class of each collection class met.
  std::map<vcl::TClass, vcl::TClass> itemClasses;
};

// Starts each unit in turn (with the units it uses) and notes what it registers; then makes
// an instance of every registered and form class, with one item in each of its collections,
// to find the classes of its parts: the components on an instance of the first form class.
// Every unit is finished again before it returns.
TClassCatalog CatalogOf(std::initializer_list<vcl::TUnitRef> units, std::initializer_list<vcl::TClass> forms);

// A and B by name, for a listing a reader searches.
void SortByName(std::vector<vcl::TClass>& classes);

}  // namespace kplref
