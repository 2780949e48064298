// What programs tell the shell directly, seen on the emulator's taskbar: buttons grouped by
// application id (the process's explicit id, a window's own id through its property store, else
// the executable), the relaunch properties and their clearing, the thumbnail's tooltip and clip,
// and FlashWindowEx. The programs are the shell probe (probe/ShellProbe.cpp) and ButtonKeeper.

#include "EmulatorTest.h"

#include <map>
#include <memory>
#include <set>

namespace emutest {
namespace {

// The probe's messages (probe/ShellProbe.cpp).
constexpr UINT kClearMessage = WM_APP + 1;
// The probe reads wParam as the FLASHW_ flags and lParam as MAKELPARAM(count, rate in ms):
// MAKELPARAM(2, 20) below is two flashes at 20 ms.
constexpr UINT kFlashMessage = WM_APP + 2;

std::wstring ProbePath() { return BuildFile(L"tests/emulator/shell_probe.exe"); }

// The probe under another file name: another executable.
std::wstring OtherProbePath() {
  // A second file name makes a second executable path. With no explicit id, its windows must group
  // apart from those of the first probe.
  const std::wstring copy = BuildFile(L"tests/emulator/shell_probe_copy.exe");
  // FALSE lets a copy left by an earlier run be overwritten.
  CopyFileW(ProbePath().c_str(), copy.c_str(), FALSE);
  return copy;
}

// The scan reports a window handle as a number. It goes back through INT_PTR so the sign and width
// match the handle.
HWND WindowOf(const JsonValue& button) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(button["window"].number)); }

// The buttons whose titles begin so, once there are `count` of them; empty on time-out.
std::vector<JsonValue> WaitForButtons(const std::string& titleStart, std::size_t count) {
  // Each poll rescans from scratch, so buttons seen on an earlier scan never pile up.
  // rfind(prefix, 0) == 0 is a prefix test.
  std::vector<JsonValue> found;
  WaitUntil([&] {
    found.clear();
    const JsonValue state = Control(L"scan");
    for (const JsonValue& button : state["buttons"].items)
      if (button["title"].text.rfind(titleStart, 0) == 0) found.push_back(button);
    return found.size() == count;
  });
  // The count is checked again after the wait. A time-out returns empty, and so does a scan that
  // shows more matching buttons than asked for.
  return found.size() == count ? found : std::vector<JsonValue>{};
}

class AppIdGrouping : public EmulatorTest {};

// Probes with the same button number must land in one taskbar group, and probes with different
// numbers in different groups.
struct GroupingCase {
  const char* name;
  struct Probe {
    std::wstring arguments;
    bool otherExecutable = false;
    int button;  // probes with the same number share a button
  };
  std::vector<Probe> probes;
};

