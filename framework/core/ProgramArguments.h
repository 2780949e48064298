#pragma once
// The program's command line as the classic library offers it: ParamStr(0) is the program's
// path, ParamStr(1) .. ParamStr(ParamCount()) its arguments, split as Windows splits a command
// line (CommandLineToArgvW: spaces and tabs part words, double quotes group them, backslashes
// escape a quote).

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The arguments of a command line, the program's name (its first word) left out.
std::vector<std::wstring> CommandLineArguments(std::wstring_view commandLine);

// The number of arguments the program was started with.
int ParamCount();
// 0: the program's full path; 1 .. ParamCount(): an argument; any other index: empty.
std::wstring ParamStr(int index);

}  // namespace vcl
