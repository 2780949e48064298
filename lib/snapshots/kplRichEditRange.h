#pragma once
// Where a rich edit renders its text when painted into a DC: its client area less a 4-pixel
// margin on every side, in twips at the DC's resolution.

#include <windows.h>

namespace kpl {

// The DC's horizontal and vertical dots per inch as GetDeviceCaps reports them; a 0 (a DC that
// does not know) counts as 120 for that direction.
RECT RichEditTextRect(const RECT& client, int dpiX, int dpiY);

}  // namespace kpl
