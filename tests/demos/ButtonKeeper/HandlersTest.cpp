// Form1 at work against the recording shell: what loading, the controls, the timer and the
// shell's requests make the components send.

#include "DemoFixture.h"

#include "BitmapCopy.h"
#include "MessageBoxCloser.h"

#include "forms/Timer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using bktest::DemoTest;
using kpltest::EntryPointCall;
using kpltest::TaskbarCall;

namespace {

using Strings = std::vector<std::string>;

struct Attribute {
  HWND window;
  DWORD attribute;
  BOOL value;
  bool operator==(const Attribute&) const = default;
};

class Form1Test : public DemoTest {
protected:
  std::vector<Attribute> Attributes() const {
    std::vector<Attribute> found;
    for (const EntryPointCall& call : shell.CallsOf("DwmSetWindowAttribute"))
      found.push_back({call.window, call.attribute, call.value.value_or(-1)});
    return found;
  }
  std::vector<DWORD> ButtonFlags(const TaskbarCall& call) const {
    std::vector<DWORD> flags;
    for (const THUMBBUTTON& button : call.buttons) flags.push_back(button.dwFlags);
    return flags;
  }
  // The thumbnail DWM gets for a request of that size sent to the application window.
  kpltest::BitmapCopy Thumbnail(int width, int height) {
    shell.ClearCalls();
    SendMessageW(AppWindow(), WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(height, width));
    const auto calls = shell.CallsOf("DwmSetIconicThumbnail");
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? kpltest::BitmapCopy{} : calls[0].bitmap.value_or(kpltest::BitmapCopy{});
  }
  void TimerTick() {
    auto* timer = Stored<vcl::TTimer>(L"Timer1");
    timer->OnTimer()(timer);
  }
};

TEST_F(Form1Test, BothComponentsServeTheApplicationWindowFromLoadingOn) {
  // Loading activated the manager before the application window had its button: nothing went
  // out until the shell made it, then the whole state, the stored buttons added in one call
  // (no progress: the stored state shows no bar).
  EXPECT_EQ(shell.taskbar.Methods(), (Strings{"HrInit", "ThumbBarAddButtons"}));
  const auto update = shell.taskbar.CallsOf("ThumbBarAddButtons").at(0);
  EXPECT_EQ(update.window, AppWindow());
  ASSERT_EQ(update.buttons.size(), 7u);
  EXPECT_EQ(ButtonFlags(update), (std::vector<DWORD>{0, 2, 4, 0x16, 8, 0x10, 1}));
  for (UINT i = 0; i < 7; ++i) {
    EXPECT_EQ(update.buttons[i].iId, i + 1);
    EXPECT_NE(update.buttons[i].hIcon, nullptr) << i;
    EXPECT_EQ((update.buttons[i].dwMask & THB_TOOLTIP) != 0, i < 2) << i;
  }
  EXPECT_EQ(std::wstring(update.buttons[1].szTip), L"Second button");
  // FormCreate set the progress total to the slider's 50, kept for the first bar shown.
  EXPECT_EQ(Stored<kpl::TkplButtonKeeper>(L"kplButtonKeeper1")->ProgressValueMax(), 50);

  // The provider took application-window mode while the form was read (no main form yet):
  // iconic on both windows, peek disallowed on both, all before FormCreate's id.
  const HWND app = AppWindow();
  const HWND formWindow = form->Handle();
  EXPECT_EQ(Attributes(), (std::vector<Attribute>{{app, 7, TRUE}, {app, 10, TRUE}, {formWindow, 7, TRUE},
                                                  {formWindow, 10, TRUE}, {app, 11, TRUE}, {formWindow, 11, TRUE}}));
  const Strings entries = shell.EntryFunctions();
  const auto lastAttribute = std::find(entries.rbegin(), entries.rend(), "DwmSetWindowAttribute");
  const auto setId = std::find(entries.begin(), entries.end(), "SetCurrentProcessExplicitAppUserModelID");
  ASSERT_NE(setId, entries.end());
  EXPECT_LT(entries.rend() - lastAttribute - 1, setId - entries.begin());
}

TEST_F(Form1Test, TheIdIsRandomAndTheLabelShowsWhatTheSystemReadsBack) {
  const std::wstring id = shell.CallsOf("SetCurrentProcessExplicitAppUserModelID").at(0).text;
  EXPECT_TRUE(std::regex_match(vcl::ToUtf8(id), std::regex("MyAppID_(0|[1-9][0-9]{0,2})"))) << vcl::ToUtf8(id);
  EXPECT_EQ(Stored<vcl::TLabel>(L"lblAPPID")->Caption(), id);

  // Where the system keeps no id, the label shows none, whatever was asked for.
  TearDown();
  Start([](kpltest::FakeShell& s) {
    s.ClearCalls();
    s.missingExports = {"GetCurrentProcessExplicitAppUserModelID"};
  });
  EXPECT_EQ(shell.CallsOf("SetCurrentProcessExplicitAppUserModelID").size(), 1u);
  EXPECT_EQ(Stored<vcl::TLabel>(L"lblAPPID")->Caption(), L"");
}

TEST_F(Form1Test, TheSlidersEndsGiveZeroAndFiftyOfFifty) {
  shell.taskbar.ClearCalls();
  Press(L"TrackBar1", VK_END);
  Press(L"TrackBar1", VK_HOME);
  const auto values = shell.taskbar.CallsOf("SetProgressValue");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].window, AppWindow());
  EXPECT_EQ(values[0].completed, 50u);
  EXPECT_EQ(values[0].total, 50u);
  EXPECT_EQ(values[1].completed, 0u);
  EXPECT_EQ(values[1].total, 50u);
}

