#pragma once
// Published properties, events and methods: what the form reader sets and the form writer
// stores.
//
// A class declares its own in declaration order, in a public static member
// `DeclarePublished(vcl::TPublishedTable&)` that VCL_CLASS picks up. A class inherits its
// parent's table; redeclaring a name replaces that entry in its place. Tables are built on
// first use, so nothing depends on static initialisation or on the linker keeping an object.
//
//   // Gauge.h
//   enum class TGaugeKind { gkBar, gkPie };
//   enum class TGaugeOption { goBorder, goText };
//   class TGauge : public vcl::TComponent {
//     VCL_CLASS(TGauge, vcl::TComponent)
//   public:
//     static void DeclarePublished(vcl::TPublishedTable& table);
//     bool Active() const;               void SetActive(bool active);
//     TGaugeKind Kind() const;           void SetKind(TGaugeKind kind);
//     vcl::TEnumSet<TGaugeOption> Options() const;  void SetOptions(vcl::TEnumSet<TGaugeOption>);
//     ...
//   };
//
//   // Gauge.cpp
//   const vcl::TEnumInfo gaugeKinds{L"TGaugeKind", {L"gkBar", L"gkPie"}};
//   const vcl::TEnumInfo gaugeOptions{L"TGaugeOption", {L"goBorder", L"goText"}};
//   void TGauge::DeclarePublished(vcl::TPublishedTable& table) {
//     table.Property(L"Active", &TGauge::Active, &TGauge::SetActive);         // always stored
//     table.Property(L"Max", &TGauge::Max, &TGauge::SetMax).Default(100);   // when not 100
//     table.Property(L"Kind", &TGauge::Kind, &TGauge::SetKind, gaugeKinds);
//     table.Property(L"Options", &TGauge::Options, &TGauge::SetOptions, gaugeOptions);
//     table.Property(L"Hint", &TGauge::Hint, &TGauge::SetHint).Default(L"");  // when not empty
//     table.Property(L"Font", &TGauge::Font, &TGauge::SetFont);       // Font.Height = -10
//     table.Property(L"Icon", &TGauge::Icon, &TGauge::SetIcon).Stored(&TGauge::HasIcon);
//     table.Property(L"Marks", &TGauge::Marks, nullptr);              // < item ... end >
//     table.Property(L"Images", &TGauge::Images, &TGauge::SetImages); // Images = ImageList1
//     table.Property(L"OnChange", &TGauge::OnChange, &TGauge::SetOnChange);
//   }
//
// The kind follows the getter's type:
//   bool                      Boolean       Active = True
//   integral                  Integer       Max = 100, Color = $00FF00 (range of the type);
//                                           Color = clBtnFace with .Identifiers(names)
//   enum + TEnumInfo          Enumeration   Kind = gkPie
//   TEnumSet<E> + TEnumInfo   Set           Options = [goBorder, goText]
//   std::wstring              String        Hint = 'It''s'#13#10'two lines'
//   double, float             Float         Ratio = 1.5
//   RECT (left top right bottom) Rectangle  Clip = (10 20 210 170)
//   TBytes                    Binary        Data = { 00FF10 }
//   TStrings*                 Strings       Lines = ( 'one' 'two' )
//   TCollection* (derived)    Collection    Marks = < item Value = 1 end >
//   TComponent* (derived)     Reference     Images = ImageList1 (resolved after the read)
//   other TPersistent*        Object        Font.Height = -10 (edited in place; setter unused)
//   TEvent<void(Args...)>     Event         OnChange = Form1GaugeChange
//
// A form publishes the methods that stored events name; the reader binds an event only to a
// method of the same signature:
//   table.Method(L"Gauge1Change", &TForm1::Gauge1Change);
//
// A value that has no accessor pair of its own (the bytes of a graphic) is published through
// callables:
//   table.Property(L"Data", [](const TGraphic& g) { return Bytes(g); },
//                  [](TGraphic& g, const TBytes& data) { Load(g, data); });

#include "core/Bytes.h"
#include "core/Collection.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Object.h"
#include "core/StringList.h"

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace vcl {

// The enumerator names of an enumeration, in ordinal order.
struct TEnumInfo {
  std::wstring typeName;
  std::vector<std::wstring> names;
  // The ordinal of a name, letter case aside; -1 when there is none.
  int Ordinal(std::wstring_view name) const noexcept;
};

// Names for particular values of an integer property, as colours have (Color = clBtnFace).
struct TIdentifierMap {
  std::vector<std::pair<std::wstring, long long>> entries;
  // Null when the value has no name.
  const std::wstring* NameOf(long long value) const noexcept;
  // Letter case aside; false when there is no such name.
  bool ValueOf(std::wstring_view name, long long& value) const noexcept;
};

enum class TPropertyKind {
  pkInteger, pkBoolean, pkEnumeration, pkSet, pkString, pkFloat, pkBinary,
  pkStrings, pkCollection, pkReference, pkObject, pkEvent, pkRect
};
using enum TPropertyKind;

// A rectangle property's value: one value, so a setter sees the whole rectangle at once.
struct TRectValue {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const TRectValue&) const = default;
};

