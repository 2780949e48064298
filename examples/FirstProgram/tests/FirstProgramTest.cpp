// FirstProgram's form as the program makes it, with the shell replaced by the recording doubles
// of kpl::testing: what the taskbar list is told, and when.

#include "MainForm.h"

#include "FakeShell.h"

#include "taskbar/kplButtonKeeper.h"

#include "controls/Button.h"
#include "controls/StdControls.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "forms/Forms.h"
#include "streaming/FormFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FirstProgramTest : public testing::Test {
protected:
  void SetUp() override {
    vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
      ADD_FAILURE() << "exception at a window procedure: " << error.what();
    });
    form = vcl::Application->CreateForm<TMainForm>();
    // The shell makes the application window's button, as when the program runs: the taskbar
    // hears of the program's state from then on.
    shell.taskbar.CreateButton(vcl::Application->Handle());
  }

  // The progress value the taskbar was told last, of a total of 100; -1 before any.
  long long LastProgress() const {
    const std::vector<kpltest::TaskbarCall> calls = shell.taskbar.CallsOf("SetProgressValue");
    if (calls.empty()) return -1;
    EXPECT_EQ(calls.back().total, 100u);
    return static_cast<long long>(calls.back().completed);
  }

  kpltest::FakeShell shell;
  vcl::TWindowsVersionOverride version{vcl::TWindowsVersion{6, 1}};
  vcl::TUnitScope units{vcl::FormsUnit, vcl::FormFilesUnit, vcl::StdControlsUnit, kpl::kplButtonKeeperUnit};
  TMainForm* form = nullptr;
};

TEST_F(FirstProgramTest, TheStoredProgressReachesTheButtonAndEachStepAddsATenthUpToFull) {
  EXPECT_EQ(LastProgress(), 40);
  auto* step = dynamic_cast<vcl::TButton*>(form->FindComponent(L"StepButton"));
  ASSERT_NE(step, nullptr);
  for (const long long expected : {50, 60, 70, 80, 90, 100, 100}) {
    // The button's own click, as a user's.
    SendMessageW(step->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(LastProgress(), expected);
  }
}

}  // namespace
