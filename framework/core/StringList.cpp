/*
 * TStrings builds Add, IndexOf, AddStrings, Text, SetText and Assign on its abstract Count,
 * Strings, Insert and Clear, so a derived list supplies only those; its own Objects and SetObjects
 * keep no objects and only check the index. TStringList stores text and object pairs in a vector.
 * In sorted mode it refuses Insert and SetStrings, Add places each string at the index Find gives
 * by binary search, and Duplicates decides what an equal string does. CompareStrings,
 * case-insensitive, decides both equality in IndexOf and the sort order.
 */
#include "core/StringList.h"

#include "core/Exceptions.h"

#include <windows.h>

#include <algorithm>

namespace vcl {

int TStrings::Add(const std::wstring& text) {
  const int index = Count();
  // Inserting at Count appends, so the index returned is the new string's place.
  Insert(index, text);
  return index;
}

int TStrings::IndexOf(const std::wstring& text) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Strings(i), text) == 0) return i;
  return -1;
}

TObject* TStrings::Objects(int index) const {
  // In range, the base list has no objects to give, so the answer is null.
  if (index < 0 || index >= Count()) ListIndexError(index);
  return nullptr;
}

void TStrings::SetObjects(int index, TObject* /*object*/) {
  if (index < 0 || index >= Count()) ListIndexError(index);
}

int TStrings::AddObject(const std::wstring& text, TObject* object) {
  const int index = Add(text);
  // Under dupIgnore a sorted list returns the index of an existing equal string, so the object is
  // then set on that string.
  SetObjects(index, object);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Strings(i), other.Objects(i));
}

std::wstring TStrings::Text() const {
  std::wstring text;
  // Each line ends with CR LF, so "a" and "b" give "a\r\nb\r\n", and an empty list gives an empty
  // string.
  for (int i = 0; i < Count(); ++i) text += Strings(i) + L"\r\n";
  return text;
}

void TStrings::SetText(const std::wstring& text) {
  Clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    Add(text.substr(start, end - start));
    // CR LF is one break while a lone CR or LF is one break each, so "a\r\n\nb" gives "a", "" and
    // "b"; a break at the very end adds no empty line, so Text's output reads back unchanged.
    if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n')
      ++end;
    start = end + 1;
  }
}

void TStrings::Assign(const TPersistent* source) {
  if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
    // Without this check, assigning a list to itself would clear the source before copying it.
    if (strings == this) return;
    Clear();
    AddStrings(*strings);
    return;
  }
  TPersistent::Assign(source);
}

int TStrings::CompareStrings(const std::wstring& a, const std::wstring& b) const {
  // CompareStringW returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER; subtracting CSTR_EQUAL
  // gives -1, 0 or 1.
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                        b.c_str(), static_cast<int>(b.size())) -
         CSTR_EQUAL;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
}

std::wstring TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].text;
}

void TStringList::SetStrings(int index, const std::wstring& text) {
  if (sorted_) throw EListError(L"Operation not allowed on sorted list");
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].text = text;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].object;
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].object = object;
}

void TStringList::Insert(int index, const std::wstring& text) {
  if (sorted_) throw EListError(L"Operation not allowed on sorted list");
  // index may equal Count, which appends.
  if (index < 0 || index > Count()) ListIndexError(index);
  items_.insert(items_.begin() + index, TItem{text});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

int TStringList::Add(const std::wstring& text) {
  if (!sorted_) {
    items_.push_back(TItem{text});
    return Count() - 1;
  }
  int index = 0;
  // Find sets index even when it finds nothing: it is then the insertion point.
  if (Find(text, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EListError(L"String list does not allow duplicates");
  }
  items_.insert(items_.begin() + index, TItem{text});
  return index;
}

int TStringList::IndexOf(const std::wstring& text) const {
  if (!sorted_) return TStrings::IndexOf(text);
  int index = 0;
  return Find(text, index) ? index : -1;
}

void TStringList::SetSorted(bool sorted) {
  // Sorting happens only on the switch to sorted; stable_sort keeps strings that compare equal in
  // their order, and switching back off leaves the order as it is.
  if (sorted && !sorted_)
    std::stable_sort(items_.begin(), items_.end(), [this](const TItem& a, const TItem& b) {
      return CompareStrings(a.text, b.text) < 0;
    });
  sorted_ = sorted;
}

bool TStringList::Find(const std::wstring& text, int& index) const {
  int low = 0;
  int high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = CompareStrings(items_[static_cast<std::size_t>(middle)].text, text);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) {
        found = true;
        // For dupIgnore and dupError, low = middle ends the loop at this match; dupAccept searches
        // on to the left, so index becomes the first equal string.
        if (duplicates_ != dupAccept) low = middle;
      }
    }
  }
  // low is the first place not before text: in "a", "c" a search for "b" ends with index 1.
  index = low;
  return found;
}

}  // namespace vcl
