#pragma once
// The class factory of one class of an in-process COM server: a static object (references do
// not own it) that makes the class through a function and counts the server's locks.

#include "Handles.h"

#include <unknwn.h>

namespace emu {

class TClassFactory final : public IClassFactory {
public:
  // create gives a new object with one reference, or the reason there is none.
  using TCreate = HRESULT (*)(IUnknown** made) noexcept;

  TClassFactory(TCreate create, LONG& locks) noexcept : create_(create), locks_(locks) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* made = nullptr;
    const HRESULT result = create_(&made);
    if (FAILED(result)) return result;
    const std::unique_ptr<IUnknown, TComRelease> held(made);
    return held->QueryInterface(id, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock)
      InterlockedIncrement(&locks_);
    else
      InterlockedDecrement(&locks_);
    return S_OK;
  }

private:
  TCreate create_;
  LONG& locks_;
};

}  // namespace emu
