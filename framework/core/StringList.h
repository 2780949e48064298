#pragma once
// Lists of strings. TStrings is the interface that controls expose for their lines and items;
// TStringList keeps its strings itself, optionally sorted.

#include "core/Persistent.h"

#include <string>
#include <vector>

namespace vcl {

class TStrings : public TPersistent {
  VCL_CLASS(TStrings, TPersistent)
public:
  virtual int Count() const = 0;
  virtual std::wstring Strings(int index) const = 0;
  virtual void Insert(int index, const std::wstring& text) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  // Replaces one string in place; its object stays with it.
  virtual void SetStrings(int index, const std::wstring& text) = 0;
  // The object kept with a string; null in lists that keep none.
  virtual TObject* Objects(int index) const;
  virtual void SetObjects(int index, TObject* object);
  int AddObject(const std::wstring& text, TObject* object);

  virtual int Add(const std::wstring& text);
  virtual int IndexOf(const std::wstring& text) const;
  void AddStrings(const TStrings& other);
  // The strings joined by CR LF, each one ended by it.
  std::wstring Text() const;
  // Replaces the contents by the lines of text (CR LF, LF or CR separated).
  void SetText(const std::wstring& text);

  void Assign(const TPersistent* source) override;

protected:
  // Case-insensitive comparison in the user's locale, as the sorted list orders its strings.
  virtual int CompareStrings(const std::wstring& a, const std::wstring& b) const;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

class TStringList : public TStrings {
  VCL_CLASS(TStringList, TStrings)
public:
  TStringList() = default;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::wstring Strings(int index) const override;
  void Insert(int index, const std::wstring& text) override;
  void Delete(int index) override;
  void Clear() override { items_.clear(); }
  // A sorted list refuses it: the string would leave its sorted place.
  void SetStrings(int index, const std::wstring& text) override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* object) override;
  // In a sorted list: at the sorted place, and a duplicate is handled as Duplicates says.
  int Add(const std::wstring& text) override;
  int IndexOf(const std::wstring& text) const override;

  bool Sorted() const noexcept { return sorted_; }
  // Switching to sorted mode sorts the strings.
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const noexcept { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) noexcept { duplicates_ = duplicates; }

  // Binary search of a sorted list. True when found; index is where the string is, or where
  // it would be inserted.
  bool Find(const std::wstring& text, int& index) const;

private:
  void CheckIndex(int index) const;

  struct TItem {
    std::wstring text;
    TObject* object = nullptr;
  };
  std::vector<TItem> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
};

}  // namespace vcl
