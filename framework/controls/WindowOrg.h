#pragma once
// Shifts drawing on a DC: later drawing at logical (x, y) lands dx pixels further right and dy
// pixels further down. Used to paint a child at its place inside its parent's DC.

#include <windows.h>

namespace vcl {

void MoveWindowOrg(HDC dc, int dx, int dy);

}  // namespace vcl
