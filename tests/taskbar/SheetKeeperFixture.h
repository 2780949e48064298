#pragma once
// A tab-thumbnail manager on a real form, with the shell replaced by the recording doubles: the
// units start against a FakeShell, the form's own procedure records the system commands it
// receives, and the calls made while setting up are forgotten.

#include "FakeShell.h"

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplSheetKeeper.h"

#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "forms/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kpltest {

// A form whose own procedure records WM_SYSCOMMAND and answers SC_TASKLIST with a result of
// its own, so a test sees what reached it and what it returned.
class TRecordingForm : public vcl::TForm {
  VCL_CLASS(TRecordingForm, vcl::TForm)
public:
  using vcl::TForm::TForm;
  static constexpr LRESULT kTaskListResult = 4711;

  void WndProc(vcl::TMessage& message) override {
    if (message.Msg == WM_SYSCOMMAND) {
      sysCommands.push_back({message.WParam, message.LParam});
      if ((message.WParam & 0xFFF0) == SC_TASKLIST) {
        message.Result = kTaskListResult;
        return;
      }
    }
    vcl::TForm::WndProc(message);
  }

  struct TCommand {
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<TCommand> sysCommands;
};

class SheetKeeperTest : public testing::Test {
protected:
  void SetUp() override { Start(); }

  void Start() {
    version.emplace(vcl::TWindowsVersion{6, 1});
    units.emplace(std::initializer_list<vcl::TUnitRef>{&kpl::kplSheetKeeperUnit, &kpl::kplButtonKeeperUnit});
    // An exception at a window procedure would otherwise open a message box and hang the run.
    vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
      ADD_FAILURE() << "exception at a window procedure: " << error.what();
    });
    form = std::make_unique<TRecordingForm>(nullptr);
    keeper = vcl::Create<kpl::TkplSheetKeeper>(form.get());
    shell.ClearCalls();
  }

  // The program's exit: the units finish while the form and its manager still live.
  void FinishUnits() { units.reset(); }

  void TearDown() override {
    form.reset();
    units.reset();
  }

  kpl::TkplTaskbarTab* Add(const std::wstring& caption) { return keeper->AddTab(nullptr, caption); }

  std::vector<std::string> Calls() const { return shell.taskbar.Methods(); }
  // The windows the taskbar calls were about, in order.
  std::vector<HWND> CallWindows() const {
    std::vector<HWND> windows;
    for (const TaskbarCall& call : shell.taskbar.Calls()) windows.push_back(call.window);
    return windows;
  }
  std::vector<HWND> TabWindows() const {
    std::vector<HWND> windows;
    for (int i = 0; i < keeper->TabCount(); ++i) windows.push_back(keeper->Tabs(i)->Handle());
    return windows;
  }
  HWND FormWindow() const { return form->Handle(); }
  // Plays the shell making the form's taskbar button: "TaskbarButtonCreated" to the form.
  void MakeFormButton() { shell.taskbar.CreateButton(FormWindow()); }
  // Activates the manager and gives the form its button, as the shell does once it shows.
  void ActivateWithButton() {
    keeper->SetActive(true);
    MakeFormButton();
  }
  LRESULT SendToForm(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(FormWindow(), message, wParam, lParam);
  }
  LONG_PTR ExStyle(HWND window) const { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

  FakeShell shell;
  std::optional<vcl::TWindowsVersionOverride> version;
  std::optional<vcl::TUnitScope> units;
  std::unique_ptr<TRecordingForm> form;
  kpl::TkplSheetKeeper* keeper = nullptr;
};

}  // namespace kpltest
