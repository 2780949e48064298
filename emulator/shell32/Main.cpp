// The emulator's shell32.dll: the process's application id, the window property store and the
// reports of FlashWindowEx and of hidden windows are this module's own; every other export forwards to Wine's shell32
// (shell32.def). Loaded by every program of the emulator's prefix that loads shell32.

#include "FlashHook.h"
#include "ShowHook.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    InstallFlashHook();
    InstallShowHook();
  }
  if (reason == DLL_PROCESS_DETACH) {
    RemoveShowHook();
    RemoveFlashHook();
  }
  return TRUE;
}
