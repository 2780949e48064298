// A real program with a TkplButtonKeeper under the emulator: activated before its window is
// shown, its button gets the toolbar once, progress and overlay show in the state and on the
// strip, a click through the control interface reaches OnThumbButtonClick, the manager switched
// off and on again updates the toolbar it added, and the whole state comes again when the
// window carrying the button is hidden and shown or the taskbar process restarts, as after an
// Explorer restart. The shell refuses nothing the program sends.

#include "EmulatorFixture.h"

#include <gtest/gtest.h>

namespace emutest {
namespace {

// The probe's button once its whole state has arrived; null until then.
JsonValue ProbeButtonWithState(const std::string& title) {
  JsonValue button = ButtonTitled(title);
  const bool complete = button["title"].text == title && button["toolbar"]["buttons"].size() == 3 &&
                        button["progress"]["completed"].number == 40 && !button["overlay"].IsNull();
  return complete ? button : JsonValue{};
}

// The calls that followed the last "TaskbarButtonCreated" sent to the window, by name.
std::vector<std::string> CallsAfterAnnouncement(const Log& log, std::int64_t window) {
  std::vector<std::string> calls;
  for (const JsonValue& entry : log.Entries()) {
    if (entry["kind"].text == "sent" && entry["message"].text == "TaskbarButtonCreated" &&
        entry["window"].number == window)
      calls.clear();
    else if (entry["kind"].text == "call")
      calls.push_back(entry["op"].text);
  }
  return calls;
}

// The calls the taskbar answered with a failure.
std::vector<JsonValue> Refused(const Log& log) {
  std::vector<JsonValue> refused;
  for (const JsonValue& entry : log.Entries())
    if (entry["kind"].text == "call" && entry["result"].number != 0) refused.push_back(entry);
  return refused;
}

TEST(KeeperEndToEnd, AProgramsTaskbarStateShowsClicksBackAndSurvivesARestart) {
  Log log;
  TaskbarProcess taskbar;
  StopStrayTaskbar();
  taskbar.Start(log.Path());
  Program probe(BuildFile(L"tests/emulator/keeper_probe.exe"));
  ASSERT_TRUE(probe.Started()) << "cannot start the probe";

  JsonValue button;
  ASSERT_TRUE(WaitUntil([&] { return !(button = ProbeButtonWithState("Keeper probe")).IsNull(); }))
      << "the probe's button never showed its state";
  EXPECT_EQ("normal", button["progress"]["state"].text);
  EXPECT_EQ(100, button["progress"]["total"].number);
  EXPECT_EQ(1, button["toolbar"]["adds"].number) << "the toolbar added once for the button";
  EXPECT_EQ(THBF_DISABLED, button["toolbar"]["buttons"][1]["flags"].number);
  EXPECT_EQ("First", button["toolbar"]["buttons"][0]["tip"].text);
  const std::int64_t window = button["window"].number;
  const std::vector<std::string> expected{"ThumbBarAddButtons", "SetProgressState", "SetProgressValue",
                                          "SetOverlayIcon"};
  EXPECT_EQ(expected, CallsAfterAnnouncement(log, window));

  // On the strip: the bar 40 % green, the red overlay.
  const JsonValue& rect = button["rect"];
  const JsonValue& overlay = button["overlayRect"];
  const JsonValue pixels = Control(L"pixels strip " + std::to_wstring(rect["left"].number + 10) + L" " +
                                   std::to_wstring(rect["bottom"].number - 4) + L" 1 1");
  EXPECT_EQ(0x29B62F, pixels["pixels"][0].number);
  const JsonValue overlayPixel =
      Control(L"pixels strip " + std::to_wstring((overlay["left"].number + overlay["right"].number) / 2) + L" " +
              std::to_wstring((overlay["top"].number + overlay["bottom"].number) / 2) + L" 1 1");
  EXPECT_EQ(0xD02020, overlayPixel["pixels"][0].number);

  // A click on the first toolbar button reaches the program's handler; the disabled one does not.
  ASSERT_TRUE(Control(L"open " + std::to_wstring(window))["ok"].boolean);
  EXPECT_FALSE(Control(L"click 2")["ok"].boolean);
  EXPECT_TRUE(Control(L"click 1")["ok"].boolean);
  EXPECT_TRUE(WaitUntil([&] {
    return ButtonOf(reinterpret_cast<HWND>(window))["title"].text == "Keeper probe clicked 1";
  }));
  // Switched off and on, the manager updates the toolbar the button has: it cannot be added twice.
  ASSERT_TRUE(WaitUntil([&] {
    return !log.Calls("ThumbBarUpdateButtons").empty() &&
           !(button = ProbeButtonWithState("Keeper probe clicked 1")).IsNull();
  })) << "the state did not come back after the manager was switched on again";
  EXPECT_EQ(1, button["toolbar"]["adds"].number);

  // Hidden and shown, the window has a new button, which gets the whole state.
  const std::size_t announced = log.Sent("TaskbarButtonCreated").size();
  ASSERT_TRUE(Control(L"open " + std::to_wstring(window))["ok"].boolean);
  EXPECT_TRUE(Control(L"click 3")["ok"].boolean);
  ASSERT_TRUE(WaitUntil([&] {
    return log.Sent("TaskbarButtonCreated").size() > announced &&
           !(button = ProbeButtonWithState("Keeper probe clicked 3")).IsNull();
  })) << "the shown window's new button did not get the state";
  EXPECT_EQ(1, button["toolbar"]["adds"].number);
  EXPECT_EQ(expected, CallsAfterAnnouncement(log, window));
  EXPECT_EQ(0u, Refused(log).size()) << "a call the shell refused";

  // Restarted, the taskbar announces the button again and the program sends everything again.
  taskbar.Stop();
  log.Mark();
  taskbar.Start(log.Path());
  ASSERT_TRUE(WaitUntil([&] { return !(button = ProbeButtonWithState("Keeper probe clicked 3")).IsNull(); }))
      << "the state did not come again";
  EXPECT_EQ(1, button["toolbar"]["adds"].number);
  EXPECT_EQ(expected, CallsAfterAnnouncement(log, window));
  EXPECT_EQ(0u, Refused(log).size()) << "a call the shell refused";
}

// The same program with its thumbnail tooltip, an id of its own for the window carrying the
// button, and the button flashing.
TEST(KeeperEndToEnd, TooltipClipWindowIdAndFlashingShowOnTheProgramsButton) {
  Log log;
  TaskbarProcess taskbar;
  StopStrayTaskbar();
  taskbar.Start(log.Path());
  Program probe(BuildFile(L"tests/emulator/keeper_probe.exe"), L"--features");
  ASSERT_TRUE(probe.Started()) << "cannot start the probe";

  // The window's own id gives it a button of its own; the state is sent again to that button.
  JsonValue button;
  ASSERT_TRUE(WaitUntil([&] {
    button = ProbeButtonWithState("Keeper probe");
    return !button.IsNull() && button["appId"].text == "Kpl.KeeperProbe.Window" && !button["tooltip"].text.empty();
  })) << "the probe's button never showed its id and state";
  EXPECT_EQ("Kpl.KeeperProbe.Window", button["windowProperties"]["appId"].text);
  EXPECT_EQ("keeper_probe.exe --features", button["windowProperties"]["relaunchCommand"].text);
  EXPECT_EQ("", button["processAppId"].text) << "the id is the window's, not the process's";
  EXPECT_EQ("Keeper probe tip", button["tooltip"].text);
  // Hovering the thumbnail shows the tooltip.
  const std::int64_t window = button["window"].number;
  JsonValue state = Control(L"open " + std::to_wstring(window));
  ASSERT_EQ(1u, state["popup"]["thumbnails"].size());
  state = Control(L"hover 0");
  EXPECT_EQ("Keeper probe tip", state["popup"]["thumbnailTooltip"]["text"].text);

  // A toolbar click makes the program flash its button until the program comes forward. The
  // window carrying the button never does (its form does): the program stops the flash itself.
  const HWND handle = reinterpret_cast<HWND>(window);
  EXPECT_EQ("none", ButtonOf(handle)["flash"]["state"].text);
  EXPECT_TRUE(button["windowProperties"]["relaunchUsed"].boolean);
  const HWND form = FindWindowW(nullptr, L"Keeper probe form");
  ASSERT_EQ(handle, GetWindow(form, GW_OWNER));
  TestWindow elsewhere(L"Another program");
  SetForegroundWindow(elsewhere.Handle());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == elsewhere.Handle(); }));
  ASSERT_TRUE(Control(L"click 1")["ok"].boolean);
  JsonValue flash;
  ASSERT_TRUE(WaitUntil([&] { return (flash = ButtonOf(handle)["flash"])["state"].text == "flashing"; }));
  EXPECT_EQ(FLASHW_TRAY | FLASHW_TIMERNOFG, flash["flags"].number);
  Sleep(600);  // two scans: another program in front changes nothing
  EXPECT_EQ("flashing", ButtonOf(handle)["flash"]["state"].text);
  SetForegroundWindow(form);
  EXPECT_TRUE(WaitUntil([&] { return ButtonOf(handle)["flash"]["state"].text == "none"; }))
      << "the flash goes on after the user came back to the program";
}

