/*
 * Reads and writes .bmp data and makes the top-down DIB sections TBitmap holds. ReadBmpFile takes
 * the file header and a packed DIB from a stream, checking each size before it reads; Inspect
 * validates a packed DIB's header and works out where its pixels start and how many bytes they
 * need. DibFromPackedDib turns a packed DIB into a 24- or 32-bit section, copying rows of those
 * depths directly and handing other depths to SetDIBits. WriteBmpFile writes rows bottom first.
 */
#include "graphics/BitmapFile.h"

#include "graphics/GraphicsErrors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vcl {

namespace {

constexpr WORD kBmpSignature = 0x4D42;  // "BM"
// The limit on width and height, checked both here and in CreateDibSection.
constexpr std::int64_t kMaxDimension = 32768;

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic(L"Invalid bitmap image"); }

WORD BitsPerPixel(TPixelFormat format) { return format == pf32bit ? 32 : 24; }

// Where a packed DIB's pixels begin when no offset is given, and how many bytes they take.
struct TDibLayout {
  BITMAPINFOHEADER header;
  std::size_t tableEnd;  // end of header, masks and colour table
  std::size_t imageSize;
};

// Raises for anything it cannot lay out: a header shorter than its own size, a width that is not
// positive, a height of 0, sizes over the limit, an unknown depth, or compression other than
// BI_RGB or 16- and 32-bit BI_BITFIELDS.
TDibLayout Inspect(const std::vector<std::byte>& packed) {
  BITMAPINFOHEADER header{};
  if (packed.size() < sizeof header) InvalidBitmap();
  std::memcpy(&header, packed.data(), sizeof header);
  const WORD bits = header.biBitCount;
  const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  const bool bitFields = header.biCompression == BI_BITFIELDS;
  if (header.biSize < sizeof header || header.biSize > packed.size() || header.biWidth <= 0 ||
      header.biWidth > kMaxDimension || header.biHeight == 0 || std::abs(std::int64_t{header.biHeight}) > kMaxDimension ||
      header.biPlanes != 1 || !knownDepth || !(header.biCompression == BI_RGB || (bitFields && (bits == 16 || bits == 32))))
    InvalidBitmap();
  // A palette holds at most 2 to the power of bits entries, 256 for 8 bits; a biClrUsed of 0 means
  // the full count.
  const std::uint64_t maxColors = bits <= 8 ? (1u << bits) : 0;
  if (bits <= 8 && header.biClrUsed > maxColors) InvalidBitmap();
  const std::uint64_t colors = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : maxColors) : 0;
  // The three masks follow a plain info header; the larger headers hold them inside.
  const std::uint64_t masks = bitFields && header.biSize == sizeof header ? 3 * sizeof(DWORD) : 0;
  // An 8-bit DIB with a 40-byte header and no biClrUsed ends its table at 40 + 256 * 4 = 1064.
  const std::uint64_t tableEnd = header.biSize + masks + colors * sizeof(RGBQUAD);
  // Rows are padded to 4 bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12 bytes. The 64-bit
  // sums keep large sizes from overflowing.
  const std::uint64_t stride = ((std::uint64_t(header.biWidth) * bits + 31) / 32) * 4;
  const std::uint64_t imageSize = stride * std::uint64_t(std::abs(std::int64_t{header.biHeight}));
  return TDibLayout{header, static_cast<std::size_t>(tableEnd), static_cast<std::size_t>(imageSize)};
}

}  // namespace

// The same row rounding as Inspect, for the two formats held.
std::size_t DibStride(int width, TPixelFormat format) noexcept {
  return ((static_cast<std::size_t>(width) * BitsPerPixel(format) + 31) / 32) * 4;
}

// A negative height asks for a top-down DIB.
BITMAPINFOHEADER DibHeader(int width, int height, TPixelFormat format) noexcept {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = BitsPerPixel(format);
  header.biCompression = BI_RGB;
  return header;
}

// Raises EInvalidGraphicOperation on a size at or below 0 or over the limit, and OutOfResources
// when GDI makes no section.
TDibSection CreateDibSection(int width, int height, TPixelFormat format) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
    throw EInvalidGraphicOperation(L"Invalid bitmap size");
  BITMAPINFO info{};
  info.bmiHeader = DibHeader(width, -height, format);
  TDibSection section;
  section.bitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &section.bits, nullptr, 0));
  if (!section.bitmap) OutOfResources();
  section.width = width;
  section.height = height;
  section.format = format;
  return section;
}

