/*
 * Appends JSON lines to one file, each prefixed with the UTC time. Nothing is written while a
 * TPause is held or when the file could not be opened.
 */
#include "Log.h"

#include <cstdio>

namespace emu {

namespace {

std::string UtcNow() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond, now.wMilliseconds);
  return text;
}

}  // namespace

TLog::TLog(const std::wstring& path) {
  if (path.empty()) return;
  // Appended, so a restarted taskbar process continues the same log; readers may open it too.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) file_.reset(file);
}

void TLog::Write(TJsonObject entry) {
  if (!file_ || pauses_ > 0) return;
  // The time is spliced in as the first key by dropping the entry's opening brace, so {"kind":"x"}
  // becomes {"time":"...","kind":"x"}.
  const std::string line = "{\"time\":\"" + UtcNow() + "\"," + entry.Text().substr(1) + "\n";
  DWORD written = 0;
  WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace emu
