/*
 * TStream's ReadBuffer and WriteBuffer turn a short Read or Write into an exception, and CopyFrom
 * moves bytes between any two streams through them in bounded chunks. TMemoryStream keeps its
 * bytes in a vector with a separate position that may lie past the end. LoadFromFile and
 * SaveToFile move the whole vector to or from a file through an owned handle that closes the file
 * on every exit, and they throw with the system's error text when a step fails.
 */
#include "core/Stream.h"

#include "core/OwnedHandle.h"

#include <algorithm>
#include <cstring>

namespace vcl {

namespace {

// Deleter the owned handle calls, so the file is closed on both the normal and the throwing paths.
struct TCloseFile {
  void operator()(HANDLE file) const noexcept { ::CloseHandle(file); }
};
using TOwnedFile = TOwnedHandle<HANDLE, TCloseFile>;

TOwnedFile OpenFile(const std::wstring& fileName, DWORD access, DWORD creation) {
  HANDLE file = ::CreateFileW(fileName.c_str(), access, FILE_SHARE_READ, nullptr, creation,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null; callers test the result with
  // !file, so failure is turned into null here.
  return TOwnedFile(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

std::wstring FileError(const wchar_t* what, const std::wstring& fileName) {
  // The message reads like: Cannot open file "name": followed by the system's text for the last
  // error, so it is built straight after the failing call.
  return std::wstring(what) + L" \"" + fileName + L"\": " + SysErrorMessage(::GetLastError());
}

}  // namespace

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  if (Read(buffer, count) != count) throw EReadError(L"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  if (Write(buffer, count) != count) throw EWriteError(L"Stream write error");
}

std::uint64_t TStream::CopyFrom(TStream& source, std::uint64_t count) {
  // For example, a source of Size 100 at Position 30 copies 70 bytes.
  if (count == 0) count = source.Remaining();
  // The buffer holds at most 64 KiB, and less when less is copied, so copying 10 bytes allocates
  // 10.
  std::vector<std::byte> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(count, 64 * 1024)));
  for (std::uint64_t left = count; left > 0;) {
    const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    // ReadBuffer throws if the source ends early, so a short source raises EReadError rather than
    // returning a smaller count.
    source.ReadBuffer(chunk.data(), part);
    WriteBuffer(chunk.data(), part);
    left -= part;
  }
  return count;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  // The position may lie past the end; reading there gives 0 bytes.
  if (position_ >= bytes_.size()) return 0;
  // For example, size 10, position 7 and count 5 read 3 bytes.
  count = std::min(count, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  // Keeps position_ + count from overflowing; returning 0 makes WriteBuffer raise EWriteError.
  if (count > bytes_.max_size() - position_) return 0;
  // resize fills with zeros, so size 4, position 10 and a 2-byte write give size 12 with bytes 4
  // to 9 zero.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  return count;
}

void TMemoryStream::SetSize(std::size_t size) {
  bytes_.resize(size);
  position_ = std::min(position_, size);
}

void TMemoryStream::LoadFromFile(const std::wstring& fileName) {
  TOwnedFile file = OpenFile(fileName, GENERIC_READ, OPEN_EXISTING);
  if (!file) throw EReadError(FileError(L"Cannot open file", fileName));
  LARGE_INTEGER size{};
  // A file larger than the vector can hold is refused before any allocation.
  if (!::GetFileSizeEx(file.Get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > bytes_.max_size())
    throw EReadError(FileError(L"Cannot read file", fileName));
  // Reading into a separate vector leaves the stream's old contents untouched if a read fails.
  std::vector<std::byte> bytes(static_cast<std::size_t>(size.QuadPart));
  for (std::size_t done = 0; done < bytes.size();) {
    // ReadFile takes a DWORD count, so a large file is read in pieces of at most 1 GiB.
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD read = 0;
    // A read of 0 bytes before the end, for example a file that shrank, is an error rather than an
    // endless loop.
    if (!::ReadFile(file.Get(), bytes.data() + done, part, &read, nullptr) || read == 0)
      throw EReadError(FileError(L"Cannot read file", fileName));
    done += read;
  }
  bytes_ = std::move(bytes);
  position_ = 0;
}

void TMemoryStream::SaveToFile(const std::wstring& fileName) const {
  // CREATE_ALWAYS empties an existing file first.
  TOwnedFile file = OpenFile(fileName, GENERIC_WRITE, CREATE_ALWAYS);
  if (!file) throw EWriteError(FileError(L"Cannot create file", fileName));
  for (std::size_t done = 0; done < bytes_.size();) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes_.size() - done, 1u << 30));
    DWORD written = 0;
    // Writing 0 bytes is treated as a failure, so the loop always advances.
    if (!::WriteFile(file.Get(), bytes_.data() + done, part, &written, nullptr) || written == 0)
      throw EWriteError(FileError(L"Cannot write file", fileName));
    done += written;
  }
}

}  // namespace vcl
