#include "core/ProgramArguments.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

namespace vcl {

std::vector<std::wstring> CommandLineArguments(std::wstring_view commandLine) {
  // CommandLineToArgvW answers an empty line with the program's path as its one word, and
  // needs a terminated string.
  const std::wstring line(commandLine);
  if (line.find_first_not_of(L" \t") == std::wstring::npos) return {};
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words(CommandLineToArgvW(line.c_str(), &count), &LocalFree);
  if (!words) return {};
  std::vector<std::wstring> arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(words.get()[i]);
  return arguments;
}

int ParamCount() { return static_cast<int>(CommandLineArguments(GetCommandLineW()).size()); }

std::wstring ParamStr(int index) {
  if (index == 0) {
    // The module's path, not the first word of the command line, which the starter chooses.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) return {};
      if (length < path.size()) {
        path.resize(length);
        return path;
      }
      path.resize(path.size() * 2);
    }
  }
  const std::vector<std::wstring> arguments = CommandLineArguments(GetCommandLineW());
  if (index < 0 || index > static_cast<int>(arguments.size())) return {};
  return arguments[static_cast<std::size_t>(index - 1)];
}

}  // namespace vcl
