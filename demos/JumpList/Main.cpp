// JumpList: starts the forms unit and the taskbar units, gives the process its application id
// (the jump list goes to it and the taskbar groups the windows by it) before any window, registers
// its notes' file type to that id for the current user (the shell shows only such documents
// under Recent), reads Form1 from its stored form and runs until it is closed. Started with
// /unregister, it takes the file type away and ends.

#include "Unit1.h"

#include "taskbar/kplFileTypes.h"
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
    if (ProgramArguments() == std::vector<std::wstring>{L"/unregister"}) {
      kpl::UnregisterFileType(kNoteFileType.Extension, kNoteFileType.ProgID);
      return;
    }
    kpl::RegisterFileType(kNoteFileType);
    vcl::Application->Initialize();
    Form1 = vcl::Application->CreateForm<TForm1>();
    vcl::Application->Run();
  });
}
