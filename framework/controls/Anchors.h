#pragma once
// Anchors: which edges of its parent's client area a control keeps its distance to when that
// area changes size. The distances come from the bounds and parent size recorded when the
// control was last placed, never from the previous resize, so no rounding accumulates.

#include "core/EnumSet.h"

#include <windows.h>

#include <cstdint>

namespace vcl {

enum class TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
using enum TAnchorKind;
using TAnchors = TEnumSet<TAnchorKind>;

// A control's bounds and its parent's client size when it was placed.
struct TAnchorOrigin {
  RECT bounds{};
  SIZE parentSize{};
};

// Where anchors put a control placed at origin once its parent's client area is parentSize:
// anchored to one edge it keeps its distance to it, to both it stretches, to neither it keeps
// its centre at the same proportion of the parent.
RECT AnchoredBounds(TAnchors anchors, const TAnchorOrigin& origin, SIZE parentSize) noexcept;

}  // namespace vcl
