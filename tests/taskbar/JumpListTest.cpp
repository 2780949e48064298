// The jump list against the recording destination list, which refuses what Windows refuses: what
// one commit sends and in which order, the checks made before anything is sent, a failure at each
// call, the items the user removed (in this run and the next), what the shell leaves out by its
// own rules (privacy, unregistered file types), the id the list goes to, Active with
// BeginUpdate/EndUpdate, and recent documents.

#include "FakeShell.h"

#include "taskbar/kplJumpList.h"
#include "taskbar/kplJumpListShell.h"

#include "core/Exceptions.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace kpl;
using kpltest::FakeShell;
using kpltest::JumpCategory;
using kpltest::JumpObject;
using Strings = std::vector<std::string>;
using Kind = JumpObject::Kind;

namespace {

// Public: the table of the checks below builds its lists through it.
class JumpListTest : public testing::Test {
public:
  // Windows 6.1 by default; a test that needs an older system calls Start again.
  void SetUp() override { Start({6, 1}); }
  // The list and the units are freed before the version override is replaced, so no list outlives
  // the unit scope it was made under. The override is set before the units start, and the calls
  // made while setting up are forgotten.
  void Start(vcl::TWindowsVersion windowsVersion) {
    list.reset();
    units.reset();
    version.emplace(windowsVersion);
    units.emplace(std::initializer_list<vcl::TUnitRef>{&kplJumpListUnit});
    list = std::make_unique<TkplJumpList>(nullptr);
    shell.ClearCalls();
  }
  // The list is freed before the units finish.
  void TearDown() override {
    list.reset();
    units.reset();
  }

  // Made whole inside an update: an active list would commit a link without a title otherwise.
  TkplJumpListItem* AddLink(TkplJumpListItems* items, const std::wstring& title, const std::wstring& arguments) {
    list->BeginUpdate();
    TkplJumpListItem* item = items->Add();
    item->SetTitle(title);
    item->SetArguments(arguments);
    list->EndUpdate();
    return item;
  }
  TkplJumpListItem* AddTask(const std::wstring& title, const std::wstring& arguments) {
    return AddLink(list->Tasks(), title, arguments);
  }
  TkplJumpListItem* AddItem(TkplJumpListCategory* category, const std::wstring& title, const std::wstring& arguments) {
    return AddLink(category->Items(), title, arguments);
  }
  // Kind and path are set inside one update, so an active list never commits a file item that has
  // no path.
  TkplJumpListItem* AddFile(TkplJumpListCategory* category, const std::wstring& path) {
    list->BeginUpdate();
    TkplJumpListItem* item = category->Items()->Add();
    item->SetKind(kpjikFile);
    item->SetFilePath(path);
    list->EndUpdate();
    return item;
  }
  // Keeps what the list reports of the shell's own rules in `refusals`, commit by commit.
  void HearRefusals() {
    list->SetOnCategoriesRefused(
        [this](vcl::TObject*, const std::vector<TkplRefusedJumpCategory>& refused) { refusals.push_back(refused); });
  }
  TkplJumpListCategory* AddCategory(const std::wstring& title) {
    list->BeginUpdate();
    TkplJumpListCategory* category = list->Categories()->Add();
    category->SetTitle(title);
    list->EndUpdate();
    return category;
  }
  // A list of every kind: a category of two links, both known categories, three tasks.
  void FillList() {
    list->SetAppID(L"Kpl.JumpListTest");
    TkplJumpListCategory* category = AddCategory(L"Recent actions");
    // These items are added outside an update; that is harmless only because the list is still
    // inactive here.
    for (const wchar_t* name : {L"first", L"second"}) {
      TkplJumpListItem* item = category->Items()->Add();
      item->SetTitle(std::wstring(L"Repeat ") + name);
      item->SetArguments(std::wstring(L"/repeat ") + name);
    }
    list->SetShowFrequent(true);
    list->SetShowRecent(true);
    TkplJumpListItem* task = AddTask(L"New window", L"/new");
    task->SetDescription(L"Opens another window");
    task->SetIconPath(L"C:\\icons.dll");
    task->SetIconIndex(3);
    task->SetWorkingDirectory(L"C:\\work");
    // A separator carries no title and is allowed in the tasks; the check cases below show it is
    // refused in a category.
    list->Tasks()->Add()->SetKind(kpjikSeparator);
    // Empty arguments are allowed for a task. ApplicationPath replaces both the link target and
    // its icon (the assertions on tasks[2] below).
    AddTask(L"Notepad", L"")->SetApplicationPath(L"C:\\windows\\notepad.exe");
  }
  // Committed holds what the shell shows after the last successful CommitList; it is left
  // unchanged by an aborted list.
  const std::vector<JumpCategory>& Shown() const { return shell.destinationList.Committed(); }
  Strings Calls() const { return shell.destinationList.Methods(); }

