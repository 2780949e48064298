// A hidden window loses its taskbar button, and shown again it gets a new one, even when it is
// shown before the taskbar looks again: a program that restyles a window (hide, change its
// styles, show) must see its button made anew. Wine tells no other process of a window being
// hidden, so the program's imports of ShowWindow and SetWindowPos are pointed here: each hide
// of a top-level window is reported before the call returns.

#include "ShowHook.h"

#include "Channel.h"
#include "ImportSlots.h"

namespace {

using TShowWindow = BOOL(WINAPI*)(HWND, int);
using TSetWindowPos = BOOL(WINAPI*)(HWND, HWND, int, int, int, int, UINT);

struct TPatch {
  const char* name;
  void* replacement;
  void** slot = nullptr;
  void* original = nullptr;
};

BOOL WINAPI ReportedShowWindow(HWND window, int command);
BOOL WINAPI ReportedSetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags);

TPatch patches[] = {
    {"ShowWindow", reinterpret_cast<void*>(&ReportedShowWindow)},
    {"SetWindowPos", reinterpret_cast<void*>(&ReportedSetWindowPos)},
};

template <class Function>
Function Original(const TPatch& patch) {
  return reinterpret_cast<Function>(patch.original);
}

// The taskbar process's own windows have no buttons.
bool InTaskbarProcess() {
  DWORD taskbarProcess = 0;
  GetWindowThreadProcessId(emu::FindTaskbarWindow(), &taskbarProcess);
  return taskbarProcess == GetCurrentProcessId();
}

void ReportIfHidden(HWND window, bool wasVisible) {
  if (!wasVisible || IsWindowVisible(window) || GetAncestor(window, GA_PARENT) != GetDesktopWindow()) return;
  if (InTaskbarProcess()) return;
  emu::ForwardCall(emu::TOp::WindowHidden, [&](emu::TPacketWriter& packet) { packet.PutWindow(window); });
}

BOOL WINAPI ReportedShowWindow(HWND window, int command) {
  const bool wasVisible = IsWindowVisible(window);
  const BOOL result = Original<TShowWindow>(patches[0])(window, command);
  ReportIfHidden(window, wasVisible);
  return result;
}

BOOL WINAPI ReportedSetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
  const bool wasVisible = IsWindowVisible(window);
  const BOOL result = Original<TSetWindowPos>(patches[1])(window, after, x, y, width, height, flags);
  ReportIfHidden(window, wasVisible);
  return result;
}

}  // namespace

void InstallShowHook() noexcept {
  const HMODULE program = GetModuleHandleW(nullptr);
  for (TPatch& patch : patches) {
    void** slot = ImportSlot(program, "user32.dll", patch.name);
    if (!slot) continue;
    patch.original = *slot;
    if (WriteSlot(slot, patch.replacement)) patch.slot = slot;
  }
}

void RemoveShowHook() noexcept {
  for (TPatch& patch : patches) {
    if (patch.slot) WriteSlot(patch.slot, patch.original);
    patch.slot = nullptr;
  }
}
