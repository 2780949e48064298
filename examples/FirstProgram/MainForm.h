#pragma once
// The program's one form, read from MainForm.dfm: a button that moves the progress the taskbar
// button shows, through the button manager stored on the form.

#include "forms/Form.h"

namespace vcl {
class TLabel;
}
namespace kpl {
class TkplButtonKeeper;
}

class TMainForm : public vcl::TForm {
  VCL_CLASS(TMainForm, vcl::TForm)
public:
  using vcl::TForm::TForm;
  // The handler the stored form names.
  static void DeclarePublished(vcl::TPublishedTable& table);

  void StepButtonClick(vcl::TObject* Sender);

protected:
  // Finds the stored components the handler uses.
  void Loaded() override;

private:
  vcl::TLabel* progressLabel_ = nullptr;
  kpl::TkplButtonKeeper* buttonKeeper_ = nullptr;
};
