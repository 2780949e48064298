// SheetKeeper: starts the framework and the taskbar units, reads Form1 from its stored form and
// runs until the form is closed.

#include "Unit1.h"

#include "controls/StdControls.h"
#include "core/Text.h"
#include "forms/Forms.h"
#include "kplButtonKeeper.h"
#include "kplControlsExt.h"
#include "kplSheetKeeper.h"
#include "streaming/FormFiles.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::wstring failure;
  try {
    vcl::TUnitScope units{vcl::FormsUnit,           vcl::FormFilesUnit,        vcl::StdControlsUnit,
                          kpl::kplButtonKeeperUnit, kpl::kplControlsExtUnit,   kpl::kplSheetKeeperUnit};
    vcl::Application->Initialize();
    vcl::Application->CreateForm<sheetkeeper::TForm1>();
    vcl::Application->Run();
    return 0;
  } catch (const vcl::Exception& e) {
    failure = e.Message();
  } catch (const std::exception& e) {
    failure = vcl::FromUtf8(e.what());
  }
  // Shown once the units are finished, with no window of the program left behind it.
  MessageBoxW(nullptr, failure.c_str(), L"SheetKeeper", MB_OK | MB_ICONERROR);
  return 1;
}
