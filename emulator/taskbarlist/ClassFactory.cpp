// The module's COM entry points: CLSID_TaskbarList, and the jump list's CLSID_DestinationList and
// CLSID_EnumerableObjectCollection, each made through a class factory.

#include "ClassFactory.h"
#include "DestinationList.h"
#include "TaskbarList.h"

#include <shobjidl.h>

namespace emu {
namespace {

// Each class's function, as the factory takes it.
template <IUnknown* (*Create)() noexcept>
HRESULT Made(IUnknown** made) noexcept {
  *made = Create();
  return *made ? S_OK : E_OUTOFMEMORY;
}

TClassFactory taskbarListFactory(&Made<&CreateTaskbarList>, ModuleReferences());
TClassFactory destinationListFactory(&Made<&CreateDestinationList>, ModuleReferences());
TClassFactory collectionFactory(&Made<&CreateObjectCollection>, ModuleReferences());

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
