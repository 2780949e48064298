/*
 * Finds and builds published tables, and every lookup matches names with ClassNameIs, so letter
 * case is ignored. PublishedTable caches one table per class. Each table starts as a copy of the
 * parent's and then runs the class's own declaration, whose entries replace inherited ones of the
 * same name in place.
 */
#include "core/Published.h"

#include "core/Exceptions.h"

#include <map>
#include <memory>

namespace vcl {

int TEnumInfo::Ordinal(std::wstring_view name) const noexcept {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (ClassNameIs(names[i], name)) return static_cast<int>(i);
  return -1;
}

namespace {

bool SameValue(const TValue& a, const TValue& b) {
  // Different alternatives never match: an integer Default given to a float property stays long
  // long while Get yields double, so that property is always stored.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        // An std::any has no equality, so such a value always differs from the default.
        if constexpr (std::is_same_v<V, std::any>)
          return false;
        else
          return value == std::get<V>(b);
      },
      a);
}

}  // namespace

const std::wstring* TIdentifierMap::NameOf(long long value) const noexcept {
  // When several names share one value, the first entry wins.
  for (const auto& [name, named] : entries)
    if (named == value) return &name;
  return nullptr;
}

bool TIdentifierMap::ValueOf(std::wstring_view name, long long& value) const noexcept {
  for (const auto& [candidate, named] : entries)
    if (ClassNameIs(candidate, name)) {
      value = named;
      return true;
    }
  return false;
}

bool TPropertyInfo::IsStored(const TObject& object) const {
  switch (stored_) {
    case TStoredRule::srNever: return false;
    // With a Default the rule goes by value alone; the reference and event checks below are
    // skipped.
    case TStoredRule::srNotDefault: return !SameValue(Get(object), default_);
    case TStoredRule::srPredicate: return storedWhen_(object);
    case TStoredRule::srAlways: break;
  }
  // Without a rule of their own, a reference is stored when set and an event when bound to
  // a published method: neither can be written otherwise.
  if (kind_ == pkReference) return std::get<TObject*>(Get(object)) != nullptr;
  if (kind_ == pkEvent) return !std::get<std::wstring>(Get(object)).empty();
  return true;
}

const TPropertyInfo* TPublishedTable::FindProperty(std::wstring_view name) const noexcept {
  for (const TPropertyInfo& info : properties_)
    if (ClassNameIs(info.Name(), name)) return &info;
  return nullptr;
}

const TMethodInfo* TPublishedTable::FindMethod(std::wstring_view name) const noexcept {
  for (const TMethodInfo& info : methods_)
    if (ClassNameIs(info.name, name)) return &info;
  return nullptr;
}

TPropertyInfo& TPublishedTable::AddProperty(TPropertyInfo info) {
  if ((info.kind_ == pkEnumeration || info.kind_ == pkSet) && !info.enum_)
    throw EConvertError(L"The published property " + info.name_ + L" needs its enumerator names");
  // The limit is 64 because SetToBits packs a set's bits into one long long.
  if (info.kind_ == pkSet && info.enum_->names.size() > 64)
    throw EConvertError(L"The published set " + info.name_ + L" has more than 64 enumerators");
  for (TPropertyInfo& existing : properties_)
    if (ClassNameIs(existing.name_, info.name_)) return existing = std::move(info);
  return properties_.emplace_back(std::move(info));
}

void TPublishedTable::AddMethod(TMethodInfo info) {
  for (TMethodInfo& existing : methods_)
    if (ClassNameIs(existing.name, info.name)) {
      existing = std::move(info);
      return;
    }
  methods_.push_back(std::move(info));
}

const TPublishedTable& PublishedTable(TClass type) {
  // Tables live for the whole program and each map node owns one, so the references handed out
  // stay valid.
  static std::map<TClass, std::unique_ptr<TPublishedTable>> tables;
  if (auto found = tables.find(type); found != tables.end()) return *found->second;

  TClass parent = type->Parent();
  // The recursion builds each ancestor first, and the child starts as a copy of its parent's
  // table.
  auto table = parent ? std::make_unique<TPublishedTable>(PublishedTable(parent))
                      : std::make_unique<TPublishedTable>();
  // A class that declares nothing itself reaches its parent's declaration: skip it then.
  const auto declare = type->DeclarePublished();
  // A subclass of TGauge without its own declaration inherits TGauge's pointer, which equals the
  // parent's, so it adds nothing twice.
  if (declare && (!parent || declare != parent->DeclarePublished())) declare(*table);
  return *tables.emplace(type, std::move(table)).first->second;
}

}  // namespace vcl
