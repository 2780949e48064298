/*
 * Builds SheetKeeper's Form1 for tests and gives them helpers on it. The constructor enters the
 * form's and taskbar's units, turns exceptions at window procedures into test failures, and clears
 * what the recording shell has seen so far. CreateForm1 then makes the form through the
 * application. The helpers read and drive that form, so it has to be made first.
 */
#include "Form1Fixture.h"

#include "taskbar/kplButtonKeeper.h"
#include "snapshots/kplControlsExt.h"
#include "taskbar/kplSheetKeeper.h"

#include "controls/Button.h"
#include "controls/StdControls.h"
#include "forms/Forms.h"
#include "streaming/FormFiles.h"
#include "streaming/Reader.h"

namespace kpltest {

using namespace vcl;

std::wstring StoredForm1Text() {
  HRSRC found = FindResourceW(nullptr, L"TFORM1", RT_RCDATA);
  // Without the resource the text is empty.
  if (!found) return {};
  const void* bytes = LockResource(LoadResource(nullptr, found));
  return DecodeFormText(static_cast<const std::byte*>(bytes), SizeofResource(nullptr, found));
}

Form1Test::Form1Test() {
  units.emplace(std::initializer_list<TUnitRef>{&FormsUnit, &FormFilesUnit, &StdControlsUnit,
                                                &kpl::kplButtonKeeperUnit, &kpl::kplControlsExtUnit,
                                                &kpl::kplSheetKeeperUnit});
  // An exception at a window procedure would otherwise open a message box and hang the run.
  Application->SetOnException([](TObject*, const Exception& error) {
    ADD_FAILURE() << "exception at a window procedure: " << error.what();
  });
  // Anything recorded on the shell while the units started is dropped, so each test sees only its
  // own calls.
  shell.ClearCalls();
}

// The program's exit: the taskbar units finish first, then the forms go with the application.
Form1Test::~Form1Test() { units.reset(); }

sheetkeeper::TForm1* Form1Test::CreateForm1() {
  // form stays null until this runs, and Find, Pages, TabsMatchPages, PageCaptions and Click all
  // dereference it.
  form = Application->CreateForm<sheetkeeper::TForm1>();
  return form;
}

std::vector<std::wstring> Form1Test::PageCaptions() const {
  std::vector<std::wstring> captions;
  for (int i = 0; i < Pages()->PageCount(); ++i) captions.push_back(Pages()->Pages(i)->Caption());
  return captions;
}

bool Form1Test::TabsMatchPages() const {
  // Differing counts return false before any pair is compared. Each tab's sheet must then be the
  // very page object at the same index.
  if (form->kplSheetKeeper1->TabCount() != Pages()->PageCount()) return false;
  for (int i = 0; i < Pages()->PageCount(); ++i)
    if (form->kplSheetKeeper1->Tabs(i)->Sheet() != Pages()->Pages(i)) return false;
  return true;
}

void Form1Test::Click(const wchar_t* buttonName) {
  // SendMessageW returns only after the button has handled the click, so its handler has run by
  // the time Click returns. For an unknown name, Find records a failure and nothing is sent.
  if (auto* button = Find<TButton>(buttonName)) SendMessageW(button->Handle(), BM_CLICK, 0, 0);
}

}  // namespace kpltest
