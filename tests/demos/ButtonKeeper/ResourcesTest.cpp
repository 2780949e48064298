// What ButtonKeeper.exe carries besides its code, read from the program itself.

#include "ProgramResources.h"

#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// BUTTONKEEPER_EXE is a macro holding the program's path in UTF-8; it is widened once here, so
// both tests open the same file.
const std::wstring program = vcl::FromUtf8(BUTTONKEEPER_EXE);

TEST(ButtonKeeperResources, ManifestsAskForCommonControls6AndTheInvokersRightsInBothLanguages) {
  const kpltest::ProgramResources resources(program);
  // Nothing else can be checked if the file fails to load, so the test stops here and prints the
  // path.
  ASSERT_TRUE(resources.Loaded()) << vcl::ToUtf8(program);
  // US English and the language id 1049 as given; the manifest under resource id 1 is checked in
  // each of them.
  const WORD languages[] = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), 1049};
  for (const WORD language : languages)
    EXPECT_TRUE(kpltest::AsksForCommonControls6AsInvoker(resources.Text(MAKEINTRESOURCEW(1), RT_MANIFEST, language)))
        << "language " << language;
  EXPECT_TRUE(resources.Has(L"MAINICON", RT_GROUP_ICON));
  EXPECT_TRUE(resources.Has(L"TFORM1", RT_RCDATA));
}

TEST(ButtonKeeperResources, FileAndProductVersionAre1000) {
  EXPECT_TRUE(kpltest::IsVersion1000(kpltest::ReadProgramVersion(program)));
}

}  // namespace