TEST_F(Form1Test, TheListsIndexIsTheProgressState) {
  shell.taskbar.ClearCalls();
  // Down from no selection: NoProgress, Indeterminate, Normal, Error, Paused.
  for (int i = 0; i < 5; ++i) Press(L"ComboBox1", VK_DOWN);
  std::vector<int> states;
  for (const TaskbarCall& call : shell.taskbar.CallsOf("SetProgressState")) states.push_back(call.flags);
  EXPECT_EQ(states, (std::vector<int>{TBPF_NOPROGRESS, TBPF_INDETERMINATE, TBPF_NORMAL, TBPF_ERROR, TBPF_PAUSED}));
}

TEST_F(Form1Test, TheFirstCheckBoxPutsImage2sIconOnAndOff) {
  shell.taskbar.ClearCalls();
  Click(L"CheckBox1");
  Click(L"CheckBox1");
  const auto overlays = shell.taskbar.CallsOf("SetOverlayIcon");
  ASSERT_EQ(overlays.size(), 2u);
  EXPECT_EQ(overlays[0].window, AppWindow());
  EXPECT_NE(overlays[0].icon, nullptr);
  EXPECT_EQ(overlays[1].icon, nullptr);
}

TEST_F(Form1Test, TheSecondCheckBoxDisablesAndEnablesAllSevenInOneUpdateEach) {
  shell.taskbar.ClearCalls();
  Click(L"CheckBox2");
  ASSERT_EQ(shell.taskbar.Methods(), (Strings{"ThumbBarUpdateButtons"}));
  EXPECT_EQ(ButtonFlags(shell.taskbar.CallsOf("ThumbBarUpdateButtons").at(0)),
            (std::vector<DWORD>{1, 3, 5, 0x17, 9, 0x11, 1}));

  shell.taskbar.ClearCalls();
  Click(L"CheckBox2");
  ASSERT_EQ(shell.taskbar.Methods(), (Strings{"ThumbBarUpdateButtons"}));
  EXPECT_EQ(ButtonFlags(shell.taskbar.CallsOf("ThumbBarUpdateButtons").at(0)),
            (std::vector<DWORD>{0, 2, 4, 0x16, 8, 0x10, 0}))
      << "button 7, which starts disabled, is enabled too";
}

TEST_F(Form1Test, AThumbButtonClickShowsItsNumber) {
  const kpltest::MessageBoxCloser closer;
  SendMessageW(AppWindow(), WM_COMMAND, MAKEWPARAM(3, THBN_CLICKED), 0);
  EXPECT_EQ(closer.Text(), L"Thumb Button 3");
  EXPECT_EQ(closer.Caption(), L"Button clicked");
}

TEST_F(Form1Test, TheThumbnailIsThePanelAndBlinksWithTheTimer) {
  const kpltest::BitmapCopy shown = Thumbnail(200, 120);
  // 299 x 111 kept in proportion within 200 x 120.
  ASSERT_EQ(shown.width, 200);
  ASSERT_EQ(shown.height, 74);
  EXPECT_EQ(shown.Alpha(100, 30), 0);

  shell.ClearCalls();
  TimerTick();
  EXPECT_FALSE(Stored<vcl::TImage>(L"Image2")->Visible());
  const auto invalidations = shell.CallsOf("DwmInvalidateIconicBitmaps");
  ASSERT_EQ(invalidations.size(), 1u);
  EXPECT_EQ(invalidations[0].window, AppWindow());
  const kpltest::BitmapCopy hidden = Thumbnail(200, 120);
  TimerTick();
  const kpltest::BitmapCopy shownAgain = Thumbnail(200, 120);

  // Image2 sits at (20, 66) of the panel: 16 x 16 scaled by 200 / 299.
  const int x = (20 + 8) * 200 / 299;
  const int y = (66 + 8) * 74 / 111;
  EXPECT_NE(shown.Rgb(x, y), hidden.Rgb(x, y)) << "the icon's place differs";
  EXPECT_EQ(shown.Rgb(x, y), shownAgain.Rgb(x, y));
  EXPECT_EQ(shown.Rgb(150, 20), hidden.Rgb(150, 20)) << "the rest of the picture stays";
}

TEST_F(Form1Test, TheLivePreviewIsTheFormInverted) {
  shell.ClearCalls();
  EXPECT_EQ(SendMessageW(form->Handle(), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0), 0);
  const auto calls = shell.CallsOf("DwmSetIconicLivePreviewBitmap");
  ASSERT_EQ(calls.size(), 1u);
  // The client area's corner, measured from the frame: below the caption, right of the border.
  POINT client{0, 0};
  ClientToScreen(form->Handle(), &client);
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  ASSERT_TRUE(calls[0].origin.has_value());
  EXPECT_EQ(calls[0].origin->x, client.x - frame.left);
  EXPECT_EQ(calls[0].origin->y, client.y - frame.top);
  EXPECT_GT(calls[0].origin->y, calls[0].origin->x) << "the caption is taller than the border";
  const kpltest::BitmapCopy& preview = calls[0].bitmap.value();
  EXPECT_EQ(preview.width, form->ClientWidth());
  EXPECT_EQ(preview.height, form->ClientHeight());
  // An empty corner of the form: its face colour, inverted.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::uint32_t faceRgb = GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face);
  EXPECT_EQ(preview.Rgb(preview.width - 4, preview.height - 4), ~faceRgb & 0x00FFFFFFu);
}

}  // namespace
