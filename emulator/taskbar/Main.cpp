// kpltaskbar.exe [LOG]: the taskbar process; LOG is the JSON-lines log it appends to.

#include "Taskbar.h"

#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  const std::wstring logPath = count > 1 ? arguments.get()[1] : L"";
  // One taskbar per desktop, as with the real shell.
  if (FindWindowW(emu::kTaskbarWindowClass, nullptr)) return 2;
  emu::TTaskbar taskbar(logPath);
  if (!taskbar.Create()) return 1;
  return taskbar.Run();
}