// A property value on its way between an object and the stored text: integers, enumeration
// ordinals and set bits as long long; an object, collection or reference as its pointer; an
// event as its handler's name when read and as the bound TEvent (in std::any) when written.
using TValue =
    std::variant<std::monostate, long long, bool, double, std::wstring, TBytes, TObject*, std::any, TRectValue>;

class TPropertyInfo {
public:
  enum class TStoredRule { srAlways, srNever, srNotDefault, srPredicate };

  const std::wstring& Name() const noexcept { return name_; }
  TPropertyKind Kind() const noexcept { return kind_; }
  // Enumeration and set properties: the enumerator names.
  const TEnumInfo* Enum() const noexcept { return enum_; }
  // Object, collection, strings and reference properties: the declared class.
  TClass ObjectClass() const noexcept { return objectClass_; }
  // Integer properties: the range of the getter's type.
  long long Min() const noexcept { return min_; }
  long long Max() const noexcept { return max_; }
  // Integer properties: names for some values; null when there are none.
  const TIdentifierMap* Identifiers() const noexcept { return identifiers_; }
  // Event properties: the handler signature, void(Args...).
  const std::type_info* EventSignature() const noexcept { return signature_; }
  bool Writable() const noexcept { return static_cast<bool>(set_); }

  TValue Get(const TObject& object) const { return get_(object); }
  void Set(TObject& object, const TValue& value) const { set_(object, value); }
  // Whether the writer stores this property of that object.
  bool IsStored(const TObject& object) const;
  // The rule IsStored follows, and for srNotDefault the value left out (for the reference
  // of docs/, which tells both).
  TStoredRule StoredRule() const noexcept { return stored_; }
  const TValue& DefaultValue() const noexcept { return default_; }

private:
  friend class TPublishedTable;
  template <class C>
  friend class TPropertyDeclaration;

  std::wstring name_;
  TPropertyKind kind_ = pkInteger;
  const TEnumInfo* enum_ = nullptr;
  TClass objectClass_ = nullptr;
  long long min_ = 0;
  long long max_ = 0;
  const TIdentifierMap* identifiers_ = nullptr;
  const std::type_info* signature_ = nullptr;
  std::function<TValue(const TObject&)> get_;
  std::function<void(TObject&, const TValue&)> set_;
  TStoredRule stored_ = TStoredRule::srAlways;
  TValue default_;
  std::function<bool(const TObject&)> storedWhen_;
};

// A published method of a form: the reader makes an event handler of it for one object.
struct TMethodInfo {
  std::wstring name;
  const std::type_info* signature;
  std::function<std::any(TObject& object)> bind;
};

