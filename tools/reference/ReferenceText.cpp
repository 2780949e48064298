#include "ReferenceText.h"

#include "core/Text.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <string_view>

namespace kplref {

namespace {

using vcl::TClass;
using vcl::TPropertyInfo;

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
  for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Text in a table cell: a "|" would end the cell.
std::wstring Cell(std::wstring text) {
  ReplaceAll(text, L"|", L"\\|");
  return text;
}

std::wstring Code(const std::wstring& text) { return L"`" + text + L"`"; }

// The anchor GitHub gives a heading of one word.
std::wstring Anchor(std::wstring_view heading) {
  std::wstring anchor;
  for (wchar_t c : heading)
    if (c == L' ')
      anchor += L'-';
    else if (std::iswalnum(c) || c == L'_' || c == L'-')
      anchor += static_cast<wchar_t>(std::towlower(c));
  return anchor;
}

std::wstring EnumHeading(const vcl::TEnumInfo& names) { return names.typeName + L" (enumeration)"; }

std::wstring Quoted(const std::wstring& text) {
  std::wstring quoted = L"'";
  for (wchar_t c : text) quoted += c == L'\'' ? std::wstring(L"''") : std::wstring(1, c);
  return quoted + L"'";
}

std::wstring SetText(long long bits, const vcl::TEnumInfo& names) {
  std::wstring text = L"[";
  for (std::size_t i = 0; i < names.names.size(); ++i)
    if (static_cast<std::uint64_t>(bits) & (std::uint64_t{1} << i))
      text += (text.size() > 1 ? L", " : L"") + names.names[i];
  return text + L"]";
}

bool DeclaresItself(TClass type) {
  const auto declare = type->DeclarePublished();
  return declare && (!type->Parent() || declare != type->Parent()->DeclarePublished());
}

bool Declares(const vcl::TPublishedTable& table, const std::wstring& name) {
  return table.FindProperty(name) != nullptr;
}

class TWriter {
public:
  explicit TWriter(const TClassCatalog& catalog) : catalog_(catalog) {
    auto add = [this](TClass type) {
      if (std::find(documented_.begin(), documented_.end(), type) == documented_.end()) documented_.push_back(type);
    };
    for (const TUnitClasses& unit : catalog.units)
      for (TClass type : unit.classes) add(type);
    for (TClass type : catalog.forms) add(type);
    for (TClass type : catalog.parts) add(type);
    // Ancestors that declare something: a class's inherited entries point to them.
    for (std::size_t i = 0; i < documented_.size(); ++i)
      for (TClass ancestor = documented_[i]->Parent(); ancestor; ancestor = ancestor->Parent())
        if (DeclaresItself(ancestor)) add(ancestor);
    SortByName(documented_);
    for (TClass type : documented_) own_.emplace(type, std::make_unique<vcl::TPublishedTable>(OwnDeclaration(type)));
  }

  std::wstring Text() {
    Introduction();
    Units();
    out_ += L"\n## Classes\n";
    for (TClass type : documented_) Class(type);
    Enumerations();
    return out_;
  }

private:
  bool Documented(TClass type) const {
    return std::find(documented_.begin(), documented_.end(), type) != documented_.end();
  }
  std::wstring Link(TClass type) const {
    const std::wstring name(type->Name());
    return Documented(type) ? L"[" + name + L"](#" + Anchor(name) + L")" : name;
  }
  const vcl::TPublishedTable& Own(TClass type) const { return *own_.at(type); }

  // The nearest ancestor that declares that name itself.
  TClass DeclaringAncestor(TClass type, const std::wstring& name) const {
    for (TClass ancestor = type->Parent(); ancestor; ancestor = ancestor->Parent())
      if (DeclaresItself(ancestor) && Declares(Own(ancestor), name)) return ancestor;
    return nullptr;
  }

  void Introduction() {
    out_ +=
        L"# Component reference\n\n"
        L"Every class a form can hold, with its published properties and events, made by\n"
        L"`scripts/reference` from the framework's published-property tables and class registry:\n"
        L"do not edit it, run `scripts/reference` after changing a class (the `reference_docs` test\n"
        L"fails while this page differs from the code).\n\n"
        L"Each class lists what it declares itself, in declaration order: a property's type, its\n"
        L"default (a value the form writer leaves out), and when the form writer stores it; a\n"
        L"property that an ancestor declared too is redeclared here, in the ancestor's place. Then\n"
        L"come the entries it inherits, grouped by the ancestor that declares them, in declaration\n"
        L"order. An object property (a font) is stored as its own properties (`Font.Height = -11`).\n";
  }

