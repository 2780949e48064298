#pragma once
// Changes to a DC that undo themselves when the scope ends, however it ends.

#include <windows.h>

namespace vcl {

// Selects a pen, brush, font or bitmap into a DC and puts the previous one back, so a DC is never
// left holding an object that is about to be freed or handed on, and is deleted holding its own.
class TDcSelection {
public:
  TDcSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~TDcSelection() {
    if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }
  TDcSelection(const TDcSelection&) = delete;
  TDcSelection& operator=(const TDcSelection&) = delete;

private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Saves the DC's state (origin, clip, selected objects) and restores it.
class TSavedDcState {
public:
  explicit TSavedDcState(HDC dc) noexcept : dc_(dc), level_(::SaveDC(dc)) {}
  ~TSavedDcState() {
    if (level_) ::RestoreDC(dc_, level_);
  }
  TSavedDcState(const TSavedDcState&) = delete;
  TSavedDcState& operator=(const TSavedDcState&) = delete;

private:
  HDC dc_;
  int level_;
};

}  // namespace vcl
