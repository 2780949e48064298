/*
 * Turns form text into live components. Parse converts syntax errors into EFormError, then a
 * TReader walks the object tree: it constructs each child block's registered class with the root
 * as owner, sets stored properties through their published setters, and queues component
 * references as fixups. Once every block is read, ResolveReferences sets those references by name,
 * and Loaded and EndLoading run on each component in the order it began loading. A failure inside
 * Read frees the components that read created, newest first, ends the root's loading and rethrows.
 * DecodeFormText turns stored bytes into text for both the file readers and the resource reader.
 */
#include "streaming/Reader.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "core/Text.h"

#include <limits>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vcl {

namespace {

std::wstring Quoted(std::wstring_view text) { return L"'" + std::wstring(text) + L"'"; }

// The stored name, or, when the root's owner already has a component of that name (a second
// form of the same class), the first free one of Name_1, Name_2 ...
std::wstring FreeRootName(const TComponent& root, const std::wstring& stored) {
  const TComponent* owner = root.Owner();
  auto taken = [&](const std::wstring& name) {
    const TComponent* found = owner ? owner->FindComponent(name) : nullptr;
    // The root itself holding the name does not count as taken, so rereading into a root that
    // already carries the stored name keeps that name.
    return found && found != &root;
  };
  if (!taken(stored)) return stored;
  // Example: with Form1 and Form1_1 both held by other components, stored Form1 yields Form1_2.
  // The loop has no bound and ends at the first free number.
  for (int number = 1;; ++number) {
    std::wstring name = stored + L"_" + std::to_wstring(number);
    if (!taken(name)) return name;
  }
}

std::wstring Joined(const std::vector<std::wstring>& names) {
  std::wstring text;
  // Example: {a, b, c} gives "a, b, c", and an empty list gives an empty string.
  for (const std::wstring& name : names) text += (text.empty() ? L"" : L", ") + name;
  return text;
}

// A reference to set once every component of the form exists.
struct TFixup {
  // Points at a component or a nested object of one; it is dereferenced only in ResolveReferences,
  // after the whole text is read.
  TObject* target;
  const TPropertyInfo* property;
  std::wstring name;
  TTextPosition position;
};

// Carries one read of one tree into one root. It records what it constructed and what it began
// loading, so that a failure can undo the read and a success can finish it.
class TReader {
public:
  TReader(TComponent& root, const std::wstring& source, TReadMode mode)
      : root_(root), source_(source), mode_(mode) {}

  // On failure the components made so far are freed and the root is left not loading.
  void Read(const TObjectNode& tree) {
    try {
      ReadTree(tree);
    } catch (...) {
      // Reverse creation order, so each component made inside another's block is freed before that
      // component.
      for (auto made = created_.rbegin(); made != created_.rend(); ++made) Free(*made);
      // The root is never in created_ and is not freed here; only its loading state is ended.
      root_.EndLoading();
      throw;
    }
  }

private:
  // Every error carries the source name and a text position. Because the function is noreturn,
  // callers can use it on paths that produce no value.
  [[noreturn]] void Fail(TTextPosition position, std::wstring reason) const {
    throw EFormError(source_, position, std::move(reason));
  }

  // Runs a step that may call into a component (a constructor, a setter); what it raises
  // becomes a form error at that place.
  template <class F>
  void AtPosition(TTextPosition position, F&& step) {
    try {
      step();
    } catch (const EFormError&) {
      // An EFormError passes through untouched so it keeps its original position. Framework
      // exceptions keep their message, standard ones have their narrow what() converted from
      // UTF-8, and any other type propagates unchanged.
      throw;
    } catch (const Exception& error) {
      Fail(position, error.Message());
    } catch (const std::exception& error) {
      Fail(position, FromUtf8(error.what()));
    }
  }

