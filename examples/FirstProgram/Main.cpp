// FirstProgram: starts the units it uses, reads its form from the stored text and runs until
// the form is closed.

#include "MainForm.h"

#include "taskbar/kplButtonKeeper.h"

#include "controls/StdControls.h"
#include "forms/Forms.h"
#include "forms/Program.h"
#include "streaming/FormFiles.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return vcl::RunProgram(L"FirstProgram", [] {
    vcl::TUnitScope units{vcl::FormsUnit, vcl::FormFilesUnit, vcl::StdControlsUnit, kpl::kplButtonKeeperUnit};
    vcl::Application->Initialize();
    vcl::Application->CreateForm<TMainForm>();
    vcl::Application->Run();
  });
}
