/*
 * Turns a live component tree into the syntax tree that PrintForm prints. TWriter starts at the
 * root and, for each component, collects its stored published properties, flattening nested
 * objects into dotted names. It then finds that component's children by scanning every component
 * the root owns for those whose parent component is it. WriteComponent prints the resulting tree,
 * and WriteComponentToFile saves that text as UTF-8.
 */
#include "streaming/Writer.h"

#include "core/Exceptions.h"
#include "core/Published.h"
#include "core/Text.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vcl {

namespace {

class TWriter {
public:
  explicit TWriter(const TComponent& root) : root_(root) {}

  TObjectNode Component(const TComponent& component) const {
    TObjectNode node;
    node.name = component.Name();
    node.className = component.ClassName();
    Properties(component, L"", node.properties);
    const bool isRoot = &component == &root_;
    // Every level scans the root's whole component list, so children appear in the root's order.
    // Owned components that have no parent are nested directly under the root.
    for (int i = 0; i < root_.ComponentCount(); ++i) {
      const TComponent* child = root_.Components(i);
      const TComponent* parent = child->GetParentComponent();
      if (parent == &component || (isRoot && !parent)) node.children.push_back(Component(*child));
    }
    return node;
  }

private:
  void Properties(const TObject& object, const std::wstring& prefix, std::vector<TPropertyNode>& out) const {
    for (const TPropertyInfo& info : PublishedTable(object.ClassType()).Properties()) {
      // A property whose stored rule says no is left out entirely, nested objects included.
      if (!info.IsStored(object)) continue;
      const TValue value = info.Get(object);
      if (info.Kind() == pkObject) {
        // A null nested object writes nothing; otherwise its properties appear as Prefix.Name,
        // such as Font.Height, and recurse for deeper objects.
        if (const TObject* nested = std::get<TObject*>(value)) Properties(*nested, prefix + info.Name() + L".", out);
        continue;
      }
      TPropertyNode node;
      node.name = prefix + info.Name();
      // A value that cannot be stored drops only this property, not the whole write.
      if (Value(info, value, node.value)) out.push_back(std::move(node));
    }
  }

  // False when the value cannot be stored (a reference to a component outside the form).
  bool Value(const TPropertyInfo& info, const TValue& value, TValueNode& node) const {
    switch (info.Kind()) {
      case pkInteger:
        node.type = vtInteger;
        node.integer = std::get<long long>(value);
        // An integer that has a name in the identifier table is written as that name, which the
        // reader maps back to the number.
        if (const std::wstring* name = info.Identifiers() ? info.Identifiers()->NameOf(node.integer) : nullptr) {
          node.type = vtIdentifier;
          node.text = *name;
        }
        return true;
      case pkBoolean:
        node.type = vtIdentifier;
        node.text = std::get<bool>(value) ? L"True" : L"False";
        return true;
      case pkEnumeration: {
        const long long ordinal = std::get<long long>(value);
        const auto& names = info.Enum()->names;
        // An ordinal outside the enumerator list has no name to write, so it throws instead of
        // writing a number.
        if (ordinal < 0 || ordinal >= static_cast<long long>(names.size()))
          throw EConvertError(L"The value of " + info.Name() + L" is no enumerator of " + info.Enum()->typeName);
        node.type = vtIdentifier;
        node.text = names[static_cast<std::size_t>(ordinal)];
        return true;
      }
      case pkSet: {
        node.type = vtSet;
        const auto bits = static_cast<std::uint64_t>(std::get<long long>(value));
        const auto& names = info.Enum()->names;
        // Only bits that have enumerators are written. Example: bits 5 with names a, b, c give [a,
        // c].
        for (std::size_t i = 0; i < names.size(); ++i)
          if (bits & (std::uint64_t{1} << i)) node.names.push_back(names[i]);
        return true;
      }
      case pkString:
        node.type = vtString;
        node.text = std::get<std::wstring>(value);
        return true;
      case pkFloat:
        node.type = vtFloat;
        node.real = std::get<double>(value);
        // Infinity and NaN throw, because the text has no way to express them.
        if (!std::isfinite(node.real))
          throw EConvertError(L"The value of " + info.Name() + L" is not a finite number and cannot be stored");
        return true;
      case pkBinary:
        node.type = vtBinary;
        node.bytes = std::get<TBytes>(value);
        return true;
      case pkRect: {
        node.type = vtList;
        const auto& rect = std::get<TRectValue>(value);
        node.numbers = {rect.left, rect.top, rect.right, rect.bottom};
        return true;
      }
      case pkStrings: {
        node.type = vtList;
        const auto* strings = dynamic_cast<const TStrings*>(std::get<TObject*>(value));
        if (!strings) return false;
        for (int i = 0; i < strings->Count(); ++i) node.names.push_back(strings->Strings(i));
        return true;
      }
      case pkCollection: {
        node.type = vtCollection;
        const auto* collection = dynamic_cast<const TCollection*>(std::get<TObject*>(value));
        if (!collection) return false;
        for (int i = 0; i < collection->Count(); ++i) {
          TItemNode item;
          // Items start with no prefix, so their nested objects get dotted names relative to the
          // item.
          Properties(*collection->Items(i), L"", item.properties);
          node.items.push_back(std::move(item));
        }
        return true;
      }
      case pkReference: {
        const auto* component = dynamic_cast<const TComponent*>(std::get<TObject*>(value));
        // Only the root, or a named component the root owns, can be written, because the reader
        // resolves names against the root. A null reference also fails this test and is dropped.
        const bool reachable = component == &root_ || (component && component->Owner() == &root_);
        if (!reachable || component->Name().empty()) return false;
        node.type = vtIdentifier;
        node.text = component->Name();
        return true;
      }
      case pkEvent:
        node.type = vtIdentifier;
        node.text = std::get<std::wstring>(value);
        // An empty handler name means no handler is bound, so nothing is written.
        return !node.text.empty();
      case pkObject: break;
    }
    return false;
  }

  const TComponent& root_;
};

}  // namespace

TObjectNode ComponentToTree(const TComponent& root) { return TWriter(root).Component(root); }

std::wstring WriteComponent(const TComponent& root) { return PrintForm(ComponentToTree(root)); }

void WriteComponentToFile(const TComponent& root, const std::wstring& path) {
  const std::string text = ToUtf8(WriteComponent(root));
  std::ofstream file(std::filesystem::path(path), std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The stream state is checked after the write, so a failed open and a failed write both surface
  // here.
  if (!file) throw Exception(L"Cannot write the form file " + path);
}

}  // namespace vcl
