#pragma once
// The reference counting of this module's COM objects.

#include "TaskbarList.h"

#include <windows.h>

#include <memory>

namespace emu {

// Counts its references and frees itself with the last; keeps the module loaded meanwhile.
template <class Self, class Interface>
class TComObject : public Interface {
public:
  TComObject() noexcept { InterlockedIncrement(&ModuleReferences()); }
  virtual ~TComObject() { InterlockedDecrement(&ModuleReferences()); }
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) std::unique_ptr<Self>{static_cast<Self*>(this)};
    return static_cast<ULONG>(left);
  }

protected:
  HRESULT Answer(void** object) {
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }

private:
  LONG references_ = 1;
};

}  // namespace emu
