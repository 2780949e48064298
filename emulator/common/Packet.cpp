/*
 * Writes and reads the variable-length parts of a packet. Every string and byte block is a uint32
 * count followed by its data, while pixel blocks carry a width and a height instead. Each read
 * checks a count against the bytes left before it allocates or copies anything.
 */
#include "Packet.h"

namespace emu {

namespace {

// Larger pictures than any screen are refused before anything is allocated for them.
constexpr std::uint32_t kMaxSide = 16384;

}  // namespace

TPacketWriter& TPacketWriter::PutString(const std::wstring& text) {
  // The count is in UTF-16 units: "ab" is written as 2, followed by 4 bytes.
  Put(static_cast<std::uint32_t>(text.size()));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  bytes_.insert(bytes_.end(), bytes, bytes + text.size() * sizeof(wchar_t));
  return *this;
}

TPacketWriter& TPacketWriter::PutPixels(const TPixels& pixels) {
  const bool empty = pixels.Empty();
  // An empty picture is written as 0 by 0 with no pixels, and GetPixels reads that back as empty.
  Put(static_cast<std::uint32_t>(empty ? 0 : pixels.width));
  Put(static_cast<std::uint32_t>(empty ? 0 : pixels.height));
  if (empty) return *this;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.argb.data());
  bytes_.insert(bytes_.end(), bytes, bytes + pixels.argb.size() * sizeof(std::uint32_t));
  return *this;
}

TPacketWriter& TPacketWriter::PutBytes(const void* data, std::uint32_t size) {
  Put(size);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (size) bytes_.insert(bytes_.end(), bytes, bytes + size);
  return *this;
}

const std::uint8_t* TPacketReader::Take(std::size_t count) {
  // The count is compared with what remains rather than with position_ + count, so a huge count
  // cannot wrap; position_ never passes size_.
  if (count > size_ - position_) throw TBadPacket();
  const std::uint8_t* at = data_ + position_;
  position_ += count;
  return at;
}

std::wstring TPacketReader::GetString() {
  const auto length = Get<std::uint32_t>();
  if (length > (size_ - position_) / sizeof(wchar_t)) throw TBadPacket();
  std::wstring text(length, L'\0');
  std::memcpy(text.data(), Take(length * sizeof(wchar_t)), length * sizeof(wchar_t));
  return text;
}

std::vector<std::uint8_t> TPacketReader::GetBytes() {
  const auto size = Get<std::uint32_t>();
  const std::uint8_t* at = Take(size);
  return std::vector<std::uint8_t>(at, at + size);
}

TPixels TPacketReader::GetPixels() {
  const auto width = Get<std::uint32_t>();
  const auto height = Get<std::uint32_t>();
  TPixels pixels;
  if (width == 0 || height == 0) return pixels;
  // With both sides at most kMaxSide, the pixel count is at most 268435456 and its byte size fits
  // in size_t.
  if (width > kMaxSide || height > kMaxSide) throw TBadPacket();
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // The check comes before resize, so a packet that claims a large picture allocates nothing.
  if (count > (size_ - position_) / sizeof(std::uint32_t)) throw TBadPacket();
  pixels.width = static_cast<int>(width);
  pixels.height = static_cast<int>(height);
  pixels.argb.resize(count);
  std::memcpy(pixels.argb.data(), Take(count * sizeof(std::uint32_t)), count * sizeof(std::uint32_t));
  return pixels;
}

}  // namespace emu
