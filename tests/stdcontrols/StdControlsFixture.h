#pragma once
// Standard-control tests run with an application object and a form to put controls on; an
// exception that reaches a window procedure fails the test instead of showing a message box.

#include "core/DcGuards.h"
#include "forms/Forms.h"
#include "graphics/Color.h"
#include "graphics/GdiHandles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

class StdControlsTest : public testing::Test {
protected:
  StdControlsTest() {
    vcl::Application->SetOnException(
        [](vcl::TObject*, const vcl::Exception& e) { ADD_FAILURE() << "exception in a window procedure: " << e.what(); });
    form = vcl::Application->CreateForm<vcl::TForm>();
    form->SetBounds(0, 0, 500, 400);
  }

  vcl::TUnitScope forms_{vcl::FormsUnit};
  vcl::TForm* form;
};

// A 32-bit top-down DIB selected into a memory DC, filled with one colour to begin with.
class MemorySurface {
public:
  MemorySurface(int width, int height, COLORREF fill = RGB(255, 0, 255)) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_.Reset(CreateCompatibleDC(nullptr));
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<std::uint32_t*>(bits);
    selected_.emplace(dc_.Get(), bitmap_.Get());
    const std::uint32_t bgr = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    for (int i = 0; i < width * height; ++i) bits_[i] = bgr;
  }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  HDC Dc() const { return dc_.Get(); }
  WPARAM DcParam() const { return reinterpret_cast<WPARAM>(dc_.Get()); }
  COLORREF Pixel(int x, int y) const {
    GdiFlush();
    const std::uint32_t bgra = bits_[y * width_ + x];
    return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
  }
  // Pixels inside rect whose colour is not `background`.
  int CountOther(const RECT& rect, COLORREF background) const {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        if (Pixel(x, y) != background) ++count;
    return count;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

private:
  int width_;
  int height_;
  vcl::TOwnedMemoryDC dc_;
  vcl::TOwnedBitmap bitmap_;
  std::optional<vcl::TDcSelection> selected_;  // last: put back before the DC goes
  std::uint32_t* bits_ = nullptr;
};

inline COLORREF Rgb(vcl::TColor color) { return vcl::ColorToRGB(color); }
