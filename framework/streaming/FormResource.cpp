/*
 * Finds the RCDATA resource named after the root's class in the module, decodes its bytes into
 * text and reads that text into the existing root.
 */
#include "streaming/FormResource.h"

namespace vcl {

bool ReadFormResource(TComponent& root, HMODULE module, TReadMode mode) {
  const std::wstring name = root.ClassName();
  // Resources are part of the loaded module image: nothing to free.
  HRSRC found = ::FindResourceW(module, name.c_str(), RT_RCDATA);
  // A missing resource is not an error and returns false, but a resource that is found and cannot
  // be loaded throws.
  if (!found) return false;
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) throw EFormError(name + L" resource", {0, 0}, L"Cannot load the form resource");
  const std::wstring text = DecodeFormText(static_cast<const std::byte*>(bytes), ::SizeofResource(module, found));
  ReadRootComponent(root, text, name + L" resource", mode);
  return true;
}

}  // namespace vcl
