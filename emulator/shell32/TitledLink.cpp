// The shell link of the emulator's prefix. Wine's keeps a link's path, arguments and description
// but not the values of its property store (SetValue answers S_OK, GetValue E_NOTIMPL), so the
// title and the separator mark of a jump-list item would be lost on the way to the destination
// list. This link wraps Wine's: IShellLinkW goes to it, the property store keeps its values here,
// and every other interface (IPersistFile, IShellLinkA...) is Wine's object's own.
// DllGetClassObject makes it for CLSID_ShellLink and leaves every other class to Wine's shell32.

#include "ClassFactory.h"
#include "Handles.h"
#include "WineShell32.h"

#include <propsys.h>
#include <shobjidl.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>

namespace {

// Orders keys first by the raw bytes of the format id, then by property id. The map needs only a
// consistent order, and that order is the index order GetAt hands out.
struct TKeyLess {
  bool operator()(const PROPERTYKEY& a, const PROPERTYKEY& b) const noexcept {
    const int order = std::memcmp(&a.fmtid, &b.fmtid, sizeof a.fmtid);
    return order != 0 ? order < 0 : a.pid < b.pid;
  }
};

// Wraps a shell link object from Wine. The count starts at 1 for the creator. IUnknown and
// IShellLinkW both answer with the IShellLinkW base, so an IUnknown query always yields the same
// pointer.
class TTitledLink final : public IShellLinkW, public IPropertyStore {
public:
  TTitledLink(std::unique_ptr<IUnknown, emu::TComRelease> inner, IShellLinkW* link) noexcept
      : inner_(std::move(inner)), link_(link) {}
  // The map owns the copies SetValue made, with their strings and buffers, so each one is cleared
  // before the map goes.
  ~TTitledLink() {
    for (auto& [key, value] : values_) PropVariantClear(&value);
  }
  TTitledLink(const TTitledLink&) = delete;
  TTitledLink& operator=(const TTitledLink&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IShellLinkW) {
      *object = static_cast<IShellLinkW*>(this);
    } else if (id == IID_IPropertyStore) {
      *object = static_cast<IPropertyStore*>(this);
    } else {
      // Any other interface comes from Wine's object itself. The reference added by that query is
      // counted on Wine's object, not on this wrapper.
      return inner_->QueryInterface(id, object);
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    // The temporary unique_ptr deletes the wrapper at the end of the statement. inner_ is then let
    // go by its deleter, and link_, which points into it, goes with it.
    if (left == 0) std::unique_ptr<TTitledLink>{this};
    return static_cast<ULONG>(left);
  }

