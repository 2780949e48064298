/*
 * Stands in for the shell's custom destination list and the collections, shell links and shell
 * items put into it. The jump-list objects free themselves on their last Release; the destination
 * list only counts its references, and the count must be back at 0 when it is destroyed. Each
 * destination-list call is recorded with the result chosen by FailCall or SetResult. A call that
 * gets a success then checks that it falls between BeginList and CommitList and that the shell
 * would admit its items. CommitList moves the built categories and app id into the committed
 * state, and Describe turns each object passed in into a plain JumpObject a test can compare.
 */
#include "RecordingDestinationList.h"

#include "core/ComPtr.h"

#include <gtest/gtest.h>

#include <initguid.h>
#include <propkey.h>
#include <propvarutil.h>

#include <shlwapi.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace kpltest {

namespace {

// A COM object that frees itself with its last reference.
template <class Self, class Interface>
class TestComObject : public Interface {
public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // The temporary unique_ptr deletes through the most derived type Self at the end of this
    // statement; left is a local, so returning it afterwards reads no member.
    if (left == 0) std::unique_ptr<Self>{static_cast<Self*>(this)};
    return left;
  }

private:
  // Starts at 1 so whoever creates the object holds its first reference, as
  // make_unique(...).release() below relies on.
  ULONG references_ = 1;
};

HRESULT CopyOut(const std::wstring& text, wchar_t* buffer, int size) {
  if (!buffer || size <= 0) return E_INVALIDARG;
  // Truncates to size - 1 characters and still succeeds: size 4 turns hello into hel.
  lstrcpynW(buffer, text.c_str(), size);
  return S_OK;
}

class TestObjectCollection final : public TestComObject<TestObjectCollection, IObjectCollection> {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IObjectArray || id == IID_IObjectCollection) {
      *object = static_cast<IObjectCollection*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override {
    *count = static_cast<UINT>(objects_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(UINT index, REFIID id, void** object) override {
    *object = nullptr;
    // An out-of-range index leaves the out pointer null.
    if (index >= objects_.size()) return E_INVALIDARG;
    return objects_[index]->QueryInterface(id, object);
  }
  HRESULT STDMETHODCALLTYPE AddObject(IUnknown* object) override {
    if (!object) return E_INVALIDARG;
    // The collection keeps one reference to each added object in objects_.
    object->AddRef();
    objects_.emplace_back(object);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddFromArray(IObjectArray*) override { return E_NOTIMPL; }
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
  std::vector<vcl::TComPtr<IUnknown>> objects_;
};

class TestShellLink final : public TestComObject<TestShellLink, IShellLinkW>, public IPropertyStore {
public:
  ~TestShellLink() {
    // Each stored PROPVARIANT owns its own copy, so each is cleared here.
    for (auto& [key, value] : values_) PropVariantClear(&value.second);
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IShellLinkW) {
      *object = static_cast<IShellLinkW*>(this);
    } else if (id == IID_IPropertyStore) {
      *object = static_cast<IPropertyStore*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  // Overridden here so the IShellLinkW and IPropertyStore views share the single count in
  // TestComObject.
  ULONG STDMETHODCALLTYPE AddRef() override { return TestComObject::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return TestComObject::Release(); }

  // IShellLinkW
  HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, WIN32_FIND_DATAW*, DWORD) override {
    return CopyOut(path_, file, size);
  }
  HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int size) override { return CopyOut(description_, name, size); }
  HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR name) override { return Keep(description_, name); }
  HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR directory, int size) override {
    return CopyOut(workingDirectory_, directory, size);
  }
  HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR directory) override {
    return Keep(workingDirectory_, directory);
  }
  HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR arguments, int size) override {
    return CopyOut(arguments_, arguments, size);
  }
  HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR arguments) override { return Keep(arguments_, arguments); }
  HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* index) override {
    if (index) *index = iconIndex_;
    return CopyOut(iconPath_, path, size);
  }
  HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int index) override {
    iconIndex_ = index;
    return Keep(iconPath_, path);
  }
  HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) override { return Keep(path_, file); }

  // IPropertyStore
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    *count = static_cast<DWORD>(values_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
    PropVariantInit(value);
    const auto found = values_.find(KeyOf(key));
    // A key never set gives S_OK with an empty value, not an error; a found value is deep-copied
    // and the caller must clear it.
    return found == values_.end() ? S_OK : PropVariantCopy(value, &found->second.second);
  }
  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override {
    auto& entry = values_[KeyOf(key)];
    // The old value is cleared before copying so setting one key again does not leak; the key is
    // stored beside it because the map is keyed by text.
    PropVariantClear(&entry.second);
    entry.first = key;
    return PropVariantCopy(&entry.second, &value);
  }
  HRESULT STDMETHODCALLTYPE Commit() override { return S_OK; }