// A program whose main form carries its button: the form gets the toolbar and the progress, and
// its thumbnail is clipped to a panel of the form, in the form's own client coordinates.
TEST(KeeperEndToEnd, AMainFormOnTheTaskbarCarriesTheButtonAndItsClip) {
  Log log;
  TaskbarProcess taskbar;
  StopStrayTaskbar();
  taskbar.Start(log.Path());
  Program probe(BuildFile(L"tests/emulator/keeper_probe.exe"), L"--main-form-on-taskbar");
  ASSERT_TRUE(probe.Started()) << "cannot start the probe";

  JsonValue button;
  ASSERT_TRUE(WaitUntil([&] {
    button = ProbeButtonWithState("Keeper probe form");
    return !button.IsNull() && !button["clip"].IsNull();
  })) << "the form's button never showed its state";
  const HWND form = FindWindowW(nullptr, L"Keeper probe form");
  EXPECT_EQ(reinterpret_cast<HWND>(button["window"].number), form);
  EXPECT_EQ(nullptr, GetWindow(form, GW_OWNER)) << "an unowned form";
  EXPECT_TRUE(ButtonTitled("Keeper probe").IsNull() || ButtonTitled("Keeper probe")["window"].number == Handle(form))
      << "the application window has no button";
  EXPECT_EQ(1, button["toolbar"]["adds"].number);
  EXPECT_EQ(40, button["progress"]["completed"].number);
  const JsonValue& clip = button["clip"];
  EXPECT_EQ((std::vector<std::int64_t>{10, 10, 130, 90}),
            (std::vector<std::int64_t>{clip["left"].number, clip["top"].number, clip["right"].number,
                                       clip["bottom"].number}));

  // The thumbnail pictures the panel alone.
  Sleep(300);  // painted
  const JsonValue state = Control(L"open " + std::to_wstring(button["window"].number));
  ASSERT_EQ(1u, state["popup"]["thumbnails"].size());
  const JsonValue& picture = state["popup"]["thumbnails"][0]["picture"];
  EXPECT_EQ(120, picture["width"].number);
  EXPECT_EQ(80, picture["height"].number);
  const JsonValue& rect = state["popup"]["thumbnails"][0]["pictureRect"];
  const std::wstring x = std::to_wstring((rect["left"].number + rect["right"].number) / 2);
  const std::wstring y = std::to_wstring((rect["top"].number + rect["bottom"].number) / 2);
  EXPECT_EQ(0x0000FF, Control(L"pixels popup " + x + L" " + y + L" 1 1")["pixels"][0].number) << "the blue panel";
}

