// ButtonKeeper.exe under the emulator, used as a user would use it: its controls driven
// through their windows' messages, the taskbar read through the control interface and the log.

#include "ControlClient.h"
#include "EmulatorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace emutest {
namespace {

// The top-level window of a process with that class; null when there is none.
HWND WindowOfProcess(DWORD processId, const wchar_t* className) {
  struct Search {
    DWORD processId;
    const wchar_t* className;
    HWND found;
  } search{processId, className, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = L"";
        GetClassNameW(window, name, 64);
        if (owner != s.processId || std::wstring(name) != s.className) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One running ButtonKeeper: its taskbar button (the application window's) and its form.
class Instance {
public:
  Instance() : program_(BuildFile(L"demos/ButtonKeeper/ButtonKeeper.exe")) {}

  // Waits for the button with the program's whole toolbar and for the form; false on time-out.
  bool WaitForStart() {
    return WaitUntil([&] {
      const JsonValue state = Control(L"scan");
      for (const JsonValue& button : state["buttons"].items) {
        if (button["title"].text.rfind("ButtonKeeper", 0) != 0 || button["toolbar"]["buttons"].size() != 7) continue;
        appWindow_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(button["window"].number));
        processId_ = static_cast<DWORD>(button["pid"].number);
        form_ = WindowOfProcess(processId_, L"TForm1");
        return form_ != nullptr && IsWindowVisible(form_);
      }
      return false;
    }, 30000);
  }

  bool Started() const { return program_.Started(); }
  HWND AppWindow() const { return appWindow_; }
  HWND Form() const { return form_; }
  std::int64_t AppHandle() const { return Handle(appWindow_); }
  std::int64_t FormHandle() const { return Handle(form_); }
  DWORD ProcessId() const { return processId_; }

  HWND Child(const wchar_t* className, const wchar_t* text = nullptr) const {
    return FindWindowExW(form_, nullptr, className, text);
  }
  void Press(HWND control, WPARAM key) const {
    SendMessageW(control, WM_KEYDOWN, key, 1);
    SendMessageW(control, WM_KEYUP, key, 0xC0000001);
  }
  void Click(HWND control) const { SendMessageW(control, BM_CLICK, 0, 0); }
  JsonValue Button() const { return ButtonOf(appWindow_); }

private:
  Program program_;
  HWND appWindow_ = nullptr;
  HWND form_ = nullptr;
  DWORD processId_ = 0;
};

class ButtonKeeperEndToEnd : public testing::Test {
protected:
  void SetUp() override {
    StopStrayTaskbar();
    taskbar.Start(log.Path());
  }

  // The calls of ButtonKeeper's process, from the mark on.
  std::vector<JsonValue> CallsOf(DWORD processId) const {
    std::vector<JsonValue> calls;
    for (const JsonValue& entry : log.Entries())
      if (entry["kind"].text == "call" && entry["pid"].number == processId) calls.push_back(entry);
    return calls;
  }

  Log log;
  TaskbarProcess taskbar;
};

TEST_F(ButtonKeeperEndToEnd, AUserDrivesTheFormAndTheTaskbarFollows) {
  Instance bk;
  ASSERT_TRUE(bk.Started());
  ASSERT_TRUE(bk.WaitForStart()) << "ButtonKeeper's button and form never appeared";

  // Loading activated both components before the window had its button: the iconic attributes
  // of both windows come first; the taskbar state waits for the shell to make the button and
  // then goes out whole, the toolbar added once. Nothing is refused or forgotten.
  const std::vector<JsonValue> calls = CallsOf(bk.ProcessId());
  using Attribute = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // window, attribute, value
  std::size_t firstAdd = calls.size(), adds = 0;
  std::vector<Attribute> attributesBefore;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const JsonValue& call = calls[i];
    EXPECT_FALSE(call["forgotten"].boolean) << call["op"].text << " before the button existed";
    EXPECT_EQ(0, call["result"].number) << call["op"].text << " refused";
    if (call["op"].text == "ThumbBarAddButtons" && adds++ == 0) firstAdd = i;
    if (call["op"].text == "DwmSetWindowAttribute" && firstAdd == calls.size())
      attributesBefore.emplace_back(call["window"].number, call["attribute"].number, call["value"].number);
  }
  ASSERT_LT(firstAdd, calls.size()) << "the toolbar never went out";
  EXPECT_EQ(1u, adds);
  // Application-window mode: iconic on the application window and the form; peek disallowed on both.
  const std::vector<Attribute> expected{{bk.AppHandle(), 7, 1}, {bk.AppHandle(), 10, 1}, {bk.FormHandle(), 7, 1},
                                        {bk.FormHandle(), 10, 1}, {bk.AppHandle(), 11, 1}, {bk.FormHandle(), 11, 1}};
  EXPECT_EQ(attributesBefore, expected);
  EXPECT_TRUE(bk.Button()["dwm"]["disallowPeek"].boolean);

  // The slider's ends.
  HWND slider = bk.Child(L"TTrackBar");
  ASSERT_NE(slider, nullptr);
  bk.Press(slider, VK_END);
  JsonValue progress = bk.Button()["progress"];
  EXPECT_EQ(progress["completed"].number, 50);
  EXPECT_EQ(progress["total"].number, 50);
  bk.Press(slider, VK_HOME);
  EXPECT_EQ(bk.Button()["progress"]["completed"].number, 0);

  // "Indeterminate" is the list's second item.
  HWND list = bk.Child(L"TComboBox");
  ASSERT_NE(list, nullptr);
  bk.Press(list, VK_DOWN);
  bk.Press(list, VK_DOWN);
  EXPECT_EQ(bk.Button()["progress"]["state"].text, "indeterminate");

  // The overlay on and off.
  HWND overlay = bk.Child(L"TCheckBox", L"Taskbar button overlay icon");
  ASSERT_NE(overlay, nullptr);
  bk.Click(overlay);
  EXPECT_FALSE(bk.Button()["overlay"].IsNull());
  bk.Click(overlay);
  EXPECT_TRUE(bk.Button()["overlay"].IsNull());

  // All seven buttons off in one toolbar update, and on again, button 7 included.
  HWND enabled = bk.Child(L"TCheckBox", L"Thumb buttons enabled");
  ASSERT_NE(enabled, nullptr);
  for (bool disable : {true, false}) {
    log.Mark();
    bk.Click(enabled);
    const std::vector<JsonValue> updates = log.Calls("ThumbBarUpdateButtons");
    ASSERT_EQ(updates.size(), 1u) << (disable ? "disabling" : "enabling");
    const JsonValue buttons = bk.Button()["toolbar"]["buttons"];
    ASSERT_EQ(buttons.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
      EXPECT_EQ((buttons[i]["flags"].number & THBF_DISABLED) != 0, disable) << "button " << i + 1;
  }
}

// The message box a thumb-button click opens in the program: its text, once it is up.
std::wstring MessageBoxText(DWORD processId, HWND& box) {
  box = WindowOfProcess(processId, L"#32770");
  if (!box) return {};
  wchar_t text[256] = L"";
  GetDlgItemTextW(box, 0xFFFF, text, 256);
  return text;
}

TEST_F(ButtonKeeperEndToEnd, ThePopupShowsThePanelBlinkingAndAClickComesBack) {
  Instance bk;
  ASSERT_TRUE(bk.Started());
  ASSERT_TRUE(bk.WaitForStart()) << "ButtonKeeper's button and form never appeared";

  // Opening the popup asks the application window for the thumbnail.
  log.Mark();
  ASSERT_TRUE(Control(L"open " + std::to_wstring(bk.AppHandle()))["ok"].boolean);
  ASSERT_TRUE(WaitUntil([&] { return !log.Calls("DwmSetIconicThumbnail").empty(); })) << "no thumbnail came";
  EXPECT_EQ(log.Sent("WM_DWMSENDICONICTHUMBNAIL").at(0)["window"].number, bk.AppHandle());
  EXPECT_EQ(log.Calls("DwmSetIconicThumbnail").at(0)["window"].number, bk.AppHandle());

  // Peek is disallowed, so hovering the thumbnail asks for no live preview.
  log.Mark();
  ASSERT_TRUE(Control(L"hover 0")["ok"].boolean);
  EXPECT_TRUE(log.Sent("WM_DWMSENDICONICLIVEPREVIEWBITMAP").empty());
  Control(L"hover -1");
  // Asked as DWM would ask with peek allowed, the form answers with its live preview and the
  // application window with none.
  EXPECT_EQ(SendMessageW(bk.AppWindow(), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0), 1);
  EXPECT_TRUE(log.Calls("DwmSetIconicLivePreviewBitmap").empty());
  EXPECT_EQ(SendMessageW(bk.Form(), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0), 0);
  const std::vector<JsonValue> previews = log.Calls("DwmSetIconicLivePreviewBitmap");
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0]["window"].number, bk.FormHandle());
  // The form's client area at its own size (its pixels, inverted, are checked in-process).
  RECT client{};
  GetClientRect(bk.Form(), &client);
  EXPECT_EQ(previews[0]["pixels"]["width"].number, client.right);
  EXPECT_EQ(previews[0]["pixels"]["height"].number, client.bottom);

  // The timer invalidates the thumbnail every second and the badge blinks: two thumbnails in a
  // row differ where Image2 is (at (20, 66) of the 299 x 111 panel) and nowhere far from it.
  std::vector<emu::TPixels> thumbnails;
  log.Mark();
  ASSERT_TRUE(WaitUntil([&] {
    const std::size_t arrived = log.Calls("DwmSetIconicThumbnail").size();
    if (arrived > thumbnails.size()) thumbnails.push_back(PixelsOf(Control(L"bitmap " + std::to_wstring(bk.AppHandle()) + L" thumbnail")));
    return thumbnails.size() >= 2;
  }, 5000)) << "the timer brought no new thumbnails";
  const emu::TPixels& first = thumbnails[0];
  const emu::TPixels& second = thumbnails[1];
  ASSERT_EQ(first.width, second.width);
  ASSERT_GT(first.width, 0);
  const int x = 28 * first.width / 299;
  const int y = 74 * first.height / 111;
  EXPECT_NE(first.At(x, y) & 0xFFFFFF, second.At(x, y) & 0xFFFFFF) << "the badge's place";
  EXPECT_EQ(first.At(first.width * 3 / 4, first.height / 5) & 0xFFFFFF, second.At(first.width * 3 / 4, first.height / 5) & 0xFFFFFF);

  // A click on button 3 shows "Thumb Button 3"; the test closes the box. The taskbar does not
  // wait for the program, which waits in the box: the click answers at once, and the log tells
  // when the program's handler has returned.
  log.Mark();
  EXPECT_TRUE(Control(L"click 3")["ok"].boolean);
  HWND box = nullptr;
  std::wstring text;
  ASSERT_TRUE(WaitUntil([&] { return !(text = MessageBoxText(bk.ProcessId(), box)).empty(); })) << "no message box";
  EXPECT_EQ(text, L"Thumb Button 3");
  wchar_t caption[64] = L"";
  GetWindowTextW(box, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Button clicked");
  EXPECT_TRUE(log.Handled("WM_COMMAND").empty()) << "the handler still waits in the box";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
  EXPECT_TRUE(WaitUntil([&] { return log.Handled("WM_COMMAND").size() == 1; }));
}

}  // namespace
}  // namespace emutest
