#pragma once
// An object whose state can be copied from another with Assign.

#include "core/Object.h"

namespace vcl {

class TPersistent : public TObject {
  VCL_CLASS(TPersistent, TObject)
public:
  // Copies Source into this object; a source it does not understand raises EConvertError.
  virtual void Assign(const TPersistent* source);
  // The object that owns this one in a tree of persistent objects, if any.
  virtual TPersistent* GetOwner() const { return nullptr; }

protected:
  // Lets a source class copy itself into a target that does not know it.
  virtual void AssignTo(TPersistent* target) const;

private:
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

}  // namespace vcl
