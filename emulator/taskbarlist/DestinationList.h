#pragma once
// The jump-list objects of the emulator's prefix, which Wine lacks or leaves empty: the
// destination list (CLSID_DestinationList; Wine's answers E_NOTIMPL to every call) and the object
// collection (CLSID_EnumerableObjectCollection; Wine registers none). A committed list goes to the
// taskbar process; BeginList hands back what the user removed there.

#include <unknwn.h>

namespace emu {

// New objects with one reference, as IID_IUnknown; null when out of memory.
IUnknown* CreateDestinationList() noexcept;
IUnknown* CreateObjectCollection() noexcept;

}  // namespace emu
