// The thumbnail popup: the toolbar with its flags honoured, a thumbnail per tab in tab order,
// iconic bitmaps asked for at the maximum size (and again after an invalidation), the live
// preview, and activation, closing and system commands sent where the shell sends them.

#include "EmulatorTest.h"

namespace emutest {
namespace {

// The fixture's icon colour in ARGB. The popup's pixel answers are compared with kBlue & 0xFFFFFF,
// so only the colour counts and alpha is left out.
constexpr std::uint32_t kBlue = 0xFF2060D0;

// Each test gets a fresh owner window with its taskbar button, its own taskbar list, a Dwm helper
// and a solid blue icon that every Button shares.
class Popup : public EmulatorTest {
protected:
  TestWindow window{L"Popup owner"};
  TaskbarListPointer list = CreateTaskbarList();
  Dwm dwm;
  emu::TIconHandle icon = SolidIcon(kBlue);

  // The window handle in decimal, which is how the control commands name a button.
  std::wstring Id(HWND target) const { return std::to_wstring(Handle(target)); }
  JsonValue Open() { return Control(L"open " + Id(window.Handle())); }

  // Only icon and flags are marked valid, so a tip written into szTip is ignored unless the caller
  // also adds THB_TOOLTIP to dwMask.
  THUMBBUTTON Button(UINT id, DWORD flags) const {
    THUMBBUTTON button{};
    button.dwMask = THB_ICON | THB_FLAGS;
    button.iId = id;
    button.hIcon = icon.get();
    button.dwFlags = static_cast<THUMBBUTTONFLAGS>(flags);
    return button;
  }

  // Reads one pixel at an offset from a rect's top-left corner, in popup coordinates. For example,
  // left 40 with dx 14 asks for x 54. A negative offset reaches just outside the rect, which is
  // how the background beside a button is sampled.
  static std::uint32_t PopupPixel(const JsonValue& rect, int dx, int dy) {
    const int x = static_cast<int>(rect["left"].number) + dx;
    const int y = static_cast<int>(rect["top"].number) + dy;
    const JsonValue answer = Control(L"pixels popup " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" 1 1");
    return static_cast<std::uint32_t>(answer["pixels"][0].number);
  }

  // A tab proxy that answers the shell's bitmap requests as the library's tabs do.
  struct Tab {
    // Marks the proxy as iconic so the emulated shell asks it for bitmaps instead of taking a
    // picture of it. The handler keeps copies of the Dwm pointer and the handle rather than the
    // Tab, so the fixture's Dwm must outlive every Tab.
    explicit Tab(Popup& test, const std::wstring& title) : window(title, TestWindow::Kind::Proxy) {
      test.dwm.SetBool(window.Handle(), DWMWA_FORCE_ICONIC_REPRESENTATION, TRUE);
      test.dwm.SetBool(window.Handle(), DWMWA_HAS_ICONIC_BITMAP, TRUE);
      const Dwm* dwm = &test.dwm;
      const HWND handle = window.Handle();
      window.onMessage = [dwm, handle](UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_DWMSENDICONICTHUMBNAIL) {
          // The request packs the maximum width into the high word and the height into the low
          // word. The answer fills the full width and half the height, so a 200 by 120 request
          // gives a 200 by 60 picture.
          const emu::TBitmapHandle picture = MakeDib(Solid(HIWORD(lParam), LOWORD(lParam) / 2, 0xFF808080), true);
          dwm->SetIconicThumbnail(handle, picture.get(), 0);
        }
        if (message == WM_DWMSENDICONICLIVEPREVIEWBITMAP) {
          const emu::TBitmapHandle picture = MakeDib(Solid(40, 30, 0xFF404040), true);
          // The live preview is 40 by 30, offset 3, 4 from the proxy.
          POINT origin{3, 4};
          dwm->SetIconicLivePreviewBitmap(handle, picture.get(), &origin, 0);
        }
      };
    }
    TestWindow window;
  };
};

TEST_F(Popup, ToolbarFlagsDecideWhatIsShownAndWhatClicks) {
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());
  // Six buttons, one per flag, so each rect can be checked for what its flag does.
  THUMBBUTTON buttons[] = {Button(10, THBF_ENABLED),        Button(11, THBF_DISABLED),
                           Button(12, THBF_DISMISSONCLICK), Button(13, THBF_HIDDEN),
                           Button(14, THBF_NONINTERACTIVE), Button(15, THBF_NOBACKGROUND)};
  buttons[0].dwMask |= THB_TOOLTIP;
  lstrcpynW(buttons[0].szTip, L"Ten", ARRAYSIZE(buttons[0].szTip));
  lstrcpynW(buttons[1].szTip, L"Eleven", ARRAYSIZE(buttons[1].szTip));  // not marked as valid
  ASSERT_EQ(S_OK, list->ThumbBarAddButtons(window.Handle(), 6, buttons));
  const JsonValue opened = Open();
  const JsonValue& rects = opened["popup"]["toolbarRects"];
  // Button 13 is hidden, so the rects are for 10, 11, 12, 14 and 15 in that order, and rects[4] is
  // button 15.
  ASSERT_EQ(5u, rects.size()) << "the hidden button takes no place";

