#pragma once
// A bitmap held as a device-independent section of 24 or 32 bits per pixel, top row first
// in memory, with a canvas for drawing on it. Loads and saves the .bmp format.

#include "graphics/Graphic.h"
#include "graphics/GdiHandles.h"

#include <cstddef>
#include <memory>
#include <string>

namespace vcl {

enum class TPixelFormat { pf24bit, pf32bit };
using enum TPixelFormat;

class TBitmapCanvas;

class TBitmap : public TGraphic {
  VCL_CLASS(TBitmap, TGraphic)
public:
  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = pf32bit);
  ~TBitmap() override;

  bool Empty() const override { return !bitmap_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Resizing keeps the pixels of the area both sizes share; new pixels are 0.
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetSize(int width, int height);
  TPixelFormat PixelFormat() const noexcept { return format_; }
  // Converts the pixels; going to 32 bits gives alpha 0.
  void SetPixelFormat(TPixelFormat format);

  // A canvas that draws on the bitmap; made on first use, owned by the bitmap.
  TCanvas* Canvas();
  // Null while empty. The bitmap keeps ownership.
  HBITMAP Handle() const noexcept { return bitmap_.Get(); }
  // Takes ownership of any bitmap; one that is not a top-down 24- or 32-bit section is
  // converted into one (and the original deleted).
  void SetHandle(HBITMAP bitmap);
  // Hands the HBITMAP over to the caller and leaves this bitmap empty.
  [[nodiscard]] HBITMAP ReleaseHandle();
  // Frees the canvas's DC, so that Handle can be selected into another DC (a bitmap can be
  // in only one at a time). The canvas makes a new DC when next used.
  void Dormant() { FreeCanvasContext(); }

  // The pixels of a row, top row 0; pending drawing is finished first.
  std::byte* ScanLine(int row);
  std::size_t BytesPerScanLine() const noexcept;

  void Assign(const TPersistent* source) override;
  std::unique_ptr<TGraphic> Clone() const override;

  // A .bmp file: uncompressed (or bit-field) images of 1 to 32 bits per pixel. 32-bit files
  // stay 32-bit with their alpha bytes; everything else becomes 24-bit.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
  // A bitmap resource of a module (null: the executable). Raises EResNotFound if missing.
  void LoadFromResourceName(HINSTANCE module, const std::wstring& name);
  void LoadFromResourceID(HINSTANCE module, int id);

protected:
  void Draw(TCanvas& canvas, const RECT& rect) const override;

private:
  void LoadResource(HINSTANCE module, const wchar_t* name, const std::wstring& description);
  // Replaces the section; the canvas lets go of the old one first.
  void Adopt(TOwnedBitmap bitmap, void* bits, int width, int height, TPixelFormat format);
  void FreeCanvasContext();

  TOwnedBitmap bitmap_;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = pf32bit;
  std::unique_ptr<TBitmapCanvas> canvas_;
};

}  // namespace vcl
