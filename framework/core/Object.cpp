/*
 * Defines TObject's root class record and the class queries: ancestry by walking parent links, and
 * names compared with bit 0x20 of each character ignored.
 */
#include "core/Object.h"

namespace vcl {

namespace {
constexpr TMetaClass objectClass(L"TObject", nullptr, nullptr, nullptr);
}

TClass TObject::StaticClass() noexcept { return &objectClass; }

bool TMetaClass::InheritsFrom(TClass ancestor) const noexcept {
  // A class counts as its own ancestor; a null ancestor never matches, since the loop stops before
  // c is null.
  for (TClass c = this; c; c = c->Parent())
    if (c == ancestor) return true;
  return false;
}

bool ClassNameIs(std::wstring_view className, std::wstring_view name) noexcept {
  if (name.empty() || name.size() != className.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((className[i] | 0x20) != (name[i] | 0x20)) return false;
  return true;
}

bool TMetaClass::NameIs(std::wstring_view name) const noexcept {
  return ClassNameIs(name_, name);
}

}  // namespace vcl
