/*
 * Reads, checks and writes the .ico format for TIcon. ReadIcoFile takes exactly one file's bytes
 * from a stream after checking the directory against the data that follows. IconFromIcoFile
 * rebuilds that directory as an icon group resource so the system picks the image for its large
 * icon size, then checks a bitmap image and makes an HICON from it. IcoFileFromIcon goes the other
 * way, reading an HICON's colour and mask bitmaps into a single-image 32-bit file. The packed
 * structs match the file layouts byte for byte and are copied in and out with memcpy.
 */
#include "graphics/IconFile.h"

#include "graphics/BitmapFile.h"
#include "graphics/GraphicsErrors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vcl {

namespace {

#pragma pack(push, 2)
// The header at the start of the file; count is the number of directory entries that follow it.
struct TIconDir {
  WORD reserved;
  WORD type;
  WORD count;
};
// One directory entry per image. A width or height byte of 0 stands for 256, and imageOffset
// counts from the start of the file.
struct TIconDirEntry {
  BYTE width;
  BYTE height;
  BYTE colorCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytesInRes;
  DWORD imageOffset;
};
// The same entry as an icon group resource stores it: the offset replaced by a resource id.
struct TGroupIconDirEntry {
  BYTE width;
  BYTE height;
  BYTE colorCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytesInRes;
  WORD id;
};
#pragma pack(pop)

constexpr WORD kIconType = 1;
// Far above any real icon file; keeps a corrupt directory from asking for gigabytes.
constexpr std::uint64_t kMaxFileSize = 64u << 20;
constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

[[noreturn]] void InvalidIcon() { throw EInvalidGraphic(L"Invalid icon image"); }

template <class T>
T ReadAt(const std::vector<std::byte>& bytes, std::size_t offset) {
  // Written so that no addition or subtraction can wrap. An offset past the end, or fewer than
  // sizeof(T) bytes after it, rejects the data.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) InvalidIcon();
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <class T>
void Append(std::vector<std::byte>& bytes, const T& value) {
  const auto* first = reinterpret_cast<const std::byte*>(&value);
  bytes.insert(bytes.end(), first, first + sizeof value);
}

// For a count of 3, this gives 6 + 3 * 16 = 54 bytes before the first image can start.
std::size_t DirectorySize(WORD count) { return sizeof(TIconDir) + count * sizeof(TIconDirEntry); }

void CheckHeader(const TIconDir& header) {
  // A count of zero is rejected, so later steps always have at least one entry to pick.
  if (header.reserved != 0 || header.type != kIconType || header.count == 0) InvalidIcon();
}

bool IsPng(const std::vector<std::byte>& image) {
  return image.size() >= sizeof kPngSignature && std::memcmp(image.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// Checks a device-independent icon image and returns it grown to its full size: a 32-bit
// image may leave out its mask, which the system would otherwise read past the end.
std::vector<std::byte> CompleteBitmapImage(std::vector<std::byte> image, SIZE& size) {
  const auto header = ReadAt<BITMAPINFOHEADER>(image, 0);
  const WORD bits = header.biBitCount;
  const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  // The stored height covers the colour image and the mask together, so it must be even, and half
  // of it is the icon's height.
  if (header.biSize < sizeof header || header.biSize > image.size() || header.biWidth <= 0 ||
      header.biWidth > 1024 || header.biHeight <= 0 || header.biHeight > 2048 || header.biHeight % 2 != 0 ||
      header.biPlanes != 1 || !knownDepth || header.biCompression != BI_RGB)
    InvalidIcon();
  const std::uint64_t maxColors = bits <= 8 ? (1u << bits) : 0;
  if (header.biClrUsed > maxColors) InvalidIcon();
  // Only depths up to 8 carry a palette. For 4 bits, maxColors is 16, and a biClrUsed of 0 means
  // all 16.
  const std::uint64_t colors = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : maxColors) : 0;
  const std::uint64_t width = static_cast<std::uint64_t>(header.biWidth);
  const std::uint64_t height = static_cast<std::uint64_t>(header.biHeight) / 2;
  // Rows are padded to 32 bits. A 32 x 32 icon at 4 bits has colour rows of (128 + 31) / 32 * 4 =
  // 16 bytes, 512 in all, and mask rows of 4 bytes, 128 in all.
  const std::uint64_t colorBytes = ((width * bits + 31) / 32) * 4 * height;
  const std::uint64_t maskBytes = ((width + 31) / 32) * 4 * height;
  const std::uint64_t withoutMask = header.biSize + colors * sizeof(RGBQUAD) + colorBytes;
  // Below 32 bits the mask must be present; a 32-bit image only has to hold its colour part.
  if (image.size() < withoutMask || (bits < 32 && image.size() < withoutMask + maskBytes)) InvalidIcon();
  // A missing mask is appended as zero bytes.
  if (image.size() < withoutMask + maskBytes) image.resize(static_cast<std::size_t>(withoutMask + maskBytes));
  size = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
  return image;
}

struct TIconBitmaps {
  TOwnedBitmap color;
  TOwnedBitmap mask;
};

// GetIconInfo hands back bitmaps that the caller must delete. Wrapping them at once frees both
// when the result goes out of scope. A monochrome icon has no colour bitmap, so color stays empty.
TIconBitmaps GetBitmaps(HICON icon) {
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) throw EInvalidGraphic(L"Invalid icon handle");
  return TIconBitmaps{TOwnedBitmap(info.hbmColor), TOwnedBitmap(info.hbmMask)};
}

}  // namespace

std::vector<std::byte> ReadIcoFile(TStream& stream) {
  TIconDir header{};
  // Remaining is checked before each read, so a short stream raises EInvalidGraphic rather than
  // reading past its end.
  if (stream.Remaining() < sizeof header) InvalidIcon();
  stream.ReadBuffer(&header, sizeof header);
  CheckHeader(header);
  const std::size_t directorySize = DirectorySize(header.count);
  if (stream.Remaining() < directorySize - sizeof header) InvalidIcon();
  std::vector<TIconDirEntry> entries(header.count);
  stream.ReadBuffer(entries.data(), entries.size() * sizeof(TIconDirEntry));

  std::uint64_t end = directorySize;
  for (const TIconDirEntry& entry : entries) {
    // An image may not be empty or start inside the directory. Images may overlap or leave gaps,
    // because only the furthest end sets the file's size.
    if (entry.bytesInRes == 0 || entry.imageOffset < directorySize) InvalidIcon();
    end = std::max<std::uint64_t>(end, std::uint64_t{entry.imageOffset} + entry.bytesInRes);
  }
  // end - directorySize is what still has to be read. A 22-byte directory with one 744-byte image
  // at offset 22 gives an end of 766, so 744 more bytes are needed.
  if (end > kMaxFileSize || end - directorySize > stream.Remaining()) InvalidIcon();

  std::vector<std::byte> file;
  file.reserve(static_cast<std::size_t>(end));
  Append(file, header);
  for (const TIconDirEntry& entry : entries) Append(file, entry);
  // Gaps between images are read too, so the stream is left exactly after the last image byte.
  file.resize(static_cast<std::size_t>(end));
  stream.ReadBuffer(file.data() + directorySize, file.size() - directorySize);
  return file;
}

TOwnedIcon IconFromIcoFile(const std::vector<std::byte>& file) {
  const auto header = ReadAt<TIconDir>(file, 0);
  CheckHeader(header);

  std::vector<std::byte> groupDirectory;
  Append(groupDirectory, header);
  std::vector<TIconDirEntry> entries;
  // Each entry is copied into a group directory with id index + 1, so the id that
  // LookupIconIdFromDirectoryEx returns maps back to its entry.
  for (WORD index = 0; index < header.count; ++index) {
    const auto entry = ReadAt<TIconDirEntry>(file, sizeof header + index * sizeof(TIconDirEntry));
    // The bytes need not have passed through ReadIcoFile, so each image's range is checked against
    // the vector it is in.
    if (std::uint64_t{entry.imageOffset} + entry.bytesInRes > file.size()) InvalidIcon();
    entries.push_back(entry);
    Append(groupDirectory, TGroupIconDirEntry{entry.width, entry.height, entry.colorCount, entry.reserved,
                                              entry.planes, entry.bitCount, entry.bytesInRes,
                                              static_cast<WORD>(index + 1)});
  }

  // The system's own choice for its large icon size, as when an icon resource is loaded.
  const int id = ::LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(groupDirectory.data()), TRUE,
                                               ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON),
                                               LR_DEFAULTCOLOR);
  // An id out of range, such as 0 from a failed lookup, falls back to the first entry.
  const TIconDirEntry& chosen = entries[id >= 1 && id <= header.count ? static_cast<std::size_t>(id - 1) : 0];

  const auto first = file.begin() + static_cast<std::ptrdiff_t>(chosen.imageOffset);
  std::vector<std::byte> image(first, first + static_cast<std::ptrdiff_t>(chosen.bytesInRes));
  // These sizes from the directory are only a default; a bitmap image's own header replaces them.
  SIZE size{chosen.width ? chosen.width : 256, chosen.height ? chosen.height : 256};
  // A PNG image goes to the system as it is; only bitmap images are checked and completed.
  if (!IsPng(image)) image = CompleteBitmapImage(std::move(image), size);

  TOwnedIcon icon(::CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()),
                                             TRUE, 0x00030000, size.cx, size.cy, LR_DEFAULTCOLOR));
  if (!icon) InvalidIcon();
  return icon;
}