namespace published_detail {

// A getter is a const member function, or a callable taking the object (a lambda).
template <class G>
struct Getter : Getter<decltype(&G::operator())> {};
template <class L, class R, class C>
struct Getter<R (L::*)(const C&) const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct Getter<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct Getter<R (C::*)() const noexcept> : Getter<R (C::*)() const> {};

template <class V>
struct EventTraits : std::false_type {};
template <class... Args>
struct EventTraits<TEvent<void(Args...)>> : std::true_type {
  using Signature = void(Args...);
};

// A set of enumerators: any Set<E> with Contains(E) and Include(E), such as TEnumSet.
template <class V>
struct SetTraits : std::false_type {};
template <template <class> class S, class E>
  requires std::is_enum_v<E> && requires(S<E> set, E element) {
    { set.Contains(element) } -> std::convertible_to<bool>;
    set.Include(element);
  }
struct SetTraits<S<E>> : std::true_type {
  using Element = E;
};
template <class V>
concept EnumerationSet = SetTraits<V>::value;

// A rectangle: a plain record of left, top, right and bottom, such as RECT.
template <class V>
concept RectangleRecord = std::is_aggregate_v<V> && requires(V rect) {
  rect.left;
  rect.top;
  rect.right;
  rect.bottom;
};

// Bit n for the n-th of `count` enumerators.
template <EnumerationSet V>
long long SetToBits(const V& set, std::size_t count) {
  using E = typename SetTraits<V>::Element;
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (set.Contains(static_cast<E>(i))) bits |= std::uint64_t{1} << i;
  return static_cast<long long>(bits);
}
template <EnumerationSet V>
V BitsToSet(long long bits, std::size_t count) {
  using E = typename SetTraits<V>::Element;
  V set{};
  for (std::size_t i = 0; i < count; ++i)
    if (static_cast<std::uint64_t>(bits) & (std::uint64_t{1} << i)) set.Include(static_cast<E>(i));
  return set;
}

// The stored form of a value: what Default takes and what Get produces. A set needs the
// number of its enumerators.
template <class V>
TValue ToValue(const V& value, const TEnumInfo* names) {
  if constexpr (std::is_same_v<V, bool>)
    return value;
  else if constexpr (std::is_enum_v<V>)
    return static_cast<long long>(value);
  else if constexpr (std::is_integral_v<V>)
    return static_cast<long long>(value);
  else if constexpr (std::is_floating_point_v<V>)
    return static_cast<double>(value);
  else if constexpr (EnumerationSet<V>)
    return SetToBits(value, names ? names->names.size() : 0);
  else if constexpr (std::is_convertible_v<V, std::wstring>)
    return std::wstring(value);
  else if constexpr (std::is_same_v<V, TBytes>)
    return value;
  else if constexpr (RectangleRecord<V>)
    return TRectValue{static_cast<int>(value.left), static_cast<int>(value.top), static_cast<int>(value.right),
                      static_cast<int>(value.bottom)};
  else
    static_assert(sizeof(V) == 0, "a published property of an unsupported type");
}

template <RectangleRecord V>
V ToRectangle(const TRectValue& value) {
  V rect{};
  rect.left = value.left;
  rect.top = value.top;
  rect.right = value.right;
  rect.bottom = value.bottom;
  return rect;
}

// The class a setter is called on: the getter's, or the setter's own when it derives from it
// (a getter inherited from TControl with an override of the setter in TWinControl).
template <class S, class C>
struct SetterTarget {
  using Class = C;
};
template <class D, class A, class C>
struct SetterTarget<void (D::*)(A), C> {
  using Class = std::conditional_t<std::is_base_of_v<C, D>, D, C>;
};
template <class D, class A, class C>
struct SetterTarget<void (D::*)(A) noexcept, C> : SetterTarget<void (D::*)(A), C> {};

template <class C, class S, class A>
void CallSetter(S setter, TObject& object, A&& argument) {
  using Target = typename SetterTarget<S, C>::Class;
  std::invoke(setter, static_cast<Target&>(object), std::forward<A>(argument));
}

}  // namespace published_detail

// What Property returns: lets a declaration add its stored rule.
template <class C>
class TPropertyDeclaration {
public:
  explicit TPropertyDeclaration(TPropertyInfo& info) : info_(info) {}

  // Stored only when the value differs from this one.
  template <class V>
  TPropertyDeclaration& Default(const V& value) {
    info_.stored_ = TPropertyInfo::TStoredRule::srNotDefault;
    info_.default_ = published_detail::ToValue(value, info_.enum_);
    return *this;
  }
  // Stored only when the predicate, a const member function or a callable on the object,
  // says so.
  template <class F>
  TPropertyDeclaration& Stored(F predicate) {
    info_.stored_ = TPropertyInfo::TStoredRule::srPredicate;
    info_.storedWhen_ = [predicate](const TObject& object) {
      return static_cast<bool>(std::invoke(predicate, static_cast<const C&>(object)));
    };
    return *this;
  }
  // An integer property whose values may be stored by these names.
  TPropertyDeclaration& Identifiers(const TIdentifierMap& names) {
    info_.identifiers_ = &names;
    return *this;
  }
  // Never stored (read if present).
  TPropertyDeclaration& NotStored() {
    info_.stored_ = TPropertyInfo::TStoredRule::srNever;
    return *this;
  }

private:
  TPropertyInfo& info_;
};

class TPublishedTable {
public:
  const std::vector<TPropertyInfo>& Properties() const noexcept { return properties_; }
  const std::vector<TMethodInfo>& Methods() const noexcept { return methods_; }
  // By name, letter case aside; null when there is none.
  const TPropertyInfo* FindProperty(std::wstring_view name) const noexcept;
  const TMethodInfo* FindMethod(std::wstring_view name) const noexcept;

  // A property whose kind follows the getter's type (see the table at the top). The getter
  // is a const member function or a callable taking `const C&`; the setter a member function
  // taking the value, a callable taking `(C&, value)`, or nullptr for an object edited in
  // place.
  template <class G, class S>
  auto Property(std::wstring name, G getter, S setter) {
    return Declare(std::move(name), getter, setter, nullptr);
  }
  // An enumeration or set property, with the names of its enumerators.
  template <class G, class S>
  auto Property(std::wstring name, G getter, S setter, const TEnumInfo& names) {
    return Declare(std::move(name), getter, setter, &names);
  }