  FakeShell shell;
  std::vector<std::vector<TkplRefusedJumpCategory>> refusals;
  std::optional<vcl::TWindowsVersionOverride> version;
  std::optional<vcl::TUnitScope> units;
  std::unique_ptr<TkplJumpList> list;
};

// The expected shape of a link built by the list: with no ApplicationPath or IconPath set, both
// its path and its icon point at the running program.
JumpObject Link(const std::wstring& title, const std::wstring& arguments) {
  return {.kind = Kind::Link, .title = title, .path = RunningProgramPath(), .arguments = arguments,
          .iconPath = RunningProgramPath()};
}

TEST_F(JumpListTest, CommitSendsTheWholeListInOneTransaction) {
  FillList();
  // Only the calls made by the commit itself are checked.
  shell.ClearCalls();
  list->Commit();

  // The application id is set before BeginList; then come custom categories, Frequent and Recent,
  // and the tasks last, all inside one BeginList/CommitList pair.
  EXPECT_EQ(Calls(), (Strings{"SetAppID", "BeginList", "AppendCategory", "AppendKnownCategory", "AppendKnownCategory",
                              "AddUserTasks", "CommitList"}));
  EXPECT_EQ(shell.destinationList.CommittedAppId(), L"Kpl.JumpListTest");
  ASSERT_EQ(Shown().size(), 4u);
  EXPECT_EQ(Shown()[0].title, L"Recent actions");
  EXPECT_EQ(Shown()[0].objects,
            (std::vector<JumpObject>{Link(L"Repeat first", L"/repeat first"), Link(L"Repeat second", L"/repeat second")}));
  EXPECT_EQ(Shown()[1].knownCategory, KDC_FREQUENT);
  EXPECT_EQ(Shown()[2].knownCategory, KDC_RECENT);

  const std::vector<JumpObject>& tasks = Shown()[3].objects;
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0], (JumpObject{.kind = Kind::Link, .title = L"New window", .path = RunningProgramPath(),
                                  .arguments = L"/new", .description = L"Opens another window",
                                  .iconPath = L"C:\\icons.dll", .iconIndex = 3, .workingDirectory = L"C:\\work"}));
  EXPECT_EQ(tasks[1].kind, Kind::Separator);
  EXPECT_EQ(tasks[2].path, L"C:\\windows\\notepad.exe");
  EXPECT_EQ(tasks[2].iconPath, L"C:\\windows\\notepad.exe") << "the program's own icon";
  // A reference count of 0 means every object handed to the destination list was released.
  EXPECT_EQ(shell.destinationList.RefCount(), 0u);
}

TEST_F(JumpListTest, ListGoesToItsIdElseTheProcessIdElseNone) {
  struct Case {
    std::wstring appId;
    std::optional<std::wstring> processId;
    std::optional<std::wstring> sent;
  };
  const Case cases[] = {
      {L"Own.Id", L"Process.Id", L"Own.Id"},
      {L"", L"Process.Id", L"Process.Id"},
      {L"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AppID '" << std::string(c.appId.begin(), c.appId.end()) << "'");
    // processId stands for the process's explicit id; nullopt means the process has none.
    shell.appId = c.processId;
    list->SetAppID(c.appId);
    shell.ClearCalls();
    list->Commit();
    // Clear after Commit, so the last call is DeleteList and can be checked for the same id.
    list->Clear();
    const auto& calls = shell.destinationList.Calls();
    // With neither an own id nor a process id, SetAppID is skipped and BeginList is the first
    // call.
    EXPECT_EQ(calls.front().method, c.sent ? "SetAppID" : "BeginList");
    if (c.sent) {
      EXPECT_EQ(calls.front().text, *c.sent);
    }
    EXPECT_EQ(calls.back().method, "DeleteList");
    // DeleteList carries no text when there is no id to delete for.
    EXPECT_EQ(calls.back().hasText, c.sent.has_value());
    if (c.sent) {
      EXPECT_EQ(calls.back().text, *c.sent);
    }
    EXPECT_TRUE(Shown().empty()) << "Clear deletes the list";
  }
}

