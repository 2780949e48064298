#include "controls/ItemStrings.h"

#include "core/Exceptions.h"

namespace vcl {

std::wstring TItemStrings::Strings(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

void TItemStrings::Insert(int index, const std::wstring& text) {
  if (index < 0 || index > Count()) ListIndexError(index);
  items_.insert(items_.begin() + index, text);
  if (mirror_.inserted) mirror_.inserted(index, text);
}

void TItemStrings::Delete(int index) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  items_.erase(items_.begin() + index);
  if (mirror_.deleted) mirror_.deleted(index);
}

void TItemStrings::Clear() {
  items_.clear();
  if (mirror_.cleared) mirror_.cleared();
}

}  // namespace vcl
