// kpldrive STEPS: works the controls of a program's windows as a user would, one step a line
// of the file STEPS (UTF-8; Steps.h lists the steps). Exits 0 when every step was done, 1 at the
// first that could not be (named with its line on stderr), 2 when the file cannot be read.

#include "Handles.h"
#include "Steps.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

bool ReadText(const wchar_t* path, std::wstring& text) {
  const HANDLE opened = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  const emu::TKernelHandle file(opened);
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  text.assign(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  return true;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
  std::wstring text;
  if (count != 2 || !ReadText(arguments[1], text)) {
    std::fwprintf(stderr, L"usage: kpldrive STEPS (a readable file of steps)\n");
    return 2;
  }
  drive::TDriver driver;
  std::wistringstream lines(text);
  int number = 0;
  for (std::wstring line; std::getline(lines, line);) {
    ++number;
    try {
      driver.Do(drive::Words(line));
    } catch (const drive::TStepError& error) {
      std::fwprintf(stderr, L"%ls:%d: %ls\n", arguments[1], number, error.message.c_str());
      return 1;
    }
  }
  return 0;
}