TDibSection DibFromPackedDib(const std::vector<std::byte>& packed, std::size_t bitsOffset) {
  const TDibLayout layout = Inspect(packed);
  // Offset 0 means that the pixels follow the table directly.
  if (bitsOffset == 0) bitsOffset = layout.tableEnd;
  // The pixels must start after the table and leave imageSize bytes inside the data.
  if (bitsOffset < layout.tableEnd || bitsOffset > packed.size() || packed.size() - bitsOffset < layout.imageSize)
    InvalidBitmap();
  const BITMAPINFOHEADER& header = layout.header;
  const bool bottomUp = header.biHeight > 0;
  const int width = header.biWidth;
  const int height = static_cast<int>(std::abs(std::int64_t{header.biHeight}));
  const std::byte* pixels = packed.data() + bitsOffset;

  if (header.biCompression == BI_RGB && (header.biBitCount == 32 || header.biBitCount == 24)) {
    // Same layout as ours: copy the rows, keeping 32-bit alpha bytes that GDI might drop.
    const TPixelFormat format = header.biBitCount == 32 ? pf32bit : pf24bit;
    TDibSection section = CreateDibSection(width, height, format);
    const std::size_t stride = DibStride(width, format);
    for (int row = 0; row < height; ++row) {
      // Bottom-up files are flipped: output row 0 comes from the last stored row.
      const int sourceRow = bottomUp ? height - 1 - row : row;
      std::memcpy(static_cast<std::byte*>(section.bits) + row * stride, pixels + sourceRow * stride, stride);
    }
    return section;
  }

  // Other depths are converted by SetDIBits, which reads the header and palette at the start of
  // packed into a 24-bit section; setting fewer rows than the height counts as an invalid image.
  TDibSection section = CreateDibSection(width, height, pf24bit);
  TScreenDC screen;
  if (::SetDIBits(screen.Get(), section.bitmap.Get(), 0, static_cast<UINT>(height), pixels,
                  reinterpret_cast<const BITMAPINFO*>(packed.data()), DIB_RGB_COLORS) != height)
    InvalidBitmap();
  return section;
}

std::vector<std::byte> ReadBmpFile(TStream& stream, std::size_t& bitsOffset) {
  BITMAPFILEHEADER fileHeader{};
  // The stream must hold at least both fixed headers before anything is read.
  if (stream.Remaining() < sizeof fileHeader + sizeof(BITMAPINFOHEADER)) InvalidBitmap();
  stream.ReadBuffer(&fileHeader, sizeof fileHeader);
  if (fileHeader.bfType != kBmpSignature || fileHeader.bfOffBits < sizeof fileHeader) InvalidBitmap();

  std::vector<std::byte> packed(sizeof(BITMAPINFOHEADER));
  stream.ReadBuffer(packed.data(), packed.size());
  BITMAPINFOHEADER header{};
  std::memcpy(&header, packed.data(), sizeof header);
  const std::uint64_t headerSize = header.biSize;
  // Only the header is known yet: read the rest of it, then everything up to the pixels' end.
  if (headerSize < sizeof header || headerSize > stream.Remaining() + sizeof header) InvalidBitmap();
  packed.resize(static_cast<std::size_t>(headerSize));
  stream.ReadBuffer(packed.data() + sizeof header, packed.size() - sizeof header);
  const TDibLayout layout = Inspect(packed);

  // bfOffBits counts from the file's start and the packed data from the info header: a bfOffBits
  // of 54 gives 40, just after a 40-byte header.
  bitsOffset = fileHeader.bfOffBits - sizeof fileHeader;
  // The pixels end imageSize bytes after the later of the file's offset and the table's end.
  const std::uint64_t needed = std::max<std::uint64_t>(bitsOffset, layout.tableEnd) + layout.imageSize;
  const std::uint64_t declared = fileHeader.bfSize > sizeof fileHeader ? fileHeader.bfSize - sizeof fileHeader : 0;
  const std::uint64_t available = packed.size() + stream.Remaining();
  if (needed > available) InvalidBitmap();
  // Trailing data that the file declares as its own is consumed with it.
  const std::uint64_t total = std::min(std::max(needed, declared), available);
  const std::size_t have = packed.size();
  packed.resize(static_cast<std::size_t>(total));
  stream.ReadBuffer(packed.data() + have, packed.size() - have);
  return packed;
}

// Any bitmap's pixels as top-down 32-bit values; fewer rows read than the height raises.
std::vector<std::uint32_t> ReadPixels32(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = DibHeader(width, -height, pf32bit);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  TScreenDC screen;
  if (::GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) != height)
    throw EInvalidGraphic(L"Cannot read the bitmap's pixels");
  return pixels;
}

void WriteBmpFile(TStream& stream, const void* bits, int width, int height, TPixelFormat format) {
  const std::size_t stride = DibStride(width, format);
  const std::size_t imageSize = stride * static_cast<std::size_t>(height);
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = kBmpSignature;
  // The pixels follow the two headers directly; there is no colour table.
  fileHeader.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + imageSize);
  // A positive height marks the rows as stored bottom-up.
  BITMAPINFOHEADER header = DibHeader(width, height, format);
  header.biSizeImage = static_cast<DWORD>(imageSize);
  stream.WriteBuffer(&fileHeader, sizeof fileHeader);
  stream.WriteBuffer(&header, sizeof header);
  // Files are stored bottom row first, the common form every reader accepts.
  const auto* rows = static_cast<const std::byte*>(bits);
  for (int row = height - 1; row >= 0; --row) stream.WriteBuffer(rows + static_cast<std::size_t>(row) * stride, stride);
}

}  // namespace vcl
