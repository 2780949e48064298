/*
 * Takes a screenshot within the client itself. Screenshot splits the command into a file, an
 * optional target and a window name, then narrows the screen's rectangle to the target window.
 * ScreenPixels copies those screen pixels through a DIB section, WriteImage encodes them with WIC,
 * and the result is answered in JSON. Each failure comes back as an ok-false answer with an error
 * text. WriteImage needs COM on the calling thread, which wmain initialises before any command.
 */
#include "Screenshot.h"

#include "Handles.h"
#include "Json.h"
#include "Pixels.h"
#include "Protocol.h"

#include <wincodec.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <sstream>
#include <vector>

namespace ctl {

namespace {

// Hands a raw COM pointer to a unique_ptr with emu::TComRelease as its deleter, so each early
// return in WriteImage disposes of the objects made so far.
template <class T>
std::unique_ptr<T, emu::TComRelease> Owned(T* object) {
  return std::unique_ptr<T, emu::TComRelease>(object);
}

// Because this text does not begin with {"ok":true, wmain exits with 1 for it.
std::string Failure(const std::string& error) {
  return emu::TJsonObject().Add("ok", false).Add("error", error.c_str()).Text();
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::towlower(text[text.size() - end.size() + i]) != end[i]) return false;
  return true;
}

// A visible top-level window named as the control commands name one: its handle, or the
// beginning of its title.
HWND WindowNamed(const std::wstring& name) {
  wchar_t* end = nullptr;
  // Base 0 lets wcstoull read decimal, 0x hex or leading-zero octal.
  const unsigned long long number = std::wcstoull(name.c_str(), &end, 0);
  // The whole name must be a number to be taken as a handle. "0x1A2B" is a handle, but "123 Notes"
  // is searched as a title. An empty name skips this branch.
  if (!name.empty() && !*end) {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
    // A number that is no window gives null rather than a title search; unlike a title, a handle
    // need not be visible.
    return IsWindow(window) ? window : nullptr;
  }
  struct TSearch {
    const std::wstring& name;
    HWND found;
  } search{name, nullptr};
  // The first visible window that EnumWindows reports with a title starting with the name wins,
  // and returning FALSE stops the walk. An empty name matches every title.
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& search = *reinterpret_cast<TSearch*>(parameter);
        // Titles are cut at 511 characters, so only that much of a title can be matched.
        wchar_t title[512] = L"";
        GetWindowTextW(window, title, ARRAYSIZE(title));
        if (!IsWindowVisible(window) || std::wstring(title).rfind(search.name, 0) != 0) return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ShownWindowOfClass(const wchar_t* className) {
  const HWND window = FindWindowW(className, nullptr);
  // Found by class alone; a hidden window counts as not open.
  return window && IsWindowVisible(window) ? window : nullptr;
}

// The screen's pixels in the rectangle, as 32-bit BGRA rows from the top.
std::vector<std::uint8_t> ScreenPixels(const RECT& rect) {
  // Expects a non-empty rect, which Screenshot checks before calling.
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  BITMAPINFO info = emu::TopDownInfo(width, height);
  const emu::TWindowDc screen(nullptr);
  void* bits = nullptr;
  // A top-down DIB section lets the bits be read row by row after the blit, with no GetDIBits.
  const emu::TBitmapHandle bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const emu::TMemoryDc memory(CreateCompatibleDC(screen.Get()));
  if (!bitmap || !memory) return {};
  {
    // The selection is scoped so that it ends before the bits are read below.
    const emu::TSelection selected(memory.get(), bitmap.get());
    // CAPTUREBLT brings layered windows into the copy along with the rest of the screen.
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY | CAPTUREBLT)) return {};
  }
  const auto* first = static_cast<const std::uint8_t*>(bits);
  // Width × height × 4 bytes, so a 300×200 rect gives 240000 bytes. A 32-bit row is always
  // DWORD-aligned, so rows have no padding.
  std::vector<std::uint8_t> pixels(first, first + static_cast<std::size_t>(width) * height * 4);
  // The screen has no alpha: opaque, so that viewers show what was on it.
  for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 0xFF;
  return pixels;
}