std::vector<std::byte> IcoFileFromIcon(HICON icon) {
  const TIconBitmaps bitmaps = GetBitmaps(icon);
  BITMAP maskInfo{};
  if (!::GetObjectW(bitmaps.mask.Get(), sizeof maskInfo, &maskInfo)) throw EInvalidGraphic(L"Invalid icon handle");
  const int width = maskInfo.bmWidth;
  // A monochrome icon keeps its AND mask above its XOR image in one bitmap of double height.
  const int height = bitmaps.color ? maskInfo.bmHeight : maskInfo.bmHeight / 2;
  const std::vector<std::uint32_t> mask = ReadPixels32(bitmaps.mask.Get(), width, maskInfo.bmHeight);
  std::vector<std::uint32_t> color;
  // A monochrome icon takes the rows after the mask in its double-height bitmap as its colour
  // image.
  if (bitmaps.color)
    color = ReadPixels32(bitmaps.color.Get(), width, height);
  else
    color.assign(mask.begin() + static_cast<std::ptrdiff_t>(width) * height, mask.end());

  // The mask has one bit per pixel, with rows padded to 32 bits. A width of 48 gives (48 + 31) /
  // 32 * 4 = 8 bytes a row.
  const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  const std::size_t colorBytes = color.size() * sizeof(std::uint32_t);
  const std::size_t imageSize = sizeof(BITMAPINFOHEADER) + colorBytes + maskStride * static_cast<std::size_t>(height);

  std::vector<std::byte> file;
  Append(file, TIconDir{0, kIconType, 1});
  // Dimensions of 256 or more are stored as 0, which IconFromIcoFile reads back as 256.
  Append(file, TIconDirEntry{static_cast<BYTE>(width < 256 ? width : 0), static_cast<BYTE>(height < 256 ? height : 0),
                             0, 0, 1, 32, static_cast<DWORD>(imageSize),
                             static_cast<DWORD>(sizeof(TIconDir) + sizeof(TIconDirEntry))});
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // As in any icon image, the header's height counts the colour image and the mask together.
  header.biHeight = height * 2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(imageSize - sizeof header);
  Append(file, header);
  // Both images are stored bottom row first.
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) Append(file, color[static_cast<std::size_t>(y) * width + x]);
  for (int y = height - 1; y >= 0; --y) {
    std::vector<std::byte> row(maskStride);
    for (int x = 0; x < width; ++x)
      if (mask[static_cast<std::size_t>(y) * width + x] & 0x00FFFFFF)
        row[x / 8] |= std::byte{static_cast<unsigned char>(0x80u >> (x % 8))};
    file.insert(file.end(), row.begin(), row.end());
  }
  return file;
}

SIZE IconSize(HICON icon) {
  // A null icon has size (0, 0). Any other handle that GetIconInfo rejects raises EInvalidGraphic.
  if (!icon) return SIZE{0, 0};
  const TIconBitmaps bitmaps = GetBitmaps(icon);
  BITMAP maskInfo{};
  ::GetObjectW(bitmaps.mask.Get(), sizeof maskInfo, &maskInfo);
  return SIZE{maskInfo.bmWidth, bitmaps.color ? maskInfo.bmHeight : maskInfo.bmHeight / 2};
}

TOwnedIcon DuplicateIcon(HICON icon) {
  if (!icon) return TOwnedIcon();
  const TIconBitmaps bitmaps = GetBitmaps(icon);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = bitmaps.color.Get();
  info.hbmMask = bitmaps.mask.Get();
  // CreateIconIndirect copies the bitmaps, so the ones from GetBitmaps can be freed when this
  // function returns.
  TOwnedIcon copy(::CreateIconIndirect(&info));
  if (!copy) OutOfResources();
  return copy;
}

}  // namespace vcl
