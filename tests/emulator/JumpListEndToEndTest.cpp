// Jump lists under the emulator. The JumpList demo: its committed list shows on its button's
// right-click menu; the notes it registered fill Recent; a task clicked there starts the program
// with the task's arguments; an item the user removed is handed back by the next BeginList and
// left out of the program's next list; a deleted list leaves the menu with the button's own
// command only; with the user's privacy setting on, its tasks still show and no error box comes.
// The shell's rules met directly: a file of a type not registered to the application is refused
// (and not shown under Recent) until it is registered; the slots BeginList reports bound what
// the categories show.

#include "EmulatorFixture.h"
#include "ShellSettings.h"

#include <gtest/gtest.h>

#include <initguid.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <fstream>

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

// What a user removed in an earlier run stays removed, as on Windows: a test of the demo's list
// starts from none.
void ForgetRemovedItems() {
  RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\KplTaskbarEmulator\\RemovedJumpItems\\id:" + std::wstring(kAppId)).c_str());
}

// The demo's button once its jump list has come (its tasks); as it is when the wait ends.
JsonValue DemoButtonWithList() {
  JsonValue button;
  WaitUntil([&] {
    button = ButtonTitled("JumpList");
    return !Titles(button, "tasks").empty();
  });
  return button;
}

// The headings and item titles (a file's path when it has none) of the open jump list, in order.
std::vector<std::string> MenuRows(const JsonValue& state) {
  std::vector<std::string> rows;
  for (const JsonValue& row : state["jumpMenu"]["rows"].items)
    if (row["row"].text == "heading" || row["row"].text == "item")
      rows.push_back(row["title"].text.empty() ? row["path"].text : row["title"].text);
  return rows;
}

bool HasRow(const JsonValue& state, const std::string& text) {
  const std::vector<std::string> rows = MenuRows(state);
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// Sets a value of the user's Explorer settings for the test, and takes it away after.
class ExplorerSetting {
public:
  ExplorerSetting(const wchar_t* name, DWORD value) : name_(name) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kAdvanced, name, REG_DWORD, &value, sizeof value);
  }
  ~ExplorerSetting() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kAdvanced, name_); }
  ExplorerSetting(const ExplorerSetting&) = delete;
  ExplorerSetting& operator=(const ExplorerSetting&) = delete;

private:
  static constexpr wchar_t kAdvanced[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
  const wchar_t* name_;
};

// The privacy switch of the control interface, turned off again however the test ends.
class PrivacyOn {
public:
  PrivacyOn() { EXPECT_FALSE(Control(L"privacy on")["trackRecentItems"].boolean); }
  ~PrivacyOn() { Control(L"privacy off"); }
  PrivacyOn(const PrivacyOn&) = delete;
  PrivacyOn& operator=(const PrivacyOn&) = delete;
};

using DestinationListPointer = std::unique_ptr<ICustomDestinationList, emu::TComRelease>;
using ObjectCollectionPointer = std::unique_ptr<IObjectCollection, emu::TComRelease>;

DestinationListPointer CreateDestinationList() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ICustomDestinationList* list = nullptr;
  EXPECT_EQ(S_OK, CoCreateInstance(CLSID_DestinationList, nullptr, CLSCTX_INPROC_SERVER, IID_ICustomDestinationList,
                                   reinterpret_cast<void**>(&list)));
  return DestinationListPointer(list);
}

ObjectCollectionPointer CreateCollection() {
  IObjectCollection* collection = nullptr;
  EXPECT_EQ(S_OK, CoCreateInstance(CLSID_EnumerableObjectCollection, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IObjectCollection, reinterpret_cast<void**>(&collection)));
  return ObjectCollectionPointer(collection);
}

void AddLink(IObjectCollection* collection, const std::wstring& title) {
  IShellLinkW* link = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)));
  const std::unique_ptr<IShellLinkW, emu::TComRelease> held(link);
  link->SetPath(L"C:\\windows\\notepad.exe");
  link->SetArguments((L"/" + title).c_str());
  IPropertyStore* store = nullptr;
  ASSERT_EQ(S_OK, link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&store)));
  const std::unique_ptr<IPropertyStore, emu::TComRelease> heldStore(store);
  PROPVARIANT value;
  InitPropVariantFromString(title.c_str(), &value);
  store->SetValue(PKEY_Title, value);
  PropVariantClear(&value);
  store->Commit();
  collection->AddObject(link);
}

void AddFile(IObjectCollection* collection, const std::wstring& path) {
  IShellItem* item = nullptr;
  ASSERT_EQ(S_OK, SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item)));
  const std::unique_ptr<IShellItem, emu::TComRelease> held(item);
  collection->AddObject(item);
}

