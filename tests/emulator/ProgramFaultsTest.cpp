// Programs that misbehave while the taskbar serves them: one that stops reading its messages in
// the middle of a request or a toolbar click, one killed with a toolbar and tabs on its button,
// two flooding calls at once. The taskbar answers throughout, keeps its state whole and serves
// every other program as before.

#include "EmulatorTest.h"

#include <atomic>
#include <thread>

namespace emutest {
namespace {

std::wstring Id(HWND window) { return std::to_wstring(Handle(window)); }
std::wstring ProbePath() { return BuildFile(L"tests/emulator/shell_probe.exe"); }

// A window on a thread of its own, which the test can stop from reading its messages, as a
// program stuck in a long handler stops, and let go on again.
class HangingWindow {
public:
  using Handler = std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

  HangingWindow(const std::wstring& title, Handler handler) : handler_(std::move(handler)) {
    thread_ = std::thread([this, title] { Run(title); });
    WaitForSingleObject(ready_.get(), INFINITE);
  }
  ~HangingWindow() {
    SetEvent(wake_.get());
    SetEvent(quit_.get());
    thread_.join();
  }
  HangingWindow(const HangingWindow&) = delete;
  HangingWindow& operator=(const HangingWindow&) = delete;

  HWND Handle() const { return window_; }
  // Returns once the thread has stopped reading messages.
  void Hang() {
    SetEvent(hang_.get());
    WaitForSingleObject(hanging_.get(), INFINITE);
  }
  void Wake() { SetEvent(wake_.get()); }

private:
  static emu::TKernelHandle Event() { return emu::TKernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr)); }

  void Run(const std::wstring& title) {
    TestWindow window(title);
    window.onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) {
      handler_(window.Handle(), message, wParam, lParam);
    };
    window_ = window.Handle();
    SetEvent(ready_.get());
    const HANDLE waits[] = {hang_.get(), quit_.get()};
    for (;;) {
      const DWORD woken = MsgWaitForMultipleObjects(2, waits, FALSE, INFINITE, QS_ALLINPUT);
      if (woken == WAIT_OBJECT_0 + 1) return;
      if (woken == WAIT_OBJECT_0) {
        SetEvent(hanging_.get());
        WaitForSingleObject(wake_.get(), INFINITE);
      }
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }

  Handler handler_;
  emu::TKernelHandle ready_ = Event(), hang_ = Event(), hanging_ = Event(), wake_ = Event(), quit_ = Event();
  HWND window_ = nullptr;
  std::thread thread_;
};

class HungProgram : public EmulatorTest {
protected:
  void SetUp() override {
    EmulatorTest::SetUp();
    ASSERT_TRUE(WaitUntil([&] { return !ButtonOf(hanging.Handle()).IsNull() && !ButtonOf(responsive.Handle()).IsNull(); }));
  }

  // The log's entries of that kind ("sent", "unanswered", "owed") for a message to the hanging window.
  std::size_t Count(const std::string& kind, const std::string& message) const {
    std::size_t count = 0;
    for (const JsonValue& entry : log->Entries())
      if (entry["kind"].text == kind && entry["message"].text == message && entry["window"].number == Handle(hanging.Handle()))
        ++count;
    return count;
  }

  // Another program's call is taken and shows while the hanging window does not answer.
  void ExpectOthersServed(ULONGLONG completed) {
    EXPECT_EQ(S_OK, list->SetProgressValue(responsive.Handle(), completed, 10));
    EXPECT_EQ(static_cast<std::int64_t>(completed), ButtonOf(responsive.Handle())["progress"]["completed"].number);
  }

  Dwm dwm;
  TaskbarListPointer list = CreateTaskbarList();
  std::atomic<int> thumbnailWidth{100};
  std::atomic<WPARAM> clicked{0};
  HangingWindow hanging{L"Hanging window", [this](HWND window, UINT message, WPARAM wParam, LPARAM) {
                          if (message == WM_COMMAND) clicked = wParam;
                          if (message != WM_DWMSENDICONICTHUMBNAIL) return;
                          const emu::TBitmapHandle picture = MakeDib(Solid(thumbnailWidth, 60, 0xFF0000FF), true);
                          dwm.SetIconicThumbnail(window, picture.get(), 0);
                        }};
  TestWindow responsive{L"Responsive window"};
};

