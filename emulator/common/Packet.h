#pragma once
// The bytes one WM_COPYDATA carries: fixed-size values, UTF-16 strings and pixel blocks in a
// row. The reader checks every length against what arrived, so a short or garbled packet is
// refused with TBadPacket instead of read past its end.

#include "Pixels.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace emu {

class TBadPacket : public std::runtime_error {
public:
  TBadPacket() : std::runtime_error("malformed packet") {}
};

class TPacketWriter {
public:
  template <class T>
    requires std::is_trivially_copyable_v<T>
  TPacketWriter& Put(const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
    return *this;
  }
  TPacketWriter& PutWindow(HWND window) { return Put(static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(window))); }
  TPacketWriter& PutString(const std::wstring& text);
  TPacketWriter& PutPixels(const TPixels& pixels);
  TPacketWriter& PutBytes(const void* data, std::uint32_t size);

  const std::vector<std::uint8_t>& Bytes() const noexcept { return bytes_; }

private:
  std::vector<std::uint8_t> bytes_;
};

class TPacketReader {
public:
  TPacketReader(const void* data, std::size_t size) noexcept
      : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}

  template <class T>
    requires std::is_trivially_copyable_v<T>
  T Get() {
    T value;
    std::memcpy(&value, Take(sizeof(T)), sizeof(T));
    return value;
  }
  HWND GetWindow() { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(Get<std::uint64_t>())); }
  std::wstring GetString();
  TPixels GetPixels();
  std::vector<std::uint8_t> GetBytes();
  bool AtEnd() const noexcept { return position_ == size_; }

private:
  const std::uint8_t* Take(std::size_t count);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace emu
