#pragma once
// The sample's second form: one of every standard control, laid out as a user would expect to
// see them, with a page control whose pages hold the rest.

#include "forms/Form.h"

namespace vcl {
class TProgressBar;
class TStaticText;
}  // namespace vcl

namespace sample {

class TControlsForm : public vcl::TForm {
  VCL_CLASS(TControlsForm, vcl::TForm)
public:
  explicit TControlsForm(vcl::TComponent* owner);

private:
  void BuildStandardControls(vcl::TWinControl* page);
  void BuildListsAndEdits(vcl::TWinControl* page);
  void BuildCommonControls(vcl::TWinControl* page);
  void Report(const std::wstring& what);

  vcl::TStaticText* status_ = nullptr;
};

}  // namespace sample
