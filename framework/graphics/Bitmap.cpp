/*
 * TBitmap holds one top-down DIB section as bitmap_, with its pixel pointer bits_, size and
 * format. Every replacement goes through Adopt, which first makes the canvas let go of its DC, so
 * the old section is no longer selected when it is deleted, and then calls Changed. TBitmapCanvas
 * makes a memory DC on first use with the section selected, and FreeContext puts the DC's original
 * bitmap back before deleting it. Code that reads or copies bits_ calls GdiFlush first, so drawing
 * GDI has queued lands in the memory.
 */
#include "graphics/Bitmap.h"

#include "core/DcGuards.h"
#include "graphics/BitmapFile.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"

#include <algorithm>
#include <cstring>

namespace vcl {

// The canvas of a bitmap: a memory DC of its own with the bitmap selected, made on demand
// and given up whenever the bitmap replaces its section.
class TBitmapCanvas : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // The canvas forgets the handle first; selecting the original bitmap back takes the section out
  // of the DC, so it can be deleted or selected elsewhere.
  void FreeContext() {
    if (!dc_) return;
    SetHandle(nullptr);
    ::SelectObject(dc_.Get(), originalBitmap_);
    dc_.Reset();
  }

protected:
  // A DC is made even for an empty bitmap; then nothing is selected into it and originalBitmap_
  // stays null.
  void CreateHandle() override {
    TOwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!dc) OutOfResources();
    originalBitmap_ = bitmap_.Handle() ? ::SelectObject(dc.Get(), bitmap_.Handle()) : nullptr;
    dc_ = std::move(dc);
    SetHandle(dc_.Get());
  }

private:
  TBitmap& bitmap_;
  TOwnedMemoryDC dc_;
  HGDIOBJ originalBitmap_ = nullptr;
};

TBitmap::TBitmap() = default;

// Goes through SetSize, so negative sizes clamp to 0 and 0 leaves the bitmap empty.
TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format) { SetSize(width, height); }

TBitmap::~TBitmap() { FreeCanvasContext(); }

void TBitmap::FreeCanvasContext() {
  if (canvas_) canvas_->FreeContext();
}

// A null bitmap always gives size 0 by 0, whatever sizes are passed.
void TBitmap::Adopt(TOwnedBitmap bitmap, void* bits, int width, int height, TPixelFormat format) {
  FreeCanvasContext();
  bitmap_ = std::move(bitmap);
  bits_ = bits;
  width_ = bitmap_ ? width : 0;
  height_ = bitmap_ ? height : 0;
  format_ = format;
  Changed();
}

// Clamps to 0 or more; the same size does nothing, and either size 0 empties the bitmap but keeps
// its format.
void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  if (width == 0 || height == 0) {
    Adopt(TOwnedBitmap(), nullptr, width, height, format_);
    return;
  }
  TDibSection section = CreateDibSection(width, height, format_);
  // Copies the rows both heights share, each as many bytes as the shared width needs. A 24-bit
  // bitmap 10 pixels wide has rows of 32 bytes; shrunk to 5 wide, shared is DibStride(5) = 16, so
  // 16 bytes of each row are kept.
  if (bitmap_) {
    ::GdiFlush();
    const std::size_t shared = DibStride(std::min(width, width_), format_);
    const std::size_t oldStride = BytesPerScanLine();
    const std::size_t newStride = DibStride(width, format_);
    for (int row = 0; row < std::min(height, height_); ++row)
      std::memcpy(static_cast<std::byte*>(section.bits) + row * newStride,
                  static_cast<const std::byte*>(bits_) + row * oldStride, std::min(shared, newStride));
  }
  Adopt(std::move(section.bitmap), section.bits, width, height, format_);
}

// With no section, only the format is recorded, for the next SetSize.
void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  if (!bitmap_) {
    format_ = format;
    Changed();
    return;
  }
  ::GdiFlush();
  TDibSection section = CreateDibSection(width_, height_, format);
  const int sourceBytes = format_ == pf32bit ? 4 : 3;
  const int targetBytes = format == pf32bit ? 4 : 3;
  // Copies the three colour bytes of each pixel; a 32-bit target's fourth byte is left as the new
  // section has it.
  for (int row = 0; row < height_; ++row) {
    const auto* source = static_cast<const std::byte*>(bits_) + row * BytesPerScanLine();
    auto* target = static_cast<std::byte*>(section.bits) + row * DibStride(width_, format);
    for (int x = 0; x < width_; ++x) std::memcpy(target + x * targetBytes, source + x * sourceBytes, 3);
  }
  Adopt(std::move(section.bitmap), section.bits, width_, height_, format);
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(*this);
  return canvas_.get();
}

