/*
 * A picture owns at most one graphic and routes every replacement through Adopt. Adopt unhooks the
 * old graphic's change event, hooks the new one to GraphicChanged, and fires the picture's own
 * OnChange. Streams write the class name behind a length byte, followed by the graphic's data;
 * files pick the class from their extension.
 */
#include "graphics/Picture.h"

#include "core/BinaryData.h"
#include "core/Published.h"
#include "graphics/GraphicsErrors.h"


namespace vcl {

namespace {

// The graphic classes a picture can hold, made from their names.
std::unique_ptr<TGraphic> NewGraphic(std::wstring_view className) {
  if (ClassNameIs(className, L"TIcon")) return std::make_unique<TIcon>();
  if (ClassNameIs(className, L"TBitmap")) return std::make_unique<TBitmap>();
  throw EInvalidGraphic(L"Unknown picture format " + std::wstring(className));
}

// Returns the text after the last dot, or empty when there is no dot or it lies before the last
// slash; for example "dir.v1/pic" gives empty and "pic.bmp" gives "bmp".
std::wstring Extension(const std::wstring& fileName) {
  const std::size_t dot = fileName.find_last_of(L'.');
  const std::size_t slash = fileName.find_last_of(L"\\/");
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  return fileName.substr(dot + 1);
}

}  // namespace

TPicture::~TPicture() {
  if (graphic_) graphic_->SetOnChange(nullptr);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  // Unhooked before it is freed, so the outgoing graphic can no longer call back into this
  // picture.
  if (graphic_) graphic_->SetOnChange(nullptr);
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->SetOnChange(TNotifyEvent(this, &TPicture::GraphicChanged));
  // Fires even when the new graphic is null, so clearing is reported too.
  onChange_(this);
}

void TPicture::GraphicChanged(TObject*) { onChange_(this); }

void TPicture::SetGraphic(const TGraphic* graphic) {
  // Passing the held graphic back is a no-op rather than a self-copy.
  if (graphic == graphic_.get()) return;
  Adopt(graphic ? graphic->Clone() : nullptr);
}

TIcon* TPicture::Icon() {
  // Any other held graphic, such as a bitmap, is thrown away and replaced by an empty icon.
  if (!dynamic_cast<TIcon*>(graphic_.get())) Adopt(std::make_unique<TIcon>());
  return static_cast<TIcon*>(graphic_.get());
}

TBitmap* TPicture::Bitmap() {
  if (!dynamic_cast<TBitmap*>(graphic_.get())) Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::Assign(const TPersistent* source) {
  if (!source) {
    SetGraphic(nullptr);
  } else if (auto picture = dynamic_cast<const TPicture*>(source)) {
    SetGraphic(picture->Graphic());
  } else if (auto graphic = dynamic_cast<const TGraphic*>(source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::AssignTo(TPersistent* target) const {
  if (auto graphic = dynamic_cast<TGraphic*>(target)) {
    // An empty picture passes null, which leaves the outcome to the target graphic's Assign.
    graphic->Assign(graphic_.get());
    return;
  }
  TPersistent::AssignTo(target);
}

void TPicture::LoadFromStream(TStream& stream) {
  if (stream.Remaining() == 0) {
    SetGraphic(nullptr);
    return;
  }
  unsigned char length = 0;
  stream.ReadBuffer(&length, 1);
  std::string name(length, '\0');
  stream.ReadBuffer(name.data(), name.size());
  // The graphic is built and loaded before Adopt, so an unknown name or bad data throws and leaves
  // the current graphic in place.
  std::unique_ptr<TGraphic> graphic = NewGraphic(std::wstring(name.begin(), name.end()));
  graphic->LoadFromStream(stream);
  Adopt(std::move(graphic));
}

void TPicture::SaveToStream(TStream& stream) const {
  if (!graphic_) return;
  const std::wstring className = graphic_->ClassName();
  // Class names are ASCII identifiers, so each character fits in a byte.
  std::string name(className.begin(), className.end());
  const auto length = static_cast<unsigned char>(name.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(name.data(), name.size());
  graphic_->SaveToStream(stream);
}

void TPicture::LoadFromFile(const std::wstring& fileName) {
  const std::wstring extension = Extension(fileName);
  std::unique_ptr<TGraphic> graphic;
  if (vcl::ClassNameIs(extension, L"ico"))
    graphic = std::make_unique<TIcon>();
  else if (vcl::ClassNameIs(extension, L"bmp"))
    graphic = std::make_unique<TBitmap>();
  else
    throw EInvalidGraphic(L"Unknown picture file extension (." + extension + L")");
  // Loaded first, so a failed load keeps the old graphic.
  graphic->LoadFromFile(fileName);
  Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const std::wstring& fileName) const {
  if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::DeclarePublished(TPublishedTable& table) {
  table
      .Property(
          L"Data", [](const TPicture& picture) { return SaveToBytes(picture); },
          [](TPicture& picture, const TBytes& data) { LoadFromBytes(picture, data); })
      .Stored([](const TPicture& picture) { return picture.Graphic() != nullptr; });
}

}  // namespace vcl
