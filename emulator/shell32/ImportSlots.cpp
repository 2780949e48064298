/*
 * Finds where a loaded module's import address table holds a function imported by name from a
 * given DLL, and overwrites such an entry. ImportSlot walks the PE import descriptors; WriteSlot
 * opens the page for writing just long enough to store the pointer.
 */
#include "ImportSlots.h"

#include <cstdint>
#include <cstring>

void** ImportSlot(HMODULE module, const char* dll, const char* name) noexcept {
  auto* base = reinterpret_cast<std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // A module with no import directory has no slot to find.
  if (!directory.VirtualAddress) return nullptr;
  for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       import->Name; ++import) {
    // The DLL name is compared without case and the function name with case. Descriptors without
    // OriginalFirstThunk are skipped, because only that array keeps the names.
    if (_stricmp(reinterpret_cast<const char*>(base + import->Name), dll) != 0 || !import->OriginalFirstThunk) continue;
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
    // names and slots are parallel arrays: the same index describes and holds one import, so both
    // advance together.
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

bool WriteSlot(void** slot, void* value) noexcept {
  DWORD protection = 0;
  // The page's old protection is saved here and put back after the write; the function reports
  // success once the pointer is stored.
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return false;
  *slot = value;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return true;
}
