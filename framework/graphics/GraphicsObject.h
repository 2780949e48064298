#pragma once
// The common part of fonts, pens and brushes: attributes that change through setters, a GDI
// object made from them on first use, and an OnChange event raised on every change.

#include "core/Event.h"
#include "core/Persistent.h"
#include "graphics/GdiHandles.h"

#include <memory>

namespace vcl {

// A GDI object shared between the graphics object that made it and the canvases that have
// it selected: a change of attributes never deletes an object that a DC still holds.
using TSharedGdiObject = std::shared_ptr<const TOwnedHandle<HGDIOBJ, TDeleteGdiObject>>;

class TGraphicsObject : public TPersistent {
  VCL_CLASS(TGraphicsObject, TPersistent)
public:
  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  bool HandleAllocated() const noexcept { return static_cast<bool>(handle_); }
  // The GDI object for the current attributes, made when first asked for.
  TSharedGdiObject SharedHandle() const;

protected:
  TGraphicsObject() = default;

  // Makes the GDI object; raises EOutOfResources when GDI cannot.
  virtual HGDIOBJ CreateHandle() const = 0;
  HGDIOBJ HandleObject() const { return SharedHandle()->Get(); }

  // Raises OnChange; a change that the GDI object shows also drops the object made so far.
  void Changed(bool handleAffected = true);

private:
  mutable TSharedGdiObject handle_;
  TNotifyEvent onChange_;
};

}  // namespace vcl
