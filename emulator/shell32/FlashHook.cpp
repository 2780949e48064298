// FlashWindowEx, seen by the taskbar process. Wine's user32 tells no shell hook of it (a shell
// hook window gets nothing) and shows nothing; its FlashWindowEx and FlashWindow both call
// win32u's NtUserFlashWindowEx through user32's import of it. That import is pointed here while
// this module is loaded: each call is reported, then goes on to Wine's own.

#include "FlashHook.h"

#include "Channel.h"
#include "ImportSlots.h"

namespace {

using TFlash = BOOL(WINAPI*)(FLASHWINFO*);

void** importSlot = nullptr;
TFlash wineFlash = nullptr;

BOOL WINAPI ReportedFlash(FLASHWINFO* info) {
  if (info && info->cbSize == sizeof(FLASHWINFO) && IsWindow(info->hwnd)) {
    emu::ForwardCall(emu::TOp::FlashWindow, [&](emu::TPacketWriter& packet) {
      packet.PutWindow(info->hwnd).Put(static_cast<std::uint32_t>(info->dwFlags));
      packet.Put(static_cast<std::uint32_t>(info->uCount)).Put(static_cast<std::uint32_t>(info->dwTimeout));
    });
  }
  return wineFlash(info);
}

}  // namespace

void InstallFlashHook() noexcept {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  void** slot = user32 ? ImportSlot(user32, "win32u.dll", "NtUserFlashWindowEx") : nullptr;
  if (!slot) return;
  wineFlash = reinterpret_cast<TFlash>(*slot);
  if (WriteSlot(slot, reinterpret_cast<void*>(&ReportedFlash))) importSlot = slot;
}

void RemoveFlashHook() noexcept {
  if (importSlot) WriteSlot(importSlot, reinterpret_cast<void*>(wineFlash));
  importSlot = nullptr;
}
