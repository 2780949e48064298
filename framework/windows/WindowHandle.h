#pragma once
// An owned window: destroyed with its owner unless the window went first (Detach it then).

#include "core/OwnedHandle.h"

#include <windows.h>

namespace vcl {

struct TDestroyWindow {
  void operator()(HWND window) const noexcept { ::DestroyWindow(window); }
};
using TOwnedWindow = TOwnedHandle<HWND, TDestroyWindow>;

}  // namespace vcl