  void Units() {
    out_ += L"\n## Classes by unit\n\n"
            L"The form reader makes a class once the unit that registers it has started\n"
            L"(`vcl::TUnitScope`). A program registers its own form class, derived from a form class.\n\n"
            L"| unit | registers |\n|---|---|\n";
    auto row = [this](const std::wstring& unit, const std::vector<TClass>& classes) {
      std::wstring links;
      for (TClass type : classes) links += (links.empty() ? L"" : L", ") + Link(type);
      out_ += L"| " + unit + L" | " + links + L" |\n";
    };
    for (const TUnitClasses& unit : catalog_.units)
      if (!unit.classes.empty()) row(Code(unit.unit), unit.classes);
    row(L"form classes (not registered)", catalog_.forms);
    row(L"parts the classes above hold", catalog_.parts);
  }

  void Class(TClass type) {
    out_ += L"\n### " + std::wstring(type->Name()) + L"\n\n";
    std::wstring ancestry;
    for (TClass ancestor = type->Parent(); ancestor; ancestor = ancestor->Parent())
      ancestry += (ancestry.empty() ? L"" : L" > ") + Link(ancestor);
    if (!ancestry.empty()) out_ += L"Derives from " + ancestry + L".\n";
    if (auto item = catalog_.itemClasses.find(type); item != catalog_.itemClasses.end())
      out_ += L"Its items are " + Link(item->second) + L".\n";

    std::vector<const TPropertyInfo*> properties;
    std::vector<const TPropertyInfo*> events;
    for (const TPropertyInfo& info : Own(type).Properties())
      (info.Kind() == vcl::pkEvent ? events : properties).push_back(&info);
    if (properties.empty() && events.empty()) out_ += L"\nIt declares no property of its own.\n";
    if (!properties.empty()) {
      out_ += L"\n| property | type | default | stored |\n|---|---|---|---|\n";
      for (const TPropertyInfo* info : properties)
        out_ += L"| " + NameCell(type, *info) + L" | " + Cell(TypeText(*info, [this](TClass c) { return Link(c); })) + L" | " + Cell(DefaultText(*info)) +
                L" | " + StoredText(*info) + L" |\n";
    }
    if (!events.empty()) {
      out_ += L"\n| event | handler |\n|---|---|\n";
      for (const TPropertyInfo* info : events)
        out_ += L"| " + NameCell(type, *info) + L" | " + Code(SignatureText(*info->EventSignature())) + L" |\n";
    }
    Inherited(type);
  }

  std::wstring NameCell(TClass type, const TPropertyInfo& info) const {
    const TClass ancestor = type->Parent() ? DeclaringAncestor(type, info.Name()) : nullptr;
    return ancestor ? info.Name() + L" (redeclares " + Link(ancestor) + L"'s)" : info.Name();
  }

  void Inherited(TClass type) {
    // Ancestor by ancestor, the furthest first: the order of the class's table.
    std::vector<std::pair<TClass, std::wstring>> groups;
    for (const TPropertyInfo& info : vcl::PublishedTable(type).Properties()) {
      if (Declares(Own(type), info.Name())) continue;
      const TClass ancestor = DeclaringAncestor(type, info.Name());
      auto group = std::find_if(groups.begin(), groups.end(), [ancestor](const auto& g) { return g.first == ancestor; });
      if (group == groups.end()) group = groups.insert(groups.end(), {ancestor, L""});
      group->second += (group->second.empty() ? L"" : L", ") + info.Name();
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return b.first->InheritsFrom(a.first) && a.first != b.first; });
    if (groups.empty()) return;
    out_ += L"\nInherited:\n\n";
    for (const auto& [ancestor, names] : groups) out_ += L"- from " + Link(ancestor) + L": " + names + L"\n";
  }

  void Enumerations() {
    std::map<std::wstring, const vcl::TEnumInfo*> enums;
    for (TClass type : documented_)
      for (const TPropertyInfo& info : Own(type).Properties())
        if (info.Enum()) enums.emplace(info.Enum()->typeName, info.Enum());
    if (enums.empty()) return;
    out_ += L"\n## Enumerations\n\nThe values of the enumeration and set properties, in ordinal order.\n";
    for (const auto& [name, info] : enums) {
      std::wstring values;
      for (const std::wstring& value : info->names) values += (values.empty() ? L"" : L", ") + Code(value);
      out_ += L"\n### " + EnumHeading(*info) + L"\n\n" + values + L"\n";
    }
  }

  const TClassCatalog& catalog_;
  std::vector<TClass> documented_;
  std::map<TClass, std::unique_ptr<vcl::TPublishedTable>> own_;
  std::wstring out_;
};

}  // namespace

vcl::TPublishedTable OwnDeclaration(TClass type) {
  vcl::TPublishedTable table;
  if (DeclaresItself(type)) type->DeclarePublished()(table);
  return table;
}

