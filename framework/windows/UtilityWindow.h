#pragma once
// A hidden message-only window for objects that need messages but show nothing (timers).

#include "windows/WindowHandle.h"

namespace vcl {

// Raises Exception when the window cannot be made.
TOwnedWindow AllocateUtilityWindow();

}  // namespace vcl
