/*
 * Turns items into the shell's objects and back. MakeJumpObject makes a shell link for links and
 * separators and a shell item for files; DescribeJumpObjects reads the objects the shell says the
 * user removed into TkplRemovedJumpItem values, which SameJumpItem matches against items.
 * CheckJumpItem holds the rules and limits the shell enforces, so Send can refuse a list before
 * opening a transaction. RunningProgramPath supplies the program a link starts when none is given.
 */
#include "taskbar/kplJumpListShell.h"

#include "core/CoTaskMem.h"
#include "core/Exceptions.h"

#include <initguid.h>
#include <propkey.h>
#include <propvarutil.h>

#include <cwctype>

namespace kpl {

namespace {

template <class Interface>
vcl::TComPtr<Interface> CreateChecked(REFCLSID classId, REFIID interfaceId) {
  vcl::TComPtr<Interface> object;
  vcl::OleCheck(CreateShellObject(classId, interfaceId, object.Put()));
  return object;
}

// A link's property; its PROPVARIANT is cleared on every path.
void SetLinkProperty(IPropertyStore* store, const PROPERTYKEY& key, PROPVARIANT& value) {
  // The value is cleared before the result is checked, so a failing SetValue does not leak it.
  const HRESULT result = store->SetValue(key, value);
  PropVariantClear(&value);
  vcl::OleCheck(result);
}

vcl::TComPtr<IUnknown> MakeLink(const TkplJumpListItem& item) {
  auto link = CreateChecked<IShellLinkW>(CLSID_ShellLink, IID_IShellLinkW);
  vcl::TComPtr<IPropertyStore> store;
  vcl::OleCheck(link->QueryInterface(IID_IPropertyStore, store.Put()));
  // Each branch initialises it through an InitPropVariant call, whose failure raises before the
  // value is used.
  PROPVARIANT value;
  if (item.Kind() == kpjikSeparator) {
    // A separator is a link carrying only the separator property: no path, arguments or title.
    vcl::OleCheck(InitPropVariantFromBoolean(TRUE, &value));
    SetLinkProperty(store.Get(), PKEY_AppUserModel_IsDestListSeparator, value);
  } else {
    const std::wstring program = item.ApplicationPath().empty() ? RunningProgramPath() : item.ApplicationPath();
    vcl::OleCheck(link->SetPath(program.c_str()));
    vcl::OleCheck(link->SetArguments(item.Arguments().c_str()));
    if (!item.Description().empty()) vcl::OleCheck(link->SetDescription(item.Description().c_str()));
    // With no IconPath the program's own file supplies the icon, e.g. IconIndex 0 gives its first
    // icon.
    const std::wstring& icon = item.IconPath().empty() ? program : item.IconPath();
    vcl::OleCheck(link->SetIconLocation(icon.c_str(), item.IconIndex()));
    if (!item.WorkingDirectory().empty()) vcl::OleCheck(link->SetWorkingDirectory(item.WorkingDirectory().c_str()));
    // The title is a property of the link's store, not a field of the link itself.
    vcl::OleCheck(InitPropVariantFromString(item.Title().c_str(), &value));
    SetLinkProperty(store.Get(), PKEY_Title, value);
  }
  // Without Commit the properties set on the store would not be part of the link.
  vcl::OleCheck(store->Commit());
  vcl::TComPtr<IUnknown> object;
  // Returned as IUnknown so links and file items can go into one collection.
  vcl::OleCheck(link->QueryInterface(IID_IUnknown, object.Put()));
  return object;
}

vcl::TComPtr<IUnknown> MakeFileItem(const TkplJumpListItem& item) {
  const auto create = EntryPoints().SHCreateItemFromParsingName;
  // Without the entry point, file items raise E_NOTIMPL.
  if (!create) vcl::OleCheck(E_NOTIMPL);
  vcl::TComPtr<IUnknown> object;
  vcl::OleCheck(create(item.FilePath().c_str(), nullptr, IID_IShellItem, object.Put()));
  return object;
}

// Any failure gives an empty title, which SameJumpItem takes as "match on arguments alone".
std::wstring LinkTitle(IUnknown* object) {
  vcl::TComPtr<IPropertyStore> store;
  if (FAILED(object->QueryInterface(IID_IPropertyStore, store.Put()))) return {};
  PROPVARIANT value;
  PropVariantInit(&value);
  std::wstring title;
  // Only a non-null wide string is taken; any other variant type gives an empty title.
  if (SUCCEEDED(store->GetValue(PKEY_Title, &value)) && value.vt == VT_LPWSTR && value.pwszVal) title = value.pwszVal;
  PropVariantClear(&value);
  return title;
}

// Compares case-insensitively one character at a time, e.g. C:\Docs\A.txt equals c:\docs\a.TXT;
// nothing else about the paths is normalised.
bool SamePath(std::wstring a, std::wstring b) {
  for (std::wstring* path : {&a, &b})
    for (wchar_t& c : *path) c = static_cast<wchar_t>(std::towlower(c));
  return a == b;
}

[[noreturn]] void Refuse(const std::wstring& where, const std::wstring& what) {
  throw EkplTbrJumpListError(L"Jump list item " + where + L": " + what);
}

void CheckLength(const std::wstring& value, std::size_t limit, const std::wstring& where, const wchar_t* name) {
  // Sizes count wchar_t units; the limits are a buffer size less one, e.g. kMaxJumpTitle is 259
  // for MAX_PATH 260.
  if (value.size() > limit)
    Refuse(where, std::wstring(name) + L" is longer than " + std::to_wstring(limit) + L" characters");
}

}  // namespace

std::wstring RunningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // GetModuleFileNameW returns the full buffer size when the path was cut short, so only a
    // smaller length means the whole path fit; otherwise the buffer doubles, 260, 520, 1040 and so
    // on.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

vcl::TComPtr<IUnknown> MakeJumpObject(const TkplJumpListItem& item) {
  return item.Kind() == kpjikFile ? MakeFileItem(item) : MakeLink(item);
}

// Failure gives a null pointer instead of an error, so Send can use it as a probe and collect
// decides to raise.
vcl::TComPtr<IObjectCollection> MakeObjectCollection() {
  vcl::TComPtr<IObjectCollection> collection;
  if (FAILED(CreateShellObject(CLSID_EnumerableObjectCollection, IID_IObjectCollection, collection.Put())))
    collection.Reset();
  return collection;
}

TkplRemovedJumpItem DescribeJumpObject(IUnknown* object) {
  TkplRemovedJumpItem described;
  // A null object gives a link with every field empty.
  if (!object) return described;
  vcl::TComPtr<IShellLinkW> link;
  if (SUCCEEDED(object->QueryInterface(IID_IShellLinkW, link.Put()))) {
    wchar_t text[INFOTIPSIZE] = L"";
    // The path read is at most MAX_PATH, within the INFOTIPSIZE buffer.
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0))) described.Path = text;
    // Reset so a failing GetArguments cannot pick up the path as arguments.
    text[0] = L'\0';
    if (SUCCEEDED(link->GetArguments(text, INFOTIPSIZE))) described.Arguments = text;
    described.Title = LinkTitle(object);
    return described;
  }
  vcl::TComPtr<IShellItem> item;
  // An object that is neither a link nor a shell item stays a link with every field empty.
  if (SUCCEEDED(object->QueryInterface(IID_IShellItem, item.Put()))) {
    described.Kind = kpjikFile;
    wchar_t* path = nullptr;
    const HRESULT result = item->GetDisplayName(SIGDN_FILESYSPATH, &path);
    const vcl::TCoTaskMemString owned(path);
    if (SUCCEEDED(result) && path) described.Path = path;
  }
  return described;
}

