/*
 * Reads a built program's resources and version block without running it, and turns manifest text
 * and version numbers into gtest assertion results. The module is loaded as a data file and image
 * resource, so resource lookups work on it while none of its code is set up to run; the owning
 * pointer frees it on destruction.
 */
#include "ProgramResources.h"

#include <cstddef>
#include <vector>

namespace kpltest {

ProgramResources::ProgramResources(const std::wstring& path)
    : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}

std::string ProgramResources::Text(LPCWSTR name, LPCWSTR type, WORD language) const {
  // FindResourceExW takes type before name, FindResourceW name before type. With a language the
  // exact one is asked for; with 0, FindResourceW takes whichever it finds.
  HRSRC found = language ? FindResourceExW(module_.get(), type, name, language) : FindResourceW(module_.get(), name, type);
  if (!found) return {};
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module_.get(), found)));
  // The bytes are taken with SizeofResource as the length, so the resource need not end in a
  // terminator.
  return bytes ? std::string(bytes, SizeofResource(module_.get(), found)) : std::string();
}

bool ProgramResources::Has(LPCWSTR name, LPCWSTR type) const { return FindResourceW(module_.get(), name, type) != nullptr; }

namespace {

std::wstring VersionString(const std::vector<std::byte>& info, const wchar_t* name) {
  wchar_t* text = nullptr;
  UINT length = 0;
  // Only this one StringFileInfo block is read; strings stored under any other block come back
  // empty.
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
  // A size of 0 means no version resource or an unreadable file, and the version stays all zero.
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

testing::AssertionResult AsksForCommonControls6AsInvoker(const std::string& manifest) {
  const std::size_t controls = manifest.find("name=\"Microsoft.Windows.Common-Controls\"");
  if (controls == std::string::npos) return testing::AssertionFailure() << "no common controls in: " << manifest;
  if (manifest.find("version=\"6.0.0.0\"", controls) == std::string::npos)
    return testing::AssertionFailure() << "common controls not of version 6 in: " << manifest;
  if (manifest.find("level=\"asInvoker\"") == std::string::npos)
    return testing::AssertionFailure() << "no asInvoker level in: " << manifest;
  return testing::AssertionSuccess();
}

testing::AssertionResult IsVersion1000(const ProgramVersion& version) {
  // An MS word holds the major number in its high half and the minor in its low half, so 1.0 is
  // MAKELONG(0, 1), 0x00010000, and the LS words must be 0.
  const DWORD major = MAKELONG(0, 1);
  if (version.fileMS != major || version.fileLS != 0 || version.productMS != major || version.productLS != 0)
    return testing::AssertionFailure() << std::hex << "fixed versions " << version.fileMS << "." << version.fileLS
                                       << " and " << version.productMS << "." << version.productLS;
  if (version.fileVersion != L"1.0.0.0" || version.productVersion != L"1.0.0.0")
    return testing::AssertionFailure() << "version strings are not 1.0.0.0";
  return testing::AssertionSuccess();
}

}  // namespace kpltest
