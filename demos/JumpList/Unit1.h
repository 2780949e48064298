#pragma once
// The demo's one form (Unit1.dfm): its jump list offers tasks that start the program again with
// arguments (a page to show, an action to do), a category of the actions done most recently and
// the recent documents. What the program was started with shows in its caption and its label.

#include "taskbar/kplFileTypes.h"
#include "taskbar/kplJumpList.h"

#include "controls/Button.h"
#include "controls/Label.h"
#include "controls/PageControl.h"
#include "forms/Form.h"

#include <string>
#include <vector>

// The application id of the demo: its jump list's and its windows'.
inline constexpr wchar_t kJumpListAppId[] = L"Kpl.JumpListDemo";
// The demo's notes, opened by the demo itself (the running program).
inline const kpl::TkplFileType kNoteFileType{L".kplnote", L"Kpl.JumpListDemo.Note", kJumpListAppId,
                                             L"Jump list demo note", L""};

// The program's arguments, without its own path.
std::vector<std::wstring> ProgramArguments();

class TForm1 : public vcl::TForm {
  VCL_CLASS(TForm1, vcl::TForm)
public:
  using vcl::TForm::TForm;
  ~TForm1() override;
  static void DeclarePublished(vcl::TPublishedTable& table);

  void FormCreate(vcl::TObject* Sender);
  void btnGreetClick(vcl::TObject* Sender);
  void btnCountClick(vcl::TObject* Sender);
  void btnOpenDocumentClick(vcl::TObject* Sender);
  void chkKeepRecentClick(vcl::TObject* Sender);
  void kplJumpList1ItemsRemoved(vcl::TObject* Sender, const std::vector<kpl::TkplRemovedJumpItem>& Items);
  void kplJumpList1CategoriesRefused(vcl::TObject* Sender,
                                     const std::vector<kpl::TkplRefusedJumpCategory>& Categories);

  // Does what the arguments ask: "/page notes|settings", "/action NAME", or opens a note.
  void Obey(const std::vector<std::wstring>& arguments);
  // Does an action and, while the recent actions are kept, puts it first in the jump list's
  // "Recent actions".
  void DoAction(const std::wstring& name);
  // Tells the user and the shell, which then shows it under Recent.
  void Opened(const std::wstring& path);

protected:
  void Loaded() override;

private:
  vcl::TLabel* lblStarted = nullptr;
  vcl::TLabel* lblAction = nullptr;
  vcl::TPageControl* PageControl1 = nullptr;
  vcl::TTabSheet* tabNotes = nullptr;
  vcl::TTabSheet* tabSettings = nullptr;
  vcl::TCheckBox* chkKeepRecent = nullptr;
  kpl::TkplJumpList* kplJumpList1 = nullptr;
  int count_ = 0;
};

extern TForm1* Form1;
