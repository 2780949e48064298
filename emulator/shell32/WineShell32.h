#pragma once
// Wine's own shell32, installed beside this one as shell32_wine.dll: its exports, for the calls
// this module adds to rather than replaces.

#include <windows.h>

template <class Function>
Function WineShell32Export(const char* name) noexcept {
  const HMODULE wine = GetModuleHandleW(L"shell32_wine.dll");
  return wine ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(wine, name))) : nullptr;
}
