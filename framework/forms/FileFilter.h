#pragma once
// The file dialogs' filter in its classic form: names and patterns in pairs, all separated by
// '|', a pattern holding one or more wildcards separated by ';':
//   'Text files (*.txt)|*.txt|Pictures|*.png;*.jpg|All files (*.*)|*.*'

#include "core/Exceptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class EFilterError : public Exception {
  using Exception::Exception;
};

struct TFileFilterEntry {
  std::wstring name;
  std::wstring pattern;
  friend bool operator==(const TFileFilterEntry&, const TFileFilterEntry&) = default;
};

// The pairs of a filter; none for an empty one. Raises EFilterError for a name without a
// pattern, or an empty name or pattern.
std::vector<TFileFilterEntry> ParseFileFilter(std::wstring_view filter);

}  // namespace vcl
