/*
 * Turns a '|'-separated filter into name and pattern pairs, raising EFilterError, with the whole
 * filter and the reason, for an odd count of parts or an empty one.
 */
#include "forms/FileFilter.h"

namespace vcl {

std::vector<TFileFilterEntry> ParseFileFilter(std::wstring_view filter) {
  std::vector<TFileFilterEntry> entries;
  if (filter.empty()) return entries;
  std::vector<std::wstring_view> parts;
  // Each bar ends a part, so 'Text|' gives two parts, the second empty, and is refused by the
  // pattern check.
  for (std::size_t start = 0;;) {
    const std::size_t bar = filter.find(L'|', start);
    parts.push_back(filter.substr(start, bar == std::wstring_view::npos ? std::wstring_view::npos : bar - start));
    if (bar == std::wstring_view::npos) break;
    start = bar + 1;
  }
  auto refuse = [&](const std::wstring& reason) {
    throw EFilterError(L"Invalid file filter '" + std::wstring(filter) + L"': " + reason +
                       L" (a filter is 'Name|*.ext|Name|*.ext', names and patterns in pairs)");
  };
  // 'Text|*.txt|All' has three parts: 'All' has no pattern.
  if (parts.size() % 2 != 0) refuse(L"the name '" + std::wstring(parts.back()) + L"' has no pattern");
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::wstring number = std::to_wstring(i / 2 + 1);
    if (parts[i].empty()) refuse(L"filter " + number + L" has no name");
    if (parts[i + 1].empty()) refuse(L"filter " + number + L" has no pattern");
    entries.push_back({std::wstring(parts[i]), std::wstring(parts[i + 1])});
  }
  return entries;
}

}  // namespace vcl
