// Which window carries the taskbar button: the 0 x 0 application window, which Windows shows as
// an empty thumbnail (so there is nothing to clip), or, with MainFormOnTaskbar, the main form,
// followed by the owner of the taskbar window and served by the components; and where a live
// preview is placed.

#include "FakeShell.h"

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplTaskbarPreviews.h"

#include "controls/Panel.h"
#include "core/ClassRegistry.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "forms/Forms.h"
#include "streaming/Reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kpl;

namespace {

using Strings = std::vector<std::string>;

const wchar_t kStoredForm[] = LR"(object MainForm: TForm
  object Panel1: TPanel
    Left = 20
    Top = 30
    Width = 100
    Height = 50
  end
  object Keeper: TkplButtonKeeper
    Active = True
    ProgressState = kptpsIndeterminate
    ThumbnailClipControl = Panel1
  end
  object Previews: TkplTaskbarPreviews
    Active = True
  end
end
)";

class MainFormButtonTest : public testing::Test {
protected:
  MainFormButtonTest() {
    vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
      ADD_FAILURE() << "exception at a window procedure: " << error.what();
    });
  }

  // Makes the main form from a stored form with an active manager (its clip a panel) and an
  // active provider: both activate while the form is read.
  vcl::TForm* MakeMainForm() {
    vcl::RegisterClasses({vcl::TForm::StaticClass(), vcl::TPanel::StaticClass()});
    vcl::SetFormReader([](vcl::TCustomForm& form) { vcl::ReadRootComponent(form, kStoredForm, L"main form"); });
    vcl::TForm* form = vcl::Application->CreateForm<vcl::TForm>();
    vcl::SetFormReader(nullptr);
    return form;
  }
  static TkplButtonKeeper* KeeperOf(vcl::TForm* form) {
    return static_cast<TkplButtonKeeper*>(form->FindComponent(L"Keeper"));
  }
  static TkplTaskbarPreviews* PreviewsOf(vcl::TForm* form) {
    return static_cast<TkplTaskbarPreviews*>(form->FindComponent(L"Previews"));
  }
  Strings CallsFor(HWND window) const {
    Strings found;
    for (const auto& call : shell.taskbar.Calls())
      if (call.window == window) found.push_back(call.method);
    return found;
  }

  kpltest::FakeShell shell;
  vcl::TWindowsVersionOverride version{{6, 1}};
  vcl::TUnitScope units{&kplButtonKeeperUnit, &kplTaskbarPreviewsUnit};
};

TEST_F(MainFormButtonTest, TheMainFormOnTheTaskbarCarriesTheButtonAndIsServedThere) {
  vcl::Application->SetMainFormOnTaskbar(true);
  EXPECT_EQ(TaskbarWindow(), nullptr) << "no main form yet: no window carries the button";
  vcl::TForm* form = MakeMainForm();
  const HWND window = form->Handle();
  EXPECT_EQ(TaskbarWindow(), window);

  // The manager followed the button to the form: its state and its clip, in the form's own
  // client coordinates.
  shell.ClearCalls();
  SendMessageW(window, TaskbarButtonCreatedMsg(), 0, 0);
  const auto clips = shell.taskbar.CallsOf("SetThumbnailClip");
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].window, window);
  ASSERT_TRUE(clips[0].clip.has_value());
  EXPECT_EQ(clips[0].clip->left, 20);
  EXPECT_EQ(clips[0].clip->bottom, 80);
  EXPECT_EQ(CallsFor(window), (Strings{"SetThumbnailClip", "SetProgressState"}));
  EXPECT_TRUE(CallsFor(vcl::Application->Handle()).empty());

  // The provider serves the form itself, never the application window.
  TkplTaskbarPreviews* previews = PreviewsOf(form);
  EXPECT_FALSE(previews->ApplicationWindowMode());
  EXPECT_EQ(previews->TargetWindow(), window);

  // Made again, the form's window carries the button, and both components serve it there.
  form->DestroyHandle();
  const HWND again = form->Handle();
  shell.ClearCalls();
  EXPECT_EQ(TaskbarWindow(), again);
  EXPECT_EQ(previews->TargetWindow(), again);
  SendMessageW(again, TaskbarButtonCreatedMsg(), 0, 0);
  EXPECT_EQ(CallsFor(again), (Strings{"SetThumbnailClip", "SetProgressState"}));

  // A claim still wins over the main form, and gives the button back when released.
  vcl::TForm other(nullptr);
  TTaskbarButtonClaim claim;
  claim.Take(other);
  EXPECT_EQ(TaskbarWindow(), other.Handle());
  claim.Release();
  EXPECT_EQ(TaskbarWindow(), again);
}

