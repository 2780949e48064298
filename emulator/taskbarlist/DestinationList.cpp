/*
 * Implements the jump list's COM classes: a plain object collection and the custom destination
 * list. Between BeginList and CommitList the destination list gathers categories into pending_. It
 * reads each link or shell item into a TJumpItem and refuses any item the user removed. CommitList
 * forwards the whole list under the application key to the taskbar, and DeleteList forwards a
 * deletion. Removed items go back to the program as rebuilt shell objects in a fresh collection.
 * The key comes from SetAppID, else the process's own key.
 */
#include "DestinationList.h"

#include "Channel.h"
#include "ComObject.h"
#include "Handles.h"
#include "JumpLists.h"
#include "ShellSettings.h"
#include "TaskbarList.h"

#include <initguid.h>
#include <objectarray.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shobjidl.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace emu {

namespace {

using TComPointer = std::unique_ptr<IUnknown, TComRelease>;

// Holds one reference per object through TComPointer, in the order added; RemoveObjectAt shifts
// the later objects down by one.
class TObjectCollection final : public TComObject<TObjectCollection, IObjectCollection> {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    // One pointer serves all three interfaces, because IObjectCollection derives from
    // IObjectArray, which derives from IUnknown; Answer adds the caller's reference.
    if (id == IID_IUnknown || id == IID_IObjectArray || id == IID_IObjectCollection) return Answer(object);
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<UINT>(objects_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(UINT index, REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // An index equal to the count is out of range; *object is already null for the caller.
    if (index >= objects_.size()) return E_INVALIDARG;
    return objects_[index]->QueryInterface(id, object);
  }
  HRESULT STDMETHODCALLTYPE AddObject(IUnknown* object) override {
    if (!object) return E_INVALIDARG;
    // The caller keeps its own reference, so the collection takes a second one, which erase or
    // clear releases.
    object->AddRef();
    objects_.emplace_back(object);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddFromArray(IObjectArray* source) override {
    UINT count = 0;
    if (!source || FAILED(source->GetCount(&count))) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) {
      IUnknown* object = nullptr;
      // GetAt already hands back an added reference, so the object is stored without another
      // AddRef.
      if (FAILED(source->GetAt(i, IID_IUnknown, reinterpret_cast<void**>(&object)))) return E_FAIL;
      objects_.emplace_back(object);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveObjectAt(UINT index) override {
    if (index >= objects_.size()) return E_INVALIDARG;
    objects_.erase(objects_.begin() + index);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clear() override {
    objects_.clear();
    return S_OK;
  }

private:
  std::vector<TComPointer> objects_;
};

// Returns an owning pointer that TComRelease releases; null when the object is null or lacks the
// interface.
template <class Interface>
std::unique_ptr<Interface, TComRelease> Query(IUnknown* object, REFIID id) {
  Interface* found = nullptr;
  if (!object || FAILED(object->QueryInterface(id, reinterpret_cast<void**>(&found)))) found = nullptr;
  return std::unique_ptr<Interface, TComRelease>(found);
}

// Calls the given IShellLinkW getter with a buffer of INFOTIPSIZE characters; a failed call gives
// an empty string.
std::wstring LinkText(IShellLinkW* link, HRESULT (STDMETHODCALLTYPE IShellLinkW::*get)(LPWSTR, int)) {
  wchar_t text[INFOTIPSIZE] = L"";
  if (FAILED((link->*get)(text, INFOTIPSIZE))) return {};
  return text;
}

// What the shell reads of a link or a file item.
TJumpItem ReadItem(IUnknown* object) {
  TJumpItem item;
  if (const auto link = Query<IShellLinkW>(object, IID_IShellLinkW)) {
    wchar_t path[MAX_PATH] = L"";
    // SLGP_RAWPATH takes the path as stored, without expanding environment variables.
    if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH))) item.path = path;
    item.arguments = LinkText(link.get(), &IShellLinkW::GetArguments);
    item.description = LinkText(link.get(), &IShellLinkW::GetDescription);
    item.workingDirectory = LinkText(link.get(), &IShellLinkW::GetWorkingDirectory);
    wchar_t icon[MAX_PATH] = L"";
    int index = 0;
    if (SUCCEEDED(link->GetIconLocation(icon, MAX_PATH, &index))) {
      item.iconPath = icon;
      item.iconIndex = index;
    }
    // The separator flag and the title live in the link's property store; each value is cleared
    // after its read so the next GetValue starts empty.
    if (const auto store = Query<IPropertyStore>(object, IID_IPropertyStore)) {
      PROPVARIANT value;
      PropVariantInit(&value);
      if (SUCCEEDED(store->GetValue(PKEY_AppUserModel_IsDestListSeparator, &value)) && value.vt == VT_BOOL &&
          value.boolVal)
        item.kind = TJumpItemKind::Separator;
      PropVariantClear(&value);
      if (SUCCEEDED(store->GetValue(PKEY_Title, &value)) && value.vt == VT_LPWSTR && value.pwszVal)
        item.title = value.pwszVal;
      PropVariantClear(&value);
    }
    // A link returns here, so an object that is also a shell item is read as a link.
    return item;
  }
  // An object that is neither keeps the default item.
  if (const auto shellItem = Query<IShellItem>(object, IID_IShellItem)) {
    item.kind = TJumpItemKind::File;
    wchar_t* path = nullptr;
    if (SUCCEEDED(shellItem->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) item.path = path;
    CoTaskMemFree(path);
  }
  return item;
}

// The object the application gets back for a removed item.
TComPointer MakeObject(const TJumpItem& item) {
  // File items are rebuilt by parsing their path; every other item becomes a new ShellLink
  // carrying its path, arguments and title. A null result is skipped by RemovedArray.
  IUnknown* made = nullptr;
  if (item.kind == TJumpItemKind::File) {
    if (FAILED(SHCreateItemFromParsingName(item.path.c_str(), nullptr, IID_IUnknown, reinterpret_cast<void**>(&made))))
      return nullptr;
    return TComPointer(made);
  }
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&made))))
    return nullptr;
  TComPointer object(made);
  const auto link = Query<IShellLinkW>(object.get(), IID_IShellLinkW);
  const auto store = Query<IPropertyStore>(object.get(), IID_IPropertyStore);
  // Both interfaces are needed to set the path and the title.
  if (!link || !store) return nullptr;
  link->SetPath(item.path.c_str());
  link->SetArguments(item.arguments.c_str());
  PROPVARIANT title;
  if (SUCCEEDED(InitPropVariantFromString(item.title.c_str(), &title))) {
    store->SetValue(PKEY_Title, title);
    PropVariantClear(&title);
  }
  return object;
}