TEST_F(HungProgram, ItsLastThumbnailStaysAndItIsWaitedForOnceUntilItAnswers) {
  const HWND window = hanging.Handle();
  dwm.SetBool(window, DWMWA_FORCE_ICONIC_REPRESENTATION, TRUE);
  dwm.SetBool(window, DWMWA_HAS_ICONIC_BITMAP, TRUE);
  auto pictureWidth = [](const JsonValue& state) { return state["popup"]["thumbnails"][0]["picture"]["width"].number; };
  ASSERT_EQ(100, pictureWidth(Control(L"open " + Id(window))));

  thumbnailWidth = 80;
  hanging.Hang();
  log->Mark();
  const JsonValue opened = Control(L"open " + Id(window));
  ASSERT_TRUE(opened["ok"].boolean) << "the command is answered though the window does not answer";
  EXPECT_EQ(100, pictureWidth(opened)) << "the last thumbnail stays";
  EXPECT_EQ(1u, Count("unanswered", "WM_DWMSENDICONICTHUMBNAIL"));
  ExpectOthersServed(3);

  // Asked again while it still owes the answer: nothing is sent, nothing waited for.
  Control(L"open " + Id(window));
  EXPECT_EQ(1u, Count("sent", "WM_DWMSENDICONICTHUMBNAIL"));
  EXPECT_EQ(1u, Count("owed", "WM_DWMSENDICONICTHUMBNAIL"));
  EXPECT_EQ(1u, Count("unanswered", "WM_DWMSENDICONICTHUMBNAIL"));
  ExpectOthersServed(4);

  // Awake, it reads its messages again and is asked again: its new thumbnail shows.
  hanging.Wake();
  JsonValue reopened;
  EXPECT_TRUE(WaitUntil([&] {
    log->Mark();
    reopened = Control(L"open " + Id(window));
    return Count("owed", "WM_DWMSENDICONICTHUMBNAIL") == 0;
  }));
  EXPECT_EQ(1u, Count("sent", "WM_DWMSENDICONICTHUMBNAIL"));
  EXPECT_EQ(80, pictureWidth(reopened));
}

TEST_F(HungProgram, AToolbarClickIsAnsweredAtOnceAndHandledWhenTheProgramWakes) {
  const HWND window = hanging.Handle();
  THUMBBUTTON button{};
  button.dwMask = THB_FLAGS;
  button.iId = 1;
  button.dwFlags = THBF_ENABLED;
  ASSERT_EQ(S_OK, list->ThumbBarAddButtons(window, 1, &button));
  ASSERT_TRUE(Control(L"open " + Id(window))["popup"]["open"].boolean);

  hanging.Hang();
  EXPECT_TRUE(Control(L"click 1")["ok"].boolean);
  EXPECT_EQ(1u, log->Sent("WM_COMMAND").size());
  EXPECT_TRUE(log->Handled("WM_COMMAND").empty());
  EXPECT_TRUE(Control(L"state")["popup"]["open"].boolean);
  ExpectOthersServed(5);

  hanging.Wake();
  ASSERT_TRUE(WaitUntil([&] { return !log->Handled("WM_COMMAND").empty(); }));
  EXPECT_EQ(MAKEWPARAM(1, THBN_CLICKED), clicked.load());
}

class MisbehavingProcesses : public EmulatorTest {};

