#pragma once
// The shell objects a jump list is made of: links with their title in the property store,
// separators, file items, the collections that carry them, and what the shell reports of the
// items the user removed. Every object is made through the shell layer and held by TComPtr.

#include "taskbar/kplJumpList.h"

#include "core/ComPtr.h"

#include <objectarray.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace kpl {

// AppendCategory's answer for a file item whose type is not registered to the program (the
// SDK gives the code no name).
inline constexpr HRESULT kJumpFileTypeNotRegistered = static_cast<HRESULT>(0x80040F03);

// The running program's full path: what a link without ApplicationPath starts.
std::wstring RunningProgramPath();

// The shell object for an item: IShellLinkW for links and separators, IShellItem for files.
// Failures raise EOleSysError.
vcl::TComPtr<IUnknown> MakeJumpObject(const TkplJumpListItem& item);

// An empty collection; null when the system offers none (no jump lists here).
vcl::TComPtr<IObjectCollection> MakeObjectCollection();

// What the shell tells of one object of a list (the removed array): its kind, title,
// arguments and path, as far as the object says.
TkplRemovedJumpItem DescribeJumpObject(IUnknown* object);
std::vector<TkplRemovedJumpItem> DescribeJumpObjects(IObjectArray* objects);

// Whether the shell's report names this item.
bool SameJumpItem(const TkplRemovedJumpItem& removed, const TkplJumpListItem& item);

// Raises EkplTbrJumpListError naming the item when the shell would refuse it. `where` names its
// place ("Tasks[2]", "Categories[0].Items[1]"); separators belong to the tasks only, and a link
// in a category needs arguments (the shell does not support one without there).
void CheckJumpItem(const TkplJumpListItem& item, const std::wstring& where, bool inTasks);

}  // namespace kpl
