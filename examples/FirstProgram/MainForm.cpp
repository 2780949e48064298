/*
 * Registers the click handler by name for the stored form and looks up the label and button keeper
 * once loading ends. Each click then raises the keeper's progress by a tenth of its maximum,
 * capped at the maximum, and shows the new value.
 */
#include "MainForm.h"

#include "taskbar/kplButtonKeeper.h"

#include "controls/Label.h"
#include "core/Published.h"

#include <algorithm>
#include <string>

void TMainForm::DeclarePublished(vcl::TPublishedTable& table) {
  table.Method(L"StepButtonClick", &TMainForm::StepButtonClick);
}

void TMainForm::Loaded() {
  TForm::Loaded();
  progressLabel_ = dynamic_cast<vcl::TLabel*>(FindComponent(L"ProgressLabel"));
  buttonKeeper_ = dynamic_cast<kpl::TkplButtonKeeper*>(FindComponent(L"ButtonKeeper"));
}

// A tenth more each time, until it is full.
void TMainForm::StepButtonClick(vcl::TObject*) {
  const int maximum = buttonKeeper_->ProgressValueMax();
  // With maximum 100 and value 95, min(105, 100) gives 100. With a maximum below 10, the integer
  // step is 0.
  const int value = std::min(buttonKeeper_->ProgressValue() + maximum / 10, maximum);
  buttonKeeper_->SetProgressValue(value);
  progressLabel_->SetCaption(L"Progress: " + std::to_wstring(value) + L" of " + std::to_wstring(maximum));
}