  // The pixel just above and left of the first button is the popup's own background.
  const std::uint32_t background = PopupPixel(rects[0], -1, -1);
  EXPECT_EQ(kBlue & 0xFFFFFF, PopupPixel(rects[0], 14, 14)) << "the icon, in colour";
  EXPECT_NE(kBlue & 0xFFFFFF, PopupPixel(rects[1], 14, 14)) << "a disabled button is greyed";
  EXPECT_NE(background, PopupPixel(rects[0], 0, 0)) << "a framed button";
  EXPECT_EQ(background, PopupPixel(rects[4], 0, 0)) << "no background, no frame";

  // A tooltip shows only where the mask says the tip is valid.
  const JsonValue tipped = Control(L"tooltip 10")["popup"]["tooltip"];
  EXPECT_EQ("Ten", tipped["text"].text);
  EXPECT_EQ(0xFFFFE1u, PopupPixel(tipped["rect"], 2, 2));
  EXPECT_TRUE(Control(L"tooltip 11")["popup"]["tooltip"].IsNull());

  // Button 12 is left out here because it dismisses the popup; it is clicked last. Button 15 has
  // no background but still clicks, while hidden 13 and non-interactive 14 do not.
  const struct {
    UINT id;
    bool clicks;
  } clicks[] = {{10, true}, {11, false}, {13, false}, {14, false}, {15, true}};
  for (const auto& each : clicks) {
    SCOPED_TRACE(each.id);
    // Forget clears the messages received so far and Mark starts a fresh log section, so exactly
    // one WM_COMMAND is expected for each click.
    window.Forget();
    log->Mark();
    const JsonValue answer = Control(L"click " + std::to_wstring(each.id));
    EXPECT_EQ(each.clicks, answer["ok"].boolean);
    const std::vector<ReceivedMessage> commands = window.Received(WM_COMMAND);
    ASSERT_EQ(each.clicks ? 1u : 0u, commands.size());
    if (each.clicks) {
      // The low word carries the button id and the high word THBN_CLICKED.
      EXPECT_EQ(MAKEWPARAM(each.id, THBN_CLICKED), commands[0].wParam);
      EXPECT_TRUE(WaitUntil([&] { return log->Handled("WM_COMMAND").size() == 1; })) << "the end is logged";
    }
    EXPECT_TRUE(Control(L"state")["popup"]["open"].boolean) << "the popup stays";
  }
  // A dismission click closes the popup as well.
  window.Forget();
  EXPECT_TRUE(Control(L"click 12")["ok"].boolean);
  EXPECT_EQ(1u, window.Received(WM_COMMAND).size());
  EXPECT_FALSE(Control(L"state")["popup"]["open"].boolean);

  // Updates change buttons by id, only in what their mask names.
  THUMBBUTTON update{};
  update.dwMask = THB_FLAGS;
  update.iId = 11;
  update.dwFlags = THBF_ENABLED;
  ASSERT_EQ(S_OK, list->ThumbBarUpdateButtons(window.Handle(), 1, &update));
  // Opened again because the click on 12 closed the popup.
  Open();
  EXPECT_TRUE(Control(L"click 11")["ok"].boolean);
  EXPECT_EQ(1, ButtonOf(window.Handle())["toolbar"]["adds"].number);
}

