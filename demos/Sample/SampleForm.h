#pragma once
// The sample's one form, built in code: a panel holding a label and an image, a button below
// that counts its clicks into a second label.

#include "SampleControls.h"
#include "forms/Form.h"

namespace sample {

class TSampleForm : public vcl::TForm {
  VCL_CLASS(TSampleForm, vcl::TForm)
public:
  explicit TSampleForm(vcl::TComponent* owner);

private:
  void ButtonClick(vcl::TObject* sender);

  TSamplePanel* panel_;
  TSampleLabel* greeting_;
  TSampleImage* image_;
  TSampleButton* button_;
  TSampleLabel* clicks_;
  int clickCount_ = 0;
};

}  // namespace sample
