// The strip: a button per window the taskbar would show, "TaskbarButtonCreated" once per
// button, and the progress states and the overlay as drawn, read back pixel by pixel.

#include "EmulatorTest.h"

namespace emutest {
namespace {

class Strip : public EmulatorTest {
protected:
  UINT buttonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
  TaskbarListPointer list = CreateTaskbarList();

  // The strip's pixel (colour only) at a point of a button.
  static std::uint32_t PixelAt(int x, int y) {
    const JsonValue answer =
        Control(L"pixels strip " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" 1 1");
    return answer["pixels"].size() == 1 ? static_cast<std::uint32_t>(answer["pixels"][0].number) : 0xDEADBEEF;
  }
};

TEST_F(Strip, ButtonsFollowTheShellsRulesAndAreAnnouncedOnce) {
  TestWindow shown{L"Shown window"};
  TestWindow tool{L"Tool window", TestWindow::Kind::Proxy};
  ShowWindow(tool.Handle(), SW_SHOWNOACTIVATE);
  EXPECT_FALSE(ButtonOf(shown.Handle()).IsNull());
  EXPECT_TRUE(ButtonOf(tool.Handle()).IsNull()) << "a tool window has no button";
  Control(L"scan");
  EXPECT_EQ(1u, shown.Received(buttonCreated).size()) << "one message for one button";
  EXPECT_TRUE(tool.Received(buttonCreated).empty());

  // Hidden and shown again: a new button, announced again.
  ShowWindow(shown.Handle(), SW_HIDE);
  EXPECT_TRUE(ButtonOf(shown.Handle()).IsNull());
  ShowWindow(shown.Handle(), SW_SHOWNOACTIVATE);
  EXPECT_FALSE(ButtonOf(shown.Handle()).IsNull());
  EXPECT_EQ(2u, shown.Received(buttonCreated).size());
  EXPECT_EQ(2u, log->Sent("TaskbarButtonCreated").size());

  // AddTab gives even a tool window a button; DeleteTab takes a button away.
  ASSERT_EQ(S_OK, list->AddTab(tool.Handle()));
  EXPECT_FALSE(ButtonOf(tool.Handle()).IsNull());
  ASSERT_EQ(S_OK, list->DeleteTab(shown.Handle()));
  EXPECT_TRUE(ButtonOf(shown.Handle()).IsNull());
}

TEST_F(Strip, ProgressStatesAndOverlayAreDrawnAsWindowsSevenDoes) {
  TestWindow window{L"Progress"};
  const JsonValue button = ButtonOf(window.Handle());
  ASSERT_FALSE(button.IsNull());
  const JsonValue& rect = button["rect"];
  const int left = static_cast<int>(rect["left"].number) + 2;
  const int width = static_cast<int>(rect["right"].number - rect["left"].number) - 4;
  const int y = static_cast<int>(rect["bottom"].number) - 4;  // below the icon and the text
  const int quarter = left + width / 4;
  const int threeQuarters = left + width * 3 / 4;
  const std::uint32_t empty = PixelAt(quarter, y);

  const struct {
    TBPFLAG state;
    std::uint32_t colour;
  } cases[] = {{TBPF_NORMAL, 0x29B62F}, {TBPF_ERROR, 0xD32F2F}, {TBPF_PAUSED, 0xE6C21A}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.state);
    ASSERT_EQ(S_OK, list->SetProgressState(window.Handle(), each.state));
    ASSERT_EQ(S_OK, list->SetProgressValue(window.Handle(), 50, 100));
    EXPECT_EQ(each.colour, PixelAt(quarter, y)) << "the done half in the state's colour";
    EXPECT_EQ(empty, PixelAt(threeQuarters, y)) << "the rest as the button";
  }
  ASSERT_EQ(S_OK, list->SetProgressState(window.Handle(), TBPF_NOPROGRESS));
  EXPECT_EQ(empty, PixelAt(quarter, y));
  // A value on no progress shows a normal bar, as the shell does.
  ASSERT_EQ(S_OK, list->SetProgressValue(window.Handle(), 100, 100));
  EXPECT_EQ(0x29B62Fu, PixelAt(threeQuarters, y));
  EXPECT_EQ("normal", ButtonOf(window.Handle())["progress"]["state"].text);

  // Indeterminate: a marquee, somewhere along the button, not a full bar.
  ASSERT_EQ(S_OK, list->SetProgressState(window.Handle(), TBPF_INDETERMINATE));
  const JsonValue row = Control(L"pixels strip " + std::to_wstring(left) + L" " + std::to_wstring(y) + L" " +
                                std::to_wstring(width) + L" 1");
  int green = 0;
  for (const JsonValue& pixel : row["pixels"].items) green += pixel.number == 0x29B62F;
  EXPECT_GT(green, 0);
  EXPECT_LT(green, width / 2);
  ASSERT_EQ(S_OK, list->SetProgressState(window.Handle(), TBPF_NOPROGRESS));

  // The overlay sits on the icon's lower right, and goes again.
  const JsonValue& overlay = button["overlayRect"];
  const int overlayX = static_cast<int>(overlay["left"].number + overlay["right"].number) / 2;
  const int overlayY = static_cast<int>(overlay["top"].number + overlay["bottom"].number) / 2;
  const std::uint32_t underneath = PixelAt(overlayX, overlayY);
  const emu::TIconHandle red = SolidIcon(0xFFC81E1E);
  ASSERT_EQ(S_OK, list->SetOverlayIcon(window.Handle(), red.get(), L"Error"));
  EXPECT_EQ(0xC81E1Eu, PixelAt(overlayX, overlayY));
  EXPECT_EQ(16, ButtonOf(window.Handle())["overlay"]["width"].number);
  ASSERT_EQ(S_OK, list->SetOverlayIcon(window.Handle(), nullptr, nullptr));
  EXPECT_EQ(underneath, PixelAt(overlayX, overlayY));
  EXPECT_TRUE(ButtonOf(window.Handle())["overlay"].IsNull());
}

}  // namespace
}  // namespace emutest
