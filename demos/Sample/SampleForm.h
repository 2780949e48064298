#pragma once
// The sample's one form, read from its stored form file (SampleForm.dfm, compiled in as a
// resource): a panel holding labels and an image, a button below that counts its clicks into
// a second label.

#include "SampleControls.h"
#include "forms/Form.h"

namespace sample {

class TSampleForm : public vcl::TForm {
  VCL_CLASS(TSampleForm, vcl::TForm)
public:
  using vcl::TForm::TForm;
  // The handlers that the stored form names.
  static void DeclarePublished(vcl::TPublishedTable& table);

protected:
  void Loaded() override;

private:
  void ButtonClick(vcl::TObject* sender);

  TSampleLabel* clicks_ = nullptr;
  int clickCount_ = 0;
};

// The sample's control classes, for the form reader.
void RegisterSampleControls();

}  // namespace sample