  void ReadTree(const TObjectNode& tree) {
    if (!root_.ClassType()->NameIs(tree.className))
      Fail(tree.classPosition, L"Expected the class " + root_.ClassName() + L", found " + Quoted(tree.className));
    // For the root, designing is switched on before loading starts; children are switched on after
    // BeginLoading. In both cases this happens before any property is set.
    if (mode_ == rmDesigning) root_.SetDesigning(true);
    root_.BeginLoading();
    loading_.push_back(&root_);
    storedRootName_ = tree.name;
    // An empty stored name leaves the root's current name as it is.
    if (!tree.name.empty()) AtPosition(tree.position, [&] { root_.SetName(FreeRootName(root_, tree.name)); });
    ReadProperties(root_, tree.properties);
    for (const TObjectNode& child : tree.children) ReadChild(child, &root_);
    // Runs only after every block is read, so a reference may name a component declared later in
    // the text.
    ResolveReferences();
    // Loaded is followed by EndLoading one component at a time. While an earlier component's
    // Loaded runs, every later component is still loading.
    for (TComponent* component : loading_) {
      component->Loaded();
      component->EndLoading();
    }
  }

  void ReadChild(const TObjectNode& node, TComponent* parent) {
    TClass type = FindClass(node.className);
    // A class that is registered but has no component constructor is rejected below with a
    // different message.
    if (!type) Fail(node.classPosition, L"Unknown class " + Quoted(node.className) + L": expected a registered class");
    const auto construct = type->ComponentConstructor();
    if (!construct) Fail(node.classPosition, L"Expected a component class, found " + Quoted(node.className));

    TComponent* component = nullptr;
    // Every child is owned by the root, however deeply its block is nested; the nesting only
    // decides the parent component.
    AtPosition(node.classPosition, [&] { component = construct(&root_); });
    // Recorded right after construction, so a failure in any later step frees it. If the
    // constructor throws, nothing is recorded.
    created_.push_back(component);
    component->BeginLoading();
    loading_.push_back(component);
    if (mode_ == rmDesigning) component->SetDesigning(true);
    AtPosition(node.position, [&] {
      component->SetName(node.name);
      // The parent is the enclosing block's component, or the root for top-level blocks.
      component->SetParentComponent(parent);
    });
    ReadProperties(*component, node.properties);
    for (const TObjectNode& child : node.children) ReadChild(child, component);
  }

  void ReadProperties(TObject& object, const std::vector<TPropertyNode>& properties) {
    for (const TPropertyNode& property : properties) ReadProperty(object, property);
  }

  // Name or Nested.Name: every step but the last is a published object.
  void ReadProperty(TObject& object, const TPropertyNode& node) {
    // Example: for Font.Height, Font must be a pkObject property; its current object is fetched,
    // and Height is looked up in that object's class and set there. The nested object itself is
    // never replaced.
    TObject* target = &object;
    std::wstring_view path = node.name;
    for (;;) {
      const std::size_t dot = path.find(L'.');
      const std::wstring_view name = path.substr(0, dot);
      // Each step is looked up in the published table of the current target's own class, not the
      // class where the path started.
      const TPropertyInfo* info = PublishedTable(target->ClassType()).FindProperty(name);
      if (!info)
        Fail(node.position, L"Unknown property " + Quoted(name) + L": expected a published property of " +
                                target->ClassName());
      if (dot == std::wstring_view::npos) {
        SetProperty(*target, *info, node.value);
        return;
      }
      if (info->Kind() != pkObject)
        Fail(node.position, L"Expected a published object before '.', but " + Quoted(name) + L" is not one");
      target = std::get<TObject*>(info->Get(*target));
      if (!target) Fail(node.position, L"The object " + Quoted(name) + L" is not there to set");
      path = path.substr(dot + 1);
    }
  }

  void Expect(const TValueNode& value, TValueType type, const wchar_t* expected) const {
    if (value.type != type) Fail(value.position, std::wstring(L"Expected ") + expected);
  }

  // Writability is checked before the setter runs, and anything the setter raises becomes an error
  // at the value's position.
  void Set(TObject& target, const TPropertyInfo& info, const TValueNode& value, TValue stored) {
    if (!info.Writable()) Fail(value.position, L"The property " + Quoted(info.Name()) + L" cannot be written");
    AtPosition(value.position, [&] { info.Set(target, stored); });
  }

