// The application window carries the taskbar button: minimising the main form minimises the
// application, the taskbar's restore, activation and close reach the forms through it, and its
// text and icons are the application's.

#include "ApplicationFixture.h"
#include "BitmapCopy.h"
#include "graphics/GdiHandles.h"
#include "graphics/Icon.h"
#include "windows/WindowHook.h"

#include <functional>

using namespace vcl;

namespace {

HWND AppWindow() { return Application->Handle(); }

bool Shown(TForm* form) { return IsWindowVisible(form->Handle()) != FALSE; }

// A window of "another application" that takes the activation away from ours.
class TOtherWindow {
public:
  TOtherWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  void Activate() const { SetActiveWindow(window_.Get()); }

private:
  TOwnedWindow window_;
};

// The image of an icon: its size and colour pixels.
kpltest::BitmapCopy IconImage(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {};
  const TOwnedBitmap colour(info.hbmColor);
  const TOwnedBitmap mask(info.hbmMask);
  return kpltest::CopyBitmap(info.hbmColor);
}

// Names each case of a table after its `what`.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.what;
  }
};

HICON AskedIcon(HWND window, WPARAM size) {
  return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, size, 0));
}

// Main and second form shown, the second one active.
class ApplicationWindowTest : public ApplicationFixture {
protected:
  ApplicationWindowTest() {
    main->Show();
    second->Show();
  }
  // Handles messages while `run` lasts, giving up after about five seconds; false then.
  bool RunBounded() {
    static bool timedOut;
    timedOut = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
      timedOut = true;
      PostQuitMessage(0);
    });
    Application->Run();
    KillTimer(nullptr, timer);
    return !timedOut;
  }

  TForm* main = Application->CreateForm<TForm>();
  TForm* second = Application->CreateForm<TForm>();
};

struct Minimising {
  const char* what;
  std::function<void(TForm* main)> minimise;
};

class MinimiseTest : public ApplicationWindowTest, public testing::WithParamInterface<Minimising> {};

TEST_P(MinimiseTest, MainFormMinimisesTheApplication) {
  GetParam().minimise(main);

  EXPECT_TRUE(IsIconic(AppWindow())) << "the taskbar shows the button minimised";
  EXPECT_TRUE(Application->Minimized());
  EXPECT_FALSE(Shown(main));
  EXPECT_FALSE(Shown(second));
  EXPECT_FALSE(IsIconic(main->Handle())) << "no minimised title bar of its own on the desktop";
  EXPECT_TRUE(main->Visible()) << "hidden with the application, still a visible form";
  EXPECT_EQ(main->WindowState(), wsMinimized);
}