TEST_F(JumpListTest, WhatTheShellWouldRefuseIsNamedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    std::function<void(JumpListTest&)> make;
    std::wstring named;
  };
  // Each string is one character past its limit; the expected messages quote the limits
  // themselves.
  const std::wstring longTitle(kMaxJumpTitle + 1, L't');
  const std::wstring longText(kMaxJumpArguments + 1, L'a');
  // Each case builds one faulty list. `named` is a substring of the expected message, which names
  // the item by path (Tasks[1], Categories[0].Items[0]) and, in quotes, by title or kind.
  const Case cases[] = {
      {"link without a title", [](JumpListTest& t) { t.AddTask(L"Fine", L""); t.AddTask(L"", L"/x"); },
       L"Tasks[1] ('link'): a link needs a Title"},
      {"title too long", [&](JumpListTest& t) { t.AddTask(longTitle, L""); }, L"Title is longer than 259"},
      {"arguments too long", [&](JumpListTest& t) { t.AddTask(L"Go", longText); },
       L"Tasks[0] ('Go'): Arguments is longer than 1023"},
      {"description too long", [&](JumpListTest& t) { t.AddTask(L"Go", L"")->SetDescription(longText); },
       L"Description is longer"},
      {"program path too long",
       [&](JumpListTest& t) { t.AddTask(L"Go", L"")->SetApplicationPath(std::wstring(MAX_PATH, L'p')); },
       L"ApplicationPath is longer"},
      {"category without a title", [](JumpListTest& t) { t.AddCategory(L"")->Items()->Add()->SetTitle(L"x"); },
       L"Categories[0] needs a Title"},
      {"link without arguments in a category",
       [](JumpListTest& t) { t.AddCategory(L"Things")->Items()->Add()->SetTitle(L"Plain"); },
       L"Categories[0].Items[0] ('Plain'): a link in a category needs Arguments"},
      {"separator in a category",
       [](JumpListTest& t) { t.AddCategory(L"Things")->Items()->Add()->SetKind(kpjikSeparator); },
       L"Categories[0].Items[0] ('separator'): a separator belongs to the tasks only"},
      {"file in the tasks",
       [](JumpListTest& t) {
         // Built outside an update; the list is inactive, so no commit runs in between.
         TkplJumpListItem* item = t.list->Tasks()->Add();
         item->SetKind(kpjikFile);
         item->SetFilePath(L"C:\\a.txt");
       },
       L"Tasks[0] ('C:\\a.txt'): a file belongs to a category"},
      {"file without a path", [](JumpListTest& t) { t.AddCategory(L"Files")->Items()->Add()->SetKind(kpjikFile); },
       L"a file item needs a FilePath"},
      {"id too long", [](JumpListTest& t) { t.list->SetAppID(std::wstring(kMaxAppIdLength + 1, L'i')); },
       L"AppID is longer than 128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list for each case, so a fault from an earlier case cannot linger.
    list = std::make_unique<TkplJumpList>(nullptr);
    c.make(*this);
    shell.ClearCalls();
    // Clearing creations proves that the checks run before even a shell link object is made.
    shell.creations.clear();
    try {
      list->Commit();
      ADD_FAILURE() << "no error";
    } catch (const EkplTbrJumpListError& error) {
      EXPECT_NE(error.Message().find(c.named), std::wstring::npos) << error.what();
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(shell.creations.empty()) << "not even a link was made";
  }
}

TEST_F(JumpListTest, AFailingCallAbortsTheListAndTheShellKeepsTheOneItHad) {
  FillList();
  // This first successful commit is the list the shell keeps through every failure below.
  list->Commit();
  const std::vector<JumpCategory> before = Shown();
  // A fourth task, so the final commit can be told apart from the list the shell kept.
  AddTask(L"Another", L"/another");

  struct Case {
    std::string method;  // the call that fails; empty: making a link fails
    bool begun;          // whether the list was begun, and so must be aborted
  };
  // SetAppID and BeginList fail before a list is begun, so nothing needs aborting. Every later
  // failure, including a failure to make a link, must end with AbortList.
  const Case cases[] = {{"SetAppID", false},           {"BeginList", false},    {"AppendCategory", true},
                        {"AppendKnownCategory", true}, {"AddUserTasks", true},  {"CommitList", true},
                        {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.empty() ? "CoCreateInstance(CLSID_ShellLink)" : c.method);
    shell.ClearCalls();
    // With the shell-link class missing, making the first link fails with REGDB_E_CLASSNOTREG
    // after BeginList.
    if (c.method.empty())
      shell.missingClasses = {CLSID_ShellLink};
    else
      shell.destinationList.FailCall(c.method, 1, E_OUTOFMEMORY);
    try {
      list->Commit();
      ADD_FAILURE() << "no error";
    } catch (const vcl::EOleSysError& error) {
      // The HRESULT reaches the caller unchanged, inside an EOleSysError.
      EXPECT_EQ(error.ErrorCode(), c.method.empty() ? REGDB_E_CLASSNOTREG : E_OUTOFMEMORY);
    }
    // Restored so that the next case, and the final commit, can make links again.
    shell.missingClasses.clear();
    EXPECT_EQ(Calls().back(), c.begun ? "AbortList" : c.method);
    EXPECT_EQ(Shown(), before) << "no half list";
    EXPECT_EQ(shell.destinationList.RefCount(), 0u);
  }
  // No failure leaves state behind: this commit sends all four tasks.
  list->Commit();
  EXPECT_EQ(Shown().back().objects.size(), 4u) << "the next commit sends the whole list";
}

TEST_F(JumpListTest, RemovedItemsAreReportedTakenOutAndNeverSentAgain) {
  AddTask(L"Keep", L"/keep");
  AddTask(L"Drop", L"/drop");
  TkplJumpListCategory* category = AddCategory(L"Files and links");
  AddItem(category, L"Linked", L"/linked");
  TkplJumpListItem* file = category->Items()->Add();
  file->SetKind(kpjikFile);
  file->SetFilePath(L"C:\\Docs\\Report.txt");
  std::vector<std::vector<TkplRemovedJumpItem>> reported;
  list->SetOnItemsRemoved([&](vcl::TObject* sender, const std::vector<TkplRemovedJumpItem>& items) {
    EXPECT_EQ(sender, list.get());
    reported.push_back(items);
  });
  // The shell reports the link by its arguments and title, the file by its path in any case.
  shell.destinationList.removed = {Link(L"Drop", L"/drop"), {.kind = Kind::File, .path = L"c:\\docs\\report.TXT"}};
  list->Commit();

  ASSERT_EQ(reported.size(), 1u);
  // Each report gives kind, title, arguments and path. A link's path is the running program; a
  // file has an empty title and arguments, and its path is given in the shell's spelling.
  EXPECT_EQ(reported[0], (std::vector<TkplRemovedJumpItem>{
                             {kpjikLink, L"Drop", L"/drop", RunningProgramPath()},
                             {kpjikFile, L"", L"", L"c:\\docs\\report.TXT"}}));
  EXPECT_EQ(Shown()[0].objects, (std::vector<JumpObject>{Link(L"Linked", L"/linked")}));
  EXPECT_EQ(Shown()[1].objects, (std::vector<JumpObject>{Link(L"Keep", L"/keep")}));
  // Removed items are also taken out of the program's collections: tasks go from 2 to 1 and the
  // category's items from 2 to 1.
  EXPECT_EQ(list->Tasks()->Count(), 1);
  EXPECT_EQ(category->Items()->Count(), 1);

  // Added back by the program: the shell would refuse the list, so it is left out again.
  AddTask(L"Drop", L"/drop");
  list->Commit();
  EXPECT_EQ(Shown()[1].objects, (std::vector<JumpObject>{Link(L"Keep", L"/keep")}));
  // The second commit leaves the re-added link out again but does not report it a second time.
  EXPECT_EQ(reported.size(), 1u) << "reported once";
}

TEST_F(JumpListTest, TheRemovedItemsHandlerMayFreeTheList) {
  AddTask(L"Drop", L"/drop");
  // This first activation commits while nothing is reported as removed yet.
  list->SetActive(true);
  shell.destinationList.removed = {Link(L"Drop", L"/drop")};
  int raised = 0;
  list->SetOnItemsRemoved([&](vcl::TObject*, const std::vector<TkplRemovedJumpItem>&) {
    ++raised;
    list.reset();
  });
  // AddTask's EndUpdate commits; BeginList then reports Drop, and the handler frees the list in
  // the middle of that commit.
  AddTask(L"Another", L"/another");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(list, nullptr);
  // The commit still completes with CommitList after the list has been freed.
  EXPECT_EQ(Calls().back(), "CommitList");
}

TEST_F(JumpListTest, ActiveCommitsAfterEveryChangeAndOnceInsideAnUpdate) {
  AddTask(L"One", L"/1");
  // An inactive list sends nothing, whatever changes.
  EXPECT_TRUE(Calls().empty()) << "inactive: nothing sent";
  list->SetActive(true);
  // The first activation commits at once. There is no id and there are no categories, so only the
  // tasks are sent.
  EXPECT_EQ(Calls(), (Strings{"BeginList", "AddUserTasks", "CommitList"}));

  auto commits = [&] {
    const Strings calls = Calls();
    return std::count(calls.begin(), calls.end(), "CommitList");
  };
  shell.ClearCalls();
  list->Tasks()->Items(0)->SetTitle(L"First");
  list->SetShowRecent(true);
  AddCategory(L"Later");
  // Three separate changes (a title edit, ShowRecent, a new category made inside its own update)
  // give three commits.
  EXPECT_EQ(commits(), 3);

  shell.ClearCalls();
  // Two nested updates: the inner EndUpdate must not commit, only the outer one.
  list->BeginUpdate();
  list->BeginUpdate();
  AddTask(L"Two", L"/2");
  AddItem(list->Categories()->Items(0), L"Soon", L"/soon");
  list->EndUpdate();
  EXPECT_TRUE(Calls().empty()) << "inside the outer update";
  list->EndUpdate();
  EXPECT_EQ(commits(), 1);
  // Custom categories come first, so entry 0 is the "Later" category with its new item.
  EXPECT_EQ(Shown()[0].objects, (std::vector<JumpObject>{Link(L"Soon", L"/soon")}));

  // Once deactivated, changes stop reaching the shell.
  list->SetActive(false);
  shell.ClearCalls();
  AddTask(L"Three", L"/3");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(JumpListTest, AnActivationInsideAnUpdateIsCommittedOnceAtItsEndAndUndoneWhenThatFails) {
  list->BeginUpdate();
  AddTask(L"One", L"/1");
  // Activating inside an update defers its commit to the outermost EndUpdate; later changes in the
  // block are included.
  list->SetActive(true);
  AddTask(L"Two", L"/2");
  EXPECT_TRUE(Calls().empty());
  list->EndUpdate();
  EXPECT_EQ(Calls(), (Strings{"BeginList", "AddUserTasks", "CommitList"}));
  EXPECT_EQ(Shown().back().objects, (std::vector<JumpObject>{Link(L"One", L"/1"), Link(L"Two", L"/2")}));

  list->SetActive(false);
  shell.ClearCalls();
  list->BeginUpdate();
  list->SetActive(true);
  list->SetActive(false);
  // Switched on and off within one block: at its end there is nothing to send.
  list->EndUpdate();
  EXPECT_TRUE(Calls().empty()) << "activated and deactivated inside: nothing to send";

  list->BeginUpdate();
  list->SetActive(true);
  // The first CommitList fails, so the deferred activation's commit fails at EndUpdate.
  shell.destinationList.FailCall("CommitList", 1, E_FAIL);
  EXPECT_THROW(list->EndUpdate(), vcl::EOleSysError);
  EXPECT_FALSE(list->Active()) << "as an activation outside a block";
  EXPECT_EQ(Calls().back(), "AbortList");
}

TEST_F(JumpListTest, AnActivationWhoseCommitFailsLeavesTheListInactive) {
  AddTask(L"One", L"/1");
  shell.destinationList.FailCall("CommitList", 1, E_FAIL);
  EXPECT_THROW(list->SetActive(true), vcl::EOleSysError);
  EXPECT_FALSE(list->Active());
  shell.ClearCalls();
  // The failed activation left the list inactive, so this change sends nothing.
  AddTask(L"Two", L"/2");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(JumpListTest, WithoutJumpListsOnTheSystemNothingIsSentAndNothingRaised) {
  AddTask(L"One", L"/1");
  // With the collection class missing, the system is treated as having no jump lists: activation
  // raises nothing and sends nothing.
  shell.missingClasses = {CLSID_EnumerableObjectCollection};
  EXPECT_NO_THROW(list->SetActive(true));
  EXPECT_TRUE(Calls().empty());

  // Windows 6.0: Commit, Clear and AddToRecent all return silently without calling the shell.
  Start({6, 0});
  AddTask(L"One", L"/1");
  EXPECT_NO_THROW(list->Commit());
  EXPECT_NO_THROW(list->Clear());
  list->AddToRecent(L"C:\\a.txt");
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(shell.entryCalls.empty());
}

TEST_F(JumpListTest, FilesOfTypesNotRegisteredToTheProgramAreLeftOutAndReportedWhileTheListStaysActive) {
  TkplJumpListCategory* category = AddCategory(L"Documents");
  AddItem(category, L"Open all", L"/all");
  AddFile(category, L"C:\\Docs\\Report.kpl");
  AddFile(category, L"C:\\Docs\\Notes.KPLX");
  AddTask(L"One", L"/1");
  HearRefusals();
  // Only .kplx is registered, yet the refusal below names both files of the category.
  shell.destinationList.registeredTypes = {L".kplx"};
  EXPECT_NO_THROW(list->SetActive(true));

  EXPECT_TRUE(list->Active()) << "later changes are still committed";
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0].objects, (std::vector<JumpObject>{Link(L"Open all", L"/all")}));
  EXPECT_EQ(Shown()[1].objects, (std::vector<JumpObject>{Link(L"One", L"/1")}));
  // One report, for the Documents category, with kpjrFileType and the paths of the files that were
  // left out, in their order. The category is still shown with its link.
  EXPECT_EQ(refusals, (std::vector<std::vector<TkplRefusedJumpCategory>>{
                          {{L"Documents", kpjrFileType, {L"C:\\Docs\\Report.kpl", L"C:\\Docs\\Notes.KPLX"}}}}));
  EXPECT_EQ(category->Items()->Count(), 3) << "the files stay the program's";

  // Registered since: the next change shows them, and nothing is reported.
  shell.destinationList.registeredTypes = {L".KPL", L".kplx"};
  AddTask(L"Two", L"/2");
  ASSERT_EQ(Shown()[0].objects.size(), 3u);
  EXPECT_EQ(Shown()[0].objects[1], (JumpObject{.kind = Kind::File, .path = L"C:\\Docs\\Report.kpl"}));
  EXPECT_EQ(refusals.size(), 1u);
}

TEST_F(JumpListTest, ThePrivacySettingKeepsTheCategoriesOutAndTheTasksAndTheRestAreCommitted) {
  struct Case {
    const char* name;
    std::function<void(FakeShell&)> refuse;
    std::vector<TkplRefusedJumpCategory> reported;
    std::size_t shown;  // categories and tasks committed
  };
  const Case cases[] = {
      {"the user's setting: every custom category",
       [](FakeShell& s) { s.destinationList.trackRecentItems = false; },
       {{L"Recent actions", kpjrPrivacy, {}}, {L"Places", kpjrPrivacy, {}}},
       3},
      {"a shell that refuses Recent too",
       [](FakeShell& s) {
         s.destinationList.trackRecentItems = false;
         // The second AppendKnownCategory, which is Recent, fails with access denied. It is
         // reported as a category named "Recent" and left out, so two entries remain.
         s.destinationList.FailCall("AppendKnownCategory", 2, E_ACCESSDENIED);
       },
       {{L"Recent actions", kpjrPrivacy, {}}, {L"Places", kpjrPrivacy, {}}, {L"Recent", kpjrPrivacy, {}}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list = std::make_unique<TkplJumpList>(nullptr);
    FillList();
    // A second custom category, so the report must list each refused category in order.
    AddItem(AddCategory(L"Places"), L"Home", L"/home");
    refusals.clear();
    HearRefusals();
    shell.ClearCalls();
    c.refuse(shell);
    EXPECT_NO_THROW(list->SetActive(true)) << "no error box for the user's own setting";
    EXPECT_TRUE(list->Active());
    EXPECT_EQ(Calls().back(), "CommitList");
    ASSERT_EQ(Shown().size(), c.shown);
    EXPECT_EQ(Shown().front().knownCategory, KDC_FREQUENT);
    EXPECT_EQ(Shown().back().objects.size(), 3u) << "the tasks";
    // Exactly one report for the commit, holding every refused category.
    EXPECT_EQ(refusals, (std::vector<std::vector<TkplRefusedJumpCategory>>{c.reported}));
    // Tracking is restored for the next case.
    shell.destinationList.trackRecentItems = true;
    list.reset();
  }
}

TEST_F(JumpListTest, TheRefusalHandlerMayFreeTheListAndAFreedListHearsNoMore) {
  struct Case {
    const char* name;
    bool removedToo;  // the removed-items handler frees it first
  };
  // Both handlers free the list. Only the first one to run may fire, which is why raised must stay
  // 1.
  for (const Case& c : {Case{"refused only", false}, Case{"removed and refused", true}}) {
    SCOPED_TRACE(c.name);
    list = std::make_unique<TkplJumpList>(nullptr);
    AddItem(AddCategory(L"Actions"), L"Drop", L"/drop");
    AddTask(L"Keep", L"/keep");
    // With tracking off, the custom category is refused and the refusal handler has something to
    // report.
    shell.destinationList.trackRecentItems = false;
    shell.destinationList.removed.clear();
    // Here the removed-items handler runs first and frees the list, so the refusal handler is
    // never called.
    if (c.removedToo) shell.destinationList.removed = {Link(L"Drop", L"/drop")};
    int raised = 0;
    list->SetOnItemsRemoved([&](vcl::TObject*, const std::vector<TkplRemovedJumpItem>&) {
      ++raised;
      list.reset();
    });
    list->SetOnCategoriesRefused([&](vcl::TObject*, const std::vector<TkplRefusedJumpCategory>&) {
      ++raised;
      list.reset();
    });
    list->SetActive(true);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(raised, 1);
    // The transaction still ends with CommitList in both cases.
    EXPECT_EQ(Calls().back(), "CommitList");
  }
}

TEST_F(JumpListTest, AStoredItemTheUserRemovedStaysOutInEveryRunWithoutAbortingTheList) {
  // The shell keeps what the user removed and reports it at every BeginList, in every process.
  shell.destinationList.removed = {Link(L"Drop", L"/drop")};
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    list = std::make_unique<TkplJumpList>(nullptr);  // as read from its form in a new process
    AddTask(L"Keep", L"/keep");
    AddTask(L"Drop", L"/drop");
    int reported = 0;
    list->SetOnItemsRemoved([&](vcl::TObject*, const std::vector<TkplRemovedJumpItem>&) { ++reported; });
    shell.ClearCalls();
    // BeginList reports Drop. The list leaves it out and commits instead of aborting.
    list->SetActive(true);
    // Re-adding the same link commits a second time, again without it, and it is not reported
    // again within the run.
    AddTask(L"Drop", L"/drop");  // added back by the program
    // Two complete transactions in each run, with no AbortList.
    EXPECT_EQ(Calls(), (Strings{"BeginList", "AddUserTasks", "CommitList", "BeginList", "AddUserTasks", "CommitList"}));
    EXPECT_EQ(Shown().back().objects, (std::vector<JumpObject>{Link(L"Keep", L"/keep")}));
    EXPECT_EQ(reported, 1) << "told once a run";
  }
}

TEST_F(JumpListTest, AddToRecentTellsTheShellWithTheListsId) {
  // With no id, the shell is told with SHARD_PATHW and the path alone.
  list->AddToRecent(L"C:\\Docs\\a.txt");
  list->SetAppID(L"Kpl.Recent");
  // Once an id is set, SHARD_APPIDINFO carries both the path and the list's id.
  list->AddToRecent(L"C:\\Docs\\b.txt");
  const auto calls = shell.CallsOf("SHAddToRecentDocs");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].flags, static_cast<DWORD>(SHARD_PATHW));
  EXPECT_EQ(calls[0].text, L"C:\\Docs\\a.txt");
  EXPECT_EQ(calls[1].flags, static_cast<DWORD>(SHARD_APPIDINFO));
  EXPECT_EQ(calls[1].text, L"C:\\Docs\\b.txt");
  EXPECT_EQ(calls[1].appId, L"Kpl.Recent");
}

}  // namespace
