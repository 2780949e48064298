#pragma once
// The classes the form reader may construct by name. A unit's start-up (or main, or a test)
// registers them explicitly: nothing is registered by static initialisation.

#include "core/Object.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace vcl {

// Registering a class twice is harmless; another class of the same name is refused.
void RegisterClasses(std::initializer_list<TClass> classes);
void UnregisterClasses(std::initializer_list<TClass> classes);
// The registered class of that name, letter case aside; null when there is none.
TClass FindClass(std::wstring_view name) noexcept;
// Every registered class, in the order of registration.
std::vector<TClass> RegisteredClasses();

}  // namespace vcl
