// The window's property store. Wine's answers S_OK with a store that belongs to no window: its
// SetValue keeps nothing, its GetValue and GetCount answer E_NOTIMPL. This one keeps the values
// per window for the whole process (a second store of the same window reads them back) and
// reports the application user model keys, the id and the relaunch properties, to the taskbar
// process as they are set or cleared (VT_EMPTY).

#include "Channel.h"

#include <initguid.h>

#include <propkey.h>
#include <propsys.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct TKeyLess {
  bool operator()(const PROPERTYKEY& a, const PROPERTYKEY& b) const noexcept {
    const int order = std::memcmp(&a.fmtid, &b.fmtid, sizeof a.fmtid);
    return order != 0 ? order < 0 : a.pid < b.pid;
  }
};

// A value kept in the store, which owns what it points to.
class TStoredValue {
public:
  TStoredValue() noexcept { PropVariantInit(&value_); }
  ~TStoredValue() { PropVariantClear(&value_); }
  TStoredValue(const TStoredValue&) = delete;
  TStoredValue& operator=(const TStoredValue&) = delete;
  PROPVARIANT* Get() noexcept { return &value_; }

private:
  PROPVARIANT value_;
};
using TWindowValues = std::map<PROPERTYKEY, TStoredValue, TKeyLess>;

std::mutex valuesLock;
std::map<HWND, TWindowValues> values;

// The keys the taskbar acts on, with the one type each takes.
struct TTaskbarKey {
  const PROPERTYKEY* key;
  VARTYPE type;
};
constexpr TTaskbarKey kTaskbarKeys[] = {
    {&PKEY_AppUserModel_ID, VT_LPWSTR},
    {&PKEY_AppUserModel_RelaunchCommand, VT_LPWSTR},
    {&PKEY_AppUserModel_RelaunchDisplayNameResource, VT_LPWSTR},
    {&PKEY_AppUserModel_RelaunchIconResource, VT_LPWSTR},
    {&PKEY_AppUserModel_PreventPinning, VT_BOOL},
};

const TTaskbarKey* TaskbarKey(const PROPERTYKEY& key) {
  for (const TTaskbarKey& known : kTaskbarKeys)
    if (IsEqualPropertyKey(*known.key, key)) return &known;
  return nullptr;
}

void Report(HWND window, const PROPERTYKEY& key, const PROPVARIANT& value) {
  emu::ForwardCall(emu::TOp::SetWindowProperty, [&](emu::TPacketWriter& packet) {
    packet.PutWindow(window).Put(key.fmtid).Put(static_cast<std::uint32_t>(key.pid));
    const emu::TPropertyKind kind = value.vt == VT_LPWSTR ? emu::TPropertyKind::String
                                    : value.vt == VT_BOOL ? emu::TPropertyKind::Bool
                                                          : emu::TPropertyKind::Empty;
    packet.Put(kind).PutString(value.vt == VT_LPWSTR && value.pwszVal ? value.pwszVal : L"");
    packet.Put(static_cast<std::uint8_t>(value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE));
  });
}

class TWindowPropertyStore final : public IPropertyStore {
public:
  explicit TWindowPropertyStore(HWND window) noexcept : window_(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IPropertyStore) {
      *object = static_cast<IPropertyStore*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) std::unique_ptr<TWindowPropertyStore>{this};
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    if (!count) return E_POINTER;
    const std::lock_guard lock(valuesLock);
    const auto found = values.find(window_);
    *count = found == values.end() ? 0 : static_cast<DWORD>(found->second.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY* key) override {
    if (!key) return E_POINTER;
    const std::lock_guard lock(valuesLock);
    const auto found = values.find(window_);
    if (found == values.end() || index >= found->second.size()) return E_INVALIDARG;
    *key = std::next(found->second.begin(), index)->first;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
    if (!value) return E_POINTER;
    PropVariantInit(value);
    const std::lock_guard lock(valuesLock);
    const auto window = values.find(window_);
    if (window == values.end()) return S_OK;
    const auto found = window->second.find(key);
    return found == window->second.end() ? S_OK : PropVariantCopy(value, found->second.Get());
  }
  // Takes effect at once, as the shell's does: a program need not commit.
  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override {
    const TTaskbarKey* known = TaskbarKey(key);
    if (known && value.vt != VT_EMPTY && value.vt != known->type) return E_INVALIDARG;
    try {
      {
        const std::lock_guard lock(valuesLock);
        TWindowValues& window = values[window_];
        window.erase(key);
        if (value.vt != VT_EMPTY) {
          if (const HRESULT copied = PropVariantCopy(window[key].Get(), &value); FAILED(copied)) {
            window.erase(key);
            return copied;
          }
        }
      }
      if (known) Report(window_, key, value);
      return S_OK;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  HRESULT STDMETHODCALLTYPE Commit() override { return S_OK; }

private:
  HWND window_;
  LONG references_ = 1;
};

}  // namespace

extern "C" HRESULT WINAPI SHGetPropertyStoreForWindow(HWND window, REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsWindow(window)) return E_INVALIDARG;
  try {
    {
      // The values of windows that are gone go with them.
      const std::lock_guard lock(valuesLock);
      std::erase_if(values, [](const auto& entry) { return !IsWindow(entry.first); });
    }
    // COM's reference count owns the store from here.
    const std::unique_ptr<IPropertyStore, emu::TComRelease> store(std::make_unique<TWindowPropertyStore>(window).release());
    return store->QueryInterface(id, object);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}
