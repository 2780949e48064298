// What the tab manager does to the windows, as the user and the shell see them: the styles that
// decide which window has a taskbar button change while the window is hidden, and it comes
// back as it was; minimise and restore as the system's own; a click on a tab's thumbnail
// brings the form forward with the keyboard.

#include "SheetKeeperFixture.h"

#include "controls/Edit.h"

using namespace kpl;
using kpltest::SheetKeeperTest;

namespace {

// Records each WM_SHOWWINDOW the window gets, with whether it is shown and the extended style
// the window has at that moment: what the shell reads.
class TShowRecorder {
public:
  struct TShow {
    bool shown;
    LONG_PTR exStyle;
  };

  explicit TShowRecorder(HWND window)
      : hook_([this](UINT message, WPARAM wParam, LPARAM lParam) {
          if (message == WM_SHOWWINDOW) shows.push_back({wParam != FALSE, GetWindowLongPtrW(hook_.Window(), GWL_EXSTYLE)});
          return hook_.CallNext(message, wParam, lParam);
        }) {
    hook_.Install(window);
  }

  std::vector<TShow> shows;

private:
  vcl::TWindowHook hook_;
};

// A visible window hidden, then shown with the style asked for (a new taskbar button, or none);
// a hidden one only restyled.
void ExpectRestyled(HWND window, const std::vector<TShowRecorder::TShow>& shows, bool wasVisible, LONG_PTR style,
                    bool present) {
  EXPECT_EQ((GetWindowLongPtrW(window, GWL_EXSTYLE) & style) != 0, present);
  if (!wasVisible) {
    EXPECT_TRUE(shows.empty()) << "a hidden window is only restyled";
    return;
  }
  ASSERT_EQ(shows.size(), 2u) << "hidden, then shown";
  EXPECT_FALSE(shows[0].shown);
  EXPECT_TRUE(shows[1].shown);
  EXPECT_EQ((shows[1].exStyle & style) != 0, present) << "the style as the shell reads it";
}

class SheetKeeperWindowsTest : public SheetKeeperTest {
protected:
  void SetUp() override {
    SheetKeeperTest::SetUp();
    edit = vcl::Create<vcl::TEdit>(form.get());
    edit->SetParent(form.get());
    Add(L"A");
  }
  void TearDown() override {
    if (vcl::Application) ShowWindow(vcl::Application->Handle(), SW_HIDE);
    SheetKeeperTest::TearDown();
  }
  // Shows the form in a state, active or behind another visible form, with the keys in its edit;
  // the application window shows as a running program's does.
  void ShowForm(int showCommand, bool active) {
    ShowWindow(vcl::Application->Handle(), SW_SHOWNOACTIVATE);
    form->Show();
    ShowWindow(FormWindow(), showCommand);
    edit->SetFocus();
    if (!active) {
      other = std::make_unique<vcl::TForm>(nullptr);
      other->Show();
      SetActiveWindow(other->Handle());
    }
  }

  vcl::TEdit* edit = nullptr;
  std::unique_ptr<vcl::TForm> other;
};

TEST_F(SheetKeeperWindowsTest, StylesChangeWhileTheWindowIsHiddenAndItComesBackAsItWas) {
  struct Case {
    const char* what;
    int showCommand;
    bool active;
  };
  const Case cases[] = {
      {"normal, active", SW_SHOWNORMAL, true},
      {"maximised, active", SW_SHOWMAXIMIZED, true},
      {"normal, behind another form", SW_SHOWNORMAL, false},
      {"minimised", SW_SHOWMINNOACTIVE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!form) SetUp();
    ShowForm(c.showCommand, c.active);
    const bool zoomed = IsZoomed(FormWindow()) != FALSE;
    const bool iconic = IsIconic(FormWindow()) != FALSE;
    const HWND application = vcl::Application->Handle();
    const bool applicationVisible = IsWindowVisible(application) != FALSE;
    TShowRecorder formShows(FormWindow());
    TShowRecorder applicationShows(application);

    keeper->SetActive(true);
    ExpectRestyled(FormWindow(), formShows.shows, true, WS_EX_APPWINDOW, true);
    ExpectRestyled(application, applicationShows.shows, applicationVisible, WS_EX_TOOLWINDOW, true);
    EXPECT_EQ(IsWindowVisible(application) != FALSE, applicationVisible);
    EXPECT_TRUE(IsWindowVisible(FormWindow()));
    EXPECT_EQ(IsZoomed(FormWindow()) != FALSE, zoomed);
    EXPECT_EQ(IsIconic(FormWindow()) != FALSE, iconic);
    EXPECT_EQ(GetActiveWindow() == FormWindow(), c.active);
    if (c.active) {
      EXPECT_EQ(GetFocus(), edit->Handle()) << "the keys go where they went";
    }

    formShows.shows.clear();
    applicationShows.shows.clear();
    keeper->SetActive(false);
    ExpectRestyled(FormWindow(), formShows.shows, true, WS_EX_APPWINDOW, false);
    ExpectRestyled(application, applicationShows.shows, applicationVisible, WS_EX_TOOLWINDOW, false);
    EXPECT_EQ(IsZoomed(FormWindow()) != FALSE, zoomed);
    EXPECT_EQ(IsIconic(FormWindow()) != FALSE, iconic);
    EXPECT_EQ(GetActiveWindow() == FormWindow(), c.active);
    TearDown();
    edit = nullptr;
    other.reset();
  }
}

TEST_F(SheetKeeperWindowsTest, AHiddenFormIsOnlyRestyledAlsoWhenItsWindowIsMadeAgain) {
  TShowRecorder shows(FormWindow());
  keeper->SetActive(true);
  EXPECT_TRUE(shows.shows.empty());
  EXPECT_TRUE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);
  form->DestroyHandle();
  EXPECT_TRUE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);
  EXPECT_FALSE(IsWindowVisible(FormWindow()));
}

