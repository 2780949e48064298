#pragma once
// A loaded module, freed once with its owner: by FreeLibrary, or through the loader it came
// from when it was loaded through one (a loader a test replaces, which records the unloading).

#include "core/OwnedHandle.h"

#include <windows.h>

namespace vcl {

class TModuleLoader {
public:
  virtual void UnloadModule(HMODULE module) = 0;

protected:
  ~TModuleLoader() = default;
};

struct TFreeModule {
  TModuleLoader* loader = nullptr;
  void operator()(HMODULE module) const noexcept {
    if (loader)
      loader->UnloadModule(module);
    else
      ::FreeLibrary(module);
  }
};

using TOwnedModule = TOwnedHandle<HMODULE, TFreeModule>;

}  // namespace vcl
