#pragma once
// Memory a system function allocated with CoTaskMemAlloc and handed to the caller (a string
// such as an application id), freed with its holder.

#include "core/OwnedHandle.h"

#include <objbase.h>

namespace vcl {

struct TCoTaskMemFree {
  void operator()(void* memory) const noexcept { ::CoTaskMemFree(memory); }
};

using TCoTaskMemString = TOwnedHandle<wchar_t*, TCoTaskMemFree>;

}  // namespace vcl
