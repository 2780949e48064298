// A program that uses TkplButtonKeeper the way an application does, for the end-to-end tests
// under the taskbar emulator: progress 40 of 100, a red overlay, three toolbar buttons (an
// icon with a tooltip, a disabled one, one that dismisses the popup). A click is made visible
// to the taskbar by the title of the application window: "Keeper probe clicked N". A click on
// the first button also switches the manager off and on again; one on the third hides the
// window carrying the button and shows it again.
//
// With --features it also gives the thumbnail a tooltip ("Keeper probe tip"); gives the window
// carrying the button an id of its own ("Kpl.KeeperProbe.Window") with a relaunch command and name;
// and flashes the button at each toolbar click (a flash before the button exists would be forgotten
// with it).
//
// With --main-form-on-taskbar the form carries the button itself, and its thumbnail is clipped
// to a blue panel at (10, 10), 120 x 80, in the form. With --previews as well, a preview
// provider answers the thumbnail with grey of the size asked (one column wider with
// --oversized, which DWM refuses) and the live preview with green of the form's client size,
// placed at the client area's offset from the frame.

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplTaskbarPreviews.h"

#include "Pixels.h"

#include "controls/Panel.h"
#include "core/Units.h"
#include "forms/Forms.h"
#include "graphics/Color.h"
#include "graphics/Icon.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<vcl::TIcon> SolidIcon(std::uint32_t colour) {
  auto icon = std::make_unique<vcl::TIcon>();
  icon->SetHandle(emu::IconOfPixels({16, 16, std::vector<std::uint32_t>(16 * 16, colour)}).release());
  return icon;
}

// A 32-bit bitmap of one colour, handed over as a handler hands one.
HBITMAP Solid(int width, int height, std::uint32_t colour) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return emu::DibOfPixels({width, height, std::vector<std::uint32_t>(count, colour)}).release();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring commandLine = GetCommandLineW();
  const auto has = [&](const wchar_t* option) { return commandLine.find(option) != std::wstring::npos; };
  vcl::TUnitScope units{vcl::FormsUnit, &kpl::kplButtonKeeperUnit, &kpl::kplTaskbarPreviewsUnit};
  vcl::Application->Initialize();
  const bool mainFormOnTaskbar = has(L"--main-form-on-taskbar");
  vcl::Application->SetMainFormOnTaskbar(mainFormOnTaskbar);
  vcl::Application->SetTitle(L"Keeper probe");
  auto* form = vcl::Application->CreateForm<vcl::TForm>();
  form->SetCaption(L"Keeper probe form");
  form->SetBounds(100, 100, 320, 200);

  auto* keeper = vcl::Create<kpl::TkplButtonKeeper>(form);
  const auto overlay = SolidIcon(0xFFD02020);
  const auto buttonIcon = SolidIcon(0xFF2060D0);
  kpl::TkplTaskbarThumbButton* first = keeper->ThumbButtons()->Add();
  first->SetId(1);
  first->SetIcon(buttonIcon.get());
  first->SetHint(L"First");
  first->SetShowHint(true);
  kpl::TkplTaskbarThumbButton* disabled = keeper->ThumbButtons()->Add();
  disabled->SetId(2);
  disabled->SetIcon(buttonIcon.get());
  disabled->SetFlags(kpl::TkplTaskThumbFlags{kpl::kpttfDisable});
  kpl::TkplTaskbarThumbButton* dismissing = keeper->ThumbButtons()->Add();
  dismissing->SetId(3);
  dismissing->SetIcon(buttonIcon.get());
  dismissing->SetFlags(kpl::TkplTaskThumbFlags{kpl::kpttfDismissionClick});
  keeper->SetProgressState(kpl::kptpsNormal);
  keeper->SetProgressValue(40);
  keeper->SetOverlayIcon(overlay.get());
  const bool features = has(L"--features");
  keeper->SetOnThumbButtonClick([keeper, features](vcl::TObject*, int id) {
    vcl::Application->SetTitle(L"Keeper probe clicked " + std::to_wstring(id));
    if (features) {
      keeper->FlashButton();
    } else if (id == 1) {
      keeper->SetActive(false);
      keeper->SetActive(true);
    } else if (id == 3) {
      ShowWindow(kpl::TaskbarWindow(), SW_HIDE);
      ShowWindow(kpl::TaskbarWindow(), SW_SHOWNOACTIVATE);
    }
  });
  if (mainFormOnTaskbar) {
    auto* panel = vcl::Create<vcl::TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 120, 80);
    panel->SetColor(vcl::clBlue);
    keeper->SetThumbnailClipControl(panel);
  }
  if (mainFormOnTaskbar && has(L"--previews")) {
    auto* previews = vcl::Create<kpl::TkplTaskbarPreviews>(form);
    const int extra = has(L"--oversized") ? 1 : 0;
    previews->SetOnNeedIconicBitmap([extra](vcl::TObject*, int width, int height, HBITMAP& bitmap) {
      bitmap = Solid(width + extra, height, 0xFF808080);
    });
    previews->SetOnNeedIconicLivePreview([form](vcl::TObject*, HBITMAP& bitmap, POINT& origin) {
      bitmap = Solid(form->ClientWidth(), form->ClientHeight(), 0xFF20A020);
      origin = kpl::LivePreviewOffset(*form);
    });
    previews->SetCustomLiveView(true);
    previews->SetActive(true);
  }
  if (features) {
    keeper->SetThumbnailTooltip(L"Keeper probe tip");
    keeper->WindowProperties()->SetAppID(L"Kpl.KeeperProbe.Window");
    keeper->WindowProperties()->SetRelaunchCommand(L"keeper_probe.exe --features");
    keeper->WindowProperties()->SetRelaunchDisplayNameResource(L"Keeper probe");
  }
  keeper->SetActive(true);
  vcl::Application->Run();
  return 0;
}
