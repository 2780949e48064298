// The strip: a button per window the taskbar would show, "TaskbarButtonCreated" once per
// button, the progress states and the overlay as drawn, read back pixel by pixel, and what a
// click on a button does.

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

TEST_F(Strip, AClickOnAButtonRestoresActivatesOrMinimisesAsWindowsSevenDoes) {
  TestWindow window{L"Clicked"};
  TestWindow other{L"Other"};
  // A window it owns, as the forms of a form library are owned by its application window (and,
  // as they are, no popup window).
  const emu::TWindowHandle owned(CreateWindowExW(0, L"STATIC", L"Owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60,
                                                 100, 50, window.Handle(), nullptr, nullptr, nullptr));
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());

  const auto bringToFront = [](HWND front) {
    return [front] {
      SetForegroundWindow(front);
      ASSERT_TRUE(WaitUntil([front] { return GetForegroundWindow() == front; }));
    };
  };
  const struct {
    const char* name;
    std::function<void()> arrange;
    WPARAM command;  // 0: activated instead
  } cases[] = {
      {"shown behind another", bringToFront(other.Handle()), 0},
      {"active", bringToFront(window.Handle()), SC_MINIMIZE},
      {"one of its windows active", bringToFront(owned.get()), SC_MINIMIZE},
      // Minimised while in front: under Wine it stays the foreground window.
      {"minimised", [&] { bringToFront(window.Handle())(); ShowWindow(window.Handle(), SW_MINIMIZE); }, SC_RESTORE},
      {"minimised behind another", [&] { ShowWindow(window.Handle(), SW_MINIMIZE); bringToFront(other.Handle())(); },
       SC_RESTORE},
  };
  const struct {
    const char* name;
    std::function<void()> click;
  } ways[] = {
      {"command", [&] { Control(L"press " + std::to_wstring(Handle(window.Handle()))); }},
      {"mouse",
       [&] {
         const JsonValue& rect = ButtonOf(window.Handle())["rect"];
         const auto x = static_cast<int>(rect["left"].number) + 8, y = static_cast<int>(rect["top"].number) + 8;
         const HWND strip = reinterpret_cast<HWND>(static_cast<UINT_PTR>(Control(L"state")["strip"].number));
         SendMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
       }},
  };
  for (const auto& way : ways)
    for (const auto& each : cases) {
      SCOPED_TRACE(std::string(way.name) + ", " + each.name);
      ShowWindow(window.Handle(), SW_RESTORE);
      each.arrange();
      window.Forget();
      log->Mark();
      way.click();
      const std::vector<ReceivedMessage> commands = window.Received(WM_SYSCOMMAND);
      if (each.command) {
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(each.command, commands[0].wParam);
        EXPECT_EQ(1u, log->Sent("WM_SYSCOMMAND").size());
      } else {
        EXPECT_TRUE(commands.empty());
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window.Handle(); })) << "the window itself";
      }
    }

  // A minimised window goes out of sight, as under the Windows shell; the button's state says
  // it is minimised, its thumbnail is no picture of whatever is at its place, and restores it
  // the same way.
  ShowWindow(window.Handle(), SW_MINIMIZE);
  EXPECT_TRUE(WaitUntil([&] {
    RECT rect{};
    return GetWindowRect(window.Handle(), &rect) && rect.left == -32000 && rect.top == -32000;
  }));
  EXPECT_TRUE(ButtonOf(window.Handle())["minimized"].boolean);
  const JsonValue opened = Control(L"open " + std::to_wstring(Handle(window.Handle())));
  EXPECT_EQ(0, opened["popup"]["thumbnails"][0]["picture"]["width"].number);
  window.Forget();
  Control(L"activate 0");
  ASSERT_EQ(1u, window.Received(WM_SYSCOMMAND).size());
  EXPECT_EQ(static_cast<WPARAM>(SC_RESTORE), window.Received(WM_SYSCOMMAND)[0].wParam);
}

}  // namespace
}  // namespace emutest
