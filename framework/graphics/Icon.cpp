/*
 * Keeps an owned HICON, its size and, when known, the .ico bytes it came from, and implements
 * TGraphic on them. Every change of image goes through Adopt, which stores all three together and
 * raises OnChange. An icon loaded from a stream keeps its original file, so saving writes it back
 * with every image in it. Handles set directly or loaded from resources carry no file, and saving
 * then builds a single 32-bit image from the HICON. LoadMainIcon finds the module's first icon
 * group and passes it to the resource loaders.
 */
#include "graphics/Icon.h"

#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/IconFile.h"

#include <optional>
#include <variant>

namespace vcl {

namespace {

HINSTANCE ModuleOrExecutable(HINSTANCE module) { return module ? module : ::GetModuleHandleW(nullptr); }

// The name of a resource: a string, or an id.
using TResourceName = std::variant<std::wstring, WORD>;

// EnumResourceNames callback. It writes the first group's string name or integer id into the
// optional passed through the last argument, then returns FALSE to stop after one. The callback is
// noexcept, so a failed string copy is caught and leaves the optional empty, which LoadMainIcon
// treats as no icon.
BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) noexcept {
  auto& result = *reinterpret_cast<std::optional<TResourceName>*>(found);
  try {
    if (IS_INTRESOURCE(name))
      result = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    else
      result = std::wstring(name);
  } catch (...) {
    result.reset();
  }
  return FALSE;
}

}  // namespace

void TIcon::Adopt(TOwnedIcon icon, std::vector<std::byte> file) {
  // IconSize runs before anything is replaced. If it throws for a bad handle, the new handle is
  // freed as its owner unwinds and the old image stays.
  size_ = IconSize(icon.Get());
  icon_ = std::move(icon);
  file_ = std::move(file);
  Changed();
}

void TIcon::SetHandle(HICON icon) {
  TOwnedIcon owned(icon);
  // Setting the handle this icon already holds must not destroy it. The temporary owner gives it
  // up instead of deleting it, and nothing changes.
  if (icon == icon_.Get()) {
    (void)owned.Detach();  // already ours
    return;
  }
  Adopt(std::move(owned), {});
}

HICON TIcon::ReleaseHandle() {
  HICON icon = icon_.Detach();
  size_ = SIZE{0, 0};
  file_.clear();
  Changed();
  return icon;
}

void TIcon::Assign(const TPersistent* source) {
  if (!source) {
    Adopt(TOwnedIcon(), {});
    return;
  }
  if (auto icon = dynamic_cast<const TIcon*>(source)) {
    if (icon == this) return;
    Adopt(DuplicateIcon(icon->Handle()), icon->file_);
    return;
  }
  TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  copy->Assign(this);
  return copy;
}

void TIcon::LoadFromStream(TStream& stream) {
  std::vector<std::byte> file = ReadIcoFile(stream);
  TOwnedIcon icon = IconFromIcoFile(file);
  Adopt(std::move(icon), std::move(file));
}

void TIcon::SaveToStream(TStream& stream) const {
  if (Empty()) return;
  // Without stored .ico bytes, the file is built from the HICON on every save.
  const std::vector<std::byte> file = file_.empty() ? IcoFileFromIcon(icon_.Get()) : file_;
  stream.WriteBuffer(file.data(), file.size());
}

void TIcon::LoadResource(HINSTANCE module, const wchar_t* name, int size, const std::wstring& description) {
  // With a size of 0, LR_DEFAULTSIZE makes LoadImage use the system's large icon size. A positive
  // size requests that exact square.
  const UINT flags = size > 0 ? 0 : LR_DEFAULTSIZE;
  TOwnedIcon icon(static_cast<HICON>(::LoadImageW(ModuleOrExecutable(module), name, IMAGE_ICON, size, size, flags)));
  if (!icon) throw EResNotFound(L"Resource " + description + L" not found");
  Adopt(std::move(icon), {});
}

void TIcon::LoadFromResourceName(HINSTANCE module, const std::wstring& name, int size) {
  LoadResource(module, name.c_str(), size, name);
}

void TIcon::LoadFromResourceID(HINSTANCE module, int id, int size) {
  LoadResource(module, MAKEINTRESOURCEW(id), size, std::to_wstring(id));
}

bool TIcon::LoadMainIcon(HINSTANCE module, int size) {
  module = ModuleOrExecutable(module);
  std::optional<TResourceName> first;
  ::EnumResourceNamesW(module, RT_GROUP_ICON, TakeFirstName, reinterpret_cast<LONG_PTR>(&first));
  if (!first) {
    Assign(nullptr);
    return false;
  }
  if (auto* name = std::get_if<std::wstring>(&*first))
    LoadFromResourceName(module, *name, size);
  else
    LoadFromResourceID(module, std::get<WORD>(*first), size);
  return true;
}

// DI_NORMAL draws the image through its mask, so transparent pixels leave the canvas as it was.
void TIcon::Draw(TCanvas& canvas, const RECT& rect) const {
  ::DrawIconEx(canvas.Handle(), rect.left, rect.top, icon_.Get(), rect.right - rect.left, rect.bottom - rect.top, 0,
               nullptr, DI_NORMAL);
}

}  // namespace vcl
