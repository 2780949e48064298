// MainFormOnTaskbar: the main form is an unowned window with the application's button, made so
// even when reading it made its window, the application window is never shown, and the window
// carrying the button is announced each time it changes.

#include "ApplicationFixture.h"
#include "controls/Button.h"
#include "graphics/Icon.h"

#include <memory>

using namespace vcl;

namespace {

bool IsOwned(HWND window) { return GetWindow(window, GW_OWNER) != nullptr; }
bool HasAppWindowStyle(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0; }

class MainFormOnTaskbarTest : public ApplicationFixture {
protected:
  MainFormOnTaskbarTest() {
    Application->SetMainFormOnTaskbar(true);
    watch.Start();
  }

  // Makes the main form; its reading makes its window, as a stored component that needs it does.
  TForm* MakeMainForm() {
    SetFormReader([](TCustomForm& form) { form.HandleNeeded(); });
    TForm* form = Application->CreateForm<TForm>();
    SetFormReader(nullptr);
    return form;
  }

  std::vector<HWND> told;
  TTaskbarButtonWindowWatch watch{[this] { told.push_back(Application->TaskbarButtonWindow()); }};
};

TEST_F(MainFormOnTaskbarTest, MainFormStandsAloneOnTheTaskbarAndTheApplicationWindowStaysHidden) {
  EXPECT_EQ(Application->TaskbarButtonWindow(), nullptr) << "no main form yet";
  TForm* main = MakeMainForm();
  TForm* second = Application->CreateForm<TForm>();

  EXPECT_FALSE(IsOwned(main->Handle()));
  EXPECT_TRUE(HasAppWindowStyle(main->Handle()));
  EXPECT_EQ(GetWindow(second->Handle(), GW_OWNER), Application->Handle()) << "other forms have no button";
  EXPECT_FALSE(HasAppWindowStyle(second->Handle()));
  EXPECT_EQ(Application->TaskbarButtonWindow(), main->Handle());
  EXPECT_EQ(told, std::vector<HWND>{main->Handle()});

  PostQuitMessage(0);
  Application->Run();
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(IsWindowVisible(Application->Handle())) << "a shown application window would get a button";

  // It minimises itself; the application stays as it is.
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(main->Handle()));
  EXPECT_FALSE(Application->Minimized());
  EXPECT_EQ(main->WindowState(), wsMinimized);
}

TEST_F(MainFormOnTaskbarTest, TheButtonWindowFollowsTheMainFormsWindowsUntilTheFormGoes) {
  TForm* main = MakeMainForm();
  told.clear();

  main->DestroyHandle();
  EXPECT_EQ(Application->TaskbarButtonWindow(), nullptr);
  const HWND again = main->Handle();
  EXPECT_FALSE(IsOwned(again)) << "made again, it still stands alone";
  EXPECT_TRUE(HasAppWindowStyle(again));
  EXPECT_EQ(Application->TaskbarButtonWindow(), again);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], nullptr);
  EXPECT_EQ(told[1], again);

  told.clear();
  Free(main);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->TaskbarButtonWindow(), nullptr);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), nullptr);
}

TEST_F(MainFormOnTaskbarTest, ChangingItOnceTheMainFormExistsIsRefused) {
  MakeMainForm();
  EXPECT_THROW(Application->SetMainFormOnTaskbar(false), EInvalidOperation);
  EXPECT_TRUE(Application->MainFormOnTaskbar());
}

// The main form is one of the application's forms although the application window does not own
// it: it takes the application's icon and its keys reach its controls.
TEST_F(MainFormOnTaskbarTest, TheMainFormGetsTheApplicationsIconAndItsKeys) {
  TForm* main = MakeMainForm();
  auto* first = Create<TButton>(main);
  first->SetParent(main);
  auto* second = Create<TButton>(main);
  second->SetParent(main);
  second->SetTop(40);
  main->Show();
  first->SetFocus();
  ASSERT_EQ(GetFocus(), first->Handle());

  PostMessageW(first->Handle(), WM_KEYDOWN, VK_TAB, 0);
  Application->ProcessMessages();
  EXPECT_EQ(GetFocus(), second->Handle()) << "Tab moved the focus in the main form";

  TIcon icon;
  icon.SetHandle(CopyIcon(LoadIconW(nullptr, IDI_WARNING)));
  Application->SetIcon(&icon);
  const auto shown = reinterpret_cast<HICON>(SendMessageW(main->Handle(), WM_GETICON, ICON_BIG, 0));
  EXPECT_EQ(shown, Application->Icon()->Handle());
}

// Told from the main form's window procedure as its window goes: a handler may stop other watches.
TEST_F(MainFormOnTaskbarTest, AHandlerMayStopAnotherWatch) {
  TForm* main = MakeMainForm();
  int laterTold = 0;
  auto later = std::make_unique<TTaskbarButtonWindowWatch>([&] { ++laterTold; });
  TTaskbarButtonWindowWatch stopping([&] { later.reset(); });
  watch.Stop();
  stopping.Start();
  later->Start();
  main->DestroyHandle();
  EXPECT_EQ(later, nullptr);
  EXPECT_EQ(laterTold, 0);
  EXPECT_TRUE(errors.empty());
}

TEST(MainFormOnTaskbarOffTest, TheApplicationWindowCarriesTheButtonAndOwnsEveryForm) {
  TUnitScope forms{FormsUnit};
  TForm* main = Application->CreateForm<TForm>();
  EXPECT_FALSE(Application->MainFormOnTaskbar());
  EXPECT_EQ(GetWindow(main->Handle(), GW_OWNER), Application->Handle());
  EXPECT_FALSE(HasAppWindowStyle(main->Handle()));
  EXPECT_EQ(Application->TaskbarButtonWindow(), Application->Handle());
}

}  // namespace
