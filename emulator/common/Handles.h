/*
 * Wraps Win32 handles in std::unique_ptr with deleters that call the matching free function, and
 * adds two scope guards, one for a window DC and one for a DC selection.
 */
#pragma once
// Owning holders for the Win32 handles the emulator uses, each freed by its own function.

#include <windows.h>
#include <unknwn.h>

#include <memory>
#include <type_traits>

namespace emu {

// DeleteObject frees any GDI object, so bitmaps, brushes, pens and fonts share this deleter.
struct TGdiObjectFree {
  void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
struct TIconFree {
  void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
struct TMemoryDcFree {
  void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
struct TWindowFree {
  void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
struct TModuleFree {
  void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};
// HANDLE is void*, so TKernelHandle holds void directly.
struct TKernelHandleFree {
  void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
struct TMenuFree {
  void operator()(HMENU menu) const noexcept { DestroyMenu(menu); }
};
// unique_ptr never calls a deleter on null, so Release is reached only for an object the holder
// owns.
struct TComRelease {
  void operator()(IUnknown* object) const noexcept { object->Release(); }
};
struct TRegistryKeyClose {
  void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};

using TBitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, TGdiObjectFree>;
using TBrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, TGdiObjectFree>;
using TPenHandle = std::unique_ptr<std::remove_pointer_t<HPEN>, TGdiObjectFree>;
using TFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectFree>;
using TIconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, TIconFree>;
using TMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, TMemoryDcFree>;
using TWindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowFree>;
using TModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFree>;
using TMenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, TMenuFree>;
using TKernelHandle = std::unique_ptr<void, TKernelHandleFree>;
using TRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, TRegistryKeyClose>;

// A window's DC from GetDC (null window: the screen), released with its window.
class TWindowDc {
public:
  // If GetDC fails, dc_ is null: Get() returns null and nothing is released.
  explicit TWindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
  ~TWindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  // Copying is deleted so that one DC is released only once.
  TWindowDc(const TWindowDc&) = delete;
  TWindowDc& operator=(const TWindowDc&) = delete;
  HDC Get() const noexcept { return dc_; }

private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a DC for the life of the scope.
class TSelection {
public:
  // Keeps the object that was selected before and puts it back when the scope ends. Declared after
  // the holder of the object, the guard is destroyed first, so the object is out of the DC before
  // it is freed.
  TSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~TSelection() { SelectObject(dc_, previous_); }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace emu