  void SetProperty(TObject& target, const TPropertyInfo& info, const TValueNode& value) {
    switch (info.Kind()) {
      case pkInteger: {
        // A name is accepted only when the property has an identifier table that knows it. An
        // unknown name then fails the integer check, and the range check applies to named values
        // as well.
        long long number = value.integer;
        const bool named = value.type == vtIdentifier && info.Identifiers() &&
                           info.Identifiers()->ValueOf(value.text, number);
        if (!named) Expect(value, vtInteger, info.Identifiers() ? L"an integer or a name of a value" : L"an integer");
        if (number < info.Min() || number > info.Max())
          Fail(value.position, L"Number out of range: expected " + std::to_wstring(info.Min()) + L" to " +
                                   std::to_wstring(info.Max()));
        Set(target, info, value, number);
        break;
      }
      case pkBoolean:
        // Only the identifiers True and False, as ClassNameIs compares them, are accepted.
        if (value.type != vtIdentifier || (!ClassNameIs(value.text, L"True") && !ClassNameIs(value.text, L"False")))
          Fail(value.position, L"Expected True or False");
        Set(target, info, value, ClassNameIs(value.text, L"True"));
        break;
      case pkEnumeration: {
        // A value that is not an identifier gets -1 and so produces the same error as an unknown
        // enumerator.
        const int ordinal = value.type == vtIdentifier ? info.Enum()->Ordinal(value.text) : -1;
        if (ordinal < 0)
          Fail(value.position, L"Expected one of " + Joined(info.Enum()->names) + L" (" + info.Enum()->typeName + L")");
        Set(target, info, value, static_cast<long long>(ordinal));
        break;
      }
      case pkSet: {
        Expect(value, vtSet, L"a set such as [a, b]");
        std::uint64_t bits = 0;
        for (const std::wstring& name : value.names) {
          const int ordinal = info.Enum()->Ordinal(name);
          if (ordinal < 0)
            Fail(value.position, L"Unknown enumerator " + Quoted(name) + L": expected one of " +
                                     Joined(info.Enum()->names));
          // Each enumerator sets the bit of its ordinal: [a, c] with ordinals 0 and 2 stores 5. A
          // repeated name sets the same bit again.
          bits |= std::uint64_t{1} << ordinal;
        }
        Set(target, info, value, static_cast<long long>(bits));
        break;
      }
      case pkString:
        Expect(value, vtString, L"a quoted string");
        Set(target, info, value, value.text);
        break;
      case pkFloat:
        // An integer is accepted for a float property and converted, so 3 is stored as 3.0.
        if (value.type != vtFloat && value.type != vtInteger) Fail(value.position, L"Expected a number");
        Set(target, info, value, value.type == vtFloat ? value.real : static_cast<double>(value.integer));
        break;
      case pkBinary:
        Expect(value, vtBinary, L"binary data in { }");
        Set(target, info, value, value.bytes);
        break;
      case pkStrings: ReadStrings(target, info, value); break;
      case pkRect: Set(target, info, value, ReadRect(value)); break;
      case pkCollection: ReadCollection(target, info, value); break;
      case pkObject:
        // An object property takes no value of its own; only its properties can be set, through
        // the dotted form.
        Fail(value.position, L"Expected " + info.Name() + L".<property> = value: " + Quoted(info.Name()) +
                                 L" is an object");
      case pkReference:
        Expect(value, vtIdentifier, L"the name of a component");
        // ResolveReferences later calls the setter directly rather than through Set, so
        // writability has to be checked here, while the value is read.
        if (!info.Writable()) Fail(value.position, L"The property " + Quoted(info.Name()) + L" cannot be written");
        // Only the name is kept for now; the component is looked up once every block exists.
        fixups_.push_back({&target, &info, value.text, value.position});
        break;
      case pkEvent: BindEvent(target, info, value); break;
    }
  }

