// The sample program: starts the forms unit and the button manager's, puts its main form on the
// taskbar, reads its stored form and runs until it is closed.

#include "ControlsForm.h"
#include "SampleForm.h"
#include "controls/StdControls.h"
#include "forms/FileDialog.h"
#include "forms/Forms.h"
#include "forms/Program.h"
#include "streaming/FormFiles.h"
#include "taskbar/kplButtonKeeper.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return vcl::RunProgram(L"Sample", [] {
    vcl::TUnitScope units{vcl::FormsUnit, vcl::FormFilesUnit, vcl::StdControlsUnit, vcl::DialogsUnit,
                          kpl::kplButtonKeeperUnit};
    sample::RegisterSampleControls();
    vcl::Application->Initialize();
    // The main form carries the taskbar button itself, so its thumbnail pictures the form and
    // the clip picks a part of it; the second form has no button.
    vcl::Application->SetMainFormOnTaskbar(true);
    vcl::Application->SetTitle(L"Sample");
    vcl::Application->CreateForm<sample::TSampleForm>();
    // A second window with one of every standard control.
    vcl::Application->CreateForm<sample::TControlsForm>();
    vcl::Application->Run();
  });
}
