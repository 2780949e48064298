#pragma once
// The demo's one form (Unit1.dfm): its jump list offers tasks that start the program again with
// arguments (a page to show, an action to do), a category of the actions done most recently and
// the recent documents. What the program was started with shows in its caption and its label.

#include "taskbar/kplJumpList.h"

#include "controls/Button.h"
#include "controls/Label.h"
#include "controls/PageControl.h"
#include "forms/Form.h"

#include <string>
#include <vector>

// The application id of the demo: its jump list's and its windows'.
inline constexpr wchar_t kJumpListAppId[] = L"Kpl.JumpListDemo";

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

  // Does what the arguments ask: "/page notes|settings", "/action NAME".
  void Obey(const std::vector<std::wstring>& arguments);
  // Does an action and, while the recent actions are kept, puts it first in the jump list's
  // "Recent actions".
  void DoAction(const std::wstring& name);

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
