#pragma once
// A theme handle the painter opens and closes itself.

#include <windows.h>
#include <uxtheme.h>

namespace kpl {

// Opened for no window: a theme opened for a window becomes that window's theme (GetWindowTheme),
// and stays so after it is closed; a themed control would then draw its own border with a class
// not its own, or with a closed handle.
class TTheme {
public:
  explicit TTheme(const wchar_t* classes) noexcept : theme_(OpenThemeData(nullptr, classes)) {}
  ~TTheme() {
    if (theme_) CloseThemeData(theme_);
  }
  TTheme(const TTheme&) = delete;
  TTheme& operator=(const TTheme&) = delete;
  HTHEME Get() const noexcept { return theme_; }

private:
  HTHEME theme_;
};

}  // namespace kpl
