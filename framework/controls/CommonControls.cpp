/*
 * Makes the system control classes available once per process and remembers what has already been
 * done in function-local statics.
 */
#include "controls/CommonControls.h"

#include "core/Exceptions.h"
#include "core/OwnedModule.h"

#include <commctrl.h>

namespace vcl {

namespace {

// By full path, so that a DLL of the same name beside the executable cannot stand in for it.
TOwnedModule LoadSystemLibrary(const wchar_t* fileName) {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
  // A result of 0 means the call failed, and a length of MAX_PATH or more means the buffer was too
  // short.
  if (length == 0 || length >= path.size()) return TOwnedModule();
  path.resize(length);
  path += L'\\';
  path += fileName;
  return TOwnedModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace

void UseCommonControls(DWORD classes) {
  // Only flags that registered successfully are added, so a failed class is tried again on its
  // next use, while one that succeeded returns at once.
  static DWORD registered = 0;
  const DWORD missing = classes & ~registered;
  if (!missing) return;
  INITCOMMONCONTROLSEX init{sizeof init, missing};
  if (InitCommonControlsEx(&init)) registered |= missing;
}

const std::wstring& RichEditClassName() {
  struct TRichEditLibrary {
    TOwnedModule module;
    std::wstring className;
  };
  // This lambda runs once. If both libraries fail, the empty module is kept and every call throws.
  static const TRichEditLibrary library = [] {
    TRichEditLibrary loaded{LoadSystemLibrary(L"Msftedit.dll"), L"RICHEDIT50W"};
    if (!loaded.module) loaded = {LoadSystemLibrary(L"riched20.dll"), L"RichEdit20W"};
    return loaded;
  }();
  if (!library.module) throw Exception(L"The rich edit control is not available: " + SysErrorMessage(GetLastError()));
  return library.className;
}

}  // namespace vcl
