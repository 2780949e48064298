#pragma once
// A button manager on a real window, with the shell replaced by the recording doubles: the
// units start against a FakeShell, TaskbarWindow names a RecordingWindow, and the calls made
// while setting up are forgotten.

#include "FakeShell.h"
#include "RecordingWindow.h"

#include "taskbar/kplButtonKeeper.h"

#include "core/Exceptions.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "forms/Forms.h"
#include "graphics/GdiHandles.h"
#include "graphics/Icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kpltest {

// An icon of its own, made in code: 16x16, one colour.
inline std::unique_ptr<vcl::TIcon> MakeIcon(std::uint32_t colour = 0xFFC81E1E) {
  const std::vector<std::uint32_t> pixels(16 * 16, colour);
  const vcl::TOwnedBitmap image(CreateBitmap(16, 16, 1, 32, pixels.data()));
  const vcl::TOwnedBitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
  ICONINFO info{TRUE, 0, 0, mask.Get(), image.Get()};
  auto icon = std::make_unique<vcl::TIcon>();
  icon->SetHandle(CreateIconIndirect(&info));
  return icon;
}

class KeeperTest : public testing::Test {
protected:
  void SetUp() override { Start({6, 1}); }

  void Start(vcl::TWindowsVersion windowsVersion) {
    version.emplace(windowsVersion);
    units.emplace(std::initializer_list<vcl::TUnitRef>{&kpl::kplButtonKeeperUnit});
    // An exception that reaches a window procedure would otherwise open a message box and
    // hang the run; tests that expect one put their own handler in place.
    vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
      ADD_FAILURE() << "exception at a window procedure: " << error.what();
    });
    // The test's window stands for the application window, which carries the button; the
    // shell has made its button.
    kpl::StartTaskbarWindow(window.Handle());
    procedureWithoutManager_ = GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC);
    NewButton();
    keeper = std::make_unique<kpl::TkplButtonKeeper>(nullptr);
    shell.ClearCalls();
  }

  // The program's exit: the units finish while the manager still lives.
  void FinishUnits() { units.reset(); }

  void TearDown() override {
    keeper.reset();
    units.reset();
  }

  std::vector<std::string> Calls() const { return shell.taskbar.Methods(); }
  kpl::TkplTaskbarThumbButton* AddButton(int id) {
    kpl::TkplTaskbarThumbButton* button = keeper->ThumbButtons()->Add();
    button->SetId(id);
    return button;
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window.Handle(), message, wParam, lParam);
  }
  // The window's procedure while no manager hooks it: the owner of the taskbar window hooks it
  // from start-up on.
  LONG_PTR ProcedureWithoutManager() const { return procedureWithoutManager_; }
  // The shell makes the window's button anew (a restart of the taskbar, the window shown again).
  void NewButton() { shell.taskbar.CreateButton(window.Handle()); }
  LRESULT SendClick(UINT id) { return Send(WM_COMMAND, MAKEWPARAM(id, THBN_CLICKED)); }
  // From here on the errors that reach the application's handler are kept in `handled`, by
  // code (S_OK for one that is no OLE error), instead of failing the test.
  void RecordHandledErrors() {
    vcl::Application->SetOnException([this](vcl::TObject*, const vcl::Exception& error) {
      const auto* ole = dynamic_cast<const vcl::EOleSysError*>(&error);
      handled.push_back(ole ? ole->ErrorCode() : S_OK);
    });
  }

  FakeShell shell;
  std::optional<vcl::TWindowsVersionOverride> version;
  std::optional<vcl::TUnitScope> units;
  RecordingWindow window;
  std::unique_ptr<kpl::TkplButtonKeeper> keeper;
  std::vector<HRESULT> handled;

private:
  LONG_PTR procedureWithoutManager_ = 0;
};

}  // namespace kpltest
