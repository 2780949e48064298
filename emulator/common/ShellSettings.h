#pragma once
// What the prefix's registry says of jump lists, read where Windows keeps it: the user's
// setting "Store and display recently opened items" (or the policy that turns it off), the
// number of items a jump list shows, and whether a file's type is registered to an application
// (one of the extension's ProgIDs carries its id). Read at each use, so a change shows at once.

#include <string>

namespace emu {

// AppendCategory's answer for a file of a type not registered to the application.
inline constexpr long kFileTypeNotRegistered = static_cast<long>(0x80040F03);

bool RecentItemsTracked();
// The control command's switch: writes the user's setting.
void SetRecentItemsTracked(bool tracked);

// The destinations (custom and known categories' items) a jump list shows; BeginList reports it.
unsigned JumpListSlots();

// Whether the file's type has a ProgID (the extension's default or one of its OpenWithProgids,
// under HKCU or HKLM Software\Classes) registered to the application of that key: its
// AppUserModelID is the id of an "id:" key; for an "exe:" key, it has no id and its open command
// starts that program.
bool FileTypeRegisteredTo(const std::wstring& path, const std::wstring& appKey);

}  // namespace emu
