// Activation is all or nothing: for each call an activation makes that can fail, a failure
// leaves the component as it was before, with nothing behind in the shell's log, the window
// styles, the DWM attributes or the windows' procedures, and a later activation succeeds.

#include "FakeShell.h"

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplSheetKeeper.h"
#include "taskbar/kplTaskbarPreviews.h"

#include "core/Exceptions.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "graphics/ImageList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace kpl;
using kpltest::EntryPointCall;
using kpltest::FakeShell;
using kpltest::TaskbarCall;

namespace {

// A form whose own procedure counts the messages that reach it.
class TCountingForm : public vcl::TForm {
  VCL_CLASS(TCountingForm, vcl::TForm)
public:
  using vcl::TForm::TForm;
  // Counts each message before the form's own handling, so the test can check that a minimize
  // command still reached the form after a failed activation.
  void WndProc(vcl::TMessage& message) override {
    ++received[message.Msg];
    vcl::TForm::WndProc(message);
  }
  std::map<UINT, int> received;
};

enum class Component { buttons, previews, tabs };

// One parameter of the suite: the component to activate and the call to refuse, given by name and
// by its occurrence counted from the log's clearing (1 = the first).
struct FailureCase {
  const char* what;
  Component component;
  bool taskbarCall;  // a taskbar list method, else a loaded entry point
  const char* failing;
  int nth;
};

// One case per call that can fail; the suite's test names are `what` with everything but letters
// and digits dropped, so "button manager: image list" becomes "buttonmanagerimagelist".
const FailureCase kCases[] = {
    {"button manager: image list", Component::buttons, true, "ThumbBarSetImageList", 1},
    {"button manager: buttons", Component::buttons, true, "ThumbBarAddButtons", 1},
    {"preview provider: first attribute", Component::previews, false, "DwmSetWindowAttribute", 1},
    {"preview provider: second attribute", Component::previews, false, "DwmSetWindowAttribute", 2},
    {"preview provider: the form's attribute", Component::previews, false, "DwmSetWindowAttribute", 4},
    {"preview provider: peek at the form", Component::previews, false, "DwmSetWindowAttribute", 6},
    {"tab manager: first tab", Component::tabs, true, "RegisterTab", 1},
    {"tab manager: second tab", Component::tabs, true, "RegisterTab", 2},
    {"tab manager: first tab's place", Component::tabs, true, "SetTabOrder", 1},
    {"tab manager: second tab's place", Component::tabs, true, "SetTabOrder", 2},
};

class ActivationRollbackTest : public testing::TestWithParam<FailureCase> {
protected:
  void SetUp() override {
    // The units stay in scope until TearDown, which resets them only after the form and the
    // components it owns are gone.
    units.emplace(std::initializer_list<vcl::TUnitRef>{&kplSheetKeeperUnit, &kplButtonKeeperUnit,
                                                       &kplTaskbarPreviewsUnit});
    // An exception escaping a window procedure fails the test instead of passing unnoticed.
    vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
      ADD_FAILURE() << "exception at a window procedure: " << error.what();
    });
    form = std::make_unique<TCountingForm>(nullptr);
    images = vcl::Create<vcl::TImageList>(form.get());
    buttons = vcl::Create<TkplButtonKeeper>(form.get());
    buttons->SetImages(images);
    buttons->ThumbButtons()->Add()->SetId(1);
    buttons->SetProgressState(kptpsNormal);
    // Every event of every component bumps `raised`, so one count shows whether any hook survived
    // a failed activation.
    buttons->SetOnThumbButtonClick([this](vcl::TObject*, int) { ++raised; });
    previews = vcl::Create<TkplTaskbarPreviews>(form.get());
    previews->SetOnNeedIconicBitmap([this](vcl::TObject*, int, int, HBITMAP&) { ++raised; });
    previews->SetOnNeedIconicLivePreview([this](vcl::TObject*, HBITMAP&, POINT&) { ++raised; });
    tabs = vcl::Create<TkplSheetKeeper>(form.get());
    tabs->AddTab(nullptr, L"A");
    tabs->AddTab(nullptr, L"B");
    tabs->SetOnMinimize([this](vcl::TObject*) { ++raised; });
    // The form's handle exists before the application window gets its button, so the form starts
    // without one.
    form->HandleNeeded();
    // The application window carries the button, which the shell has made.
    shell.taskbar.CreateButton(vcl::Application->Handle());
  }

  void TearDown() override {
    // The form goes first so its components are destroyed while their units are still running.
    form.reset();
    units.reset();
  }

  void SetActive(Component component, bool active) {
    switch (component) {
      case Component::buttons: return buttons->SetActive(active);
      case Component::previews: return previews->SetActive(active);
      case Component::tabs: return tabs->SetActive(active);
    }
  }
  bool Active(Component component) const {
    switch (component) {
      case Component::buttons: return buttons->Active();
      case Component::previews: return previews->Active();
      case Component::tabs: return tabs->Active();
    }
    // Reached only for a value outside the enumeration; the switch has no default.
    return false;
  }

  // What a component may leave on the windows.
  struct TWindowState {
    HWND taskbarWindow;
    LONG_PTR formStyle, applicationStyle;
    LONG_PTR formProcedure, applicationProcedure;
    bool operator==(const TWindowState&) const = default;
  };
  // A snapshot of everything an activation may change on the two windows besides the shell's and
  // DWM's logs.
  TWindowState WindowState() const {
    const HWND application = vcl::Application->Handle();
    return {TaskbarWindow(), GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE),
            GetWindowLongPtrW(application, GWL_EXSTYLE), GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC),
            GetWindowLongPtrW(application, GWLP_WNDPROC)};
  }

  // The tabs the shell holds registered at the end of the log; a registration that failed
  // registered nothing.
  std::set<HWND> RegisteredTabs(const FailureCase& failure) const {
    std::set<HWND> registered;
    int failingCalls = 0;
    for (const TaskbarCall& call : shell.taskbar.Calls()) {
      // Counts calls of the refused method; the nth of them is the one FailCall answered with an
      // error. For entry-point cases the name never occurs among taskbar calls, so nothing is
      // marked failed.
      const bool failed = call.method == failure.failing && ++failingCalls == failure.nth;
      // For "second tab": RegisterTab of the first tab succeeds and is kept, the second is refused
      // and skipped; a rollback then needs an UnregisterTab of the first to leave the set empty.
      if (call.method == "RegisterTab" && !failed) registered.insert(call.window);
      if (call.method == "UnregisterTab") registered.erase(call.window);
    }
    return registered;
  }

  // The attributes DWM holds set at the end of the log; the call that failed changed nothing.
  std::set<std::pair<HWND, DWORD>> SetAttributes(int failedCall) const {
    std::set<std::pair<HWND, DWORD>> set;
    int index = 0;
    for (const EntryPointCall& call : shell.CallsOf("DwmSetWindowAttribute")) {
      // Indexes start at 1, so a failedCall of 0 skips no call.
      if (++index == failedCall) continue;
      // A call without a value counts as FALSE, which clears the attribute.
      if (call.value.value_or(FALSE))
        set.insert({call.window, call.attribute});
      else
        set.erase({call.window, call.attribute});
    }
    return set;
  }

  // Messages each component would take, sent to both windows: none may reach a component.
  void SendEverything() {
    for (HWND window : {form->Handle(), vcl::Application->Handle()}) {
      // Thumbnail button 1 clicked, an iconic thumbnail of 50 x 50 asked for, a live preview asked
      // for, and the button re-created: one message per hook a component installs.
      SendMessageW(window, WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED), 0);
      SendMessageW(window, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(50, 50));
      SendMessageW(window, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0);
      SendMessageW(window, TaskbarButtonCreatedMsg(), 0, 0);
    }
    // The tab manager's minimize event is raised from this command to the form.
    SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ShowWindow(form->Handle(), SW_HIDE);
  }

  FakeShell shell;
  // Version 6.1, so the components use the taskbar and DWM calls instead of skipping them.
  vcl::TWindowsVersionOverride version{{6, 1}};
  std::optional<vcl::TUnitScope> units;
  std::unique_ptr<TCountingForm> form;
  vcl::TImageList* images = nullptr;
  TkplButtonKeeper* buttons = nullptr;
  TkplTaskbarPreviews* previews = nullptr;
  TkplSheetKeeper* tabs = nullptr;
  int raised = 0;
};