TEST_F(MisbehavingProcesses, AKilledProgramsButtonTabsAndToolbarGoAndTheOthersStay) {
  TestWindow survivor{L"Survivor window"};
  const TaskbarListPointer list = CreateTaskbarList();
  ASSERT_TRUE(WaitUntil([&] { return !ButtonOf(survivor.Handle()).IsNull(); }));
  ASSERT_EQ(S_OK, list->SetProgressValue(survivor.Handle(), 7, 10));

  // Two copies of one program share a button; the first, which stays, is its face.
  Program sibling(ProbePath(), L"--title \"Sibling probe\"");
  JsonValue face;
  ASSERT_TRUE(WaitUntil([&] { return !(face = ButtonTitled("Sibling probe")).IsNull(); }));
  Program probe(ProbePath(), L"--title \"Killed probe\" --toolbar-tabs");
  JsonValue killed;
  ASSERT_TRUE(WaitUntil([&] {
    killed = ButtonTitled("Killed probe");
    return !killed.IsNull() && killed["tabs"].size() == 2 && killed["toolbar"]["buttons"].size() == 2;
  }));
  ASSERT_EQ(3u, Control(L"open " + std::to_wstring(face["window"].number))["popup"]["thumbnails"].size());

  probe.Kill();
  ASSERT_TRUE(WaitUntil([&] { return ButtonTitled("Killed probe").IsNull(); }));
  const JsonValue state = Control(L"state");
  for (const JsonValue& left : state["buttons"].items)
    EXPECT_NE(killed["pid"].number, left["pid"].number) << left["title"].text << " is the killed program's";
  ASSERT_TRUE(state["popup"]["open"].boolean);
  ASSERT_EQ(1u, state["popup"]["thumbnails"].size()) << "its tabs left the popup";
  EXPECT_EQ(face["window"].number, state["popup"]["thumbnails"][0]["window"].number);
  EXPECT_EQ(7, ButtonOf(survivor.Handle())["progress"]["completed"].number);
  EXPECT_EQ(S_OK, list->SetProgressValue(survivor.Handle(), 8, 10));
  EXPECT_EQ(8, ButtonOf(survivor.Handle())["progress"]["completed"].number);
}

TEST_F(MisbehavingProcesses, TwoProgramsFloodingCallsAtOnceAreEachServedInFull) {
  constexpr int kCalls = 200;
  // Set once both buttons are there, so the two floods start together.
  const emu::TKernelHandle start(CreateEventW(nullptr, TRUE, FALSE, L"KplFloodStart"));
  Program first(ProbePath(), L"--title \"Flood one\" --flood " + std::to_wstring(kCalls));
  Program second(ProbePath(), L"--title \"Flood two\" --flood " + std::to_wstring(kCalls));
  ASSERT_TRUE(WaitUntil([&] { return !ButtonTitled("Flood one").IsNull() && !ButtonTitled("Flood two").IsNull(); }));
  SetEvent(start.get());

  TestWindow bystander{L"Bystander window"};
  const TaskbarListPointer list = CreateTaskbarList();
  ASSERT_TRUE(WaitUntil([&] { return !ButtonOf(bystander.Handle()).IsNull(); }));
  EXPECT_EQ(S_OK, list->SetProgressValue(bystander.Handle(), 1, 2)) << "served during the floods";

  for (const char* title : {"Flood one", "Flood two"}) {
    SCOPED_TRACE(title);
    JsonValue button;
    ASSERT_TRUE(WaitUntil([&] {
      button = ButtonTitled(title);
      return button["title"].text.find(" flooded ") != std::string::npos;
    }, 120000));
    EXPECT_EQ(std::string(title) + " flooded 0", button["title"].text) << "calls failed";
    EXPECT_EQ(kCalls, button["progress"]["completed"].number);
    EXPECT_EQ(kCalls, button["progress"]["total"].number);
    EXPECT_EQ(400, button["dwm"]["livePreview"]["width"].number);
    std::size_t calls = 0;
    for (const JsonValue& call : log->Calls("SetProgressValue")) {
      if (call["pid"].number != button["pid"].number) continue;
      ++calls;
      EXPECT_EQ(0, call["result"].number);
    }
    EXPECT_EQ(static_cast<std::size_t>(kCalls), calls);
  }
  EXPECT_EQ(1, ButtonOf(bystander.Handle())["progress"]["completed"].number);
}

}  // namespace
}  // namespace emutest