private:
  static std::wstring KeyOf(REFPROPERTYKEY key) {
    wchar_t text[64];
    StringFromGUID2(key.fmtid, text, 64);
    // The key text is the fmtid's brace string, a slash and the pid, so two keys share an entry
    // only when both parts are equal.
    return std::wstring(text) + L"/" + std::to_wstring(key.pid);
  }
  static HRESULT Keep(std::wstring& field, LPCWSTR value) {
    // A null string is refused and leaves the field as it was.
    if (!value) return E_INVALIDARG;
    field = value;
    return S_OK;
  }

  std::wstring path_, arguments_, description_, iconPath_, workingDirectory_;
  int iconIndex_ = 0;
  std::map<std::wstring, std::pair<PROPERTYKEY, PROPVARIANT>> values_;
};

class TestShellItem final : public TestComObject<TestShellItem, IShellItem> {
public:
  explicit TestShellItem(std::wstring path) : path_(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IShellItem) {
      *object = static_cast<IShellItem*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
  // Gives the same path for every SIGDN, in CoTaskMemAlloc memory the caller frees.
  HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN, LPWSTR* name) override {
    const std::size_t bytes = (path_.size() + 1) * sizeof(wchar_t);
    *name = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*name) return E_OUTOFMEMORY;
    lstrcpyW(*name, path_.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }

private:
  std::wstring path_;
};

std::wstring Text(HRESULT (IShellLinkW::*get)(LPWSTR, int), IShellLinkW* link) {
  // If the getter fails, the buffer stays empty.
  wchar_t text[INFOTIPSIZE] = L"";
  (link->*get)(text, INFOTIPSIZE);
  return text;
}

JumpObject Describe(IUnknown* object) {
  JumpObject described;
  vcl::TComPtr<IShellLinkW> link;
  // An object with IShellLinkW is a Link, or a Separator when its store holds a true
  // IsDestListSeparator. Otherwise an object with IShellItem is a File, and one with neither keeps
  // the default JumpObject.
  if (SUCCEEDED(object->QueryInterface(IID_IShellLinkW, link.Put()))) {
    wchar_t path[MAX_PATH] = L"";
    link->GetPath(path, MAX_PATH, nullptr, 0);
    described.path = path;
    described.arguments = Text(&IShellLinkW::GetArguments, link.Get());
    described.description = Text(&IShellLinkW::GetDescription, link.Get());
    described.workingDirectory = Text(&IShellLinkW::GetWorkingDirectory, link.Get());
    wchar_t icon[MAX_PATH] = L"";
    link->GetIconLocation(icon, MAX_PATH, &described.iconIndex);
    described.iconPath = icon;
    described.kind = JumpObject::Kind::Link;
    vcl::TComPtr<IPropertyStore> store;
    if (SUCCEEDED(object->QueryInterface(IID_IPropertyStore, store.Put()))) {
      PROPVARIANT value;
      if (SUCCEEDED(store->GetValue(PKEY_AppUserModel_IsDestListSeparator, &value)) && value.vt == VT_BOOL &&
          value.boolVal)
        described.kind = JumpObject::Kind::Separator;
      // Each value is freed before the next GetValue reuses the variable.
      PropVariantClear(&value);
      if (SUCCEEDED(store->GetValue(PKEY_Title, &value)) && value.vt == VT_LPWSTR) described.title = value.pwszVal;
      PropVariantClear(&value);
    }
    return described;
  }
  vcl::TComPtr<IShellItem> item;
  if (SUCCEEDED(object->QueryInterface(IID_IShellItem, item.Put()))) {
    described.kind = JumpObject::Kind::File;
    LPWSTR name = nullptr;
    if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) described.path = name;
    CoTaskMemFree(name);
  }
  return described;
}

std::vector<JumpObject> DescribeAll(IObjectArray* objects) {
  std::vector<JumpObject> described;
  UINT count = 0;
  if (!objects || FAILED(objects->GetCount(&count))) return described;
  for (UINT i = 0; i < count; ++i) {
    vcl::TComPtr<IUnknown> object;
    // An object GetAt cannot give as IUnknown is skipped, so the result can be shorter than the
    // count; a null array gives an empty list.
    if (SUCCEEDED(objects->GetAt(i, IID_IUnknown, object.Put()))) described.push_back(Describe(object.Get()));
  }
  return described;
}

