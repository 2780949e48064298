#pragma once
// The demo's form as the program makes it, with the shell replaced by the recording doubles:
// the program's units start against a FakeShell, Form1 is read from its stored form and
// becomes the main form. The test drives the controls through their windows' messages.

#include "FakeShell.h"
#include "Unit1.h"

#include "taskbar/kplButtonKeeper.h"
#include "snapshots/kplControlsExt.h"
#include "taskbar/kplTaskbarPreviews.h"

#include "controls/StdControls.h"
#include "core/Text.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "forms/Forms.h"
#include "streaming/FormFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace bktest {

class DemoTest : public testing::Test {
protected:
  void SetUp() override { Start(); }

  // Starts the program's units against the shell as `configure` leaves it and makes Form1.
  void Start(const std::function<void(kpltest::FakeShell&)>& configure = {}) {
    if (configure) configure(shell);
    version.emplace(vcl::TWindowsVersion{6, 1});
    units.emplace(std::initializer_list<vcl::TUnitRef>{&vcl::FormsUnit, &vcl::FormFilesUnit, &vcl::StdControlsUnit,
                                                       &kpl::kplButtonKeeperUnit, &kpl::kplControlsExtUnit,
                                                       &kpl::kplTaskbarPreviewsUnit});
    // An exception that reaches a window procedure would otherwise open a message box and
    // hang the run.
    vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
      ADD_FAILURE() << "exception at a window procedure: " << error.what();
    });
    form = vcl::Application->CreateForm<TForm1>();
    // The shell makes the application window's button, as when the program runs.
    shell.taskbar.CreateButton(AppWindow());
  }

  void TearDown() override { units.reset(); }

  // A stored component of Form1; a missing one fails the test where it is asked for.
  template <class T>
  T* Stored(const wchar_t* name) const {
    auto* component = dynamic_cast<T*>(form->FindComponent(name));
    if (!component) throw std::runtime_error("Form1 has no such component: " + vcl::ToUtf8(name));
    return component;
  }
  HWND Window(const wchar_t* name) const { return Stored<vcl::TWinControl>(name)->Handle(); }
  HWND AppWindow() const { return vcl::Application->Handle(); }

  // A key as the user presses it on a control.
  void Press(const wchar_t* control, WPARAM key) {
    SendMessageW(Window(control), WM_KEYDOWN, key, 1);
    SendMessageW(Window(control), WM_KEYUP, key, 0xC0000001);
  }
  void Click(const wchar_t* control) { SendMessageW(Window(control), BM_CLICK, 0, 0); }

  kpltest::FakeShell shell;
  std::optional<vcl::TWindowsVersionOverride> version;
  std::optional<vcl::TUnitScope> units;
  TForm1* form = nullptr;
};

}  // namespace bktest
