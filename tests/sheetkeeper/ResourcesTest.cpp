// What SheetKeeper.exe carries besides its code, read from the program itself: the manifest
// that asks for visual styles and no elevation, the version 1.0.0.0, the application icon and
// the stored form.

#include "ProgramResources.h"

#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::wstring program = vcl::FromUtf8(SHEETKEEPER_EXE);

TEST(SheetKeeperResources, ManifestAsksForCommonControls6AndTheInvokersRights) {
  const kpltest::ProgramResources resources(program);
  ASSERT_TRUE(resources.Loaded()) << vcl::ToUtf8(program);
  const std::string manifest = resources.Text(MAKEINTRESOURCEW(1), RT_MANIFEST);
  const std::size_t controls = manifest.find("name=\"Microsoft.Windows.Common-Controls\"");
  ASSERT_NE(controls, std::string::npos) << manifest;
  EXPECT_NE(manifest.find("version=\"6.0.0.0\"", controls), std::string::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_TRUE(resources.Has(L"MAINICON", RT_GROUP_ICON));
  EXPECT_TRUE(resources.Has(L"TFORM1", RT_RCDATA));
}

TEST(SheetKeeperResources, FileAndProductVersionAre1000) {
  const kpltest::ProgramVersion version = kpltest::ReadProgramVersion(program);
  EXPECT_EQ(version.fileMS, static_cast<DWORD>(MAKELONG(0, 1)));
  EXPECT_EQ(version.fileLS, 0u);
  EXPECT_EQ(version.productMS, static_cast<DWORD>(MAKELONG(0, 1)));
  EXPECT_EQ(version.productLS, 0u);
  EXPECT_EQ(version.fileVersion, L"1.0.0.0");
  EXPECT_EQ(version.productVersion, L"1.0.0.0");
}

}  // namespace