TEST_F(AppIdGrouping, WindowsShareAButtonExactlyWhenTheirApplicationIdsMatch) {
  // In the third case, probe 0's window id Grp.W outranks its process id Grp.P. It must share a
  // button with probe 2, whose process id is Grp.W, and not with probe 1.
  const std::vector<GroupingCase> cases{
      {"one explicit id in two processes", {{L"--process-id Grp.Same", false, 0}, {L"--process-id Grp.Same", false, 0}}},
      {"different explicit ids", {{L"--process-id Grp.One", false, 0}, {L"--process-id Grp.Two", false, 1}}},
      {"a window's own id over its process's",
       {{L"--process-id Grp.P --window-id Grp.W", false, 0}, {L"--process-id Grp.P", false, 1},
        {L"--process-id Grp.W", false, 0}}},
      {"no id, one executable", {{L"", false, 0}, {L"", false, 0}}},
      {"no id, two executables", {{L"", false, 0}, {L"", true, 1}}},
      {"an explicit id and none, one executable", {{L"--process-id Grp.Own", false, 0}, {L"", false, 1}}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const GroupingCase& test = cases[c];
    SCOPED_TRACE(test.name);
    // The case index in the prefix keeps a button of an earlier case from matching. Case 2 titles
    // its probes "Case 2 probe 0", "Case 2 probe 1" and so on.
    const std::string title = "Case " + std::to_string(c) + " probe ";
    {
      // The scope ends every probe of the case, through its Program object, before the strip is
      // checked below.
      std::vector<std::unique_ptr<Program>> programs;
      for (std::size_t p = 0; p < test.probes.size(); ++p) {
        // The narrow title is widened character by character, which holds for its plain ASCII
        // text.
        const std::wstring arguments = L"--title \"" + std::wstring(title.begin(), title.end()) + std::to_wstring(p) +
                                       L"\" " + test.probes[p].arguments;
        programs.push_back(std::make_unique<Program>(test.probes[p].otherExecutable ? OtherProbePath() : ProbePath(),
                                                     arguments));
        ASSERT_TRUE(programs.back()->Started());
      }
      const std::vector<JsonValue> buttons = WaitForButtons(title, test.probes.size());
      ASSERT_FALSE(buttons.empty()) << "the probes' windows never all showed";
      // Group numbers as the taskbar has them, by probe.
      std::map<int, std::int64_t> groupOfButton;
      std::set<std::int64_t> groups;
      JsonValue state;
      // The ids arrive with the windows or just after: the grouping settles within a scan.
      const bool settled = WaitUntil([&] {
        state = Control(L"scan");
        groupOfButton.clear();
        groups.clear();
        for (const JsonValue& button : state["buttons"].items) {
          if (button["title"].text.rfind(title, 0) != 0) continue;
          // std::stoi reads only the leading digits, so text the probe adds after its index, such
          // as " id=...", is ignored.
          const int probe = std::stoi(button["title"].text.substr(title.size()));
          const int expected = test.probes[static_cast<std::size_t>(probe)].button;
          // Two probes meant to share a button sit in different groups, so this scan does not
          // count as settled.
          if (groupOfButton.count(expected) && groupOfButton[expected] != button["group"].number) return false;
          groupOfButton[expected] = button["group"].number;
          groups.insert(button["group"].number);
        }
        // Equal sizes mean distinct expected buttons got distinct groups. With expected buttons 0
        // and 1 both in group 5, the map has 2 entries but the set has 1, so the scan keeps
        // polling.
        return groups.size() == groupOfButton.size();
      });
      // EXPECT rather than ASSERT lets the thumbnail counts below still be checked against the
      // last scan.
      EXPECT_TRUE(settled) << "the windows were grouped otherwise";
      // The popup of each button has a thumbnail per window of it.
      for (const auto& [expected, group] : groupOfButton) {
        std::size_t windows = 0;
        // Each bool adds 0 or 1, which counts the probes expected on this button.
        for (const GroupingCase::Probe& probe : test.probes) windows += probe.button == expected;
        // state["groups"] is indexed by the group number. Opening the first window of a group
        // opens that group's popup.
        const JsonValue& face = state["groups"][static_cast<std::size_t>(group)]["windows"][0];
        const JsonValue opened = Control(L"open " + std::to_wstring(face.number));
        EXPECT_EQ(windows, opened["popup"]["thumbnails"].size());
      }
      // The popup is closed, so the next case opens from a strip with no popup.
      Control(L"dismiss");
    }
    // The probes end with their Program objects; the next case starts from a strip without them.
    ASSERT_TRUE(WaitUntil([&] { return ButtonTitled(title).IsNull(); }));
  }
}

TEST_F(AppIdGrouping, TheProcessReadsBackItsIdAndTheTaskbarKnowsIt) {
  Program probe(ProbePath(), L"--title \"Read back\" --process-id Kpl.ReadBack");
  const std::vector<JsonValue> buttons = WaitForButtons("Read back", 1);
  ASSERT_EQ(1u, buttons.size());
  // GetCurrentProcessExplicitAppUserModelID answers what was set.
  EXPECT_EQ("Read back id=Kpl.ReadBack", buttons[0]["title"].text);
  EXPECT_EQ("Kpl.ReadBack", buttons[0]["processAppId"].text);
  EXPECT_EQ("Kpl.ReadBack", buttons[0]["appId"].text);
  // Exactly one call is logged: the process set its id once.
  ASSERT_EQ(1u, log->Calls("SetCurrentProcessExplicitAppUserModelID").size());
  EXPECT_EQ("Kpl.ReadBack", log->Calls("SetCurrentProcessExplicitAppUserModelID")[0]["appId"].text);
}

TEST_F(AppIdGrouping, ClearedWindowValuesMoveTheWindowBackToItsProcesssButton) {
  // This window carries its own id and relaunch properties. The plain probe below shares only the
  // process id Grp.Back, so the two start on different buttons.
  Program own(ProbePath(), L"--title \"Own id\" --process-id Grp.Back --window-id Grp.Own --relaunch");
  Program plain(ProbePath(), L"--title \"Process id\" --process-id Grp.Back");
  std::vector<JsonValue> buttons = WaitForButtons("Own id", 1);
  ASSERT_EQ(1u, buttons.size());
  const HWND window = WindowOf(buttons[0]);
  ASSERT_TRUE(WaitUntil([&] { return ButtonOf(window)["appId"].text == "Grp.Own"; }));
  const JsonValue properties = ButtonOf(window)["windowProperties"];
  EXPECT_EQ("probe.exe --again", properties["relaunchCommand"].text);
  EXPECT_EQ("Probe again", properties["relaunchDisplayNameResource"].text);
  EXPECT_EQ("probe.exe,0", properties["relaunchIconResource"].text);
  EXPECT_TRUE(properties["preventPinning"].boolean);
  ASSERT_EQ(1u, WaitForButtons("Process id", 1).size());
  EXPECT_NE(ButtonOf(window)["group"].number, ButtonTitled("Process id")["group"].number);

  log->Mark();
  // SendMessageW returns once the probe has handled the message. The taskbar sees the change only
  // on a later scan, hence the wait.
  SendMessageW(window, kClearMessage, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return ButtonOf(window)["appId"].text == "Grp.Back"; }))
      << "the window never went back to its process's id";
  EXPECT_EQ(ButtonOf(window)["group"].number, ButtonTitled("Process id")["group"].number);
  const JsonValue cleared = ButtonOf(window)["windowProperties"];
  // Clearing empties the window's own id and relaunch strings and turns preventPinning off,
  // leaving the process id to decide the button.
  EXPECT_EQ("", cleared["appId"].text);
  EXPECT_EQ("", cleared["relaunchCommand"].text);
  EXPECT_EQ("", cleared["relaunchDisplayNameResource"].text);
  EXPECT_EQ("", cleared["relaunchIconResource"].text);
  EXPECT_FALSE(cleared["preventPinning"].boolean);
  // A window that moves to another button is told of its new button, as of any new one.
  ASSERT_TRUE(WaitUntil([&] { return !log->Sent("TaskbarButtonCreated").empty(); }));
  // Handle gives the window's numeric form, which is the form the log records.
  EXPECT_EQ(Handle(window), log->Sent("TaskbarButtonCreated")[0]["window"].number);
}

