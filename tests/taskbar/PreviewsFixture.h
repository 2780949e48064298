#pragma once
// A preview provider on a real form, with the shell replaced by the recording doubles. The form
// records the messages that reach its own procedure; a hook put on the application window
// before any component records what the components pass on there.

#include "FakeShell.h"

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplTaskbarPreviews.h"

#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "forms/Form.h"
#include "forms/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kpltest {

// A form whose own procedure notes every message it receives.
class TPreviewsForm : public vcl::TForm {
  VCL_CLASS(TPreviewsForm, vcl::TForm)
public:
  using vcl::TForm::TForm;
  void WndProc(vcl::TMessage& message) override {
    received.push_back(message.Msg);
    vcl::TForm::WndProc(message);
  }
  int ReceivedCount(UINT message) const {
    return static_cast<int>(std::count(received.begin(), received.end(), message));
  }
  std::vector<UINT> received;
};

// Stands for the application window's own procedure: installed first, it sees what every
// component's hook passes on.
class PassedOnRecorder {
public:
  explicit PassedOnRecorder(HWND window) {
    hook_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
      received.push_back(message);
      return hook_.CallNext(message, wParam, lParam);
    });
    hook_.Install(window);
  }
  int ReceivedCount(UINT message) const {
    return static_cast<int>(std::count(received.begin(), received.end(), message));
  }
  std::vector<UINT> received;

private:
  vcl::TWindowHook hook_;
};

// A 32-bit bitmap of one colour, as a handler would return it.
inline HBITMAP MakeBitmap(int width = 8, int height = 6, std::uint32_t colour = 0xFF336699) {
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), colour);
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

inline bool IsDeleted(HBITMAP bitmap) { return GetObjectType(bitmap) == 0; }

// One DwmSetWindowAttribute call as the test expects it.
struct Attribute {
  HWND window;
  DWORD attribute;
  BOOL value;
  bool operator==(const Attribute&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Attribute& a) {
  return out << "{" << a.window << ", " << a.attribute << ", " << a.value << "}";
}

class PreviewsTest : public testing::Test {
protected:
  void SetUp() override { Start(); }

  // Starts the units against the shell as `configure` leaves it, and puts a provider on a
  // fresh form. Without a main form the application window carries the form's button.
  void Start(const std::function<void(FakeShell&)>& configure = {}) {
    if (configure) configure(shell);
    version.emplace(vcl::TWindowsVersion{6, 1});
    units.emplace(std::initializer_list<vcl::TUnitRef>{&kpl::kplTaskbarPreviewsUnit, &kpl::kplButtonKeeperUnit});
    // An exception that reaches a window procedure would otherwise open a message box and
    // hang the run; tests that expect one put their own handler in place.
    vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
      ADD_FAILURE() << "exception at a window procedure: " << error.what();
    });
    recorder.emplace(AppWindow());
    form = std::make_unique<TPreviewsForm>(nullptr);
    previews = vcl::Create<kpl::TkplTaskbarPreviews>(form.get());
    shell.ClearCalls();
  }

  // Another form becomes the main form, so the provider's form shows its own button.
  void MakeOtherMainForm() { vcl::Application->CreateForm<vcl::TForm>(); }

  // Moves the taskbar button to a form of its own (as the tab manager does), or back to the
  // application window.
  void MoveButtonElsewhere(bool elsewhere) {
    if (!elsewhere) {
      claim.Release();
      return;
    }
    if (!elsewhereForm) elsewhereForm = std::make_unique<vcl::TForm>(nullptr);
    claim.Take(*elsewhereForm);
  }

  void TearDown() override {
    claim.Release();
    elsewhereForm.reset();
    form.reset();
    recorder.reset();
    units.reset();
  }

  HWND AppWindow() const { return vcl::Application->Handle(); }
  HWND FormWindow() const { return form->Handle(); }
  LRESULT Send(HWND window, UINT message, LPARAM lParam = 0) { return SendMessageW(window, message, 0, lParam); }

  std::vector<Attribute> Attributes() const {
    std::vector<Attribute> found;
    for (const EntryPointCall& call : shell.CallsOf("DwmSetWindowAttribute")) {
      EXPECT_EQ(call.size, sizeof(BOOL));
      found.push_back({call.window, call.attribute, call.value.value_or(-1)});
    }
    return found;
  }

  FakeShell shell;
  std::optional<vcl::TWindowsVersionOverride> version;
  std::optional<vcl::TUnitScope> units;
  std::optional<PassedOnRecorder> recorder;
  std::unique_ptr<TPreviewsForm> form;
  kpl::TkplTaskbarPreviews* previews = nullptr;
  std::unique_ptr<vcl::TForm> elsewhereForm;
  kpl::TTaskbarButtonClaim claim;
};

}  // namespace kpltest
