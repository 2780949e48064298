// What this platform's shell does with a jump list: whether the destination list, the object
// collection and a link's title (its property store) can be made and kept, and what
// SHAddToRecentDocs answers. Prints one line per fact.

#include <windows.h>
#include <objbase.h>
#include <objectarray.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

namespace {

// Holds one COM interface pointer and calls Release on it when the holder goes out of scope. Put
// hands the pointer's address to CoCreateInstance or QueryInterface to fill in. While p stays
// null, the destructor does nothing.
template <class T>
struct TRef {
  T* p = nullptr;
  ~TRef() {
    if (p) p->Release();
  }
  void** Put() { return reinterpret_cast<void**>(&p); }
};

// Prints the label padded to 60 columns, then the HRESULT as eight hex digits: 0x00000000 is S_OK,
// and any value with the top bit set is a failure.
void Report(const char* what, HRESULT result) { std::printf("%-60s 0x%08lX\n", what, static_cast<unsigned long>(result)); }

}  // namespace

int main() {
  // Joins a single-threaded apartment before any CoCreateInstance. Its own result is neither
  // checked nor printed.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  TRef<ICustomDestinationList> list;
  Report("CoCreateInstance(CLSID_DestinationList)",
         CoCreateInstance(CLSID_DestinationList, nullptr, CLSCTX_INPROC_SERVER, IID_ICustomDestinationList, list.Put()));
  TRef<IObjectCollection> collection;
  Report("CoCreateInstance(CLSID_EnumerableObjectCollection)",
         CoCreateInstance(CLSID_EnumerableObjectCollection, nullptr, CLSCTX_INPROC_SERVER, IID_IObjectCollection,
                          collection.Put()));

  TRef<IShellLinkW> link;
  Report("CoCreateInstance(CLSID_ShellLink)",
         CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Put()));
  // Each step on the link runs only if the link was created. The reads further down show whether
  // the values set here were kept.
  if (link.p) {
    Report("IShellLinkW::SetPath", link.p->SetPath(L"C:\\windows\\notepad.exe"));
    Report("IShellLinkW::SetArguments", link.p->SetArguments(L"/task one"));
    TRef<IPropertyStore> store;
    Report("QueryInterface(IPropertyStore)", link.p->QueryInterface(IID_IPropertyStore, store.Put()));
    if (store.p) {
      PROPVARIANT title;
      // InitPropVariantFromString allocates the string, and PropVariantClear after SetValue frees
      // it again.
      InitPropVariantFromString(L"A title", &title);
      Report("IPropertyStore::SetValue(PKEY_Title)", store.p->SetValue(PKEY_Title, title));
      PropVariantClear(&title);
      Report("IPropertyStore::Commit", store.p->Commit());
      PROPVARIANT back;
      // Starts as VT_EMPTY, so if GetValue leaves it unset the line below prints vt=0 and an empty
      // title.
      PropVariantInit(&back);
      Report("IPropertyStore::GetValue(PKEY_Title)", store.p->GetValue(PKEY_Title, &back));
      std::printf("  title read back: vt=%u \"%ls\"\n", back.vt, back.vt == VT_LPWSTR ? back.pwszVal : L"");
      PropVariantClear(&back);
    }
    // Starts as an empty string, so the print below gets a terminated string even if GetArguments
    // writes nothing.
    wchar_t arguments[MAX_PATH] = L"";
    Report("IShellLinkW::GetArguments", link.p->GetArguments(arguments, MAX_PATH));
    std::printf("  arguments read back: \"%ls\"\n", arguments);
  }

  if (list.p) {
    // The app ID is set before BeginList, and the same ID goes to DeleteList at the end, so the
    // probe removes the list it built.
    Report("ICustomDestinationList::SetAppID", list.p->SetAppID(L"Kpl.Probe"));
    UINT slots = 0;
    TRef<IObjectArray> removed;
    // BeginList reports how many slots the list shows and hands back an array of removed items.
    // Both are printed to show whether the shell gave them.
    Report("ICustomDestinationList::BeginList", list.p->BeginList(&slots, IID_IObjectArray, removed.Put()));
    std::printf("  slots %u, removed array %s\n", slots, removed.p ? "given" : "null");
    // Only the known Recent category is appended, so CommitList is tried on a list with no custom
    // items.
    Report("ICustomDestinationList::AppendKnownCategory(KDC_RECENT)", list.p->AppendKnownCategory(KDC_RECENT));
    Report("ICustomDestinationList::CommitList", list.p->CommitList());
    Report("ICustomDestinationList::DeleteList", list.p->DeleteList(L"Kpl.Probe"));
  }

  // Returns nothing, so its effect is looked for by listing the Recent folder below.
  SHAddToRecentDocs(SHARD_PATHW, L"C:\\windows\\win.ini");
  std::printf("%-60s returned (void)\n", "SHAddToRecentDocs(SHARD_PATHW)");
  wchar_t recent[MAX_PATH] = L"";
  Report("SHGetFolderPathW(CSIDL_RECENT)", SHGetFolderPathW(nullptr, CSIDL_RECENT, nullptr, 0, recent));
  std::printf("  recent folder: %ls\n", recent);
  WIN32_FIND_DATAW found;
  wchar_t pattern[MAX_PATH + 4];
  // The buffer holds four characters more than MAX_PATH, room for the backslash, the star and the
  // terminator.
  swprintf(pattern, MAX_PATH + 4, L"%ls\\*", recent);
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    // FindFirstFileW already returns the first entry, so the do-while prints it before asking for
    // the next one.
    do std::printf("  in recent: %ls\n", found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
  }
  return 0;
}