std::vector<TkplRemovedJumpItem> DescribeJumpObjects(IObjectArray* objects) {
  std::vector<TkplRemovedJumpItem> described;
  UINT count = 0;
  // A missing array or a failing count gives no items; objects that cannot be fetched are skipped.
  if (!objects || FAILED(objects->GetCount(&count))) return described;
  for (UINT i = 0; i < count; ++i) {
    vcl::TComPtr<IUnknown> object;
    if (SUCCEEDED(objects->GetAt(i, IID_IUnknown, object.Put()))) described.push_back(DescribeJumpObject(object.Get()));
  }
  return described;
}

// A link is known by its arguments and title (a shell that keeps no titles reports none, and
// then the arguments alone tell), a file by its path.
bool SameJumpItem(const TkplRemovedJumpItem& removed, const TkplJumpListItem& item) {
  // A separator never matches, so one is never left out as removed.
  if (item.Kind() == kpjikSeparator) return false;
  if (removed.Kind != item.Kind()) return false;
  if (item.Kind() == kpjikFile) return SamePath(removed.Path, item.FilePath());
  if (removed.Arguments != item.Arguments()) return false;
  // Titles are compared only when the shell reported one.
  return removed.Title.empty() || removed.Title == item.Title();
}

// Raises EkplTbrJumpListError naming where and why; returns without error when the item can be
// sent.
void CheckJumpItem(const TkplJumpListItem& item, const std::wstring& where, bool inTasks) {
  switch (item.Kind()) {
    case kpjikSeparator:
      if (!inTasks) Refuse(where, L"a separator belongs to the tasks only");
      return;
    case kpjikFile:
      if (inTasks) Refuse(where, L"a file belongs to a category, not to the tasks");
      if (item.FilePath().empty()) Refuse(where, L"a file item needs a FilePath");
      CheckLength(item.FilePath(), kMaxJumpPath, where, L"FilePath");
      return;
    case kpjikLink:
      if (item.Title().empty()) Refuse(where, L"a link needs a Title");
      // Links in a category must carry Arguments; links in the tasks may have none.
      if (!inTasks && item.Arguments().empty())
        Refuse(where, L"a link in a category needs Arguments (the shell does not support one without)");
      // Lengths are checked only after the structural rules, so the first broken rule is the one
      // named.
      CheckLength(item.Title(), kMaxJumpTitle, where, L"Title");
      CheckLength(item.Arguments(), kMaxJumpArguments, where, L"Arguments");
      CheckLength(item.Description(), kMaxJumpDescription, where, L"Description");
      CheckLength(item.ApplicationPath(), kMaxJumpPath, where, L"ApplicationPath");
      CheckLength(item.IconPath(), kMaxJumpPath, where, L"IconPath");
      CheckLength(item.WorkingDirectory(), kMaxJumpPath, where, L"WorkingDirectory");
      return;
  }
}

}  // namespace kpl
