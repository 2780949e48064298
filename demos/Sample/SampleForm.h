#pragma once
// The sample's one form, read from its stored form file (SampleForm.dfm, compiled in as a
// resource): a panel holding labels and an image, a button below that counts its clicks into
// a second label, a check box that enables the button and its label, and a group that works
// the taskbar button: its thumbnail's tooltip and clip, the overlay's description, an id of its
// own for the window and flashing; a list that sets the progress bar's state, and a button that
// widens the window, which the bar stretches with; a button that opens a file dialog, one that
// asks before it resets the count, and a status bar that tells both. Its menu bar counts
// clicks, makes the greeting bold and sets the button's progress; the group's popup menu
// counts and resets.

#include "SampleControls.h"
#include "forms/Form.h"

#include <string>

namespace vcl {
class TOpenDialog;
class TStatusBar;
}  // namespace vcl

namespace kpl {
class TkplButtonKeeper;
}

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
  void TooltipChange(vcl::TObject* sender);
  void OverlayChange(vcl::TObject* sender);
  void ClipClick(vcl::TObject* sender);
  void WindowIdClick(vcl::TObject* sender);
  void FlashClick(vcl::TObject* sender);
  void StateClick(vcl::TObject* sender);
  void WiderClick(vcl::TObject* sender);
  void ResetClick(vcl::TObject* sender);
  void ExitClick(vcl::TObject* sender);
  void BoldClick(vcl::TObject* sender);
  void ProgressClick(vcl::TObject* sender);
  void ShowClicks();
  void EnableClick(vcl::TObject* sender);
  void OpenClick(vcl::TObject* sender);
  void ShowStatus(const std::wstring& text);

  TSampleLabel* clicks_ = nullptr;
  kpl::TkplButtonKeeper* keeper_ = nullptr;
  vcl::TOpenDialog* openDialog_ = nullptr;
  vcl::TStatusBar* statusBar_ = nullptr;
  int clickCount_ = 0;
  bool widened_ = false;
};

// The sample's control classes, for the form reader.
void RegisterSampleControls();

}  // namespace sample