HRESULT AppendCategory(ICustomDestinationList* list, const wchar_t* title, IObjectCollection* collection) {
  IObjectArray* array = nullptr;
  collection->QueryInterface(IID_IObjectArray, reinterpret_cast<void**>(&array));
  const std::unique_ptr<IObjectArray, emu::TComRelease> held(array);
  return list->AppendCategory(title, array);
}

// A file type registered to an application as a program's installer (or kpl::RegisterFileType)
// writes it, under the user's classes; taken away with the test.
class RegisteredType {
public:
  RegisteredType(const std::wstring& extension, const std::wstring& appId)
      : extension_(kClasses + extension), progId_(kClasses + std::wstring(L"Kpl.E2E.Doc")) {
    RegSetKeyValueW(HKEY_CURRENT_USER, extension_.c_str(), nullptr, REG_SZ, L"Kpl.E2E.Doc", sizeof L"Kpl.E2E.Doc");
    RegSetKeyValueW(HKEY_CURRENT_USER, progId_.c_str(), L"AppUserModelID", REG_SZ, appId.c_str(),
                    static_cast<DWORD>((appId.size() + 1) * sizeof(wchar_t)));
  }
  ~RegisteredType() {
    RegDeleteTreeW(HKEY_CURRENT_USER, extension_.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, progId_.c_str());
  }
  RegisteredType(const RegisteredType&) = delete;
  RegisteredType& operator=(const RegisteredType&) = delete;

private:
  static constexpr wchar_t kClasses[] = L"Software\\Classes\\";
  std::wstring extension_;
  std::wstring progId_;
};