TEST_F(Popup, ButtonImagesComeFromTheImageListOrTheIcon) {
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull()) << "the button first: a new button starts empty";
  const emu::TIconHandle red = SolidIcon(0xFFC81E1E);
  const emu::TIconHandle green = SolidIcon(0xFF1EC81E);
  // Index 0 is red and index 1 is green.
  ImageList images(ImageList_Create(16, 16, ILC_COLOR32, 2, 0));
  ImageList_AddIcon(images.get(), red.get());
  ImageList_AddIcon(images.get(), green.get());
  ASSERT_EQ(S_OK, list->ThumbBarSetImageList(window.Handle(), images.get()));
  // Destroying the test's list before the buttons are added shows the images still come from the
  // taskbar.
  images.reset();  // the taskbar keeps its own copy

  THUMBBUTTON buttons[] = {Button(20, THBF_ENABLED), Button(21, THBF_ENABLED), Button(22, THBF_ENABLED)};
  buttons[0].dwMask = THB_BITMAP;
  buttons[0].iBitmap = 1;
  // With both bitmap and icon marked, the blue icon is drawn, not red image 0.
  buttons[1].dwMask = THB_BITMAP | THB_ICON;  // the icon wins
  buttons[1].iBitmap = 0;
  buttons[2].dwMask = THB_BITMAP;
  // The list has only two entries, so index 5 draws nothing: the centre of the button matches a
  // pixel near its corner.
  buttons[2].iBitmap = 5;  // past the list's end: no image
  ASSERT_EQ(S_OK, list->ThumbBarAddButtons(window.Handle(), 3, buttons));
  const JsonValue rects = Open()["popup"]["toolbarRects"];
  ASSERT_EQ(3u, rects.size());
  EXPECT_EQ(0x1EC81Eu, PopupPixel(rects[0], 14, 14));
  EXPECT_EQ(kBlue & 0xFFFFFF, PopupPixel(rects[1], 14, 14));
  EXPECT_EQ(PopupPixel(rects[2], 3, 3), PopupPixel(rects[2], 14, 14)) << "an empty button";
}

