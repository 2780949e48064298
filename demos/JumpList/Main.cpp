// JumpList: starts the forms unit and the taskbar units, gives the process its application id
// (the jump list goes to it and the taskbar groups the windows by it), reads Form1 from its
// stored form and runs until it is closed.

#include "Unit1.h"

#include "taskbar/kplJumpList.h"

#include "controls/StdControls.h"
#include "forms/Forms.h"
#include "forms/Program.h"
#include "streaming/FormFiles.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return vcl::RunProgram(L"JumpList", [] {
    vcl::TUnitScope units{vcl::FormsUnit, vcl::FormFilesUnit, vcl::StdControlsUnit, kpl::kplJumpListUnit};
    if (const auto setId = kpl::EntryPoints().SetCurrentProcessExplicitAppUserModelID) setId(kJumpListAppId);
    vcl::Application->Initialize();
    Form1 = vcl::Application->CreateForm<TForm1>();
    vcl::Application->Run();
  });
}
