#pragma once
// Byte streams: TStream is what graphics and the form reader read from and write to;
// TMemoryStream keeps its bytes in memory.

#include "core/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

class EReadError : public Exception { using Exception::Exception; };
class EWriteError : public Exception { using Exception::Exception; };

class TStream {
public:
  virtual ~TStream() = default;

  // Reads up to count bytes; returns how many were read (fewer only at the end).
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  virtual std::uint64_t Size() const = 0;
  virtual std::uint64_t Position() const = 0;
  virtual void SetPosition(std::uint64_t position) = 0;

  // Reads exactly count bytes or raises EReadError.
  void ReadBuffer(void* buffer, std::size_t count);
  // Writes all count bytes or raises EWriteError.
  void WriteBuffer(const void* buffer, std::size_t count);
  std::uint64_t Remaining() const { return Size() - Position(); }
  // Copies count bytes from source (all that remain in it when count is 0).
  std::uint64_t CopyFrom(TStream& source, std::uint64_t count);
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::uint64_t Size() const override { return bytes_.size(); }
  std::uint64_t Position() const override { return position_; }
  // A position past the end is allowed; a write there fills the gap with zeros.
  void SetPosition(std::uint64_t position) override { position_ = static_cast<std::size_t>(position); }
  // Cuts or extends (with zeros) the stream; the position stays within it.
  void SetSize(std::size_t size);
  void Clear() { bytes_.clear(); position_ = 0; }

  const std::vector<std::byte>& Bytes() const noexcept { return bytes_; }
  std::byte* Memory() noexcept { return bytes_.data(); }

  // Replaces the contents by the bytes of a file and rewinds; raises EReadError on failure.
  void LoadFromFile(const std::wstring& fileName);
  void SaveToFile(const std::wstring& fileName) const;

private:
  std::vector<std::byte> bytes_;
  std::size_t position_ = 0;
};

}  // namespace vcl
