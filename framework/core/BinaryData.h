#pragma once
// Binary published properties of objects that save themselves to a stream and load from one
// (graphics, pictures): Icon.Data = { ... } holds exactly what SaveToStream writes.

#include "core/Bytes.h"
#include "core/Stream.h"

#include <cstddef>
#include <vector>

namespace vcl {

template <class T>
TBytes SaveToBytes(const T& object) {
  TMemoryStream stream;
  object.SaveToStream(stream);
  const auto* first = reinterpret_cast<const std::uint8_t*>(stream.Bytes().data());
  return TBytes(first, first + stream.Bytes().size());
}

template <class T>
void LoadFromBytes(T& object, const TBytes& data) {
  const auto* first = reinterpret_cast<const std::byte*>(data.data());
  TMemoryStream stream(std::vector<std::byte>(first, first + data.size()));
  object.LoadFromStream(stream);
}

}  // namespace vcl
