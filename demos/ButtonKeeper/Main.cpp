// ButtonKeeper: starts the forms unit and the taskbar units, reads Form1 from its stored form
// and runs until it is closed.

#include "Unit1.h"

#include "kplButtonKeeper.h"
#include "kplControlsExt.h"
#include "kplTaskbarPreviews.h"

#include "controls/StdControls.h"
#include "core/Text.h"
#include "forms/Forms.h"
#include "streaming/FormFiles.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    vcl::TUnitScope units{vcl::FormsUnit, vcl::FormFilesUnit, vcl::StdControlsUnit, kpl::kplButtonKeeperUnit,
                          kpl::kplControlsExtUnit, kpl::kplTaskbarPreviewsUnit};
    vcl::Application->Initialize();
    Form1 = vcl::Application->CreateForm<TForm1>();
    vcl::Application->Run();
    return 0;
  } catch (const vcl::Exception& e) {
    MessageBoxW(nullptr, e.Message().c_str(), L"ButtonKeeper", MB_OK | MB_ICONERROR);
  } catch (const std::exception& e) {
    MessageBoxW(nullptr, vcl::FromUtf8(e.what()).c_str(), L"ButtonKeeper", MB_OK | MB_ICONERROR);
  }
  return 1;
}
