// FlashWindowEx, seen by the taskbar process. Wine's user32 tells no shell hook of it (a shell
// hook window gets nothing) and shows nothing; its FlashWindowEx and FlashWindow both call
// win32u's NtUserFlashWindowEx through user32's import of it. That import is pointed here while
// this module is loaded: each call is reported, then goes on to Wine's own.

#include "FlashHook.h"

#include "Channel.h"

#include <cstring>

namespace {

using TFlash = BOOL(WINAPI*)(FLASHWINFO*);

TFlash* importSlot = nullptr;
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

// The slot of module's import table that holds `name` imported from `dll`; null when there is none.
TFlash* ImportSlot(HMODULE module, const char* dll, const char* name) {
  auto* base = reinterpret_cast<std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!directory.VirtualAddress) return nullptr;
  for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       import->Name; ++import) {
    if (_stricmp(reinterpret_cast<const char*>(base + import->Name), dll) != 0 || !import->OriginalFirstThunk) continue;
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
        return reinterpret_cast<TFlash*>(&slots->u1.Function);
    }
  }
  return nullptr;
}

bool Write(TFlash* slot, TFlash value) {
  DWORD protection = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return false;
  *slot = value;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return true;
}

}  // namespace

void InstallFlashHook() noexcept {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  TFlash* slot = user32 ? ImportSlot(user32, "win32u.dll", "NtUserFlashWindowEx") : nullptr;
  if (!slot) return;
  wineFlash = *slot;
  if (Write(slot, &ReportedFlash)) importSlot = slot;
}

void RemoveFlashHook() noexcept {
  if (importSlot) Write(importSlot, wineFlash);
  importSlot = nullptr;
}
