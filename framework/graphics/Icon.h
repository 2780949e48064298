#pragma once
// An icon that owns its HICON. It loads from the executable's resources, from .ico data in a
// stream or a file, and saves as .ico data (a form stores its icons that way).

#include "graphics/Graphic.h"
#include "graphics/GdiHandles.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vcl {

class TIcon : public TGraphic {
  VCL_CLASS(TIcon, TGraphic)
public:
  TIcon() = default;

  bool Empty() const override { return !icon_; }
  int Width() const override { return size_.cx; }
  int Height() const override { return size_.cy; }

  // Null while empty. The icon keeps ownership.
  HICON Handle() const noexcept { return icon_.Get(); }
  // Takes ownership of the icon (null empties).
  void SetHandle(HICON icon);
  // Hands the HICON over to the caller and leaves this icon empty.
  [[nodiscard]] HICON ReleaseHandle();

  // Copies another icon's image into an HICON of this icon's own; null empties.
  void Assign(const TPersistent* source) override;
  std::unique_ptr<TGraphic> Clone() const override;

  // An .ico file. Of several images, the one the system picks for its large icons is shown;
  // all of them are kept and saved again.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

  // An icon resource of a module (null: the executable). A size of 0 asks for the system's
  // large icon size. Raises EResNotFound when the module has no such icon.
  void LoadFromResourceName(HINSTANCE module, const std::wstring& name, int size = 0);
  void LoadFromResourceID(HINSTANCE module, int id, int size = 0);
  // The module's main icon, the one Explorer shows for it: its first icon group. Returns false
  // and leaves the icon empty when the module has no icon.
  bool LoadMainIcon(HINSTANCE module = nullptr, int size = 0);

protected:
  void Draw(TCanvas& canvas, const RECT& rect) const override;

private:
  void LoadResource(HINSTANCE module, const wchar_t* name, int size, const std::wstring& description);
  // Replaces the image; `file` is the .ico data it came from, if any.
  void Adopt(TOwnedIcon icon, std::vector<std::byte> file);

  TOwnedIcon icon_;
  SIZE size_{0, 0};
  std::vector<std::byte> file_;
};

}  // namespace vcl
