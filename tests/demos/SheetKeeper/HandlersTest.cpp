// Form1's handlers against the recording shell: the tabs follow the pages through start,
// moves, removals and closes; thumbnails and live previews show the pages; the button manager
// serves the form's button; the timer runs the progress bar.

#include "Form1Fixture.h"

#include "taskbar/kplButtonKeeper.h"
#include "snapshots/kplControlsExt.h"
#include "taskbar/kplSheetKeeper.h"

#include "controls/ComboBox.h"
#include "controls/ProgressBar.h"
#include "controls/TrackBar.h"
#include "core/Text.h"
#include "forms/Forms.h"
#include "forms/Timer.h"
#include "graphics/GdiHandles.h"
#include "graphics/Icon.h"

#include <set>

namespace kpltest {
namespace {

using namespace vcl;
using Strings = std::vector<std::wstring>;
using Methods = std::vector<std::string>;

class Form1Handlers : public Form1Test {
protected:
  void SetUp() override {
    CreateForm1();
    form->Show();
    shell.taskbar.CreateButton(form->Handle());
    shell.ClearCalls();
  }
  HWND FormWindow() const { return form->Handle(); }
  std::vector<HWND> TabWindows() const {
    std::vector<HWND> windows;
    for (int i = 0; i < form->kplSheetKeeper1->TabCount(); ++i) windows.push_back(TabWindow(i));
    return windows;
  }
  void Tick() {
    auto* timer = Find<TTimer>(L"Timer1");
    timer->OnTimer()(timer);
  }
  std::vector<HWND> InvalidatedWindows() const {
    std::vector<HWND> windows;
    for (const EntryPointCall& call : shell.CallsOf("DwmInvalidateIconicBitmaps")) windows.push_back(call.window);
    return windows;
  }
};

TEST_F(Form1Test, StartRegistersTheFourPagesInOrderOnceTheFormHasItsButtonWithTheFirstOneActive) {
  CreateForm1();
  ASSERT_EQ(form->kplSheetKeeper1->TabCount(), 4);
  EXPECT_TRUE(TabsMatchPages());
  // The stored active page is TabSheet2; the start shows the first one.
  EXPECT_EQ(Pages()->ActivePageIndex(), 0);
  EXPECT_EQ(kpl::TaskbarWindow(), form->Handle());
  EXPECT_TRUE(shell.taskbar.Calls().empty()) << "the form has no button yet";
  // The progress is only stored until the button manager is activated with the form.
  EXPECT_FALSE(form->kplButtonKeeper1->Active());
  EXPECT_EQ(form->kplButtonKeeper1->ProgressValueMax(), 20);
  EXPECT_EQ(form->kplButtonKeeper1->ProgressValue(), 0);
  form->Show();
  shell.taskbar.CreateButton(form->Handle());
  Methods tabCalls;
  for (const std::string& method : shell.taskbar.Methods())
    if (method.find("Tab") != std::string::npos) tabCalls.push_back(method);
  EXPECT_EQ(tabCalls, (Methods{"RegisterTab", "SetTabOrder", "RegisterTab", "SetTabOrder", "RegisterTab", "SetTabOrder",
                               "RegisterTab", "SetTabOrder", "SetTabActive"}));
  EXPECT_EQ(shell.taskbar.ShownTabs(form->Handle()).size(), 4u);
  const auto registered = shell.taskbar.CallsOf("RegisterTab");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(registered[static_cast<std::size_t>(i)].window, TabWindow(i));
    EXPECT_EQ(registered[static_cast<std::size_t>(i)].otherWindow, form->Handle());
  }
  EXPECT_EQ(shell.taskbar.CallsOf("SetTabActive")[0].window, TabWindow(0));
  // The tabs' titles are the pages' captions.
  for (int i = 0; i < 4; ++i) {
    wchar_t title[32]{};
    GetWindowTextW(TabWindow(i), title, 32);
    EXPECT_EQ(std::wstring(title), Pages()->Pages(i)->Caption());
  }
  for (const wchar_t* name : {L"TAdvOfficePager", L"TAdvOfficePage", L"TTBXPanelObject"})
    EXPECT_GE(kpl::PaintMessageClasses()->IndexOf(name), 0) << ToUtf8(name);
}

TEST_F(Form1Handlers, ActivationStartsTheButtonManagerOnceOnTheFormsButton) {
  SendMessageW(FormWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
  SendMessageW(FormWindow(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_TRUE(form->kplButtonKeeper1->Active());
  shell.ClearCalls();

  form->TrackBar2->SetPosition(5);  // raises OnChange as a user's move does
  form->ComboBox1->SetItemIndex(2);
  form->ComboBox1->OnChange()(form->ComboBox1);
  ASSERT_EQ(shell.taskbar.Methods(), (Methods{"SetProgressValue", "SetProgressState"}));
  const TaskbarCall value = shell.taskbar.Calls()[0];
  EXPECT_EQ(value.window, FormWindow());
  EXPECT_EQ(value.completed, 5u);
  EXPECT_EQ(value.total, 20u);
  EXPECT_EQ(shell.taskbar.Calls()[1].window, FormWindow());
  EXPECT_EQ(shell.taskbar.Calls()[1].flags, TBPF_NORMAL);
}

TEST_F(Form1Handlers, OverlayButtonTogglesTheApplicationIcon) {
  SendMessageW(FormWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
  shell.ClearCalls();
  Click(L"Button7");
  Click(L"Button7");
  Click(L"Button7");
  const auto calls = shell.taskbar.CallsOf("SetOverlayIcon");
  ASSERT_EQ(calls.size(), 3u);
  for (const TaskbarCall& call : calls) EXPECT_EQ(call.window, FormWindow());
  EXPECT_NE(calls[0].icon, nullptr);
  EXPECT_EQ(calls[1].icon, nullptr);
  EXPECT_NE(calls[2].icon, nullptr);
  EXPECT_FALSE(form->kplButtonKeeper1->OverlayIcon()->Empty());
}

TEST_F(Form1Handlers, TabToRightAndLeftMoveTabAndPageTogetherAndStopAtTheEnds) {
  const std::vector<HWND> tabs = TabWindows();
  Click(L"Button3");  // the first page cannot go further left
  EXPECT_TRUE(shell.taskbar.Calls().empty());
  EXPECT_EQ(PageCaptions(), (Strings{L"TabSheet1", L"TabSheet2", L"TabSheet3", L"TabSheet4"}));

  Click(L"Button2");
  EXPECT_EQ(PageCaptions(), (Strings{L"TabSheet2", L"TabSheet1", L"TabSheet3", L"TabSheet4"}));
  EXPECT_EQ(Pages()->ActivePage(), form->TabSheet1);
  EXPECT_TRUE(TabsMatchPages());
  ASSERT_EQ(shell.taskbar.Methods(), Methods{"SetTabOrder"});
  EXPECT_EQ(shell.taskbar.Calls()[0].window, tabs[0]);
  EXPECT_EQ(shell.taskbar.Calls()[0].otherWindow, tabs[2]);

  Click(L"Button2");
  Click(L"Button2");
  EXPECT_EQ(PageCaptions(), (Strings{L"TabSheet2", L"TabSheet3", L"TabSheet4", L"TabSheet1"}));
  EXPECT_EQ(shell.taskbar.Calls().back().otherWindow, nullptr);  // to the end of the group
  shell.ClearCalls();
  Click(L"Button2");  // the last page cannot go further right
  EXPECT_TRUE(shell.taskbar.Calls().empty());

  Click(L"Button3");
  EXPECT_EQ(PageCaptions(), (Strings{L"TabSheet2", L"TabSheet3", L"TabSheet1", L"TabSheet4"}));
  EXPECT_EQ(Pages()->ActivePage(), form->TabSheet1);
  EXPECT_TRUE(TabsMatchPages());
  EXPECT_EQ(shell.taskbar.Calls().back().otherWindow, tabs[3]);  // before TabSheet4's tab
}

TEST_F(Form1Handlers, RemoveTabRemovesTheActivePageWithItsTabUntilNoneIsLeft) {
  const std::vector<HWND> tabs = TabWindows();
  Click(L"Button1");
  EXPECT_EQ(PageCaptions(), (Strings{L"TabSheet2", L"TabSheet3", L"TabSheet4"}));
  EXPECT_EQ(form->TabSheet1, nullptr);
  EXPECT_TRUE(TabsMatchPages());
  EXPECT_FALSE(IsWindow(tabs[0]));
  // The tab goes; no other tab is marked active for the page now shown.
  EXPECT_EQ(shell.taskbar.Methods(), Methods{"UnregisterTab"});
  EXPECT_EQ(shell.taskbar.Calls()[0].window, tabs[0]);

  for (int i = 0; i < 3; ++i) Click(L"Button1");
  EXPECT_EQ(Pages()->PageCount(), 0);
  EXPECT_EQ(form->kplSheetKeeper1->TabCount(), 0);
  shell.ClearCalls();
  Click(L"Button1");
  Click(L"Button2");
  Click(L"Button3");
  EXPECT_TRUE(shell.taskbar.Calls().empty());
}

TEST_F(Form1Handlers, ClosingATabThatIsNotActiveRemovesItsPage) {
  const std::vector<HWND> tabs = TabWindows();
  // The close handler frees the tab whose window is handling the message, and its page.
  EXPECT_EQ(SendMessageW(tabs[2], WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(PageCaptions(), (Strings{L"TabSheet1", L"TabSheet2", L"TabSheet4"}));
  EXPECT_EQ(form->TabSheet3, nullptr);
  EXPECT_EQ(Pages()->ActivePage(), form->TabSheet1);
  EXPECT_TRUE(TabsMatchPages());
  EXPECT_FALSE(IsWindow(tabs[2]));
  EXPECT_EQ(shell.taskbar.Methods(), Methods{"UnregisterTab"});

  // From the thumbnail's system menu as well.
  EXPECT_EQ(SendMessageW(tabs[0], WM_SYSCOMMAND, SC_CLOSE, 0), 0);
  EXPECT_EQ(PageCaptions(), (Strings{L"TabSheet2", L"TabSheet4"}));
  EXPECT_TRUE(TabsMatchPages());
}

TEST_F(Form1Handlers, TheTaskbarMinimisesAndRestoresTheFormAndATabActivationShowsItsPage) {
  const std::vector<HWND> tabs = TabWindows();
  SendMessageW(tabs[1], WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(FormWindow()));
  SendMessageW(tabs[1], WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(FormWindow()));

  SendMessageW(tabs[1], WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_EQ(form->WindowState(), wsMinimized);
  shell.ClearCalls();
  SendMessageW(tabs[3], WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_TRUE(IsWindowVisible(FormWindow()));
  EXPECT_EQ(Pages()->ActivePage(), form->TabSheet4);
  const auto active = shell.taskbar.CallsOf("SetTabActive");
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0].window, tabs[3]);
  EXPECT_EQ(active[0].otherWindow, FormWindow());

  // A page the user picks is marked active too.
  Pages()->SetActivePageIndex(1);
  Pages()->OnChange()(Pages());
  EXPECT_EQ(shell.taskbar.CallsOf("SetTabActive").back().window, tabs[1]);
}

TEST_F(Form1Handlers, EachThumbnailIsAScaledPictureOfItsOwnPage) {
  const std::vector<HWND> tabs = TabWindows();
  for (HWND tab : tabs) SendMessageW(tab, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(150, 200));
  const auto sent = shell.CallsOf("DwmSetIconicThumbnail");
  ASSERT_EQ(sent.size(), 4u);
  std::set<std::vector<std::uint32_t>> distinct;
  for (int i = 0; i < 4; ++i) {
    const EntryPointCall& call = sent[static_cast<std::size_t>(i)];
    EXPECT_EQ(call.window, tabs[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(call.bitmap.has_value());
    TTabSheet* page = Pages()->Pages(i);
    // The page's own snapshot, taken the same way.
    const TOwnedBitmap expected(kpl::CreateScaledSnapshot(page, page->ClientRect(), 200, 150, true, false));
    const BitmapCopy own = CopyBitmap(expected.Get());
    EXPECT_EQ(call.bitmap->width, own.width);
    EXPECT_EQ(call.bitmap->height, 150);
    EXPECT_LE(call.bitmap->width, 200);
    EXPECT_EQ(call.bitmap->pixels, own.pixels) << "page " << i;
    // Not a blank page: the controls show.
    EXPECT_GT(std::set<std::uint32_t>(own.pixels.begin(), own.pixels.end()).size(), 20u) << "page " << i;
    distinct.insert(call.bitmap->pixels);
  }
  EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(Form1Handlers, LivePreviewIsThePageAtItsPlaceInTheForm) {
  TTabSheet* page = Pages()->Pages(2);
  SendMessageW(TabWindow(2), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0);
  const auto sent = shell.CallsOf("DwmSetIconicLivePreviewBitmap");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0].bitmap.has_value());
  EXPECT_EQ(sent[0].bitmap->width, page->ClientWidth());
  EXPECT_EQ(sent[0].bitmap->height, page->ClientHeight());
  // The page's corner measured from the form's frame, as DWM places a live preview.
  POINT corner{0, 0};
  MapWindowPoints(page->Handle(), HWND_DESKTOP, &corner, 1);
  RECT frame;
  GetWindowRect(FormWindow(), &frame);
  POINT inClient{0, 0};
  MapWindowPoints(page->Handle(), FormWindow(), &inClient, 1);
  ASSERT_TRUE(sent[0].origin.has_value());
  EXPECT_EQ(sent[0].origin->x, corner.x - frame.left);
  EXPECT_EQ(sent[0].origin->y, corner.y - frame.top);
  EXPECT_GT(sent[0].origin->y, inClient.y) << "the caption lies above the client area";
  EXPECT_GT(inClient.y, 0);  // below the tabs
}

TEST_F(Form1Handlers, TimerRunsTheProgressBarAndRefreshesEveryThumbnail) {
  std::vector<int> positions;
  for (int tick = 0; tick < 11; ++tick) {
    Tick();
    positions.push_back(form->ProgressBar1->Position());
  }
  EXPECT_EQ(positions, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10}));
  std::vector<HWND> expected;
  for (int tick = 0; tick < 11; ++tick)
    for (HWND tab : TabWindows()) expected.push_back(tab);
  EXPECT_EQ(InvalidatedWindows(), expected);

  // The progress bar goes with its page; the timer goes on refreshing the other thumbnails.
  SendMessageW(TabWindow(3), WM_CLOSE, 0, 0);
  EXPECT_EQ(form->ProgressBar1, nullptr);
  shell.ClearCalls();
  Tick();
  EXPECT_EQ(InvalidatedWindows(), TabWindows());
}

}  // namespace
}  // namespace kpltest

namespace kpltest {
namespace {

// Where the shell refuses tab thumbnails (SetTabOrder refused), their registration fails when the
// shell makes the form's button: the error is shown once, and the form works as a page-control
// window.
TEST_F(Form1Test, WhereTheShellRefusesTabsTheErrorIsShownOnceAndTheFormWorks) {
  shell.taskbar.SetResult("SetTabOrder", E_NOTIMPL);
  std::vector<std::wstring> errors;
  vcl::Application->SetOnException([&](vcl::TObject*, const vcl::Exception& error) { errors.push_back(error.Message()); });
  ASSERT_NE(CreateForm1(), nullptr);
  form->Show();
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(errors.empty()) << "nothing is sent before the form has its button";
  shell.taskbar.CreateButton(form->Handle());
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));

  const int pages = Pages()->PageCount();
  Pages()->SelectNextPage(true);
  Click(L"Button1");  // Remove tab
  EXPECT_EQ(Pages()->PageCount(), pages - 1);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace kpltest
