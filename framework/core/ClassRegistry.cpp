/*
 * Keeps the registered classes in one vector, in registration order. Registering looks each name
 * up through FindClass first, so no two registered classes share a name that FindClass matches.
 */
#include "core/ClassRegistry.h"

#include "core/Exceptions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vcl {

namespace {

// A function-local static is built on first use, so registration works from any start-up code
// whatever the order of static initialisation.
std::vector<TClass>& Registered() {
  static std::vector<TClass> classes;
  return classes;
}

}  // namespace

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass type : classes) {
    TClass existing = FindClass(type->Name());
    // The same class again is skipped; a different class with a matching name is refused.
    if (existing == type) continue;
    if (existing)
      throw EConvertError(L"A class named " + std::wstring(type->Name()) + L" is already registered");
    Registered().push_back(type);
  }
}

void UnregisterClasses(std::initializer_list<TClass> classes) {
  for (TClass type : classes) std::erase(Registered(), type);
}

TClass FindClass(std::wstring_view name) noexcept {
  const auto& classes = Registered();
  auto found = std::find_if(classes.begin(), classes.end(), [name](TClass type) { return type->NameIs(name); });
  return found == classes.end() ? nullptr : *found;
}

std::vector<TClass> RegisteredClasses() { return Registered(); }

}  // namespace vcl