TEST_F(AppIdGrouping, AHoveredThumbnailShowsItsTooltipOrElseItsTitle) {
  Program tipped(ProbePath(), L"--title \"Tipped\" --process-id Grp.Tips --tooltip \"Unsaved changes\"");
  ASSERT_EQ(1u, WaitForButtons("Tipped", 1).size());
  // The shared process id Grp.Tips puts both windows on one button, so opening it shows two
  // thumbnails.
  Program plain(ProbePath(), L"--title \"Untipped\" --process-id Grp.Tips");
  ASSERT_EQ(1u, WaitForButtons("Untipped", 1).size());
  ASSERT_TRUE(WaitUntil([&] { return ButtonTitled("Tipped")["tooltip"].text == "Unsaved changes"; }));

  JsonValue state = Control(L"open " + std::to_wstring(ButtonTitled("Tipped")["window"].number));
  ASSERT_EQ(2u, state["popup"]["thumbnails"].size());
  EXPECT_TRUE(state["popup"]["thumbnailTooltip"].IsNull()) << "no tooltip before a hover";
  for (std::size_t i = 0; i < 2; ++i) {
    state = Control(L"hover " + std::to_wstring(i));
    const JsonValue& thumbnail = state["popup"]["thumbnails"][i];
    // The tipped window shows its tooltip text. Any other window shows its own title.
    const std::string expected = thumbnail["title"].text.rfind("Tipped", 0) == 0 ? "Unsaved changes" : thumbnail["title"].text;
    EXPECT_EQ(expected, state["popup"]["thumbnailTooltip"]["text"].text);
    // Drawn over the foot of the hovered thumbnail, in the tooltip's colour.
    const JsonValue& rect = state["popup"]["thumbnailTooltip"]["rect"];
    const JsonValue& cell = thumbnail["pictureRect"];
    // The tooltip may overhang the thumbnail's picture by up to 30 pixels on either side.
    EXPECT_LE(cell["left"].number - 30, rect["left"].number);
    EXPECT_GE(cell["right"].number + 30, rect["right"].number);
    // The sample is taken 2 pixels inside the tooltip's rectangle, away from its edge.
    const JsonValue pixel = Control(L"pixels popup " + std::to_wstring(rect["left"].number + 2) + L" " +
                                    std::to_wstring(rect["top"].number + 2) + L" 1 1");
    EXPECT_EQ(0xFFFFE1, pixel["pixels"][0].number);
  }
  // Hovering index -1 hovers no thumbnail, which must take the tooltip away.
  Control(L"hover -1");
  EXPECT_TRUE(Control(L"state")["popup"]["thumbnailTooltip"].IsNull());
}

