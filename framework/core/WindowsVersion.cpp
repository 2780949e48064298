/*
 * Reads the system version once, on first use, into a function-local static. Each override saves
 * that value, replaces it and puts the saved value back when it is destroyed, so nested overrides
 * unwind in reverse.
 */
#include "core/WindowsVersion.h"

#include <windows.h>

namespace vcl {

namespace {

TWindowsVersion ReadSystemVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  // If the call fails, the version reads as 0.0.
  if (!GetVersionExW(&info)) return {};
  return {info.dwMajorVersion, info.dwMinorVersion};
}

TWindowsVersion& Current() {
  static TWindowsVersion version = ReadSystemVersion();
  return version;
}

}  // namespace

TWindowsVersion WindowsVersion() { return Current(); }

TWindowsVersionOverride::TWindowsVersionOverride(TWindowsVersion version) : previous_(Current()) {
  Current() = version;
}

TWindowsVersionOverride::~TWindowsVersionOverride() { Current() = previous_; }

}  // namespace vcl