// building_ is true from BeginList until CommitList or AbortList; only then are categories
// accepted.
class TDestinationList final : public TComObject<TDestinationList, ICustomDestinationList> {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_ICustomDestinationList) return Answer(object);
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE SetAppID(LPCWSTR id) override {
    if (!id || !*id) return E_INVALIDARG;
    // The "id:" prefix keeps an explicit id apart from the key that ProcessAppKey gives.
    key_ = L"id:" + std::wstring(id);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BeginList(UINT* slots, REFIID id, void** removed) override {
    if (!slots || !removed) return E_POINTER;
    *removed = nullptr;
    try {
      // The process key is taken only while no key is set, so an earlier SetAppID wins.
      if (key_.empty()) key_ = ProcessAppKey();
      // The removed items are reloaded on each BeginList, so Append checks against the current
      // set.
      removed_ = RemovedJumpItems(key_);
      pending_.clear();
      building_ = true;
      *slots = JumpListSlots();
      return RemovedArray(id, removed);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  // The user's privacy setting keeps every custom category out (the program is to go on with
  // its tasks), and a file shows only where its type is registered to the application. A link
  // without arguments, which the documentation calls unsupported here without naming a result,
  // is taken.
  HRESULT STDMETHODCALLTYPE AppendCategory(LPCWSTR title, IObjectArray* objects) override {
    if (!title || !*title) return E_INVALIDARG;
    // Outside a list the privacy check is skipped and Append answers E_UNEXPECTED.
    if (building_ && !RecentItemsTracked()) return E_ACCESSDENIED;
    return Append(TJumpCategoryKind::Custom, title, objects);
  }
  HRESULT STDMETHODCALLTYPE AppendKnownCategory(KNOWNDESTCATEGORY known) override {
    if (!building_) return E_UNEXPECTED;
    if (known != KDC_FREQUENT && known != KDC_RECENT) return E_INVALIDARG;
    try {
      // A known category has no title or items; its KNOWNDESTCATEGORY value rides in the numeric
      // field.
      pending_.push_back({TJumpCategoryKind::Known, {}, static_cast<std::uint32_t>(known), {}});
      return S_OK;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  HRESULT STDMETHODCALLTYPE AddUserTasks(IObjectArray* objects) override {
    return Append(TJumpCategoryKind::Tasks, L"", objects);
  }
  HRESULT STDMETHODCALLTYPE CommitList() override {
    if (!building_) return E_UNEXPECTED;
    // Cleared before forwarding, so a list cannot be committed twice even when forwarding fails.
    building_ = false;
    return ForwardCall(TOp::CommitJumpList, [&](TPacketWriter& packet) {
      packet.PutString(key_);
      PutJumpList(packet, pending_);
    });
  }
  HRESULT STDMETHODCALLTYPE GetRemovedDestinations(REFIID id, void** removed) override {
    if (!removed) return E_POINTER;
    *removed = nullptr;
    try {
      if (key_.empty()) key_ = ProcessAppKey();
      removed_ = RemovedJumpItems(key_);
      return RemovedArray(id, removed);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  HRESULT STDMETHODCALLTYPE DeleteList(LPCWSTR id) override {
    return ForwardCall(TOp::DeleteJumpList, [&](TPacketWriter& packet) {
      // An explicit id wins, then the stored key, then the process key; the chosen key is not
      // stored.
      packet.PutString(id && *id ? L"id:" + std::wstring(id) : key_.empty() ? ProcessAppKey() : key_);
    });
  }
  HRESULT STDMETHODCALLTYPE AbortList() override {
    // Succeeds even when no list was begun.
    building_ = false;
    pending_.clear();
    return S_OK;
  }

private:
  HRESULT RemovedArray(REFIID id, void** removed) {
    // The new collection starts with one reference, held by the unique_ptr; QueryInterface adds
    // the caller's, and the unique_ptr releases its own, so the caller ends up owning the
    // collection.
    std::unique_ptr<IObjectCollection, TComRelease> array(std::make_unique<TObjectCollection>().release());
    for (const TJumpItem& item : removed_)
      if (const TComPointer object = MakeObject(item)) array->AddObject(object.get());
    return array->QueryInterface(id, removed);
  }

  // The shell refuses a list that holds an item the user removed.
  HRESULT Append(TJumpCategoryKind kind, const std::wstring& title, IObjectArray* objects) {
    if (!building_) return E_UNEXPECTED;
    UINT count = 0;
    if (!objects || FAILED(objects->GetCount(&count))) return E_INVALIDARG;
    try {
      TJumpCategory category{kind, title, 0, {}};
      for (UINT i = 0; i < count; ++i) {
        IUnknown* object = nullptr;
        if (FAILED(objects->GetAt(i, IID_IUnknown, reinterpret_cast<void**>(&object)))) return E_INVALIDARG;
        // Releases the reference from GetAt at the end of each item, early returns included.
        const TComPointer held(object);
        TJumpItem item = ReadItem(object);
        const bool removed = std::any_of(removed_.begin(), removed_.end(),
                                         [&](const TJumpItem& gone) { return SameJumpItem(gone, item); });
        if (removed) return E_INVALIDARG;
        // Only custom categories check file registration; tasks take files as they are.
        if (kind == TJumpCategoryKind::Custom && item.kind == TJumpItemKind::File &&
            !FileTypeRegisteredTo(item.path, key_))
          return kFileTypeNotRegistered;
        category.items.push_back(std::move(item));
      }
      pending_.push_back(std::move(category));
      return S_OK;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }

  std::wstring key_;
  bool building_ = false;
  std::vector<TJumpItem> removed_;
  std::vector<TJumpCategory> pending_;
};

// Hands the factory a new object that holds one reference; on bad_alloc it returns null, which
// Made turns into E_OUTOFMEMORY.
template <class T>
IUnknown* Create() noexcept {
  try {
    return static_cast<IUnknown*>(std::make_unique<T>().release());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

IUnknown* CreateDestinationList() noexcept { return Create<TDestinationList>(); }

IUnknown* CreateObjectCollection() noexcept { return Create<TObjectCollection>(); }

}  // namespace emu
