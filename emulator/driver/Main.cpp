// kpldrive [--timeout SECONDS] STEPS: works the controls of a program's windows as a user would,
// one step a line of the file STEPS (UTF-8; Steps.h lists the steps). Each step may take 10 s
// unless --timeout, else the environment's KPL_DRIVE_TIMEOUT (seconds), says otherwise. Exits 0
// when every step was done, 1 at the first that could not be (named with its line and text on
// stderr), 2 when the file cannot be read or the arguments are wrong.

#include "Handles.h"
#include "Steps.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr DWORD kStepLimitMs = 10000;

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
  if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
  return true;
}

int Usage() {
  std::fwprintf(stderr, L"usage: kpldrive [--timeout SECONDS] STEPS (a readable file of steps)\n");
  return 2;
}

std::wstring Trimmed(const std::wstring& line) {
  const std::size_t first = line.find_first_not_of(L" \t\r");
  if (first == std::wstring::npos) return {};
  return line.substr(first, line.find_last_not_of(L" \t\r") - first + 1);
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
  std::optional<DWORD> limitMs = kStepLimitMs;
  if (const wchar_t* fromEnvironment = _wgetenv(L"KPL_DRIVE_TIMEOUT")) limitMs = drive::Milliseconds(fromEnvironment);
  int at = 1;
  if (count == 4 && std::wstring(arguments[1]) == L"--timeout") {
    limitMs = drive::Milliseconds(arguments[2]);
    at = 3;
  }
  std::wstring text;
  if (count != at + 1 || !limitMs) return Usage();
  const wchar_t* path = arguments[at];
  if (!ReadText(path, text)) return Usage();
  drive::TDriver driver(*limitMs);
  std::wistringstream lines(text);
  int number = 0;
  for (std::wstring line; std::getline(lines, line);) {
    ++number;
    try {
      driver.Do(drive::ReadStep(line));
    } catch (const drive::TStepError& error) {
      std::fwprintf(stderr, L"%ls:%d: %ls: %ls\n", path, number, Trimmed(line).c_str(), error.message.c_str());
      return 1;
    }
  }
  return 0;
}