INSTANTIATE_TEST_SUITE_P(
    Each, MinimiseTest,
    testing::Values(Minimising{"SystemCommand", [](TForm* main) { SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
                    Minimising{"WindowState", [](TForm* main) { main->SetWindowState(wsMinimized); }},
                    Minimising{"TaskbarButton", [](TForm*) { SendMessageW(AppWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }}),
    CaseName{});

struct Restoring {
  const char* what;
  std::function<void(TForm* main)> restore;
  // The taskbar's ways activate the form that was active; WindowState leaves the activation to
  // the platform's ShowWindow.
  bool fromTheTaskbar;
};

class RestoreTest : public ApplicationWindowTest, public testing::WithParamInterface<Restoring> {};

TEST_P(RestoreTest, FormsComeBackAndTheActiveOneIsActiveAgain) {
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(IsIconic(AppWindow()));

  GetParam().restore(main);

  EXPECT_FALSE(IsIconic(AppWindow()));
  EXPECT_FALSE(Application->Minimized());
  EXPECT_TRUE(Shown(main));
  EXPECT_TRUE(Shown(second));
  EXPECT_EQ(main->WindowState(), wsNormal);
  if (GetParam().fromTheTaskbar) {
    EXPECT_EQ(GetActiveWindow(), second->Handle());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Each, RestoreTest,
    testing::Values(Restoring{"SystemCommand", [](TForm*) { SendMessageW(AppWindow(), WM_SYSCOMMAND, SC_RESTORE, 0); }, true},
                    Restoring{"Activation",
                              [](TForm*) {
                                TOtherWindow other;
                                other.Activate();
                                SetActiveWindow(AppWindow());
                              },
                              true},
                    Restoring{"ShellRestoresTheWindow", [](TForm*) { ShowWindow(AppWindow(), SW_RESTORE); }, true},
                    Restoring{"WindowState", [](TForm* main) { main->SetWindowState(wsNormal); }, false}),
    CaseName{});

TEST_F(ApplicationWindowTest, RestoreShowsOnlyTheFormsThatAreStillVisible) {
  TForm* neverShown = Application->CreateForm<TForm>();
  Application->Minimize();
  second->Hide();  // the active form, hidden while the application was minimised
  Application->Restore();

  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(Shown(second));
  EXPECT_FALSE(Shown(neverShown));
  EXPECT_EQ(GetActiveWindow(), main->Handle()) << "the form the user saw last, as the active one is gone";
}

TEST_F(ApplicationWindowTest, MaximisedMainFormComesBackMaximised) {
  main->SetWindowState(wsMaximized);
  main->SetWindowState(wsMinimized);
  SendMessageW(AppWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsZoomed(main->Handle()));
  EXPECT_EQ(main->WindowState(), wsMaximized);

  main->Hide();
  main->Show();
  EXPECT_TRUE(IsZoomed(main->Handle())) << "showing it again does not minimise the application again";
  EXPECT_FALSE(Application->Minimized());
}

TEST(ApplicationWindowStartTest, MainFormStoredMinimisedStartsAsAMinimisedApplication) {
  TUnitScope forms{FormsUnit};
  TForm* main = Application->CreateForm<TForm>();
  main->SetWindowState(wsMinimized);
  main->Show();
  EXPECT_TRUE(IsIconic(AppWindow()));
  EXPECT_FALSE(Shown(main));
  EXPECT_NE(GetActiveWindow(), main->Handle()) << "no activation, and no keyboard, for a hidden form";

  SendMessageW(AppWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_EQ(main->WindowState(), wsNormal);
  EXPECT_EQ(GetActiveWindow(), main->Handle());
}

// The taskbar button of an application whose forms are shown: clicking it activates the
// application window, which hands the activation to the form that had it last.
TEST_F(ApplicationWindowTest, ActivatingTheApplicationBringsItsLastActiveFormToTheFront) {
  for (TForm* last : {main, second}) {
    SetActiveWindow(last->Handle());
    TOtherWindow other;
    other.Activate();
    SetActiveWindow(AppWindow());
    EXPECT_EQ(GetActiveWindow(), last->Handle());
    EXPECT_EQ(GetForegroundWindow(), last->Handle());
  }
}

// A tab-thumbnail manager moves the button onto the form (WS_EX_APPWINDOW) and minimises the
// form itself from its hook; the application then stays out of the way.
struct OwnButton {
  const char* what;
  bool onMain;
  bool managerHook;
  bool byWindowState;
};

class OwnButtonTest : public ApplicationWindowTest, public testing::WithParamInterface<OwnButton> {};

TEST_P(OwnButtonTest, FormMinimisesItselfAndTheApplicationStays) {
  const OwnButton& c = GetParam();
  TForm* form = c.onMain ? main : second;
  if (c.onMain) {
    SetWindowLongPtrW(AppWindow(), GWL_EXSTYLE, GetWindowLongPtrW(AppWindow(), GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    SetWindowLongPtrW(form->Handle(), GWL_EXSTYLE, GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
  }
  int handled = 0;
  TWindowHook manager([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
      ++handled;
      ShowWindow(form->Handle(), SW_SHOWMINIMIZED);
      return 0;
    }
    return manager.CallNext(message, wParam, lParam);
  });
  if (c.managerHook) manager.Install(form->Handle());

  if (c.byWindowState)
    form->SetWindowState(wsMinimized);
  else
    SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);

  EXPECT_TRUE(IsIconic(form->Handle()));
  EXPECT_FALSE(IsIconic(AppWindow()));
  EXPECT_FALSE(Application->Minimized());
  EXPECT_TRUE(Shown(c.onMain ? second : main));
  EXPECT_EQ(form->WindowState(), wsMinimized);
  EXPECT_EQ(handled, c.managerHook ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Each, OwnButtonTest,
                         testing::Values(OwnButton{"ManagerHookSeesTheCommandFirst", true, true, false},
                                         OwnButton{"MainFormWithItsOwnButton", true, false, false},
                                         OwnButton{"MainFormWithItsOwnButtonByWindowState", true, false, true},
                                         OwnButton{"SecondaryForm", false, false, false},
                                         OwnButton{"SecondaryFormByWindowState", false, false, true}),
                         CaseName{});

// The taskbar button's Close: the application window asks the main form, whose OnClose may
// refuse or even free the form, and a close that goes ahead ends Run.
struct Closing {
  const char* what;
  UINT message;
  WPARAM wParam;
  bool freeInHandler;
};

class CloseTest : public ApplicationWindowTest, public testing::WithParamInterface<Closing> {};

TEST_P(CloseTest, ClosesTheMainFormWhichEndsRun) {
  const Closing& c = GetParam();
  int asked = 0;
  main->SetOnClose([&](TObject* sender, TCloseAction& action) {
    EXPECT_EQ(sender, main);
    if (++asked == 1) {
      action = caNone;
      return;
    }
    if (c.freeInHandler) Free(main);
  });
  PostMessageW(AppWindow(), c.message, c.wParam, 0);
  PostMessageW(AppWindow(), c.message, c.wParam, 0);

  ASSERT_TRUE(RunBounded()) << "Run did not end";
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(IsWindow(AppWindow())) << "the application window lives on until the application goes";
  EXPECT_EQ(Application->MainForm() == nullptr, c.freeInHandler);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Each, CloseTest,
                         testing::Values(Closing{"WmClose", WM_CLOSE, 0, false},
                                         Closing{"SystemCommand", WM_SYSCOMMAND, SC_CLOSE, false},
                                         Closing{"HandlerFreesTheMainForm", WM_CLOSE, 0, true}),
                         CaseName{});

TEST_F(ApplicationWindowTest, TitleAndIconsAreTheApplicationsAndFollowChanges) {
  wchar_t text[64]{};
  GetWindowTextW(AppWindow(), text, 64);
  EXPECT_STREQ(text, L"forms_tests") << "the executable's name until a title is set";
  EXPECT_EQ(Application->Title(), L"forms_tests");

  const int small = GetSystemMetrics(SM_CXSMICON);
  EXPECT_EQ(AskedIcon(AppWindow(), ICON_BIG), Application->Icon()->Handle());
  const kpltest::BitmapCopy smallBefore = IconImage(AskedIcon(AppWindow(), ICON_SMALL));
  EXPECT_EQ(smallBefore.width, small);
  EXPECT_EQ(AskedIcon(AppWindow(), ICON_SMALL2), AskedIcon(AppWindow(), ICON_SMALL));

  TIcon warning;
  warning.SetHandle(CopyIcon(LoadIconW(nullptr, IDI_WARNING)));
  Application->SetIcon(&warning);
  Application->SetTitle(L"Renamed");

  GetWindowTextW(AppWindow(), text, 64);
  EXPECT_STREQ(text, L"Renamed");
  HICON big = AskedIcon(AppWindow(), ICON_BIG);
  EXPECT_EQ(big, Application->Icon()->Handle());
  EXPECT_EQ(IconImage(big).pixels, IconImage(warning.Handle()).pixels);
  const kpltest::BitmapCopy smallAfter = IconImage(AskedIcon(AppWindow(), ICON_SMALL));
  EXPECT_EQ(smallAfter.width, small);
  EXPECT_NE(smallAfter.pixels, smallBefore.pixels) << "the small icon follows Icon too";
  // The forms show the new icon, not handles of the one that was freed.
  for (TForm* form : {main, second}) {
    EXPECT_EQ(AskedIcon(form->Handle(), ICON_BIG), big);
    EXPECT_EQ(AskedIcon(form->Handle(), ICON_SMALL), AskedIcon(AppWindow(), ICON_SMALL));
  }
}

// The form's own activation is done when OnActivate runs, so the focus a handler gives a
// control stays there.
TEST_F(ApplicationWindowTest, OnActivateCanMoveTheFocusIntoTheForm) {
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, main->Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(edit);
  main->SetOnActivate([edit](TObject*) { SetFocus(edit); });
  SetActiveWindow(main->Handle());
  EXPECT_EQ(GetFocus(), edit);
}

// Handlers of events raised from window procedures may free their form.
TEST_F(ApplicationWindowTest, HandlersMayFreeTheirFormOnActivateAndOnClose) {
  second->SetOnActivate([this](TObject*) { Free(second); });
  HWND secondWindow = second->Handle();
  SetActiveWindow(main->Handle());
  SetActiveWindow(secondWindow);
  EXPECT_FALSE(IsWindow(secondWindow));

  TForm* third = Application->CreateForm<TForm>();
  third->Show();
  HWND thirdWindow = third->Handle();
  third->SetOnClose([&](TObject*, TCloseAction&) { Free(third); });  // and leaves the action at caHide
  SendMessageW(thirdWindow, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(thirdWindow));
  EXPECT_EQ(Application->ComponentCount(), 1);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
