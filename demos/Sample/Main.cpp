// The sample program: starts the forms unit, reads its stored form and runs until it is closed.

#include "ControlsForm.h"
#include "SampleForm.h"
#include "controls/StdControls.h"
#include "core/Text.h"
#include "forms/Forms.h"
#include "streaming/FormFiles.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    vcl::TUnitScope units{vcl::FormsUnit, vcl::FormFilesUnit, vcl::StdControlsUnit};
    sample::RegisterSampleControls();
    vcl::Application->Initialize();
    vcl::Application->SetTitle(L"Sample");
    vcl::Application->CreateForm<sample::TSampleForm>();
    // A second window with one of every standard control.
    vcl::Application->CreateForm<sample::TControlsForm>();
    vcl::Application->Run();
    return 0;
  } catch (const vcl::Exception& e) {
    MessageBoxW(nullptr, e.Message().c_str(), L"Sample", MB_OK | MB_ICONERROR);
  } catch (const std::exception& e) {
    MessageBoxW(nullptr, vcl::FromUtf8(e.what()).c_str(), L"Sample", MB_OK | MB_ICONERROR);
  }
  return 1;
}