// The form's own previews through the provider: the live preview of its client area lies over
// the client area (its offset measured from the frame); a thumbnail wider than DWM asked for is
// refused and none is shown.
TEST(KeeperEndToEnd, TheMainFormsPreviewsArePlacedFromTheFrameAndAnOversizedOneIsRefused) {
  for (const bool oversized : {false, true}) {
    SCOPED_TRACE(oversized ? "oversized" : "fitting");
    Log log;
    TaskbarProcess taskbar;
    StopStrayTaskbar();
    taskbar.Start(log.Path());
    Program probe(BuildFile(L"tests/emulator/keeper_probe.exe"),
                  oversized ? L"--main-form-on-taskbar --previews --oversized" : L"--main-form-on-taskbar --previews");
    ASSERT_TRUE(probe.Started()) << "cannot start the probe";
    JsonValue button;
    ASSERT_TRUE(WaitUntil([&] { return !(button = ProbeButtonWithState("Keeper probe form")).IsNull(); }));
    const HWND form = reinterpret_cast<HWND>(button["window"].number);

    const JsonValue state = Control(L"open " + std::to_wstring(button["window"].number));
    ASSERT_EQ(1u, state["popup"]["thumbnails"].size());
    const std::vector<JsonValue> thumbnails = log.Calls("DwmSetIconicThumbnail");
    ASSERT_EQ(1u, thumbnails.size());
    EXPECT_EQ(oversized ? static_cast<std::int64_t>(E_INVALIDARG) : 0, thumbnails[0]["result"].number);
    EXPECT_EQ(oversized ? 0 : 200, state["popup"]["thumbnails"][0]["picture"]["width"].number);
    if (oversized) continue;

    ASSERT_TRUE(Control(L"hover 0")["popup"]["peekVisible"].boolean);
    POINT client{0, 0};
    ClientToScreen(form, &client);
    RECT peek{};
    GetWindowRect(FindWindowW(L"KplTaskbarEmulatorPeek", nullptr), &peek);
    EXPECT_EQ(client.x, peek.left) << "the live preview lies over the client area";
    EXPECT_EQ(client.y, peek.top);
    EXPECT_EQ(0xFF20A020u, PixelsOf(Control(L"pixels peek 0 0 1 1")).argb[0] | 0xFF000000u);
  }
}

}  // namespace
}  // namespace emutest
