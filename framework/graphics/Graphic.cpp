/*
 * Gives every graphic file loading and saving through an in-memory stream, and a published Data
 * property that holds the graphic's own file format as bytes.
 */
#include "graphics/Graphic.h"

#include "core/BinaryData.h"
#include "core/Published.h"

namespace vcl {

void TGraphic::LoadFromFile(const std::wstring& fileName) {
  TMemoryStream stream;
  // The whole file is read into memory first, so LoadFromStream parses from its first byte.
  stream.LoadFromFile(fileName);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::wstring& fileName) const {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

void TGraphic::DeclarePublished(TPublishedTable& table) {
  table
      .Property(
          L"Data", [](const TGraphic& graphic) { return SaveToBytes(graphic); },
          [](TGraphic& graphic, const TBytes& data) {
            // Empty data clears the graphic through Assign(nullptr) instead of parsing zero bytes.
            // Stored skips an empty graphic, so the two match up.
            if (data.empty())
              graphic.Assign(nullptr);
            else
              LoadFromBytes(graphic, data);
          })
      .Stored([](const TGraphic& graphic) { return !graphic.Empty(); });
}

}  // namespace vcl
