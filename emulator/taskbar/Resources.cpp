#include "Resources.h"

#include "Handles.h"

#include <psapi.h>
#include <winternl.h>

#include <vector>

namespace emu {

namespace {

// The process's GDI handle table, as Windows and Wine lay it out on x64: the PEB points to an
// array of 65536 entries of 24 bytes; a live entry has a non-zero type.
constexpr std::size_t kPebGdiSharedHandleTable = 0xF8;
constexpr std::size_t kGdiHandleCount = 0x10000;

struct TGdiHandleEntry {
  std::uint64_t object;
  std::uint32_t owner;
  std::uint16_t unique;
  std::uint8_t type;
  std::uint8_t flags;
  std::uint64_t userPointer;
};
static_assert(sizeof(TGdiHandleEntry) == 24);

std::optional<std::uint32_t> GdiObjectsOf(HANDLE process) {
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0) return {};
  void* table = nullptr;
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, static_cast<const char*>(static_cast<const void*>(basic.PebBaseAddress)) +
                                      kPebGdiSharedHandleTable,
                         &table, sizeof table, &read) ||
      !table)
    return {};
  std::vector<TGdiHandleEntry> entries(kGdiHandleCount);
  if (!ReadProcessMemory(process, table, entries.data(), entries.size() * sizeof(TGdiHandleEntry), &read)) return {};
  std::uint32_t live = 0;
  for (const TGdiHandleEntry& entry : entries)
    if (entry.type != 0) ++live;
  return live;
}

}  // namespace

std::optional<TProcessResources> ResourcesOf(DWORD processId) {
  TKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return {};
  const std::optional<std::uint32_t> gdiObjects = GdiObjectsOf(process.get());
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!gdiObjects || !GetProcessMemoryInfo(process.get(), &memory, sizeof memory)) return {};
  // Wine leaves PrivateUsage at 0; PagefileUsage is the same figure on Windows and filled here.
  return TProcessResources{*gdiObjects, memory.PagefileUsage, memory.WorkingSetSize};
}

}  // namespace emu
