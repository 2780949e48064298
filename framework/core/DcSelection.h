#pragma once
// Selects a pen, brush, font or bitmap into a DC and puts the previous one back when it ends,
// so a DC is never left holding an object that is about to be freed or handed on.

#include <windows.h>

namespace vcl {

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

}  // namespace vcl