std::wstring TypeText(const TPropertyInfo& info, const std::function<std::wstring(TClass)>& link) {
  const auto objectClass = [&info, &link] { return link(info.ObjectClass()); };
  const auto enumLink = [&info] {
    return L"[" + info.Enum()->typeName + L"](#" + Anchor(EnumHeading(*info.Enum())) + L")";
  };
  std::wstring text;
  switch (info.Kind()) {
    case vcl::pkInteger:
      text = L"Integer";
      if (info.Min() != std::numeric_limits<int>::min() || info.Max() != std::numeric_limits<int>::max())
        text += L" " + std::to_wstring(info.Min()) + L".." + std::to_wstring(info.Max());
      if (info.Identifiers()) text += L" or a name";
      break;
    case vcl::pkBoolean: text = L"Boolean"; break;
    case vcl::pkEnumeration: text = enumLink(); break;
    case vcl::pkSet: text = L"set of " + enumLink(); break;
    case vcl::pkString: text = L"String"; break;
    case vcl::pkFloat: text = L"Float"; break;
    case vcl::pkBinary: text = L"Binary"; break;
    case vcl::pkRect: text = L"Rectangle"; break;
    case vcl::pkStrings: text = L"Strings (" + objectClass() + L")"; break;
    case vcl::pkCollection: text = L"Collection " + objectClass(); break;
    case vcl::pkReference: text = L"Reference to " + objectClass(); break;
    case vcl::pkObject: text = L"Object " + objectClass(); break;
    case vcl::pkEvent: text = L"Event"; break;
  }
  const bool editedInPlace =
      info.Kind() == vcl::pkObject || info.Kind() == vcl::pkCollection || info.Kind() == vcl::pkStrings;
  if (!info.Writable() && !editedInPlace) text += L", read-only";
  return text;
}

std::wstring DefaultText(const TPropertyInfo& info) {
  if (info.StoredRule() != TPropertyInfo::TStoredRule::srNotDefault) return L"";
  const vcl::TValue& value = info.DefaultValue();
  switch (info.Kind()) {
    case vcl::pkInteger: {
      const long long number = std::get<long long>(value);
      const std::wstring* name = info.Identifiers() ? info.Identifiers()->NameOf(number) : nullptr;
      return Code(name ? *name : std::to_wstring(number));
    }
    case vcl::pkBoolean: return Code(std::get<bool>(value) ? L"True" : L"False");
    case vcl::pkEnumeration: {
      const auto ordinal = static_cast<std::size_t>(std::get<long long>(value));
      return Code(ordinal < info.Enum()->names.size() ? info.Enum()->names[ordinal] : std::to_wstring(ordinal));
    }
    case vcl::pkSet: return Code(SetText(std::get<long long>(value), *info.Enum()));
    case vcl::pkString: return Code(Quoted(std::get<std::wstring>(value)));
    case vcl::pkFloat: return Code(vcl::Format(L"%g", std::get<double>(value)));
    case vcl::pkRect: {
      const vcl::TRectValue& rect = std::get<vcl::TRectValue>(value);
      return Code(vcl::Format(L"(%d %d %d %d)", rect.left, rect.top, rect.right, rect.bottom));
    }
    case vcl::pkBinary: return Code(L"{ " + std::to_wstring(std::get<vcl::TBytes>(value).size()) + L" bytes }");
    default: return L"";
  }
}

std::wstring StoredText(const TPropertyInfo& info) {
  switch (info.StoredRule()) {
    case TPropertyInfo::TStoredRule::srNever: return L"never (read when present)";
    case TPropertyInfo::TStoredRule::srNotDefault: return L"when not the default";
    case TPropertyInfo::TStoredRule::srPredicate: return L"when the class's rule says";
    case TPropertyInfo::TStoredRule::srAlways: break;
  }
  switch (info.Kind()) {
    case vcl::pkReference: return L"when set";
    case vcl::pkEvent: return L"when bound to a method";
    case vcl::pkObject: return L"its properties, each by its rule";
    default: return L"always";
  }
}

std::wstring SignatureText(const std::type_info& signature) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(signature.name(), nullptr, nullptr, &status), &std::free);
  std::wstring text = vcl::FromUtf8(status == 0 ? demangled.get() : signature.name());
  // The names the headers use, not the ones the compiler resolved them to.
  for (auto [from, to] : {std::pair<std::wstring_view, std::wstring_view>{L"vcl::", L""},
                          {L"kpl::", L""},
                          {L"HBITMAP__*", L"HBITMAP"},
                          {L"tagPOINT", L"POINT"},
                          {L"tagRECT", L"RECT"},
                          {L"std::__cxx11::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >",
                           L"std::wstring"},
                          {L"void (", L"void("}})
    ReplaceAll(text, from, to);
  static const std::wregex vector(L"std::vector<([\\w:]+), std::allocator<\\1> >");
  static const std::wregex constReference(L"([\\w:<>]+) const&");
  return std::regex_replace(std::regex_replace(text, vector, L"std::vector<$1>"), constReference, L"const $1&");
}

std::wstring ReferenceText(const TClassCatalog& catalog) { return TWriter(catalog).Text(); }

}  // namespace kplref
