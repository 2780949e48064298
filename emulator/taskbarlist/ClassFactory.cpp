// The module's COM entry points: CLSID_TaskbarList, and the jump list's CLSID_DestinationList and
// CLSID_EnumerableObjectCollection, each made through a class factory.

#include "DestinationList.h"
#include "Handles.h"
#include "TaskbarList.h"

#include <shobjidl.h>

namespace emu {
namespace {

class TClassFactory final : public IClassFactory {
public:
  explicit TClassFactory(IUnknown* (*create)() noexcept) noexcept : create_(create) {}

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
    std::unique_ptr<IUnknown, TComRelease> made(create_());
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

private:
  IUnknown* (*create_)() noexcept;
};

TClassFactory taskbarListFactory(&CreateTaskbarList);
TClassFactory destinationListFactory(&CreateDestinationList);
TClassFactory collectionFactory(&CreateObjectCollection);

}  // namespace
}  // namespace emu

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (classId == CLSID_TaskbarList) return emu::taskbarListFactory.QueryInterface(id, object);
  if (classId == CLSID_DestinationList) return emu::destinationListFactory.QueryInterface(id, object);
  if (classId == CLSID_EnumerableObjectCollection) return emu::collectionFactory.QueryInterface(id, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return emu::ModuleReferences() == 0 ? S_OK : S_FALSE;
}