  TRectValue ReadRect(const TValueNode& value) const {
    // The list needs exactly four numbers and no strings: (10 20 210 170) gives left 10, top 20,
    // right 210, bottom 170.
    if (value.type != vtList || !value.names.empty() || value.numbers.size() != 4)
      Fail(value.position, L"Expected a rectangle: (left top right bottom)");
    int sides[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const long long side = value.numbers[i];
      // Each side is checked against the int range before it is narrowed.
      if (side < std::numeric_limits<int>::min() || side > std::numeric_limits<int>::max())
        Fail(value.position, L"Number out of range in the rectangle");
      sides[i] = static_cast<int>(side);
    }
    return {sides[0], sides[1], sides[2], sides[3]};
  }

  void ReadStrings(TObject& target, const TPropertyInfo& info, const TValueNode& value) {
    Expect(value, vtList, L"a list of strings in ( )");
    // The list is filled in place through the getter's object, and the property's setter is never
    // called.
    auto* strings = dynamic_cast<TStrings*>(std::get<TObject*>(info.Get(target)));
    if (!strings) Fail(value.position, L"The list " + Quoted(info.Name()) + L" is not there to fill");
    AtPosition(value.position, [&] {
      // Cleared first, so the stored lines replace anything the constructor put there.
      strings->Clear();
      for (const std::wstring& line : value.names) strings->Add(line);
    });
  }

  void ReadCollection(TObject& target, const TPropertyInfo& info, const TValueNode& value) {
    Expect(value, vtCollection, L"a collection in < >");
    auto* collection = dynamic_cast<TCollection*>(std::get<TObject*>(info.Get(target)));
    if (!collection) Fail(value.position, L"The collection " + Quoted(info.Name()) + L" is not there to fill");
    // One batch: the collection announces the whole list once, when it is complete.
    collection->BeginUpdate();
    try {
      AtPosition(value.position, [&] { collection->Clear(); });
      for (const TItemNode& item : value.items) {
        TCollectionItem* made = nullptr;
        AtPosition(item.position, [&] { made = collection->Add(); });
        // Item properties go through the same path as component properties, so dotted names and
        // nested collections work inside items.
        ReadProperties(*made, item.properties);
      }
    } catch (...) {
      // The batch is closed before the error propagates, so BeginUpdate and EndUpdate stay paired.
      collection->EndUpdate();
      throw;
    }
    // On success EndUpdate runs inside AtPosition, because announcing the finished list can call
    // into code that throws.
    AtPosition(value.position, [&] { collection->EndUpdate(); });
  }

  void BindEvent(TObject& target, const TPropertyInfo& info, const TValueNode& value) {
    Expect(value, vtIdentifier, L"the name of a published method of the form");
    // Handlers are looked up only in the root's class, whichever component owns the event.
    const TMethodInfo* method = PublishedTable(root_.ClassType()).FindMethod(value.text);
    if (!method)
      Fail(value.position, L"Unknown handler " + Quoted(value.text) + L": expected a published method of " +
                               root_.ClassName());
    // The signatures are compared by value through their pointers.
    if (*method->signature != *info.EventSignature())
      Fail(value.position, L"The handler " + Quoted(value.text) + L" does not match the type of the event " +
                               Quoted(info.Name()));
    Set(target, info, value, method->bind(root_));
  }

  void ResolveReferences() {
    for (const TFixup& fixup : fixups_) {
      // A name matching the root's stored name or its current name means the root itself. Example:
      // a root renamed to Form1_1 still resolves Form1. Any other name is looked up among the
      // root's owned components.
      TComponent* component =
          ClassNameIs(storedRootName_, fixup.name) || ClassNameIs(root_.Name(), fixup.name) ? &root_
                                                                                : root_.FindComponent(fixup.name);
      if (!component)
        Fail(fixup.position, L"Unknown component " + Quoted(fixup.name) + L": expected a component of " +
                                 (root_.Name().empty() ? root_.ClassName() : root_.Name()));
      // The found component must inherit from the class that the property declares.
      if (!component->InheritsFrom(fixup.property->ObjectClass()))
        Fail(fixup.position, L"Expected a " + std::wstring(fixup.property->ObjectClass()->Name()) + L", but " +
                                 fixup.name + L" is a " + component->ClassName());
      AtPosition(fixup.position, [&] { fixup.property->Set(*fixup.target, component); });
    }
  }

