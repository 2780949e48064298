#pragma once
// Run-time class information: every framework class knows its name and its parent class,
// so code can test classes by name up the ancestor chain, and the form reader can construct
// a class it knows only by name.

#include <new>
#include <string>
#include <string_view>
#include <type_traits>

namespace vcl {

class TObject;
class TComponent;
class TCollection;
class TCollectionItem;
class TMetaClass;
class TPublishedTable;

// A class reference; may be null.
using TClass = const TMetaClass*;

// Proof that a collection is the one constructing an item: only TCollection can make one.
class TItemCreation {
  TItemCreation() = default;
  friend class TCollection;
};

class TMetaClass {
public:
  using ComponentFactory = TComponent* (*)(TComponent* owner);
  using ItemFactory = TCollectionItem* (*)(TCollection* collection, TItemCreation key);
  // Appends a class's own published properties, events and methods (core/Published.h).
  using PublishedDeclaration = void (*)(TPublishedTable& table);

  constexpr TMetaClass(const wchar_t* name, TClass parent, ComponentFactory newComponent,
                       ItemFactory newItem, PublishedDeclaration declarePublished = nullptr) noexcept
      : name_(name), parent_(parent), newComponent_(newComponent), newItem_(newItem),
        declarePublished_(declarePublished) {}

  // Describes Self, a class derived from Parent, with the constructor the framework can call.
  template <class Self>
  static constexpr TMetaClass Describe(const wchar_t* name, TClass parent) noexcept;

  std::wstring_view Name() const noexcept { return name_; }
  TClass Parent() const noexcept { return parent_; }
  bool InheritsFrom(TClass ancestor) const noexcept;
  // Same length and equal characters once bit 0x20 is ignored; an empty name never matches.
  bool NameIs(std::wstring_view name) const noexcept;

  // Null when the class cannot be constructed that way (abstract, or another kind of class).
  ComponentFactory ComponentConstructor() const noexcept { return newComponent_; }
  ItemFactory ItemConstructor() const noexcept { return newItem_; }

  // The class's static DeclarePublished, or the one it inherits (then equal to the parent's);
  // null when no class up the chain declares one.
  PublishedDeclaration DeclarePublished() const noexcept { return declarePublished_; }

private:
  const wchar_t* name_;
  TClass parent_;
  ComponentFactory newComponent_;
  ItemFactory newItem_;
  PublishedDeclaration declarePublished_;
};

bool ClassNameIs(std::wstring_view className, std::wstring_view name) noexcept;

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClass() noexcept;
  virtual TClass ClassType() const noexcept { return StaticClass(); }

  std::wstring ClassName() const { return std::wstring(ClassType()->Name()); }
  TClass ClassParent() const noexcept { return ClassType()->Parent(); }
  bool InheritsFrom(TClass ancestor) const noexcept { return ClassType()->InheritsFrom(ancestor); }
  bool ClassNameIs(std::wstring_view name) const noexcept { return ClassType()->NameIs(name); }

  // The one way a framework object made with new goes (delete, vcl::Free, std::unique_ptr, its
  // owner): BeforeDestruction while the object is still whole, then the destructors.
  static void operator delete(TObject* object, std::destroying_delete_t) noexcept;
  // The allocation that pairs with it, and the release of an object whose constructor failed
  // (nothing was made that could be taken apart).
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* memory) noexcept { ::operator delete(memory); }

protected:
  // Runs before any destructor, so no class has to remember a first step in its own. Overrides
  // call the base first. Nothing may leave it: an error goes to the application's handler.
  virtual void BeforeDestruction() noexcept {}
};

// Inline, so the compiler sees the release that matches the allocation.
inline void TObject::operator delete(TObject* object, std::destroying_delete_t) noexcept {
  object->BeforeDestruction();
  void* storage = dynamic_cast<void*>(object);  // where the most derived object was allocated
  object->~TObject();
  ::operator delete(storage);
}

template <class Self>
constexpr TMetaClass TMetaClass::Describe(const wchar_t* name, TClass parent) noexcept {
  ComponentFactory newComponent = nullptr;
  ItemFactory newItem = nullptr;
  PublishedDeclaration declarePublished = nullptr;
  if constexpr (requires { PublishedDeclaration{&Self::DeclarePublished}; })
    declarePublished = &Self::DeclarePublished;
  if constexpr (!std::is_abstract_v<Self>) {
    if constexpr (std::is_constructible_v<Self, TComponent*>)
      newComponent = [](TComponent* owner) -> TComponent* { return new Self(owner); };
    if constexpr (std::is_constructible_v<Self, TCollection*, TItemCreation>)
      newItem = [](TCollection* collection, TItemCreation key) -> TCollectionItem* {
        return new Self(collection, key);
      };
  }
  return TMetaClass(name, parent, newComponent, newItem, declarePublished);
}

}  // namespace vcl

// Declares the run-time class information of a framework class. Put it first in the class
// body; it leaves the access at private, the default of a class.
#define VCL_CLASS(Self, Parent)                                                         \
public:                                                                                 \
  static ::vcl::TClass StaticClass() noexcept {                                         \
    static const ::vcl::TMetaClass meta =                                               \
        ::vcl::TMetaClass::Describe<Self>(L## #Self, Parent::StaticClass());            \
    return &meta;                                                                       \
  }                                                                                     \
  ::vcl::TClass ClassType() const noexcept override { return StaticClass(); }           \
                                                                                        \
private:
