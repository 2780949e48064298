#pragma once
// Changes to a DC that undo themselves when the scope ends, however it ends.

#include <windows.h>

namespace kpl {

// Selects an object into a DC and puts the previous one back, so a bitmap is selected nowhere
// afterwards and a DC is deleted holding its own default bitmap.
class TSelection {
public:
  TSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~TSelection() {
    if (previous_) SelectObject(dc_, previous_);
  }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Saves the DC's state (origin, clip, selected objects) and restores it.
class TSavedDCState {
public:
  explicit TSavedDCState(HDC dc) noexcept : dc_(dc), level_(SaveDC(dc)) {}
  ~TSavedDCState() {
    if (level_) RestoreDC(dc_, level_);
  }
  TSavedDCState(const TSavedDCState&) = delete;
  TSavedDCState& operator=(const TSavedDCState&) = delete;

private:
  HDC dc_;
  int level_;
};

}  // namespace kpl