// Without MainFormOnTaskbar the 0 x 0 application window carries the button: a clip written at
// run time is refused; one read with a stored form is kept, sent nowhere, and goes out once the
// button is on a form.
TEST_F(MainFormButtonTest, OnTheApplicationWindowAClipIsRefusedOrKeptUntilTheButtonMoves) {
  ASSERT_EQ(TaskbarWindow(), vcl::Application->Handle());
  vcl::TForm* form = MakeMainForm();
  TkplButtonKeeper* keeper = KeeperOf(form);
  EXPECT_EQ(keeper->ThumbnailClipControl(), form->FindComponent(L"Panel1")) << "read with the form";
  EXPECT_TRUE(shell.taskbar.CallsOf("SetThumbnailClip").empty());
  EXPECT_TRUE(PreviewsOf(form)->ApplicationWindowMode());

  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"rectangle", [&] { keeper->SetThumbnailClip({0, 0, 10, 10}); }},
      {"control", [&] { keeper->SetThumbnailClipControl(form); }},
  };
  for (const bool active : {true, false}) {
    keeper->SetActive(active);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (active ? " active" : " inactive"));
      shell.ClearCalls();
      try {
        c.write();
        ADD_FAILURE() << "no error raised";
      } catch (const EkplTbrInvalidValue& error) {
        EXPECT_NE(std::wstring(error.Message()).find(L"application window carries the taskbar button"),
                  std::wstring::npos);
      }
      EXPECT_TRUE(shell.taskbar.CallsOf("SetThumbnailClip").empty());
      EXPECT_EQ(keeper->ThumbnailClipControl(), form->FindComponent(L"Panel1")) << "the old clip stays";
    }
  }
  keeper->SetThumbnailClip({});
  keeper->SetActive(true);
  EXPECT_TRUE(shell.taskbar.CallsOf("SetThumbnailClip").empty());
  shell.ClearCalls();
  TTaskbarButtonClaim claim;
  claim.Take(*form);
  EXPECT_TRUE(shell.taskbar.CallsOf("SetThumbnailClip").empty()) << "the form has no button yet";
  shell.taskbar.CreateButton(form->Handle());
  const auto clips = shell.taskbar.CallsOf("SetThumbnailClip");
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].window, form->Handle());
  EXPECT_EQ(clips[0].clip->top, 30);
}

TEST_F(MainFormButtonTest, ALivePreviewOffsetIsMeasuredFromTheFrame) {
  vcl::TForm form(nullptr);
  form.SetBounds(50, 60, 300, 200);
  auto* panel = vcl::Create<vcl::TPanel>(&form);
  panel->SetParent(&form);
  panel->SetBounds(20, 30, 100, 50);

  const POINT formOffset = LivePreviewOffset(form);
  POINT client{0, 0};
  ClientToScreen(form.Handle(), &client);
  EXPECT_EQ(formOffset.x, client.x - 50) << "the left border";
  EXPECT_EQ(formOffset.y, client.y - 60) << "the caption and the top border";
  EXPECT_GT(formOffset.y, formOffset.x);
  const POINT panelOffset = LivePreviewOffset(*panel);
  EXPECT_EQ(panelOffset.x, formOffset.x + 20);
  EXPECT_EQ(panelOffset.y, formOffset.y + 30);
}

}  // namespace
