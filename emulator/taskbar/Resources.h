#pragma once
// What a process holds, read from outside it, so a long run can show that a program leaks
// nothing. Under Wine GetGuiResources always answers 0, so the GDI objects are counted in the
// process's own handle table.

#include <windows.h>

#include <cstdint>
#include <optional>

namespace emu {

struct TProcessResources {
  std::uint32_t gdiObjects = 0;     // live entries of its GDI handle table
  std::uint64_t privateBytes = 0;   // committed memory of its own (PagefileUsage)
  std::uint64_t workingSet = 0;
};

// Empty when the process cannot be opened or read.
std::optional<TProcessResources> ResourcesOf(DWORD processId);

}  // namespace emu
