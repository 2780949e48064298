/*
 * Checks the plain conversions that turn the library's progress states, thumb-button flag sets and
 * button looks into the shell's values, with no window or shell involved. Each test runs a table
 * of cases through one function and compares the results field by field.
 */
#include "taskbar/kplTaskbarCommon.h"

#include <gtest/gtest.h>

#include <string>

using namespace kpl;

namespace {

TEST(ProgressFlag, EachStateMapsToItsTaskbarFlag) {
  struct Case {
    TkplTaskProgressState state;
    int flag;
  };
  // Every state but kptpsNoProgress maps to its own single bit, so no two flags overlap; no
  // progress is 0.
  const Case cases[] = {
      {kptpsNoProgress, 0}, {kptpsIndeterminate, 1}, {kptpsNormal, 2}, {kptpsError, 4}, {kptpsPaused, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressFlag(c.state), c.flag) << static_cast<int>(c.state);
}

TEST(ThumbButtonFlags, EachFlagAddsItsBit) {
  struct Case {
    TkplTaskThumbFlags flags;
    int expected;
  };
  // Flags combine by OR: disable is 0x01 and hidden is 0x08, so the other three together give
  // 0x16, and all five give 0x01 | 0x16 | 0x08 = 0x1F. An empty set gives 0.
  const Case cases[] = {
      {{}, 0},
      {{kpttfDisable}, 0x01},
      {{kpttfDismissionClick, kpttfNoBackground, kpttfNonInteractive}, 0x16},
      {{kpttfHidden}, 0x08},
      {{kpttfDisable, kpttfDismissionClick, kpttfNoBackground, kpttfHidden, kpttfNonInteractive}, 0x1F},
  };
  for (const Case& c : cases) EXPECT_EQ(ThumbButtonFlags(c.flags), c.expected);
}

TEST(MakeThumbButton, MaskFollowsImageIconAndHint) {
  const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  struct Case {
    const char* what;
    TThumbButtonLook look;
    int mask;
  };
  // THB_BITMAP needs both an image list and a non-negative index, THB_TOOLTIP needs showHint, and
  // THB_FLAGS is set in every case.
  const Case cases[] = {
      {"nothing to show", {}, THB_FLAGS},
      {"image index without an image list", {.imageIndex = 2}, THB_FLAGS},
      {"image list without an image index", {.imageIndex = -1, .hasImageList = true}, THB_FLAGS},
      {"image from the list", {.imageIndex = 0, .hasImageList = true}, THB_FLAGS | THB_BITMAP},
      {"icon and image", {.imageIndex = 1, .hasImageList = true, .icon = icon}, THB_FLAGS | THB_BITMAP | THB_ICON},
      {"hint not shown", {.hint = L"abc"}, THB_FLAGS},
      {"hint shown", {.hint = L"abc", .showHint = true}, THB_FLAGS | THB_TOOLTIP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const THUMBBUTTON button = MakeThumbButton(c.look);
    EXPECT_EQ(button.dwMask, c.mask);
    // The index is cast to UINT, so -1 arrives as 0xFFFFFFFF; index, icon and tip are filled in
    // whatever the mask says.
    EXPECT_EQ(button.iBitmap, static_cast<UINT>(c.look.imageIndex)) << "sent also without THB_BITMAP";
    EXPECT_EQ(button.hIcon, c.look.icon);
    EXPECT_EQ(std::wstring(button.szTip), std::wstring(c.look.hint)) << "sent also when not shown";
  }
}

TEST(MakeThumbButton, IdAndFlagsPassThrough) {
  const THUMBBUTTON button = MakeThumbButton({.id = -1, .flags = {kpttfDisable, kpttfHidden}});
  // The id is cast the same way: -1 becomes 0xFFFFFFFF.
  EXPECT_EQ(button.iId, 0xFFFFFFFFu);
  EXPECT_EQ(button.dwFlags, THBF_DISABLED | THBF_HIDDEN);
}

TEST(MakeThumbButton, LongHintIsCutTo259Characters) {
  std::wstring hint;
  // A 300-character hint of a to z repeated, longer than the tip buffer.
  for (int i = 0; i < 300; ++i) hint += static_cast<wchar_t>(L'a' + i % 26);
  const THUMBBUTTON button = MakeThumbButton({.hint = hint, .showHint = true});
  // 259 characters plus the terminator fill the 260-character szTip.
  EXPECT_EQ(std::wstring(button.szTip), hint.substr(0, 259));

  // Exactly 259 non-ASCII characters fit unchanged, and they are copied with showHint off too.
  const std::wstring fits(259, L'\u00e9');
  EXPECT_EQ(std::wstring(MakeThumbButton({.hint = fits}).szTip), fits);
}

}  // namespace
