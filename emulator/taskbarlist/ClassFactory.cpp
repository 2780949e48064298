// The module's COM entry points: one class, CLSID_TaskbarList, made through a class factory.

#include "Handles.h"
#include "TaskbarList.h"

#include <shobjidl.h>

namespace emu {
namespace {

class TClassFactory final : public IClassFactory {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is a static object: references do not own it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    std::unique_ptr<IUnknown, TComRelease> made(CreateTaskbarList());
    if (!made) return E_OUTOFMEMORY;
    return made->QueryInterface(id, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock)
      InterlockedIncrement(&ModuleReferences());
    else
      InterlockedDecrement(&ModuleReferences());
    return S_OK;
  }
};

TClassFactory factory;

}  // namespace
}  // namespace emu

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (classId != CLSID_TaskbarList) return CLASS_E_CLASSNOTAVAILABLE;
  return emu::factory.QueryInterface(id, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return emu::ModuleReferences() == 0 ? S_OK : S_FALSE;
}