  TComponent& root_;
  // A reference to the caller's string, so the reader must not outlive it.
  const std::wstring& source_;
  TReadMode mode_;
  // The root's name in the text, which its own references use, whatever name it was given.
  std::wstring storedRootName_;
  // Holds only the components this read constructed; the root is never here, so a failure never
  // frees it.
  std::vector<TComponent*> created_;
  // The root first, then children in creation order; this order drives the Loaded calls.
  std::vector<TComponent*> loading_;
  std::vector<TFixup> fixups_;
};

TObjectNode Parse(std::wstring_view text, const std::wstring& source) {
  try {
    return ParseForm(text);
  } catch (const TSyntaxError& error) {
    // Syntax errors carry only a position; the source name is added here.
    throw EFormError(source, error.Position(), error.Message());
  }
}

std::wstring ReadFileText(const std::wstring& path) {
  // Binary mode, so the bytes reach DecodeFormText without any newline translation.
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  // Position {0, 0} marks an error that has no place in the text.
  if (!file) throw EFormError(path, {0, 0}, L"Cannot open the file");
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return DecodeFormText(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size());
}

}  // namespace

EFormError::EFormError(std::wstring source, TTextPosition position, std::wstring reason)
    : Exception(source + L"(" + std::to_wstring(position.line) + L"," + std::to_wstring(position.column) +
                L"): " + reason),
      source_(std::move(source)), position_(position), reason_(std::move(reason)) {}

void ReadRootComponent(TComponent& root, std::wstring_view text, const std::wstring& source, TReadMode mode) {
  const TObjectNode tree = Parse(text, source);
  TReader(root, source, mode).Read(tree);
}

std::unique_ptr<TComponent> ReadComponent(std::wstring_view text, const std::wstring& source, TReadMode mode) {
  const TObjectNode tree = Parse(text, source);
  TClass type = FindClass(tree.className);
  // The outer block must name a registered component class, whose constructor is then called with
  // no owner.
  if (!type || !type->ComponentConstructor())
    throw EFormError(source, tree.classPosition,
                     L"Unknown class " + Quoted(tree.className) + L": expected a registered component class");
  std::unique_ptr<TComponent> root;
  try {
    root.reset(type->ComponentConstructor()(nullptr));
  } catch (const Exception& error) {
    // Only framework exceptions are converted here; any other exception from the constructor
    // propagates unchanged.
    throw EFormError(source, tree.classPosition, error.Message());
  }
  // If the read throws, the unique_ptr frees the root as the exception leaves.
  TReader(*root, source, mode).Read(tree);
  return root;
}

std::wstring DecodeFormText(const std::byte* bytes, std::size_t size) {
  auto at = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The bytes FF FE mark UTF-16 little-endian. Each pair is read low byte first, so 41 00 becomes
  // L'A', and an odd trailing byte is dropped.
  if (size >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
    std::wstring text;
    for (std::size_t i = 2; i + 1 < size; i += 2) text += static_cast<wchar_t>(at(i) | (at(i + 1) << 8));
    return text;
  }
  // EF BB BF is the UTF-8 mark and is skipped. Everything else, including UTF-16 without a mark,
  // is decoded as UTF-8.
  std::size_t start = size >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF ? 3 : 0;
  return FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes) + start, size - start));
}

void ReadRootComponentFromFile(TComponent& root, const std::wstring& path, TReadMode mode) {
  ReadRootComponent(root, ReadFileText(path), path, mode);
}

std::unique_ptr<TComponent> ReadComponentFromFile(const std::wstring& path, TReadMode mode) {
  return ReadComponent(ReadFileText(path), path, mode);
}

}  // namespace vcl
