// What SheetKeeper.exe carries besides its code: the manifest that asks for visual styles and
// no elevation, the version 1.0.0.0, the application icon and the stored form.

#include "core/Text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

const std::wstring program = vcl::FromUtf8(SHEETKEEPER_EXE);

std::string ResourceText(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {};
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return std::string(bytes, SizeofResource(module, found));
}

TEST(SheetKeeperResources, ManifestAsksForCommonControls6AndTheInvokersRights) {
  const std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFree> module(
      LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_NE(module, nullptr) << vcl::ToUtf8(program);
  const std::string manifest = ResourceText(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
  const std::size_t controls = manifest.find("name=\"Microsoft.Windows.Common-Controls\"");
  ASSERT_NE(controls, std::string::npos) << manifest;
  EXPECT_NE(manifest.find("version=\"6.0.0.0\"", controls), std::string::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_NE(FindResourceW(module.get(), L"MAINICON", RT_GROUP_ICON), nullptr);
  EXPECT_FALSE(ResourceText(module.get(), L"TFORM1", RT_RCDATA).empty());
}

TEST(SheetKeeperResources, FileAndProductVersionAre1000) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<std::byte> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  wchar_t* text = nullptr;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\ProductVersion", reinterpret_cast<void**>(&text),
                             &length));
  EXPECT_EQ(std::wstring(text), L"1.0.0.0");
}

}  // namespace
