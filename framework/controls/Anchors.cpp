/*
 * Works out a control's anchored bounds one axis at a time, both through AnchoredSpan, from the
 * bounds and parent size recorded when it was placed.
 */
#include "controls/Anchors.h"

#include <algorithm>

namespace vcl {

namespace {

// One axis: the start and length of the control, and the parent's length then and now.
struct TSpan {
  LONG start;
  LONG length;
};

TSpan AnchoredSpan(bool nearEdge, bool farEdge, TSpan origin, LONG parentThen, LONG parentNow) noexcept {
  const LONG growth = parentNow - parentThen;
  // The control stretches with the parent, and the length is clamped at zero so a shrinking parent
  // never gives a negative length.
  if (nearEdge && farEdge) return {origin.start, std::max(0L, origin.length + growth)};
  if (farEdge) return {origin.start + growth, origin.length};
  // A non-positive earlier parent length keeps the origin, avoiding a zero divisor in MulDiv.
  if (nearEdge || parentThen <= 0) return origin;
  // Unanchored axis: start 40, length 20, parent 200 grown to 300 gives centre MulDiv(50, 300,
  // 200) = 75, so the new start is 65.
  const LONG centre = MulDiv(origin.start + origin.length / 2, parentNow, parentThen);
  return {centre - origin.length / 2, origin.length};
}

}  // namespace

RECT AnchoredBounds(TAnchors anchors, const TAnchorOrigin& origin, SIZE parentSize) noexcept {
  const RECT& from = origin.bounds;
  const TSpan x = AnchoredSpan(anchors.Contains(akLeft), anchors.Contains(akRight), {from.left, from.right - from.left},
                               origin.parentSize.cx, parentSize.cx);
  const TSpan y = AnchoredSpan(anchors.Contains(akTop), anchors.Contains(akBottom), {from.top, from.bottom - from.top},
                               origin.parentSize.cy, parentSize.cy);
  return {x.start, y.start, x.start + x.length, y.start + y.length};
}

}  // namespace vcl
