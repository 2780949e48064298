#include "core/ProgramArguments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace vcl;

namespace {

struct TCommandLineCase {
  const wchar_t* commandLine;
  std::vector<std::wstring> arguments;
};

// Windows's rules: 2n backslashes before a quote are n backslashes and the quote groups;
// 2n+1 are n backslashes and a plain quote; backslashes anywhere else are themselves. The
// program's name (the first word) knows no escapes: a quote ends it.
const TCommandLineCase commandLines[] = {
    {L"", {}},
    {L"  \t ", {}},
    {L"prog", {}},
    {L"prog a b", {L"a", L"b"}},
    {L"prog   a\t\tb  ", {L"a", L"b"}},
    {L"prog \"a b\" c", {L"a b", L"c"}},
    {L"prog a\"b c\"d", {L"ab cd"}},
    {L"prog \"\" x", {L"", L"x"}},
    {L"prog a\\b\\\\c", {L"a\\b\\\\c"}},
    {L"prog a\\\"b", {L"a\"b"}},
    {L"prog a\\\\\"b c\"", {L"a\\b c"}},
    {L"prog a\\\\\\\"b", {L"a\\\"b"}},
    {L"prog \"a\\\\\" b", {L"a\\", L"b"}},
    {L"\"C:\\Program Files\\prog.exe\" -v", {L"-v"}},
    {L"\"C:\\odd\\\" next", {L"next"}},
    {L"prog Gr\u00FC\u00DFe \u65E5\u672C", {L"Gr\u00FC\u00DFe", L"\u65E5\u672C"}},
};

TEST(ProgramArguments, CommandLinesSplitAsWindowsSplitsThem) {
  for (const TCommandLineCase& c : commandLines)
    EXPECT_EQ(CommandLineArguments(c.commandLine), c.arguments) << "command line: " << testing::PrintToString(std::wstring(c.commandLine));
}

TEST(ProgramArguments, ParamStrGivesThePathTheArgumentsAndEmptyOutsideThem) {
  const std::wstring path = ParamStr(0);
  ASSERT_GT(path.size(), 15u);
  EXPECT_EQ(path.substr(1, 2), L":\\") << "a full path";
  EXPECT_EQ(path.substr(path.size() - 15), L"\\core_tests.exe");

  // The runtime's own split of this test's (plain ASCII) command line is the witness.
  ASSERT_EQ(ParamCount(), __argc - 1);
  for (int i = 1; i < __argc; ++i) {
    const std::string narrow = __argv[i];
    EXPECT_EQ(ParamStr(i), std::wstring(narrow.begin(), narrow.end()));
  }
  EXPECT_EQ(ParamStr(ParamCount() + 1), L"");
  EXPECT_EQ(ParamStr(-1), L"");
}

}  // namespace
