/*
 * Assign asks the source's AssignTo, so either class may know the other; when neither overrides,
 * EConvertError names both classes.
 */
#include "core/Persistent.h"

#include "core/Exceptions.h"

namespace vcl {

void TPersistent::Assign(const TPersistent* source) {
  if (source)
    source->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* target) const { target->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  // A null source is named nil.
  const std::wstring sourceName = source ? source->ClassName() : L"nil";
  throw EConvertError(L"Cannot assign a " + sourceName + L" to a " + ClassName());
}

}  // namespace vcl