TEST_F(Popup, TabsShowInTabOrderWithTheirIconicBitmaps) {
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull()) << "the button first: a new button starts without tabs";
  Tab first(*this, L"First tab"), second(*this, L"Second tab"), third(*this, L"Third tab");
  // Because the third tab forbids peeking, it must never be asked for a live preview.
  dwm.SetBool(third.window.Handle(), DWMWA_DISALLOW_PEEK, TRUE);
  for (Tab* tab : {&first, &second, &third}) {
    ASSERT_EQ(S_OK, list->RegisterTab(tab->window.Handle(), window.Handle()));
    // A null insert-before moves each tab to the end, which gives first, second, third. The next
    // call puts third before first, giving third, first, second, so tabs[2] is the active second
    // tab.
    ASSERT_EQ(S_OK, list->SetTabOrder(tab->window.Handle(), nullptr));
  }
  ASSERT_EQ(S_OK, list->SetTabOrder(third.window.Handle(), first.window.Handle()));
  ASSERT_EQ(S_OK, list->SetTabActive(second.window.Handle(), window.Handle(), 0));

  const JsonValue tabs = ButtonOf(window.Handle())["tabs"];
  ASSERT_EQ(3u, tabs.size());
  EXPECT_EQ(Handle(third.window.Handle()), tabs[0]["window"].number);
  EXPECT_EQ(Handle(first.window.Handle()), tabs[1]["window"].number);
  EXPECT_TRUE(tabs[2]["active"].boolean);

  const JsonValue opened = Open();
  const JsonValue& thumbnails = opened["popup"]["thumbnails"];
  ASSERT_EQ(3u, thumbnails.size());
  EXPECT_EQ("Third tab", thumbnails[0]["title"].text);
  // The owner's toolbar is not drawn while the button shows tab thumbnails.
  EXPECT_EQ(0u, opened["popup"]["toolbarRects"].size()) << "no toolbar under tab thumbnails";
  for (Tab* tab : {&first, &second, &third}) {
    const std::vector<ReceivedMessage> asked = tab->window.Received(WM_DWMSENDICONICTHUMBNAIL);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(200, HIWORD(asked[0].lParam)) << "maximum width in the high word";
    EXPECT_EQ(120, LOWORD(asked[0].lParam)) << "maximum height in the low word";
  }
  EXPECT_EQ(200, thumbnails[1]["picture"]["width"].number);
  EXPECT_EQ(60, thumbnails[1]["picture"]["height"].number);

  // Invalidated while shown: asked again.
  ASSERT_EQ(S_OK, dwm.InvalidateIconicBitmaps(first.window.Handle()));
  EXPECT_TRUE(WaitUntil([&] { return first.window.Received(WM_DWMSENDICONICTHUMBNAIL).size() == 2; }));

  // Live preview: asked when hovered, shown; never for a tab that disallows peeking.
  EXPECT_TRUE(Control(L"hover 1")["popup"]["peekVisible"].boolean);
  EXPECT_EQ(1u, first.window.Received(WM_DWMSENDICONICLIVEPREVIEWBITMAP).size());
  // Alpha is forced on so only the preview's colour is compared.
  EXPECT_EQ(0xFF404040u, PixelsOf(Control(L"pixels peek 0 0 1 1")).argb[0] | 0xFF000000u);
  EXPECT_FALSE(Control(L"hover 0")["popup"]["peekVisible"].boolean);
  EXPECT_TRUE(third.window.Received(WM_DWMSENDICONICLIVEPREVIEWBITMAP).empty());

  // Clicking a tab activates its proxy; its close box closes it; a system command from the
  // button's menu goes to the active tab.
  second.window.Forget();
  // Index 2 is the second tab.
  Control(L"activate 2");
  ASSERT_TRUE(WaitUntil([&] { return !second.window.Received(WM_ACTIVATE).empty(); }));
  EXPECT_EQ(WA_ACTIVE, LOWORD(second.window.Received(WM_ACTIVATE)[0].wParam));
  Open();
  // Closing a tab sends its proxy WM_CLOSE. A window's own thumbnail instead gets SC_CLOSE.
  Control(L"close 1");
  EXPECT_EQ(1u, first.window.Received(WM_CLOSE).size());
  // The minimize command goes to the second tab, which is the active one, and not to the owner
  // window.
  EXPECT_TRUE(Control(L"syscommand " + Id(window.Handle()) + L" minimize")["ok"].boolean);
  const std::vector<ReceivedMessage> commands = second.window.Received(WM_SYSCOMMAND);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(static_cast<WPARAM>(SC_MINIMIZE), commands[0].wParam);

  // A click on a button with tabs shows them, for the user to pick one.
  EXPECT_EQ(3u, Control(L"press " + Id(window.Handle()))["popup"]["thumbnails"].size());
  EXPECT_TRUE(window.Received(WM_SYSCOMMAND).empty());

  ASSERT_EQ(S_OK, list->UnregisterTab(first.window.Handle()));
  EXPECT_EQ(2u, ButtonOf(window.Handle())["tabs"].size());
}

// The window is not iconic, so its thumbnail is a 300-wide picture of the window itself, and its
// close box arrives as WM_SYSCOMMAND SC_CLOSE.
TEST_F(Popup, AWindowsOwnThumbnailItsCloseBoxAndItsMenu) {
  Open();
  const JsonValue thumbnail = Control(L"state")["popup"]["thumbnails"][0];
  EXPECT_FALSE(thumbnail["tab"].boolean);
  EXPECT_EQ(300, thumbnail["picture"]["width"].number) << "a picture of the window itself";
  Control(L"close 0");
  const std::vector<ReceivedMessage> commands = window.Received(WM_SYSCOMMAND);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(static_cast<WPARAM>(SC_CLOSE), commands[0].wParam);
  EXPECT_TRUE(window.Received(WM_DWMSENDICONICTHUMBNAIL).empty()) << "not marked iconic: not asked";

  // The button's menu: without tabs, its commands go to the window itself.
  window.Forget();
  EXPECT_TRUE(Control(L"syscommand " + Id(window.Handle()) + L" restore")["ok"].boolean);
  ASSERT_EQ(1u, window.Received(WM_SYSCOMMAND).size());
  EXPECT_EQ(static_cast<WPARAM>(SC_RESTORE), window.Received(WM_SYSCOMMAND)[0].wParam);
  // For this window the button's menu accepts restore but answers not ok for maximize.
  EXPECT_FALSE(Control(L"syscommand " + Id(window.Handle()) + L" maximize")["ok"].boolean);
}

}  // namespace
}  // namespace emutest