  // IShellLinkW: Wine's.
  HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* data, DWORD flags) override {
    // Every IShellLinkW method passes straight to Wine's link. Path, arguments and the rest are
    // kept there, where the link's other interfaces, which are Wine's own, also see them.
    return link_->GetPath(file, size, data, flags);
  }
  HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* list) override { return link_->GetIDList(list); }
  HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE list) override { return link_->SetIDList(list); }
  HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int size) override { return link_->GetDescription(name, size); }
  HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR name) override { return link_->SetDescription(name); }
  HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR directory, int size) override {
    return link_->GetWorkingDirectory(directory, size);
  }
  HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR directory) override {
    return link_->SetWorkingDirectory(directory);
  }
  HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR arguments, int size) override {
    return link_->GetArguments(arguments, size);
  }
  HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR arguments) override { return link_->SetArguments(arguments); }
  HRESULT STDMETHODCALLTYPE GetHotkey(WORD* hotkey) override { return link_->GetHotkey(hotkey); }
  HRESULT STDMETHODCALLTYPE SetHotkey(WORD hotkey) override { return link_->SetHotkey(hotkey); }
  HRESULT STDMETHODCALLTYPE GetShowCmd(int* show) override { return link_->GetShowCmd(show); }
  HRESULT STDMETHODCALLTYPE SetShowCmd(int show) override { return link_->SetShowCmd(show); }
  HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* index) override {
    return link_->GetIconLocation(path, size, index);
  }
  HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int index) override {
    return link_->SetIconLocation(path, index);
  }
  HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR path, DWORD reserved) override {
    return link_->SetRelativePath(path, reserved);
  }
  HRESULT STDMETHODCALLTYPE Resolve(HWND window, DWORD flags) override { return link_->Resolve(window, flags); }
  HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) override { return link_->SetPath(file); }

  // IPropertyStore: kept here.
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<DWORD>(values_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY* key) override {
    if (!key) return E_POINTER;
    // GetAt walks the map in TKeyLess order, so index 0 is the smallest key. An index equal to the
    // count is refused.
    if (index >= values_.size()) return E_INVALIDARG;
    *key = std::next(values_.begin(), index)->first;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
    if (!value) return E_POINTER;
    // The output is set to VT_EMPTY first, so a key never set answers S_OK with an empty value
    // rather than an error.
    PropVariantInit(value);
    const auto found = values_.find(key);
    return found == values_.end() ? S_OK : PropVariantCopy(value, &found->second);
  }
  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override {
    PROPVARIANT copy;
    // The copy is made before the map is touched, so a failed copy leaves any earlier value of the
    // key unchanged.
    const HRESULT result = PropVariantCopy(&copy, &value);
    if (FAILED(result)) return result;
    try {
      // A VT_EMPTY value is stored as an entry like any other, so it still counts in GetCount and
      // GetAt. If the key is new, try_emplace takes the copy. If not, the old value is cleared and
      // the copy's contents move into the map, which owns them from then on.
      auto [place, added] = values_.try_emplace(key, copy);
      if (!added) {
        PropVariantClear(&place->second);
        place->second = copy;
      }
      return S_OK;
    } catch (const std::bad_alloc&) {
      // The map did not take the copy, so it is cleared here to release what PropVariantCopy
      // allocated.
      PropVariantClear(&copy);
      return E_OUTOFMEMORY;
    }
  }
  // There is nothing to write: the values live only in this object for as long as it exists.
  HRESULT STDMETHODCALLTYPE Commit() override { return S_OK; }

private:
  // This count covers only references to the wrapper. Interfaces handed out by inner_ keep their
  // own counts.
  LONG references_ = 1;
  std::unique_ptr<IUnknown, emu::TComRelease> inner_;
  // link_ holds no reference of its own, because CreateTitledLink released the one its query
  // added. It stays valid only as long as inner_ holds Wine's object.
  IShellLinkW* link_;  // inner_'s, held by it
  std::map<PROPERTYKEY, PROPVARIANT, TKeyLess> values_;
};

using TGetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// Wine's link, wrapped.
HRESULT CreateTitledLink(IUnknown** made) noexcept {
  const auto wine = WineShell32Export<TGetClassObject>("DllGetClassObject");
  if (!wine) return CLASS_E_CLASSNOTAVAILABLE;
  IClassFactory* factory = nullptr;
  // Wine's class object is asked for CLSID_ShellLink directly through its exported
  // DllGetClassObject.
  HRESULT result = wine(CLSID_ShellLink, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(result)) return result;
  const std::unique_ptr<IClassFactory, emu::TComRelease> wineFactory(factory);
  IUnknown* created = nullptr;
  // Created with no outer object, so Wine's link is not aggregated, and its QueryInterface answers
  // with Wine's object's own identity.
  result = wineFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&created));
  if (FAILED(result)) return result;
  std::unique_ptr<IUnknown, emu::TComRelease> inner(created);
  IShellLinkW* link = nullptr;
  result = inner->QueryInterface(IID_IShellLinkW, reinterpret_cast<void**>(&link));
  if (FAILED(result)) return result;
  // The wrapper keeps the inner object, which keeps its own interface alive.
  link->Release();
  try {
    *made = static_cast<IShellLinkW*>(std::make_unique<TTitledLink>(std::move(inner), link).release());
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Wine's shell32 answers whether the module may be unloaded; the locks are only counted.
LONG locks = 0;
// The factory makes each link through CreateTitledLink and counts lock calls in locks.
emu::TClassFactory linkFactory(&CreateTitledLink, locks);

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID id, void** object) {
  // Only CLSID_ShellLink is wrapped, and it is answered by the one static factory. Every other
  // class goes to Wine unchanged, and if shell32_wine.dll is not loaded no class is available.
  if (classId == CLSID_ShellLink) return linkFactory.QueryInterface(id, object);
  const auto wine = WineShell32Export<TGetClassObject>("DllGetClassObject");
  if (!wine) return CLASS_E_CLASSNOTAVAILABLE;
  return wine(classId, id, object);
}
