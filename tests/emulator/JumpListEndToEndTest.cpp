// The JumpList demo under the emulator: its committed list shows on its button's right-click
// menu; a task clicked there starts the program with the task's arguments; an item the user
// removed is handed back by the next BeginList and left out of the program's next list; a
// deleted list leaves the menu with the button's own command only.

#include "EmulatorFixture.h"

#include <gtest/gtest.h>

#include <shobjidl.h>

namespace emutest {
namespace {

constexpr wchar_t kAppId[] = L"Kpl.JumpListDemo";

// The titles of one category of a button's jump list, by its kind and title.
std::vector<std::string> Titles(const JsonValue& button, const std::string& kind, const std::string& title = "") {
  std::vector<std::string> titles;
  for (const JsonValue& category : button["jumpList"].items)
    if (category["kind"].text == kind && category["title"].text == title)
      for (const JsonValue& item : category["items"].items) titles.push_back(item["title"].text);
  return titles;
}

// The index of the open jump list's item of that title; -1 when it shows none.
int MenuItem(const JsonValue& state, const std::string& title) {
  for (const JsonValue& row : state["jumpMenu"]["rows"].items)
    if (row["row"].text == "item" && row["title"].text == title) return static_cast<int>(row["index"].number);
  return -1;
}

std::vector<JsonValue> Entries(const Log& log, const std::string& kind) {
  std::vector<JsonValue> found;
  for (JsonValue& entry : log.Entries())
    if (entry["kind"].text == kind) found.push_back(std::move(entry));
  return found;
}

// Ends a program the taskbar started, whose handle the test does not hold.
void EndProcess(std::int64_t processId) {
  const emu::TKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
  if (!process) return;
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 5000);
}

TEST(JumpListEndToEnd, TheMenuShowsTheListStartsItsTasksAndKeepsRemovedItemsOut) {
  // What a user removed in an earlier run stays removed, as on Windows: start from none.
  RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\KplTaskbarEmulator\\RemovedJumpItems\\id:" + std::wstring(kAppId)).c_str());
  Log log;
  TaskbarProcess taskbar;
  StopStrayTaskbar();
  taskbar.Start(log.Path());
  Program demo(BuildFile(L"demos/JumpList/JumpList.exe"));
  ASSERT_TRUE(demo.Started());

  JsonValue button;
  ASSERT_TRUE(WaitUntil([&] {
    button = ButtonTitled("JumpList");
    return !Titles(button, "tasks").empty();
  })) << "the demo's jump list never arrived";
  EXPECT_EQ((std::vector<std::string>{"Write a note", "Open the settings", "", "Greet"}), Titles(button, "tasks"));
  EXPECT_EQ("separator", button["jumpList"][1]["items"][2]["kind"].text);
  EXPECT_EQ("/page settings", button["jumpList"][1]["items"][1]["arguments"].text);
  EXPECT_EQ("recent", button["jumpList"][0]["known"].text);
  const std::vector<JsonValue> commits = log.Calls("ICustomDestinationList::CommitList");
  ASSERT_FALSE(commits.empty());
  EXPECT_EQ(0, commits.back()["result"].number);
  EXPECT_EQ("id:Kpl.JumpListDemo", commits.back()["appKey"].text);

  // A task clicked on the menu starts the program again with its arguments.
  const std::wstring window = std::to_wstring(button["window"].number);
  JsonValue state = Control(L"jumplist " + window);
  ASSERT_TRUE(state["jumpMenu"]["open"].boolean);
  const int greet = MenuItem(state, "Greet");
  ASSERT_GE(greet, 0);
  ASSERT_TRUE(Control(L"jumpclick " + std::to_wstring(greet))["ok"].boolean);
  const std::vector<JsonValue> launched = Entries(log, "launched");
  ASSERT_EQ(1u, launched.size());
  EXPECT_EQ("/action Greet", launched[0]["arguments"].text);
  ASSERT_TRUE(launched[0]["started"].boolean);
  const bool greeted = WaitUntil([] { return FindWindowW(nullptr, L"Jump list demo - Greet") != nullptr; });
  EndProcess(launched[0]["pid"].number);
  EXPECT_TRUE(greeted) << "the started program did not do what its arguments asked";

  // Removed as a user removes it; the program's next list leaves it out and is accepted.
  state = Control(L"jumplist " + window);
  const int note = MenuItem(state, "Write a note");
  ASSERT_GE(note, 0);
  state = Control(L"jumpremove " + std::to_wstring(note));
  EXPECT_EQ(-1, MenuItem(state, "Write a note"));
  Control(L"dismiss");
  log.Mark();
  const HWND form = FindWindowW(nullptr, L"Jump list demo");
  ASSERT_NE(form, nullptr);
  const HWND greetButton = FindWindowExW(form, nullptr, L"TButton", L"&Greet");
  ASSERT_NE(greetButton, nullptr);
  PostMessageW(greetButton, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !log.Calls("ICustomDestinationList::CommitList").empty(); }));
  EXPECT_EQ(0, log.Calls("ICustomDestinationList::CommitList").back()["result"].number);
  button = ButtonTitled("JumpList");
  EXPECT_EQ((std::vector<std::string>{"Open the settings", "", "Greet"}), Titles(button, "tasks"));
  EXPECT_EQ((std::vector<std::string>{"Repeat Greet"}), Titles(button, "custom", "Recent actions"));

  // Deleted, the list leaves the menu with the button's own command.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ICustomDestinationList* list = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_DestinationList, nullptr, CLSCTX_INPROC_SERVER, IID_ICustomDestinationList,
                                   reinterpret_cast<void**>(&list)));
  const std::unique_ptr<ICustomDestinationList, emu::TComRelease> held(list);
  EXPECT_EQ(S_OK, list->DeleteList(kAppId));
  state = Control(L"jumplist " + window);
  ASSERT_EQ(2u, state["jumpMenu"]["rows"].size()) << "a line and Close window";
  EXPECT_EQ("close", state["jumpMenu"]["rows"][1]["row"].text);
}

}  // namespace
}  // namespace emutest