// A file of its own in the temporary folder, deleted with the test.
class TempFile {
public:
  explicit TempFile(const std::wstring& name) {
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    path_ = std::wstring(folder, length) + name;
    std::ofstream(path_.c_str()) << "a document\n";
  }
  ~TempFile() { DeleteFileW(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::wstring& Path() const { return path_; }

private:
  std::wstring path_;
};

TEST(JumpListEndToEnd, TheMenuShowsTheListStartsItsTasksAndKeepsRemovedItemsOut) {
  ForgetRemovedItems();
  Log log;
  TaskbarProcess taskbar;
  StopStrayTaskbar();
  taskbar.Start(log.Path());
  Program demo(BuildFile(L"demos/JumpList/JumpList.exe"));
  ASSERT_TRUE(demo.Started());

  JsonValue button = DemoButtonWithList();
  ASSERT_FALSE(Titles(button, "tasks").empty()) << "the demo's jump list never arrived";
  EXPECT_EQ((std::vector<std::string>{"Write a note", "Open the settings", "", "Greet"}), Titles(button, "tasks"));
  EXPECT_EQ("separator", button["jumpList"][1]["items"][2]["kind"].text);
  EXPECT_EQ("/page settings", button["jumpList"][1]["items"][1]["arguments"].text);
  EXPECT_EQ("recent", button["jumpList"][0]["known"].text);
  const std::vector<JsonValue> commits = log.Calls("ICustomDestinationList::CommitList");
  ASSERT_FALSE(commits.empty());
  EXPECT_EQ(0, commits.back()["result"].number);
  EXPECT_EQ("id:Kpl.JumpListDemo", commits.back()["appKey"].text);

  // The notes it registered to its id, as a user opens one, fill Recent.
  const HWND form = FindWindowW(nullptr, L"Jump list demo");
  ASSERT_NE(form, nullptr);
  const std::wstring window = std::to_wstring(button["window"].number);
  PostMessageW(FindWindowExW(form, nullptr, L"TButton", L"&Open document"), BM_CLICK, 0, 0);
  JsonValue state;
  ASSERT_TRUE(WaitUntil([&] {
    state = Control(L"jumplist " + window);
    return HasRow(state, "JumpListDemo.kplnote");
  })) << "the demo's note never showed under Recent";
  EXPECT_EQ("Recent", MenuRows(state).front());

  // A task clicked on the menu starts the program again with its arguments.
  state = Control(L"jumplist " + window);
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

TEST(JumpListEndToEnd, WithThePrivacySettingOnTheDemosTasksShowAndNoErrorBoxComes) {
  Log log;
  TaskbarProcess taskbar;
  StopStrayTaskbar();
  taskbar.Start(log.Path());
  ForgetRemovedItems();
  const PrivacyOn privacy;
  Program demo(BuildFile(L"demos/JumpList/JumpList.exe"));
  ASSERT_TRUE(demo.Started());
  const JsonValue button = DemoButtonWithList();
  ASSERT_FALSE(Titles(button, "tasks").empty()) << "the demo's jump list never arrived";
  const HWND form = FindWindowW(nullptr, L"Jump list demo");
  ASSERT_NE(form, nullptr);

  // A recent action fills the demo's category, which the shell refuses; a note opened is not
  // tracked. The demo carries on: the rest of its list is committed.
  log.Mark();
  PostMessageW(FindWindowExW(form, nullptr, L"TButton", L"&Greet"), BM_CLICK, 0, 0);
  PostMessageW(FindWindowExW(form, nullptr, L"TButton", L"&Open document"), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !log.Calls("SHAddToRecentDocs").empty(); }));
  EXPECT_FALSE(log.Calls("SHAddToRecentDocs")[0]["tracked"].boolean);
  EXPECT_FALSE(log.Calls("SHAddToRecentDocs")[0]["tracked"].IsNull()) << "reported as not tracked";
  const std::vector<JsonValue> commits = log.Calls("ICustomDestinationList::CommitList");
  ASSERT_EQ(1u, commits.size()) << "the action's change, committed";
  EXPECT_EQ(0, commits[0]["result"].number);
  EXPECT_EQ(nullptr, FindWindowW(L"#32770", nullptr)) << "an error box";
  EXPECT_EQ(form, FindWindowW(nullptr, L"Jump list demo - Greet")) << "the action was done";

  const JsonValue state = Control(L"jumplist " + std::to_wstring(button["window"].number));
  EXPECT_EQ((std::vector<std::string>{"Tasks", "Write a note", "Open the settings", "Greet"}), MenuRows(state))
      << "no custom category and an empty Recent";
}

TEST(JumpListEndToEnd, AFileShowsOnlyWhereItsTypeIsRegisteredToTheApplicationWithinTheSlots) {
  constexpr wchar_t kFilesId[] = L"Kpl.E2E.Files";
  Log log;
  TaskbarProcess taskbar;
  StopStrayTaskbar();
  taskbar.Start(log.Path());
  TestWindow window(L"Jump list files");
  SetWindowAppId(window.Handle(), kFilesId);
  const TempFile file(L"JumpListE2E.kple2e");

  // The document opened, then a list of a link and the file, with Recent.
  IShellItem* opened = nullptr;
  ASSERT_EQ(S_OK, SHCreateItemFromParsingName(file.Path().c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(&opened)));
  const std::unique_ptr<IShellItem, emu::TComRelease> heldOpened(opened);
  SHARDAPPIDINFO info{opened, kFilesId};
  SHAddToRecentDocs(SHARD_APPIDINFO, &info);
  struct Commit {
    HRESULT appended;
    UINT slots;
  };
  auto commit = [&] {
    const DestinationListPointer list = CreateDestinationList();
    Commit result{E_FAIL, 0};
    EXPECT_EQ(S_OK, list->SetAppID(kFilesId));
    IObjectArray* removed = nullptr;
    EXPECT_EQ(S_OK, list->BeginList(&result.slots, IID_IObjectArray, reinterpret_cast<void**>(&removed)));
    const std::unique_ptr<IObjectArray, emu::TComRelease> heldRemoved(removed);
    const ObjectCollectionPointer files = CreateCollection();
    AddLink(files.get(), L"Open all");
    AddFile(files.get(), file.Path());
    result.appended = AppendCategory(list.get(), L"Files", files.get());
    EXPECT_EQ(S_OK, list->AppendKnownCategory(KDC_RECENT));
    EXPECT_EQ(S_OK, list->CommitList());
    return result;
  };
  auto menu = [&] { return MenuRows(Control(L"jumplist " + std::to_wstring(Handle(window.Handle())))); };
  const std::string fileName = "JumpListE2E.kple2e";
  auto endsWithFile = [&](const std::string& row) { return row.size() >= fileName.size() && row.ends_with(fileName); };

  EXPECT_EQ(emu::kFileTypeNotRegistered, commit().appended);
  EXPECT_EQ(std::vector<std::string>{}, menu()) << "no category, and Recent empty";

  const RegisteredType type(L".kple2e", kFilesId);
  EXPECT_EQ(S_OK, commit().appended);
  std::vector<std::string> rows = menu();
  ASSERT_EQ(5u, rows.size());
  EXPECT_EQ((std::vector<std::string>{"Files", "Open all"}), std::vector<std::string>(rows.begin(), rows.begin() + 2));
  EXPECT_TRUE(endsWithFile(rows[2])) << rows[2];
  EXPECT_EQ("Recent", rows[3]);
  EXPECT_EQ(fileName, rows[4]);

  // Two slots: the category's two items fill them and Recent has no room.
  const ExplorerSetting slots(L"Start_JumpListItems", 2);
  EXPECT_EQ(2u, commit().slots);
  rows = menu();
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ("Files", rows[0]);

  // The user's privacy setting refuses the category whatever its files.
  const PrivacyOn privacy;
  EXPECT_EQ(E_ACCESSDENIED, commit().appended);
  EXPECT_EQ(std::vector<std::string>{}, menu());
}

}  // namespace
}  // namespace emutest
