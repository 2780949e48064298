/*
 * Moves the DC's window origin by minus (dx, dy), shifting later drawing.
 */
#include "controls/WindowOrg.h"

namespace vcl {

void MoveWindowOrg(HDC dc, int dx, int dy) {
  POINT origin{};
  GetWindowOrgEx(dc, &origin);
  SetWindowOrgEx(dc, origin.x - dx, origin.y - dy, nullptr);
}

}  // namespace vcl
