// libFuzzer target for the form text parser and printer, built natively (no Win32).
// Any input must either parse or raise TSyntaxError; a parsed tree must print to text that
// parses again and prints the same.

#include "streaming/FormSyntax.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes widen one to one, so every UTF-16 unit below 256 is reachable.
  const std::wstring text(data, data + size);
  vcl::TObjectNode tree;
  try {
    tree = vcl::ParseForm(text);
  } catch (const vcl::TSyntaxError&) {
    return 0;
  }
  const std::wstring printed = vcl::PrintForm(tree);
  try {
    const std::wstring again = vcl::PrintForm(vcl::ParseForm(printed));
    if (again != printed) {
      std::fputs("printed text does not read back to the same tree\n", stderr);
      std::abort();
    }
  } catch (const vcl::TSyntaxError&) {
    std::fputs("printed text does not parse\n", stderr);
    std::abort();
  }
  return 0;
}