// How much of the picture in the open popup's thumbnail is red and how much blue.
std::pair<int, int> RedAndBlue(const JsonValue& state) {
  // The whole picture rectangle of the first thumbnail is read; width and height are right minus
  // left and bottom minus top.
  const JsonValue& rect = state["popup"]["thumbnails"][0]["pictureRect"];
  const emu::TPixels pixels = PixelsOf(Control(
      L"pixels popup " + std::to_wstring(rect["left"].number) + L" " + std::to_wstring(rect["top"].number) + L" " +
      std::to_wstring(rect["right"].number - rect["left"].number) + L" " +
      std::to_wstring(rect["bottom"].number - rect["top"].number)));
  int red = 0, blue = 0;
  // Alpha is masked off, and only pure red or pure blue counts. Each comparison adds 0 or 1.
  for (std::uint32_t pixel : pixels.argb) {
    red += (pixel & 0xFFFFFF) == 0xFF0000;
    blue += (pixel & 0xFFFFFF) == 0x0000FF;
  }
  return {red, blue};
}

TEST_F(AppIdGrouping, AClippedThumbnailShowsOnlyItsClipRectangle) {
  {
    Program whole(ProbePath(), L"--title \"Whole\"");
    ASSERT_EQ(1u, WaitForButtons("Whole", 1).size());
    // The fixed pause gives the probe time to paint both halves before the picture is read.
    Sleep(300);  // painted
    const JsonValue state = Control(L"open " + std::to_wstring(ButtonTitled("Whole")["window"].number));
    const auto [red, blue] = RedAndBlue(state);
    EXPECT_GT(red, 1000) << "the unclipped window shows both halves";
    EXPECT_GT(blue, 1000);
    Control(L"dismiss");
  }
  ASSERT_TRUE(WaitUntil([] { return ButtonTitled("Whole").IsNull(); }));
  // The right half of the 300 x 200 client area: blue only.
  Program clipped(ProbePath(), L"--title \"Clipped\" --clip 150,0,300,200");
  ASSERT_EQ(1u, WaitForButtons("Clipped", 1).size());
  ASSERT_TRUE(WaitUntil([&] { return !ButtonTitled("Clipped")["clip"].IsNull(); }));
  const JsonValue clip = ButtonTitled("Clipped")["clip"];
  EXPECT_EQ(150, clip["left"].number);
  EXPECT_EQ(300, clip["right"].number);
  Sleep(300);
  const JsonValue state = Control(L"open " + std::to_wstring(ButtonTitled("Clipped")["window"].number));
  EXPECT_EQ(150, state["popup"]["thumbnails"][0]["picture"]["width"].number);
  EXPECT_EQ(200, state["popup"]["thumbnails"][0]["picture"]["height"].number);
  const auto [red, blue] = RedAndBlue(state);
  EXPECT_EQ(0, red) << "the clip leaves the red half out";
  EXPECT_GT(blue, 5000);
}