std::wstring Lowercase(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// How the shell knows a removed item again: a link by its arguments and title, a file by its path.
bool SameItem(const JumpObject& a, const JumpObject& b) {
  // Separators never match, so a removed separator never blocks a new one; file paths match in any
  // case, link arguments and titles only exactly.
  if (a.kind != b.kind || a.kind == JumpObject::Kind::Separator) return false;
  if (a.kind == JumpObject::Kind::File) return Lowercase(a.path) == Lowercase(b.path);
  return a.arguments == b.arguments && a.title == b.title;
}

}  // namespace

// Builds the object for a JumpObject with one reference, owned by the caller. A File becomes a
// TestShellItem holding the path; any other kind becomes a link holding only path, arguments and
// title, which is all SameItem compares.
IUnknown* MakeJumpObject(const JumpObject& object) {
  if (object.kind == JumpObject::Kind::File)
    return static_cast<IShellItem*>(std::make_unique<TestShellItem>(object.path).release());
  auto link = std::make_unique<TestShellLink>();
  link->SetPath(object.path.c_str());
  link->SetArguments(object.arguments.c_str());
  PROPVARIANT title;
  InitPropVariantFromString(object.title.c_str(), &title);
  link->SetValue(PKEY_Title, title);
  PropVariantClear(&title);
  return static_cast<IShellLinkW*>(link.release());
}

// Only these two classes are made here; any other gives null, so CreateInstance moves on to its
// next choice.
IUnknown* CreateJumpListObject(REFCLSID classId) {
  if (classId == CLSID_EnumerableObjectCollection)
    return static_cast<IObjectCollection*>(std::make_unique<TestObjectCollection>().release());
  if (classId == CLSID_ShellLink) return static_cast<IShellLinkW*>(std::make_unique<TestShellLink>().release());
  return nullptr;
}

RecordingDestinationList::~RecordingDestinationList() {
  // Every reference QueryInterface handed out must have been released by the time the owning
  // FakeShell goes.
  EXPECT_EQ(references_, 0u) << "the destination list was not released";
}

std::vector<std::string> RecordingDestinationList::Methods() const {
  std::vector<std::string> methods;
  for (const DestinationCall& call : calls_) methods.push_back(call.method);
  return methods;
}

HRESULT RecordingDestinationList::Record(DestinationCall call) {
  HRESULT result = S_OK;
  // The same order as FakeShell::Record: a FailCall counted down to zero answers once, else a
  // SetResult choice, else S_OK, and the call is recorded either way.
  if (const auto failure = failures_.find(call.method); failure != failures_.end() && --failure->second.first == 0) {
    result = failure->second.second;
    failures_.erase(failure);
  } else if (const auto chosen = results_.find(call.method); chosen != results_.end()) {
    result = chosen->second;
  }
  calls_.push_back(std::move(call));
  return result;
}

// The calls of a list under construction fail outside BeginList ... CommitList, as the shell's do.
HRESULT RecordingDestinationList::Building(const char* method) {
  if (building_) return S_OK;
  ADD_FAILURE() << method << " outside BeginList ... CommitList";
  return E_UNEXPECTED;
}