TEST_F(SheetKeeperWindowsTest, MinimizeHandsTheActivationOnAndRestoreKeepsAMaximisedForm) {
  ShowForm(SW_SHOWMAXIMIZED, true);
  auto other = std::make_unique<vcl::TForm>(nullptr);
  other->Show();
  SetActiveWindow(FormWindow());
  keeper->SetActive(true);
  ASSERT_EQ(GetActiveWindow(), FormWindow());

  SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(IsIconic(FormWindow()));
  EXPECT_NE(GetActiveWindow(), FormWindow()) << "the minimised form is not left active";
  EXPECT_EQ(GetActiveWindow(), other->Handle());

  SendToForm(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_FALSE(IsIconic(FormWindow()));
  EXPECT_TRUE(IsZoomed(FormWindow())) << "back maximised";
  EXPECT_EQ(GetActiveWindow(), FormWindow());
  EXPECT_EQ(GetFocus(), edit->Handle());

  // Restore on the maximised form makes it normal, as the system's command does.
  SendToForm(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_FALSE(IsZoomed(FormWindow()));
}

TEST_F(SheetKeeperWindowsTest, AClickedTabBringsTheFormForwardAfterTheHandler) {
  struct Case {
    const char* what;
    int showCommand;
    bool handler;
  };
  const Case cases[] = {
      {"no handler, behind another form", SW_SHOWNORMAL, false},
      {"no handler, minimised from maximised", SW_SHOWMAXIMIZED, false},
      {"a handler, minimised", SW_SHOWNORMAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!form) SetUp();
    ShowForm(c.showCommand, false);
    keeper->SetActive(true);
    const bool minimise = c.showCommand == SW_SHOWMAXIMIZED || c.handler;
    if (minimise) ShowWindow(FormWindow(), SW_MINIMIZE);
    std::vector<bool> iconicInHandler;
    if (c.handler)
      keeper->SetOnActivateTab([&](vcl::TObject*, TkplTaskbarTab*) { iconicInHandler.push_back(IsIconic(FormWindow())); });
    const HWND tab = keeper->Tabs(0)->Handle();

    // What the shell does: the proxy window itself is activated.
    SetActiveWindow(tab);
    EXPECT_EQ(iconicInHandler, c.handler ? std::vector<bool>{true} : std::vector<bool>{}) << "the handler first";
    EXPECT_EQ(GetActiveWindow(), FormWindow());
    EXPECT_FALSE(IsIconic(FormWindow()));
    EXPECT_EQ(IsZoomed(FormWindow()) != FALSE, c.showCommand == SW_SHOWMAXIMIZED);
    EXPECT_EQ(GetFocus(), edit->Handle()) << "the form takes the keys";
    TearDown();
    edit = nullptr;
    other.reset();
  }
}

TEST_F(SheetKeeperWindowsTest, ATabHandlerMayFreeTheTabTheManagerOrTheForm) {
  enum class TVictim { vTab, vManager, vForm };
  for (TVictim victim : {TVictim::vTab, TVictim::vManager, TVictim::vForm}) {
    SCOPED_TRACE(static_cast<int>(victim));
    if (!form) SetUp();
    ShowForm(SW_SHOWNORMAL, false);
    keeper->SetActive(true);
    TkplTaskbarTab* tab = keeper->Tabs(0);
    const HWND proxy = tab->Handle();
    keeper->SetOnActivateTab([&, victim](vcl::TObject*, TkplTaskbarTab* activated) {
      switch (victim) {
        case TVictim::vTab: keeper->RemoveTab(activated); break;
        case TVictim::vManager: vcl::Free(keeper); break;
        case TVictim::vForm: form.reset(); break;
      }
    });

    SetActiveWindow(proxy);
    EXPECT_FALSE(IsWindow(proxy));
    EXPECT_EQ(form == nullptr, victim == TVictim::vForm);
    if (victim == TVictim::vTab) {
      EXPECT_EQ(GetActiveWindow(), FormWindow()) << "the manager lives: the form still comes forward";
    }
    TearDown();
    edit = nullptr;
    other.reset();
  }
}

}  // namespace
