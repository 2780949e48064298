/*
 * Runs kpldrive and kpltaskbarctl as child processes, feeding a string to stdin and collecting
 * stdout and stderr together into one TRun. Drive writes the steps to a temporary file, runs the
 * driver on it, deletes the file and writes STEPS in the output wherever the file's path appeared;
 * ControlSession passes its input to the control client started with -. Both go through Run, which
 * returns a TRun with exit code -1 and no output when a pipe or the process cannot be made.
 */
#include "DriverRun.h"

#include "EmulatorFixture.h"

namespace emutest {

namespace {

constexpr DWORD kRunLimitMs = 60000;

std::wstring TempFile(const wchar_t* name) {
  wchar_t directory[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  return std::wstring(directory) + name;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
}

// Runs the command line with the input on its stdin; its output from stdout and stderr.
TRun Run(std::wstring commandLine, const std::string& input) {
  // The pipes are made inheritable, then the parent's own ends are made not so, leaving the child
  // only its ends.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE ends[4] = {};
  TRun run;
  if (!CreatePipe(&ends[0], &ends[1], &inherited, 0)) return run;
  emu::TKernelHandle outputRead(ends[0]), outputWrite(ends[1]);
  // Sized to hold the whole input, so it can all be written before any output is read.
  if (!CreatePipe(&ends[2], &ends[3], &inherited, static_cast<DWORD>(input.size() + 1))) return run;
  emu::TKernelHandle inputRead(ends[2]), inputWrite(ends[3]);
  SetHandleInformation(outputRead.get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(inputWrite.get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inputRead.get();
  startup.hStdOutput = outputWrite.get();
  startup.hStdError = outputWrite.get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return run;
  CloseHandle(process.hThread);
  const emu::TKernelHandle running(process.hProcess);
  // The child has its own ends now; with ours closed it sees the end of its input, and we see
  // the end of its output when it exits.
  inputRead.reset();
  outputWrite.reset();
  WriteAll(inputWrite.get(), input);
  inputWrite.reset();
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(outputRead.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) run.output.append(buffer, read);
  // Reached once the output pipe closes; the exit code is read after at most 60 s of waiting.
  WaitForSingleObject(running.get(), kRunLimitMs);
  GetExitCodeProcess(running.get(), &run.exitCode);
  return run;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += static_cast<char>(c);
  return narrow;
}

}  // namespace

TRun Drive(const std::string& steps, const std::wstring& options) {
  const std::wstring path = TempFile(L"kpl-driver-test.steps");
  {
    const HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    const emu::TKernelHandle file(created == INVALID_HANDLE_VALUE ? nullptr : created);
    if (!file || !WriteAll(file.get(), steps)) return {};
  }
  TRun run = Run(L"\"" + EmulatorFile(L"kpldrive.exe") + L"\" " + options + L" \"" + path + L"\"", {});
  DeleteFileW(path.c_str());
  // Narrow gives one char per wide character, so path.size() is the length of each match.
  for (std::size_t at; (at = run.output.find(Narrow(path))) != std::string::npos;)
    run.output.replace(at, path.size(), "STEPS");
  return run;
}

TRun ControlSession(const std::string& input) {
  return Run(L"\"" + EmulatorFile(L"kpltaskbarctl.exe") + L"\" -", input);
}

}  // namespace emutest