// Taking ownership first means that the handle is deleted on any return or throw below, including
// after conversion; only a handle already held is detached again.
void TBitmap::SetHandle(HBITMAP bitmap) {
  TOwnedBitmap owned(bitmap);
  if (bitmap == bitmap_.Get()) {
    (void)owned.Detach();  // already ours
    return;
  }
  if (!owned) {
    Adopt(TOwnedBitmap(), nullptr, 0, 0, format_);
    return;
  }
  DIBSECTION dib{};
  // GetObjectW fills the whole DIBSECTION only for a DIB section; a negative biHeight means
  // top-down, which can be kept as it is.
  const bool isSection = ::GetObjectW(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBits;
  if (isSection && dib.dsBmih.biHeight < 0 && (dib.dsBm.bmBitsPixel == 32 || dib.dsBm.bmBitsPixel == 24)) {
    Adopt(std::move(owned), dib.dsBm.bmBits, dib.dsBm.bmWidth, dib.dsBm.bmHeight,
          dib.dsBm.bmBitsPixel == 32 ? pf32bit : pf24bit);
    return;
  }
  // Any other bitmap is copied by BitBlt into a new section: 32 bits stay 32, every other depth
  // becomes 24.
  BITMAP info{};
  if (!::GetObjectW(bitmap, sizeof info, &info)) throw EInvalidGraphic(L"Invalid bitmap handle");
  TDibSection section = CreateDibSection(info.bmWidth, info.bmHeight, info.bmBitsPixel == 32 ? pf32bit : pf24bit);
  TOwnedMemoryDC source(::CreateCompatibleDC(nullptr));
  TOwnedMemoryDC target(::CreateCompatibleDC(nullptr));
  if (!source || !target) OutOfResources();
  {
    const TDcSelection sourceSelected(source.Get(), bitmap);
    const TDcSelection targetSelected(target.Get(), section.bitmap.Get());
    ::BitBlt(target.Get(), 0, 0, info.bmWidth, info.bmHeight, source.Get(), 0, 0, SRCCOPY);
  }
  Adopt(std::move(section.bitmap), section.bits, section.width, section.height, section.format);
}

// The canvas lets go first, so the handle leaves no DC; the format stays.
HBITMAP TBitmap::ReleaseHandle() {
  FreeCanvasContext();
  HBITMAP bitmap = bitmap_.Detach();
  bits_ = nullptr;
  width_ = height_ = 0;
  Changed();
  return bitmap;
}

// Row r starts r * BytesPerScanLine() bytes in: with a 24-bit width of 10, row 3 starts at 96.
std::byte* TBitmap::ScanLine(int row) {
  if (!bitmap_ || row < 0 || row >= height_) throw EInvalidGraphicOperation(L"Scan line index out of range");
  ::GdiFlush();
  return static_cast<std::byte*>(bits_) + static_cast<std::size_t>(row) * BytesPerScanLine();
}

std::size_t TBitmap::BytesPerScanLine() const noexcept { return DibStride(width_, format_); }

// Null empties the bitmap, a bitmap given itself keeps it, and another bitmap's whole buffer is
// copied at once, since the same width and format give the same stride.
void TBitmap::Assign(const TPersistent* source) {
  if (!source) {
    Adopt(TOwnedBitmap(), nullptr, 0, 0, format_);
    return;
  }
  if (auto bitmap = dynamic_cast<const TBitmap*>(source)) {
    if (bitmap == this) return;
    if (bitmap->Empty()) {
      Adopt(TOwnedBitmap(), nullptr, 0, 0, bitmap->format_);
      return;
    }
    TDibSection section = CreateDibSection(bitmap->width_, bitmap->height_, bitmap->format_);
    ::GdiFlush();
    std::memcpy(section.bits, bitmap->bits_, bitmap->BytesPerScanLine() * static_cast<std::size_t>(bitmap->height_));
    Adopt(std::move(section.bitmap), section.bits, section.width, section.height, section.format);
    return;
  }
  TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(this);
  return copy;
}

// bitsOffset is where the file header puts the pixels, counted from the packed DIB's start.
void TBitmap::LoadFromStream(TStream& stream) {
  std::size_t bitsOffset = 0;
  const std::vector<std::byte> packed = ReadBmpFile(stream, bitsOffset);
  TDibSection section = DibFromPackedDib(packed, bitsOffset);
  Adopt(std::move(section.bitmap), section.bits, section.width, section.height, section.format);
}

// An empty bitmap writes nothing.
void TBitmap::SaveToStream(TStream& stream) const {
  if (Empty()) return;
  ::GdiFlush();
  WriteBmpFile(stream, bits_, width_, height_, format_);
}

// A failure at any of the chained lookups ends in EResNotFound. Resource data has no file header,
// so offset 0 means that the pixels follow the header and colour table.
void TBitmap::LoadResource(HINSTANCE module, const wchar_t* name, const std::wstring& description) {
  if (!module) module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, name, RT_BITMAP);
  HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) throw EResNotFound(L"Resource " + description + L" not found");
  const auto* first = static_cast<const std::byte*>(data);
  const std::vector<std::byte> packed(first, first + ::SizeofResource(module, resource));
  TDibSection section = DibFromPackedDib(packed, 0);
  Adopt(std::move(section.bitmap), section.bits, section.width, section.height, section.format);
}

void TBitmap::LoadFromResourceName(HINSTANCE module, const std::wstring& name) {
  LoadResource(module, name.c_str(), name);
}

void TBitmap::LoadFromResourceID(HINSTANCE module, int id) {
  LoadResource(module, MAKEINTRESOURCEW(id), std::to_wstring(id));
}

void TBitmap::Draw(TCanvas& canvas, const RECT& rect) const {
  HDC dc = canvas.Handle();
  ::GdiFlush();
  BITMAPINFO info{};
  // The negative height describes the rows as top-down, as they are held.
  info.bmiHeader = DibHeader(width_, -height_, format_);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const bool stretched = width != width_ || height != height_;
  // HALFTONE stretching needs the brush origin set; the mode and origin are put back after
  // drawing.
  const int oldMode = stretched ? ::SetStretchBltMode(dc, HALFTONE) : 0;
  POINT oldOrigin{};
  if (stretched) ::SetBrushOrgEx(dc, 0, 0, &oldOrigin);
  ::StretchDIBits(dc, rect.left, rect.top, width, height, 0, 0, width_, height_, bits_, &info, DIB_RGB_COLORS, SRCCOPY);
  if (stretched) {
    ::SetStretchBltMode(dc, oldMode);
    ::SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  }
}

}  // namespace vcl
