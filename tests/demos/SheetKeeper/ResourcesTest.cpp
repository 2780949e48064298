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
  EXPECT_TRUE(kpltest::AsksForCommonControls6AsInvoker(resources.Text(MAKEINTRESOURCEW(1), RT_MANIFEST)));
  EXPECT_TRUE(resources.Has(L"MAINICON", RT_GROUP_ICON));
  EXPECT_TRUE(resources.Has(L"TFORM1", RT_RCDATA));
}

TEST(SheetKeeperResources, FileAndProductVersionAre1000) {
  EXPECT_TRUE(kpltest::IsVersion1000(kpltest::ReadProgramVersion(program)));
}

}  // namespace
