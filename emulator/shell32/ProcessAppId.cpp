// The process's explicit application user model id, which Wine keeps nowhere (its setter answers
// S_OK and forgets, its getter E_NOTIMPL): kept here and reported to the taskbar process, which
// groups the process's windows by it.

#include "Channel.h"

#include <objbase.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

std::mutex idLock;
std::optional<std::wstring> processId;

}  // namespace

extern "C" {

// The id is kept whether or not a taskbar process hears of it: the program goes on as on
// Windows, where the call does not depend on the taskbar.
HRESULT WINAPI SetCurrentProcessExplicitAppUserModelID(PCWSTR id) {
  if (!id) return E_INVALIDARG;
  try {
    {
      const std::lock_guard lock(idLock);
      processId = id;
    }
    emu::ForwardCall(emu::TOp::SetProcessAppId, [&](emu::TPacketWriter& packet) { packet.PutString(id); });
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

// E_FAIL while no id was set, as Windows answers then.
HRESULT WINAPI GetCurrentProcessExplicitAppUserModelID(PWSTR* id) {
  if (!id) return E_INVALIDARG;
  *id = nullptr;
  const std::lock_guard lock(idLock);
  if (!processId) return E_FAIL;
  const std::size_t bytes = (processId->size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<PWSTR>(CoTaskMemAlloc(bytes));
  if (!copy) return E_OUTOFMEMORY;
  std::memcpy(copy, processId->c_str(), bytes);
  *id = copy;
  return S_OK;
}

}  // extern "C"
