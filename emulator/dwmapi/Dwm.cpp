// The emulator's dwmapi.dll: the four calls behind custom thumbnails and live previews go to the
// taskbar process, bitmaps copied as pixels (the caller deletes its bitmap as soon as the call
// returns); every other export forwards to Wine's own dwmapi (dwmapi.def).

#include "Channel.h"

namespace {

// Attributes are small records; anything larger than this is refused as the real call does
// with a size that does not fit the attribute.
constexpr DWORD kMaxAttributeSize = 64;

// The bitmap's depth goes along: the pixels cross as 32-bit whatever it was, and DWM takes 32-bit
// bitmaps only.
std::uint16_t BitsPerPixel(HBITMAP bitmap) {
  BITMAP info{};
  return GetObjectW(bitmap, sizeof info, &info) ? info.bmBitsPixel : 0;
}

}  // namespace

// Declared here rather than through <dwmapi.h>, which declares them as imports.
extern "C" {

HRESULT WINAPI DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  if (size > kMaxAttributeSize || (size && !value)) return E_INVALIDARG;
  return emu::ForwardCall(emu::TOp::DwmSetWindowAttribute, [&](emu::TPacketWriter& packet) {
    packet.PutWindow(window).Put(static_cast<std::uint32_t>(attribute)).PutBytes(value, size);
  });
}

HRESULT WINAPI DwmSetIconicThumbnail(HWND window, HBITMAP bitmap, DWORD flags) {
  return emu::ForwardCall(emu::TOp::DwmSetIconicThumbnail, [&](emu::TPacketWriter& packet) {
    packet.PutWindow(window).Put(static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(bitmap)));
    packet.Put(static_cast<std::uint32_t>(flags)).Put(BitsPerPixel(bitmap)).PutPixels(emu::PixelsOfBitmap(bitmap));
  });
}

HRESULT WINAPI DwmSetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT* origin, DWORD flags) {
  return emu::ForwardCall(emu::TOp::DwmSetIconicLivePreviewBitmap, [&](emu::TPacketWriter& packet) {
    packet.PutWindow(window).Put(static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(bitmap)));
    packet.Put(static_cast<std::uint8_t>(origin != nullptr)).Put(origin ? *origin : POINT{});
    packet.Put(static_cast<std::uint32_t>(flags)).Put(BitsPerPixel(bitmap)).PutPixels(emu::PixelsOfBitmap(bitmap));
  });
}

HRESULT WINAPI DwmInvalidateIconicBitmaps(HWND window) {
  return emu::ForwardCall(emu::TOp::DwmInvalidateIconicBitmaps, [&](emu::TPacketWriter& packet) { packet.PutWindow(window); });
}

}  // extern "C"
