/*
 * Holds what a jump list contains and passes every change upward. Item setters and Assign announce
 * through Changed(false); the items collection's Update passes this to its category, whose own
 * Changed reaches the categories collection's Update, or, for tasks, straight to the jump list's
 * ListChanged. So any edit, at any depth, ends in one ListChanged call on the owning list. Each
 * collection knows its owner only through the pointer given at construction.
 */
#include "taskbar/kplJumpListItems.h"

#include "taskbar/kplJumpList.h"

#include "core/Published.h"

namespace kpl {

namespace {

// Names follow the enumerator order of TkplJumpItemKind; the form reader and writer use them for
// the Kind property, so the two must change together.
const vcl::TEnumInfo itemKinds{L"TkplJumpItemKind", {L"kpjikLink", L"kpjikSeparator", L"kpjikFile"}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TkplJumpListItem

void TkplJumpListItem::DeclarePublished(vcl::TPublishedTable& table) {
  using T = TkplJumpListItem;
  // Kind declares no default, unlike the other properties.
  table.Property(L"Kind", &T::Kind, &T::SetKind, itemKinds);
  table.Property(L"Title", &T::Title, &T::SetTitle).Default(std::wstring());
  table.Property(L"Arguments", &T::Arguments, &T::SetArguments).Default(std::wstring());
  table.Property(L"Description", &T::Description, &T::SetDescription).Default(std::wstring());
  table.Property(L"IconPath", &T::IconPath, &T::SetIconPath).Default(std::wstring());
  table.Property(L"IconIndex", &T::IconIndex, &T::SetIconIndex).Default(0);
  table.Property(L"WorkingDirectory", &T::WorkingDirectory, &T::SetWorkingDirectory).Default(std::wstring());
  table.Property(L"ApplicationPath", &T::ApplicationPath, &T::SetApplicationPath).Default(std::wstring());
  table.Property(L"FilePath", &T::FilePath, &T::SetFilePath).Default(std::wstring());
}

TkplJumpListItem::TkplJumpListItem(vcl::TCollection* collection, vcl::TItemCreation key)
    : vcl::TCollectionItem(collection, key) {}

// Shared by the string setters; no equality check, so every set is announced.
void TkplJumpListItem::Set(std::wstring& field, const std::wstring& value) {
  field = value;
  Changed(false);
}

void TkplJumpListItem::SetKind(TkplJumpItemKind kind) {
  kind_ = kind;
  Changed(false);
}

void TkplJumpListItem::SetTitle(const std::wstring& title) { Set(title_, title); }
void TkplJumpListItem::SetArguments(const std::wstring& arguments) { Set(arguments_, arguments); }
void TkplJumpListItem::SetDescription(const std::wstring& description) { Set(description_, description); }
void TkplJumpListItem::SetIconPath(const std::wstring& path) { Set(iconPath_, path); }
void TkplJumpListItem::SetWorkingDirectory(const std::wstring& directory) { Set(workingDirectory_, directory); }
void TkplJumpListItem::SetApplicationPath(const std::wstring& path) { Set(applicationPath_, path); }
void TkplJumpListItem::SetFilePath(const std::wstring& path) { Set(filePath_, path); }

void TkplJumpListItem::SetIconIndex(int index) {
  iconIndex_ = index;
  Changed(false);
}

// Copies every field and announces once, where the setters would announce nine times; any other
// kind of source goes to the base Assign.
void TkplJumpListItem::Assign(const vcl::TPersistent* source) {
  const auto* other = dynamic_cast<const TkplJumpListItem*>(source);
  if (!other) {
    vcl::TCollectionItem::Assign(source);
    return;
  }
  kind_ = other->kind_;
  title_ = other->title_;
  arguments_ = other->arguments_;
  description_ = other->description_;
  iconPath_ = other->iconPath_;
  iconIndex_ = other->iconIndex_;
  workingDirectory_ = other->workingDirectory_;
  applicationPath_ = other->applicationPath_;
  filePath_ = other->filePath_;
  Changed(false);
}

// Used in error messages; falls back to "separator", "file" or "link" when the item has no text of
// its own.
std::wstring TkplJumpListItem::GetDisplayName() const {
  if (kind_ == kpjikSeparator) return L"separator";
  if (kind_ == kpjikFile) return FilePath().empty() ? L"file" : FilePath();
  return Title().empty() ? L"link" : Title();
}

// ---------------------------------------------------------------------------------------------
// TkplJumpListItems

TkplJumpListItems::TkplJumpListItems(TkplJumpList* list)
    : vcl::TCollection(TkplJumpListItem::StaticClass()), list_(list) {}

// Exactly one of list_ and category_ is set, depending on the constructor used.
TkplJumpListItems::TkplJumpListItems(TkplJumpListCategory* category)
    : vcl::TCollection(TkplJumpListItem::StaticClass()), category_(category) {}

// The list when it is the tasks, otherwise the category.
vcl::TPersistent* TkplJumpListItems::GetOwner() const {
  if (list_) return list_;
  return category_;
}

TkplJumpListItem* TkplJumpListItems::Items(int index) const {
  // The collection is built with TkplJumpListItem's class, so every item it holds is one.
  return static_cast<TkplJumpListItem*>(vcl::TCollection::Items(index));
}

TkplJumpListItem* TkplJumpListItems::Add() { return static_cast<TkplJumpListItem*>(vcl::TCollection::Add()); }

// The changed item is ignored: any change leads to the whole list being sent again.
void TkplJumpListItems::Update(vcl::TCollectionItem*) {
  if (category_) category_->ItemsChanged();
  if (list_) list_->ListChanged();
}

// ---------------------------------------------------------------------------------------------
// TkplJumpListCategory

void TkplJumpListCategory::DeclarePublished(vcl::TPublishedTable& table) {
  table.Property(L"Title", &TkplJumpListCategory::Title, &TkplJumpListCategory::SetTitle).Default(std::wstring());
  table.Property(L"Items", &TkplJumpListCategory::Items, &TkplJumpListCategory::SetItems);
}

// Each category owns its items, with itself as their owner, so item changes reach ItemsChanged.
TkplJumpListCategory::TkplJumpListCategory(vcl::TCollection* collection, vcl::TItemCreation key)
    : vcl::TCollectionItem(collection, key), items_(std::make_unique<TkplJumpListItems>(this)) {}

TkplJumpListCategory::~TkplJumpListCategory() = default;

void TkplJumpListCategory::SetTitle(const std::wstring& title) {
  title_ = title;
  Changed(false);
}

// Copies into the category's own collection; the pointer passed in is not kept.
void TkplJumpListCategory::SetItems(const TkplJumpListItems* items) { items_->Assign(items); }

// Any other kind of source goes to the base Assign.
void TkplJumpListCategory::Assign(const vcl::TPersistent* source) {
  const auto* other = dynamic_cast<const TkplJumpListCategory*>(source);
  if (!other) {
    vcl::TCollectionItem::Assign(source);
    return;
  }
  title_ = other->title_;
  // Announced once, by the items' own batch.
  items_->Assign(other->items_.get());
}

// Used as a category's name when it has no title.
std::wstring TkplJumpListCategory::GetDisplayName() const { return title_.empty() ? L"category" : title_; }

// ---------------------------------------------------------------------------------------------
// TkplJumpListCategories

TkplJumpListCategories::TkplJumpListCategories(TkplJumpList* list)
    : vcl::TCollection(TkplJumpListCategory::StaticClass()), list_(list) {}

vcl::TPersistent* TkplJumpListCategories::GetOwner() const { return list_; }

TkplJumpListCategory* TkplJumpListCategories::Items(int index) const {
  return static_cast<TkplJumpListCategory*>(vcl::TCollection::Items(index));
}

TkplJumpListCategory* TkplJumpListCategories::Add() {
  return static_cast<TkplJumpListCategory*>(vcl::TCollection::Add());
}

// Every category change, an item change passed up by ItemsChanged included, is passed to the
// owning list.
void TkplJumpListCategories::Update(vcl::TCollectionItem*) { list_->ListChanged(); }

}  // namespace kpl
