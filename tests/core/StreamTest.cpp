/*
 * Checks TMemoryStream's reads, writes, seeks and size changes, copying between streams, and a
 * round trip through a temporary file. Writing past the end grows the stream and zero-fills any
 * gap. Shrinking pulls the position back to the new end.
 */
#include "core/Stream.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(MemoryStream, ReadsWritesAndSeeks) {
  TMemoryStream stream;
  stream.WriteBuffer("abcdef", 6);
  EXPECT_EQ(stream.Size(), 6u);
  EXPECT_EQ(stream.Position(), 6u);

  stream.SetPosition(2);
  stream.WriteBuffer("XY", 2);
  EXPECT_EQ(stream.Size(), 6u) << "overwriting inside does not grow";
  stream.SetPosition(8);
  stream.WriteBuffer("Z", 1);
  EXPECT_EQ(stream.Size(), 9u);
  // Position 8 on a 6-byte stream leaves bytes 6 and 7 as a zero gap before 'Z'.
  EXPECT_EQ(stream.Bytes()[6], std::byte{0}) << "a gap is filled with zeros";

  stream.SetPosition(0);
  char buffer[16] = {};
  // Read returns the count actually read, here 9 of a 16-byte request, whereas ReadBuffer throws
  // when it cannot fill its request.
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 9u) << "a read stops at the end";
  EXPECT_EQ(std::string(buffer, 6), "abXYef");
  EXPECT_EQ(stream.Read(buffer, 1), 0u);

  stream.SetPosition(7);
  // Only 2 bytes remain after position 7.
  EXPECT_THROW(stream.ReadBuffer(buffer, 3), EReadError);
  stream.SetSize(4);
  // Shrinking to 4 pulls the position from 7 down to the new end.
  EXPECT_EQ(stream.Position(), 4u);
  EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(MemoryStream, CopyFromAndFiles) {
  TMemoryStream source;
  source.WriteBuffer("0123456789", 10);
  source.SetPosition(3);
  TMemoryStream target;
  // CopyFrom starts at the source's current position 3, so it takes '3456' and leaves the source
  // at 7.
  target.CopyFrom(source, 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), 4), "3456");
  // A count of 0 copies from the source position to its end: the 3 remaining bytes give Size 7.
  target.CopyFrom(source, 0);
  EXPECT_EQ(target.Size(), 7u);

  wchar_t directory[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, directory);
  ::GetTempFileNameW(directory, L"stm", 0, path);
  // GetTempFileNameW with a zero unique value creates the file, and SaveToFile then overwrites it.
  target.SaveToFile(path);
  TMemoryStream loaded;
  loaded.LoadFromFile(path);
  ::DeleteFileW(path);
  EXPECT_EQ(loaded.Bytes(), target.Bytes());
  EXPECT_EQ(loaded.Position(), 0u);
  // Loading the deleted file raises EReadError.
  EXPECT_THROW(loaded.LoadFromFile(path), EReadError);
}

}  // namespace
