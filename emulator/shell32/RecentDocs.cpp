// SHAddToRecentDocs: reported to the taskbar process, which shows the document in the recent and
// frequent categories of the application's jump list, then done by Wine's own (which files a link
// in the user's Recent folder and tells no taskbar).

#include "Channel.h"
#include "JumpLists.h"
#include "WineShell32.h"

#include <shlobj.h>

#include <string>

namespace {

// The document and the application's key a call names; an empty path for a call of another form.
void DocumentOf(UINT flags, LPCVOID data, std::wstring& key, std::wstring& path) {
  key = emu::ProcessAppKey();
  if (!data) return;
  IShellItem* item = nullptr;
  if (flags == SHARD_PATHW) path = static_cast<const wchar_t*>(data);
  if (flags == SHARD_SHELLITEM) item = static_cast<IShellItem*>(const_cast<void*>(data));
  if (flags == SHARD_APPIDINFO) {
    const auto* info = static_cast<const SHARDAPPIDINFO*>(data);
    item = info->psi;
    if (info->pszAppID) key = L"id:" + std::wstring(info->pszAppID);
  }
  wchar_t* name = nullptr;
  if (item && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) && name) path = name;
  CoTaskMemFree(name);
}

}  // namespace

extern "C" void WINAPI SHAddToRecentDocs(UINT flags, LPCVOID data) {
  try {
    std::wstring key;
    std::wstring path;
    DocumentOf(flags, data, key, path);
    if (!path.empty())
      emu::ForwardCall(emu::TOp::AddToRecentDocs, [&](emu::TPacketWriter& packet) { packet.PutString(key).PutString(path); });
  } catch (...) {
    // Out of memory: the taskbar does not hear of it; Wine's own still runs.
  }
  if (const auto wine = WineShell32Export<decltype(&SHAddToRecentDocs)>("SHAddToRecentDocs")) wine(flags, data);
}
