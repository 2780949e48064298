// A program that activates TkplSheetKeeper on its form after showing it, for the end-to-end
// tests under the taskbar emulator: two tabs, "Probe tab 1" and "Probe tab 2", and no
// OnActivateTab handler, so what a tab click does is the library's alone. The form holds an
// edit that has the keys.

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplSheetKeeper.h"

#include "controls/Edit.h"
#include "controls/Panel.h"
#include "controls/StdControls.h"
#include "core/Units.h"
#include "forms/Forms.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  vcl::TUnitScope units{vcl::FormsUnit, vcl::StdControlsUnit, &kpl::kplButtonKeeperUnit, &kpl::kplSheetKeeperUnit};
  vcl::Application->Initialize();
  vcl::Application->SetTitle(L"Sheet probe application");
  auto* form = vcl::Application->CreateForm<vcl::TForm>();
  form->SetCaption(L"Sheet probe form");
  form->SetBounds(100, 100, 320, 200);
  auto* edit = vcl::Create<vcl::TEdit>(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 24);

  auto* keeper = vcl::Create<kpl::TkplSheetKeeper>(form);
  for (const wchar_t* caption : {L"Probe tab 1", L"Probe tab 2"}) {
    auto* sheet = vcl::Create<vcl::TPanel>(form);
    sheet->SetParent(form);
    sheet->SetBounds(10, 40, 200, 100);
    keeper->AddTab(sheet, caption);
  }
  form->Show();
  edit->SetFocus();
  keeper->SetActive(true);
  keeper->SetActiveTab(0);
  vcl::Application->Run();
  return 0;
}
