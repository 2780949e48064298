#pragma once
// What a jump list holds, as a form stores it: items (links that start the program, separators,
// files) in collections, and custom categories of items. Every change is announced up to the
// jump list that owns them, which commits the list again when it is active.

#include "core/Collection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vcl {
class TPublishedTable;
}

namespace kpl {

class TkplJumpList;
class TkplJumpListCategory;

enum class TkplJumpItemKind : std::uint8_t { kpjikLink, kpjikSeparator, kpjikFile };
using enum TkplJumpItemKind;

// One entry of a jump list. A link starts ApplicationPath (the running program when empty) with
// Arguments and shows Title, with Description as its tooltip; a file opens FilePath with the
// program registered for its type; a separator is a line between tasks.
class TkplJumpListItem : public vcl::TCollectionItem {
  VCL_CLASS(TkplJumpListItem, vcl::TCollectionItem)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  TkplJumpListItem(vcl::TCollection* collection, vcl::TItemCreation key);

  TkplJumpItemKind Kind() const noexcept { return kind_; }
  void SetKind(TkplJumpItemKind kind);
  const std::wstring& Title() const noexcept { return title_; }
  void SetTitle(const std::wstring& title);
  const std::wstring& Arguments() const noexcept { return arguments_; }
  void SetArguments(const std::wstring& arguments);
  const std::wstring& Description() const noexcept { return description_; }
  void SetDescription(const std::wstring& description);
  const std::wstring& IconPath() const noexcept { return iconPath_; }
  void SetIconPath(const std::wstring& path);
  int IconIndex() const noexcept { return iconIndex_; }
  void SetIconIndex(int index);
  const std::wstring& WorkingDirectory() const noexcept { return workingDirectory_; }
  void SetWorkingDirectory(const std::wstring& directory);
  const std::wstring& ApplicationPath() const noexcept { return applicationPath_; }
  void SetApplicationPath(const std::wstring& path);
  const std::wstring& FilePath() const noexcept { return filePath_; }
  void SetFilePath(const std::wstring& path);

  void Assign(const vcl::TPersistent* source) override;
  std::wstring GetDisplayName() const override;

private:
  void Set(std::wstring& field, const std::wstring& value);

  TkplJumpItemKind kind_ = kpjikLink;
  std::wstring title_;
  std::wstring arguments_;
  std::wstring description_;
  std::wstring iconPath_;
  int iconIndex_ = 0;
  std::wstring workingDirectory_;
  std::wstring applicationPath_;
  std::wstring filePath_;
};

// The items of the tasks or of one category; owner is the jump list or the category.
class TkplJumpListItems : public vcl::TCollection {
  VCL_CLASS(TkplJumpListItems, vcl::TCollection)
public:
  explicit TkplJumpListItems(TkplJumpList* list);
  explicit TkplJumpListItems(TkplJumpListCategory* category);

  vcl::TPersistent* GetOwner() const override;
  TkplJumpListItem* Items(int index) const;
  TkplJumpListItem* Add();

protected:
  void Update(vcl::TCollectionItem* item) override;

private:
  TkplJumpList* list_ = nullptr;
  TkplJumpListCategory* category_ = nullptr;
};

// A custom category: a titled group of items above the tasks.
class TkplJumpListCategory : public vcl::TCollectionItem {
  VCL_CLASS(TkplJumpListCategory, vcl::TCollectionItem)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  TkplJumpListCategory(vcl::TCollection* collection, vcl::TItemCreation key);
  ~TkplJumpListCategory() override;

  const std::wstring& Title() const noexcept { return title_; }
  void SetTitle(const std::wstring& title);
  TkplJumpListItems* Items() const noexcept { return items_.get(); }
  void SetItems(const TkplJumpListItems* items);

  void Assign(const vcl::TPersistent* source) override;
  std::wstring GetDisplayName() const override;

  // A change of one of its items.
  void ItemsChanged() { Changed(false); }

private:
  std::wstring title_;
  std::unique_ptr<TkplJumpListItems> items_;
};

class TkplJumpListCategories : public vcl::TCollection {
  VCL_CLASS(TkplJumpListCategories, vcl::TCollection)
public:
  explicit TkplJumpListCategories(TkplJumpList* list);

  vcl::TPersistent* GetOwner() const override;
  TkplJumpListCategory* Items(int index) const;
  TkplJumpListCategory* Add();

protected:
  void Update(vcl::TCollectionItem* item) override;

private:
  TkplJumpList* list_;
};

}  // namespace kpl