TEST_P(ActivationRollbackTest, FailureLeavesNothingBehindAndALaterActivationSucceeds) {
  const FailureCase& c = GetParam();
  // The tab manager registers at its activation only where its form carries the button already.
  TTaskbarButtonClaim claim;
  // Declared outside the branch so the claim holds for the whole test; the shell then makes the
  // form's button so the tab manager has a window to register tabs with.
  if (c.component == Component::tabs) {
    claim.Take(*form);
    shell.taskbar.CreateButton(form->Handle());
  }
  // Taken before the log is cleared and the failure armed, so the setup's own calls and changes
  // are the baseline.
  const TWindowState before = WindowState();
  shell.ClearCalls();
  // Taskbar list methods are refused by the recording taskbar list, loaded entry points by the
  // fake shell itself.
  if (c.taskbarCall)
    shell.taskbar.FailCall(c.failing, c.nth, E_ACCESSDENIED);
  else
    shell.FailCall(c.failing, c.nth, E_ACCESSDENIED);

  try {
    SetActive(c.component, true);
    ADD_FAILURE() << "the activation did not fail";
  } catch (const vcl::EOleSysError& error) {
    // The activation must raise the refused HRESULT itself.
    EXPECT_EQ(error.ErrorCode(), E_ACCESSDENIED);
  }
  EXPECT_FALSE(Active(c.component));
  EXPECT_EQ(WindowState(), before) << "styles, procedures and the taskbar window as they were";
  EXPECT_TRUE(RegisteredTabs(c).empty());
  // For taskbar-call cases no attribute call is skipped, since index 0 never matches.
  EXPECT_TRUE(SetAttributes(c.taskbarCall ? 0 : c.nth).empty());

  shell.ClearCalls();
  // The count before, so only the minimize SendEverything sends is measured.
  const int formMinimizes = form->received[WM_SYSCOMMAND];
  SendEverything();
  EXPECT_EQ(raised, 0) << "no hook is left to raise an event";
  // An empty log means no component answered TaskbarButtonCreated with a resend.
  EXPECT_TRUE(shell.taskbar.Calls().empty()) << "nothing answers the button's re-creation";
  EXPECT_EQ(form->received[WM_SYSCOMMAND], formMinimizes + 1) << "the form's own procedure sees the command";

  // The failure was armed for one call only, so this activation meets no refusal.
  SetActive(c.component, true);
  EXPECT_TRUE(Active(c.component));
  SetActive(c.component, false);
  EXPECT_FALSE(Active(c.component));
}

INSTANTIATE_TEST_SUITE_P(EachFailingCall, ActivationRollbackTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
