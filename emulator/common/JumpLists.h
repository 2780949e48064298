#pragma once
// A jump list as it crosses the channel and as the taskbar keeps it: categories of items, each
// item a link (program, arguments, title, tooltip, icon), a separator or a file. Lists belong to
// an application, named by its key as the taskbar groups buttons ("id:" and the application id,
// or "exe:" and the program's path in lower case). The items a user removed are kept in the
// prefix's registry under that key, where the next BeginList of the application finds them.

#include "Packet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace emu {

enum class TJumpItemKind : std::uint8_t { Link, Separator, File };
enum class TJumpCategoryKind : std::uint8_t { Custom, Known, Tasks };

struct TJumpItem {
  TJumpItemKind kind = TJumpItemKind::Link;
  std::wstring title{};
  std::wstring path{};  // the link's program, or the file
  std::wstring arguments{};
  std::wstring description{};
  std::wstring iconPath{};
  std::int32_t iconIndex = 0;
  std::wstring workingDirectory{};
};

struct TJumpCategory {
  TJumpCategoryKind kind = TJumpCategoryKind::Custom;
  std::wstring title{};        // custom categories
  std::uint32_t known = 0;     // KDC_FREQUENT or KDC_RECENT
  std::vector<TJumpItem> items{};
};

void PutJumpList(TPacketWriter& packet, const std::vector<TJumpCategory>& categories);
std::vector<TJumpCategory> GetJumpList(TPacketReader& packet);

// The key of this process's list unless it names an id: its explicit application id (as the
// prefix's shell32 keeps it), else its program.
std::wstring ProcessAppKey();

// Whether the removed item is this one: a link by its arguments and title, a file by its path.
bool SameJumpItem(const TJumpItem& a, const TJumpItem& b);

// The items removed from the application's list, oldest first, and one more.
std::vector<TJumpItem> RemovedJumpItems(const std::wstring& appKey);
void AddRemovedJumpItem(const std::wstring& appKey, const TJumpItem& item);

}  // namespace emu
