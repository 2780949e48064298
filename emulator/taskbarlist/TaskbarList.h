#pragma once
// The taskbar list object of the emulator's prefix: every ITaskbarList4 call goes to the taskbar
// process with its arguments (icons and image lists copied as pixels) and returns its answer.

#include <shobjidl.h>

namespace emu {

// A new object with one reference, as IID_IUnknown; null when out of memory.
IUnknown* CreateTaskbarList() noexcept;

// Objects and class-factory locks alive in this module, for DllCanUnloadNow.
LONG& ModuleReferences() noexcept;

}  // namespace emu
