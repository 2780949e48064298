/*
 * Stores item texts and their attached objects in a vector. After each change that passes its
 * index check, it calls the matching mirror callback, if one is set, so the control can update its
 * window.
 */
#include "controls/ItemStrings.h"

#include "core/Exceptions.h"

namespace vcl {

void TItemStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
}

std::wstring TItemStrings::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].text;
}

TObject* TItemStrings::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].object;
}

// Objects are not mirrored: no callback is told when one changes.
void TItemStrings::SetObjects(int index, TObject* object) {
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].object = object;
}

void TItemStrings::Insert(int index, const std::wstring& text) {
  // Insert accepts an index equal to Count, which appends; every other accessor needs an existing
  // item.
  if (index < 0 || index > Count()) ListIndexError(index);
  items_.insert(items_.begin() + index, TItem{text});
  if (mirror_.inserted) mirror_.inserted(index, text);
}

void TItemStrings::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  if (mirror_.deleted) mirror_.deleted(index);
}

void TItemStrings::Clear() {
  items_.clear();
  if (mirror_.cleared) mirror_.cleared();
}

void TItemStrings::SetStrings(int index, const std::wstring& text) {
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].text = text;
  if (mirror_.replaced) mirror_.replaced(index, text);
}

}  // namespace vcl
