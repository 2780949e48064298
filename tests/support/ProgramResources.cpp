#include "ProgramResources.h"

#include <cstddef>
#include <vector>

namespace kpltest {

ProgramResources::ProgramResources(const std::wstring& path)
    : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}

std::string ProgramResources::Text(LPCWSTR name, LPCWSTR type, WORD language) const {
  HRSRC found = language ? FindResourceExW(module_.get(), type, name, language) : FindResourceW(module_.get(), name, type);
  if (!found) return {};
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module_.get(), found)));
  return bytes ? std::string(bytes, SizeofResource(module_.get(), found)) : std::string();
}

bool ProgramResources::Has(LPCWSTR name, LPCWSTR type) const { return FindResourceW(module_.get(), name, type) != nullptr; }

namespace {

std::wstring VersionString(const std::vector<std::byte>& info, const wchar_t* name) {
  wchar_t* text = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text) return {};
  return text;
}

}  // namespace

ProgramVersion ReadProgramVersion(const std::wstring& path) {
  ProgramVersion version;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<std::byte> info(size);
  if (!size || !GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return version;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
    version.fileMS = fixed->dwFileVersionMS;
    version.fileLS = fixed->dwFileVersionLS;
    version.productMS = fixed->dwProductVersionMS;
    version.productLS = fixed->dwProductVersionLS;
  }
  version.fileVersion = VersionString(info, L"FileVersion");
  version.productVersion = VersionString(info, L"ProductVersion");
  return version;
}

}  // namespace kpltest
