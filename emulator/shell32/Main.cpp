// The emulator's shell32.dll: the process's application id, the window property store and the
// report of FlashWindowEx are this module's own; every other export forwards to Wine's shell32
// (shell32.def). Loaded by every program of the emulator's prefix that loads shell32.

#include "FlashHook.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) InstallFlashHook();
  if (reason == DLL_PROCESS_DETACH) RemoveFlashHook();
  return TRUE;
}
