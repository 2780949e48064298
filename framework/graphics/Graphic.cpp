#include "graphics/Graphic.h"

namespace vcl {

void TGraphic::LoadFromFile(const std::wstring& fileName) {
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::wstring& fileName) const {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

}  // namespace vcl