// Returns the first failing step's HRESULT as soon as it comes; the owners release whatever was
// made before it.
HRESULT WriteImage(const std::wstring& path, const std::vector<std::uint8_t>& pixels, UINT width, UINT height) {
  IWICImagingFactory* factoryPointer = nullptr;
  HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factoryPointer));
  if (FAILED(result)) return result;
  const auto factory = Owned(factoryPointer);
  IWICStream* streamPointer = nullptr;
  if (FAILED(result = factory->CreateStream(&streamPointer))) return result;
  const auto stream = Owned(streamPointer);
  if (FAILED(result = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) return result;
  IWICBitmapEncoder* encoderPointer = nullptr;
  // Any name not ending in .bmp is written as PNG data, whatever its extension; shot.jpg, for one,
  // holds a PNG.
  const GUID& format = EndsWith(path, L".bmp") ? GUID_ContainerFormatBmp : GUID_ContainerFormatPng;
  if (FAILED(result = factory->CreateEncoder(format, nullptr, &encoderPointer))) return result;
  const auto encoder = Owned(encoderPointer);
  if (FAILED(result = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return result;
  IWICBitmapFrameEncode* framePointer = nullptr;
  if (FAILED(result = encoder->CreateNewFrame(&framePointer, nullptr))) return result;
  const auto frame = Owned(framePointer);
  // SetPixelFormat may overwrite this with the nearest format the encoder supports, which the
  // branch below reads back.
  WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat32bppBGRA;
  if (FAILED(result = frame->Initialize(nullptr)) || FAILED(result = frame->SetSize(width, height)) ||
      FAILED(result = frame->SetPixelFormat(&pixelFormat)))
    return result;
  // An encoder may offer only a format near the one asked (a bitmap file: BGR without alpha).
  const UINT stride = width * 4;
  // The pixels are wrapped in a WIC bitmap and converted, without dithering, to the format the
  // encoder chose.
  if (pixelFormat != GUID_WICPixelFormat32bppBGRA) {
    IWICBitmap* sourcePointer = nullptr;
    if (FAILED(result = factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGRA, stride,
                                                        static_cast<UINT>(pixels.size()),
                                                        const_cast<BYTE*>(pixels.data()), &sourcePointer)))
      return result;
    const auto source = Owned(sourcePointer);
    IWICFormatConverter* converterPointer = nullptr;
    if (FAILED(result = factory->CreateFormatConverter(&converterPointer))) return result;
    const auto converter = Owned(converterPointer);
    if (FAILED(result = converter->Initialize(source.get(), pixelFormat, WICBitmapDitherTypeNone, nullptr, 0,
                                              WICBitmapPaletteTypeCustom)) ||
        FAILED(result = frame->WriteSource(converter.get(), nullptr)))
      return result;
  } else if (FAILED(result = frame->WritePixels(height, stride, static_cast<UINT>(pixels.size()),
                                                 const_cast<BYTE*>(pixels.data())))) {
    return result;
  }
  // The frame commits before the encoder, and the file is complete only after the encoder's
  // commit.
  if (FAILED(result = frame->Commit())) return result;
  return encoder->Commit();
}

std::string Hex(HRESULT result) {
  char text[16];
  // Eight hex digits for the error text, such as 0x80070005.
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
  return text;
}

}  // namespace

bool IsScreenshot(const std::wstring& command) {
  // "screenshot" alone or followed by a space. "screenshots" is not one, so it goes to the taskbar
  // process.
  return command == L"screenshot" || command.rfind(L"screenshot ", 0) == 0;
}

std::string Screenshot(const std::wstring& command) {
  // Reads the words after "screenshot": the file, then the target, then the rest of the line as
  // the window's name, spaces included.
  std::wistringstream words(command.substr(std::wstring(L"screenshot").size()));
  std::wstring file = L"screenshot.png";
  std::wstring what;
  words >> what;
  // A first word that is no target names the file. "screenshot out.bmp window My App" gives file
  // out.bmp, target window and name "My App". "screenshot popup" keeps screenshot.png.
  if (!what.empty() && what != L"popup" && what != L"jumplist" && what != L"window") {
    file = what;
    what.clear();
    words >> what;
  }
  std::wstring name;
  std::getline(words >> std::ws, name);
  // The primary screen from its origin; a target window is clipped to it.
  RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (what == L"popup" || what == L"jumplist" || what == L"window") {
    const HWND window = what == L"window"   ? WindowNamed(name)
                        : what == L"popup" ? ShownWindowOfClass(emu::kPopupWindowClass)
                                           : ShownWindowOfClass(emu::kJumpListWindowClass);
    if (!window) return Failure(what == L"window" ? "no such window" : "the " + emu::Utf8(what) + " is not open");
    RECT windowRect{};
    GetWindowRect(window, &windowRect);
    // Only what is on the screen can be read from it.
    IntersectRect(&rect, &rect, &windowRect);
  } else if (!what.empty() || !name.empty()) {
    // Reached when the word after the file is no target, as in "screenshot a.png b". A name after
    // popup or jumplist is ignored rather than refused.
    return Failure("screenshot [FILE] [popup | jumplist | window W]");
  }
  // An empty intersection, such as a window wholly off the screen, also lands here.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return Failure("nothing to see: the window has no size");
  const std::vector<std::uint8_t> pixels = ScreenPixels(rect);
  if (pixels.empty()) return Failure("the screen could not be read");
  const HRESULT written = WriteImage(file, pixels, static_cast<UINT>(rect.right - rect.left),
                                     static_cast<UINT>(rect.bottom - rect.top));
  if (FAILED(written)) return Failure("the file could not be written (" + Hex(written) + ")");
  wchar_t full[MAX_PATH] = L"";
  // The answer names the file in full, resolved against the client's current folder.
  GetFullPathNameW(file.c_str(), MAX_PATH, full, nullptr);
  // rect is the clipped rectangle in screen coordinates, which is what the file holds.
  return emu::TJsonObject().Add("ok", true).Add("file", std::wstring(full)).Add("rect", emu::RectJson(rect)).Text();
}

}  // namespace ctl