HRESULT RecordingDestinationList::QueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IUnknown || interfaceId == IID_ICustomDestinationList) {
    *object = static_cast<ICustomDestinationList*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG RecordingDestinationList::AddRef() { return ++references_; }

ULONG RecordingDestinationList::Release() {
  // Release never deletes, since the list lives inside FakeShell; going below zero fails the test
  // instead of wrapping.
  if (references_ == 0) {
    ADD_FAILURE() << "the destination list was released more often than referenced";
    return 0;
  }
  return --references_;
}

HRESULT RecordingDestinationList::SetAppID(LPCWSTR appId) {
  // hasText keeps a null id apart from an empty one. The id stays pending until CommitList moves
  // it to the committed id, and AbortList drops it.
  const HRESULT result = Record({.method = "SetAppID", .text = appId ? appId : L"", .hasText = appId != nullptr});
  if (SUCCEEDED(result)) appId_ = appId ? appId : L"";
  return result;
}

HRESULT RecordingDestinationList::BeginList(UINT* minSlots, REFIID interfaceId, void** removedObjects) {
  *removedObjects = nullptr;
  const HRESULT result = Record({.method = "BeginList"});
  // On a chosen failure minSlots is not written and building_ stays as it was, so a following
  // append outside a list also fails.
  if (FAILED(result)) return result;
  *minSlots = slots;
  vcl::TComPtr<IObjectCollection> array(
      static_cast<IObjectCollection*>(std::make_unique<TestObjectCollection>().release()));
  for (const JumpObject& object : removed) {
    vcl::TComPtr<IUnknown> made(MakeJumpObject(object));
    array->AddObject(made.Get());
  }
  building_ = true;
  // A new BeginList drops categories still pending, even in the middle of a list.
  pending_.clear();
  return array->QueryInterface(interfaceId, removedObjects);
}

// A link without arguments in a custom category is documented as unsupported, with no result
// named: it is taken, as the emulator takes it.
HRESULT RecordingDestinationList::Admit(const JumpCategory& category, bool custom) const {
  // Custom categories are refused with E_ACCESSDENIED unless trackRecentItems is set.
  if (custom && !trackRecentItems) return E_ACCESSDENIED;
  for (const JumpObject& object : category.objects) {
    // One item matching a removed one fails the whole category.
    if (std::any_of(removed.begin(), removed.end(), [&](const JumpObject& gone) { return SameItem(gone, object); }))
      return E_INVALIDARG;
    if (object.kind != JumpObject::Kind::File) continue;
    // PathFindExtensionW keeps the dot, and both sides are lowercased: C:\a\Notes.TXT passes when
    // registeredTypes holds .txt.
    const std::wstring extension = Lowercase(PathFindExtensionW(object.path.c_str()));
    if (std::none_of(registeredTypes.begin(), registeredTypes.end(),
                     [&](const std::wstring& type) { return Lowercase(type) == extension; }))
      return kFileTypeNotRegistered;
  }
  return S_OK;
}

HRESULT RecordingDestinationList::AppendCategory(LPCWSTR title, IObjectArray* objects) {
  JumpCategory category{.title = title ? title : L"", .objects = DescribeAll(objects)};
  // The call is recorded with its described objects before any check, so a refused category still
  // shows in the calls; the checks then run as chosen result, building state, admission.
  const HRESULT result = Record({.method = "AppendCategory", .text = category.title, .category = category});
  if (FAILED(result)) return result;
  if (const HRESULT state = Building("AppendCategory"); FAILED(state)) return state;
  if (const HRESULT admitted = Admit(category, true); FAILED(admitted)) return admitted;
  pending_.push_back(std::move(category));
  return S_OK;
}

HRESULT RecordingDestinationList::AppendKnownCategory(KNOWNDESTCATEGORY known) {
  JumpCategory category{.knownCategory = known};
  const HRESULT result = Record({.method = "AppendKnownCategory", .category = category});
  if (FAILED(result)) return result;
  if (const HRESULT state = Building("AppendKnownCategory"); FAILED(state)) return state;
  // Known categories bring no objects of their own, so they skip Admit.
  pending_.push_back(std::move(category));
  return S_OK;
}

HRESULT RecordingDestinationList::AddUserTasks(IObjectArray* objects) {
  JumpCategory category{.objects = DescribeAll(objects)};
  const HRESULT result = Record({.method = "AddUserTasks", .category = category});
  if (FAILED(result)) return result;
  if (const HRESULT state = Building("AddUserTasks"); FAILED(state)) return state;
  // Tasks go in with custom false: they need no trackRecentItems, but the removed-item and
  // file-type checks still apply.
  if (const HRESULT admitted = Admit(category, false); FAILED(admitted)) return admitted;
  pending_.push_back(std::move(category));
  return S_OK;
}

HRESULT RecordingDestinationList::CommitList() {
  const HRESULT result = Record({.method = "CommitList"});
  if (FAILED(result)) return result;
  if (const HRESULT state = Building("CommitList"); FAILED(state)) return state;
  building_ = false;
  committed_ = std::move(pending_);
  // Replaces the whole committed list and app id, and resets the pending id so the next list
  // starts without one unless SetAppID runs again.
  committedAppId_ = std::exchange(appId_, std::wstring());
  pending_.clear();
  return S_OK;
}

HRESULT RecordingDestinationList::GetRemovedDestinations(REFIID, void** objects) {
  *objects = nullptr;
  return Record({.method = "GetRemovedDestinations"});
}

HRESULT RecordingDestinationList::DeleteList(LPCWSTR appId) {
  const HRESULT result =
      Record({.method = "DeleteList", .text = appId ? appId : L"", .hasText = appId != nullptr});
  // Only a successful call clears the committed list, whatever app id is passed.
  if (SUCCEEDED(result)) committed_.clear();
  return result;
}

HRESULT RecordingDestinationList::AbortList() {
  const HRESULT result = Record({.method = "AbortList"});
  // Resets the building state even when a failure was chosen.
  building_ = false;
  pending_.clear();
  appId_.clear();
  return result;
}

}  // namespace kpltest
