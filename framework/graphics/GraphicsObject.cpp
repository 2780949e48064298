/*
 * Makes the GDI object lazily and caches it in a shared pointer.
 */
#include "graphics/GraphicsObject.h"

#include "graphics/GraphicsErrors.h"

namespace vcl {

TSharedGdiObject TGraphicsObject::SharedHandle() const {
  if (!handle_) {
    HGDIOBJ object = CreateHandle();
    if (!object) OutOfResources();
    handle_ = std::make_shared<const TOwnedHandle<HGDIOBJ, TDeleteGdiObject>>(object);
  }
  return handle_;
}

void TGraphicsObject::Changed(bool handleAffected) {
  // Resetting drops only this object's share. A canvas still holding the old object keeps it
  // alive, and the next SharedHandle builds a new one.
  if (handleAffected) handle_.reset();
  onChange_(this);
}

}  // namespace vcl