TEST_F(AppIdGrouping, AFlashedButtonFlashesUntilItsWindowComesForward) {
  Program flashed(ProbePath(), L"--title \"Flashed\" --process-id Grp.Flashed");
  Program other(ProbePath(), L"--title \"Other\" --process-id Grp.Other");
  ASSERT_EQ(1u, WaitForButtons("Flashed", 1).size());
  ASSERT_EQ(1u, WaitForButtons("Other", 1).size());
  const HWND window = WindowOf(ButtonTitled("Flashed"));
  const HWND otherWindow = WindowOf(ButtonTitled("Other"));
  // The other window is pressed forward first, so the flashed window starts in the background, as
  // FLASHW_TIMERNOFG needs.
  Control(L"press " + std::to_wstring(Handle(otherWindow)));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == otherWindow; }));

  SendMessageW(window, kFlashMessage, FLASHW_TRAY | FLASHW_TIMERNOFG, 0);
  JsonValue flash;
  ASSERT_TRUE(WaitUntil([&] { return (flash = ButtonOf(window)["flash"])["state"].text == "flashing"; }));
  EXPECT_EQ(FLASHW_TRAY | FLASHW_TIMERNOFG, flash["flags"].number);
  ASSERT_FALSE(log->Calls("FlashWindowEx").empty());
  EXPECT_EQ("none", ButtonOf(otherWindow)["flash"]["state"].text);
  // Brought forward by its button: the flashing ends.
  Control(L"press " + std::to_wstring(Handle(window)));
  EXPECT_TRUE(WaitUntil([&] { return ButtonOf(window)["flash"]["state"].text == "none"; }))
      << "still flashing in front";

  // Counted, at a 20 ms rate: twice, then highlighted in Windows 7's orange until stopped.
  SendMessageW(window, kFlashMessage, FLASHW_TRAY, MAKELPARAM(2, 20));
  // After its two counted flashes the button stays highlighted; it does not return to none.
  ASSERT_TRUE(WaitUntil([&] { return ButtonOf(window)["flash"]["state"].text == "highlighted"; }));
  const JsonValue& rect = ButtonOf(window)["rect"];
  // The colour is sampled 2 pixels inside the button's rectangle on the strip.
  const JsonValue pixel = Control(L"pixels strip " + std::to_wstring(rect["left"].number + 2) + L" " +
                                  std::to_wstring(rect["top"].number + 2) + L" 1 1");
  EXPECT_EQ(0xF08A24, pixel["pixels"][0].number);
  SendMessageW(window, kFlashMessage, FLASHW_STOP, 0);
  EXPECT_TRUE(WaitUntil([&] { return ButtonOf(window)["flash"]["state"].text == "none"; }));

  // FLASHW_TIMER alone flashes on in front, until FLASHW_STOP.
  SendMessageW(window, kFlashMessage, FLASHW_TRAY | FLASHW_TIMER, MAKELPARAM(0, 20));
  ASSERT_TRUE(WaitUntil([&] { return ButtonOf(window)["flash"]["state"].text == "flashing"; }));
  Control(L"press " + std::to_wstring(Handle(otherWindow)));
  Control(L"press " + std::to_wstring(Handle(window)));
  // The fixed pause covers two scans, so a flash state that ended would have been reported.
  Sleep(600);  // two scans
  EXPECT_EQ("flashing", ButtonOf(window)["flash"]["state"].text);
  SendMessageW(window, kFlashMessage, FLASHW_STOP, 0);
  EXPECT_TRUE(WaitUntil([&] { return ButtonOf(window)["flash"]["state"].text == "none"; }));
}

TEST_F(AppIdGrouping, TwoButtonKeepersShowAButtonPerApplicationId) {
  Program first(BuildFile(L"demos/ButtonKeeper/ButtonKeeper.exe"));
  Program second(BuildFile(L"demos/ButtonKeeper/ButtonKeeper.exe"));
  std::vector<JsonValue> buttons;
  // Each sets an id of its own ("MyAppID_" and a random number) as its form is created.
  ASSERT_TRUE(WaitUntil([&] {
    buttons = WaitForButtons("ButtonKeeper", 2);
    return buttons.size() == 2 && buttons[0]["processAppId"].text.rfind("MyAppID_", 0) == 0 &&
           buttons[1]["processAppId"].text.rfind("MyAppID_", 0) == 0 && buttons[0]["appId"].text == buttons[0]["processAppId"].text &&
           buttons[1]["appId"].text == buttons[1]["processAppId"].text;
  })) << "the instances' ids never reached the taskbar";
  EXPECT_NE(buttons[0]["pid"].number, buttons[1]["pid"].number);
  // Two buttons, unless both drew the same number (one in a thousand), when they share one.
  const bool sameId = buttons[0]["processAppId"].text == buttons[1]["processAppId"].text;
  // The group numbers and the buttons' left edges are equal exactly when the two ids match, as
  // happens when both drew the same number.
  EXPECT_EQ(sameId, buttons[0]["group"].number == buttons[1]["group"].number);
  EXPECT_EQ(sameId, buttons[0]["rect"]["left"].number == buttons[1]["rect"]["left"].number);
}

}  // namespace
}  // namespace emutest
