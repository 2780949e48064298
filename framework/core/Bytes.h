#pragma once
// Raw bytes as published properties and stored forms carry them. Free of Win32, so the form
// text parser builds natively with it.

#include <cstdint>
#include <vector>

namespace vcl {

using TBytes = std::vector<std::uint8_t>;

}  // namespace vcl
