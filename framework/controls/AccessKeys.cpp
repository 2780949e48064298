/*
 * Decides whether a typed character is a caption's access key, comparing upper-cased forms through
 * CharUpperW.
 */
#include "controls/AccessKeys.h"

namespace vcl {

namespace {

// CharUpperW given a value whose high word is zero upper-cases that one character instead of a
// string.
wchar_t Upper(wchar_t c) { return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(c)))); }

}  // namespace

bool IsAccessKey(wchar_t key, const std::wstring& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    // Only the first single & counts: in "&&a&b" the pair is skipped and b is compared. A trailing
    // & has no letter and gives false.
    return Upper(caption[i + 1]) == Upper(key);
  }
  return false;
}

}  // namespace vcl
