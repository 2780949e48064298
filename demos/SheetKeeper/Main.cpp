// SheetKeeper: starts the forms unit and the taskbar units, reads Form1 from its stored form and
// runs until it is closed.

#include "Unit1.h"

#include "taskbar/kplButtonKeeper.h"
#include "snapshots/kplControlsExt.h"
#include "taskbar/kplSheetKeeper.h"

#include "controls/StdControls.h"
#include "forms/Forms.h"
#include "forms/Program.h"
#include "streaming/FormFiles.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return vcl::RunProgram(L"SheetKeeper", [] {
    vcl::TUnitScope units{vcl::FormsUnit,           vcl::FormFilesUnit,      vcl::StdControlsUnit,
                          kpl::kplButtonKeeperUnit, kpl::kplControlsExtUnit, kpl::kplSheetKeeperUnit};
    vcl::Application->Initialize();
    vcl::Application->CreateForm<sheetkeeper::TForm1>();
    vcl::Application->Run();
  });
}