  template <class C, class... Args>
  void Method(std::wstring name, void (C::*method)(Args...)) {
    TMethodInfo info{name, &typeid(void(Args...)), nullptr};
    info.bind = [method, name](TObject& object) -> std::any {
      return TEvent<void(Args...)>(&dynamic_cast<C&>(object), method, name);
    };
    AddMethod(std::move(info));
  }

private:
  template <class G, class S>
  auto Declare(std::wstring name, G getter, S setter, const TEnumInfo* names);
  TPropertyInfo& AddProperty(TPropertyInfo info);
  void AddMethod(TMethodInfo info);

  std::vector<TPropertyInfo> properties_;
  std::vector<TMethodInfo> methods_;
};

// The published table of a class, its ancestors' entries first; built on first use.
const TPublishedTable& PublishedTable(TClass type);

template <class G, class S>
auto TPublishedTable::Declare(std::wstring name, G getter, S setter, const TEnumInfo* names) {
  using namespace published_detail;
  using C = typename Getter<G>::Class;
  using V = typename Getter<G>::Value;
  constexpr bool hasSetter = !std::is_same_v<S, std::nullptr_t>;

  TPropertyInfo info;
  info.name_ = std::move(name);

  if constexpr (std::is_pointer_v<V>) {
    using T = std::remove_pointer_t<V>;
    static_assert(std::is_base_of_v<TPersistent, T>, "a published object must be a TPersistent");
    info.objectClass_ = T::StaticClass();
    if constexpr (std::is_base_of_v<TComponent, T>)
      info.kind_ = pkReference;
    else if constexpr (std::is_base_of_v<TCollection, T>)
      info.kind_ = pkCollection;
    else if constexpr (std::is_base_of_v<TStrings, T>)
      info.kind_ = pkStrings;
    else
      info.kind_ = pkObject;
    info.get_ = [getter](const TObject& object) -> TValue {
      return static_cast<TObject*>(std::invoke(getter, static_cast<const C&>(object)));
    };
    if constexpr (hasSetter)
      info.set_ = [setter](TObject& object, const TValue& value) {
        CallSetter<C>(setter, object, dynamic_cast<T*>(std::get<TObject*>(value)));
      };
  } else if constexpr (EventTraits<V>::value) {
    static_assert(hasSetter, "a published event needs a setter");
    info.kind_ = pkEvent;
    info.signature_ = &typeid(typename EventTraits<V>::Signature);
    info.get_ = [getter](const TObject& object) -> TValue {
      return std::invoke(getter, static_cast<const C&>(object)).HandlerName();
    };
    info.set_ = [setter](TObject& object, const TValue& value) {
      CallSetter<C>(setter, object, std::any_cast<V>(std::get<std::any>(value)));
    };
  } else {
    if constexpr (std::is_enum_v<V> || EnumerationSet<V>) {
      info.kind_ = std::is_enum_v<V> ? pkEnumeration : pkSet;
      info.enum_ = names;
    } else if constexpr (std::is_same_v<V, bool>) {
      info.kind_ = pkBoolean;
    } else if constexpr (std::is_integral_v<V>) {
      info.kind_ = pkInteger;
      info.min_ = static_cast<long long>(std::numeric_limits<V>::min());
      info.max_ = std::numeric_limits<V>::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                      ? std::numeric_limits<long long>::max()
                      : static_cast<long long>(std::numeric_limits<V>::max());
    } else if constexpr (std::is_floating_point_v<V>) {
      info.kind_ = pkFloat;
    } else if constexpr (std::is_same_v<V, std::wstring>) {
      info.kind_ = pkString;
    } else if constexpr (RectangleRecord<V>) {
      info.kind_ = pkRect;
    } else {
      static_assert(std::is_same_v<V, TBytes>, "a published property of an unsupported type");
      info.kind_ = pkBinary;
    }
    info.get_ = [getter, names](const TObject& object) -> TValue {
      return ToValue<V>(std::invoke(getter, static_cast<const C&>(object)), names);
    };
    // Only a set needs the names (for its width); a capture left unused is a warning to clang.
    if constexpr (hasSetter && EnumerationSet<V>)
      info.set_ = [setter, names](TObject& object, const TValue& value) {
        CallSetter<C>(setter, object, BitsToSet<V>(std::get<long long>(value), names->names.size()));
      };
    else if constexpr (hasSetter)
      info.set_ = [setter](TObject& object, const TValue& value) {
        if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::wstring> || std::is_same_v<V, TBytes>)
          CallSetter<C>(setter, object, std::get<V>(value));
        else if constexpr (std::is_floating_point_v<V>)
          CallSetter<C>(setter, object, static_cast<V>(std::get<double>(value)));
        else if constexpr (RectangleRecord<V>)
          CallSetter<C>(setter, object, ToRectangle<V>(std::get<TRectValue>(value)));
        else
          CallSetter<C>(setter, object, static_cast<V>(std::get<long long>(value)));
      };
  }
  return TPropertyDeclaration<C>(AddProperty(std::move(info)));
}

}  // namespace vcl
