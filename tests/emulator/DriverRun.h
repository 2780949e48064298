#pragma once
// Runs the emulator's driver or control client as a user runs them, from the tests: a file of
// steps given to kpldrive, a session of commands given to kpltaskbarctl on its stdin.

#include <windows.h>

#include <string>

namespace emutest {

struct TRun {
  DWORD exitCode = static_cast<DWORD>(-1);
  // What it wrote to stdout and stderr, together.
  std::string output;
};

// kpldrive with these steps (UTF-8) in a file of their own, after the options; the file's path
// is written as STEPS in the output.
TRun Drive(const std::string& steps, const std::wstring& options = {});

// kpltaskbarctl - with this input.
TRun ControlSession(const std::string& input);

}  // namespace emutest
