#pragma once
// A theme handle the painter opens and closes itself.

#include "core/OwnedHandle.h"

#include <windows.h>
#include <uxtheme.h>

namespace kpl {

struct TCloseTheme {
  void operator()(HTHEME theme) const noexcept { CloseThemeData(theme); }
};
using TOwnedTheme = vcl::TOwnedHandle<HTHEME, TCloseTheme>;

// Opened for no window: a theme opened for a window becomes that window's theme (GetWindowTheme),
// and stays so after it is closed; a themed control would then draw its own border with a class
// not its own, or with a closed handle. Null when the theme has none of the classes.
inline TOwnedTheme OpenTheme(const wchar_t* classes) noexcept { return TOwnedTheme(OpenThemeData(nullptr, classes)); }

}  // namespace kpl
