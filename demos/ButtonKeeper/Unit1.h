#pragma once
// The demo's one form, read from its stored form file (Unit1.dfm, compiled in as a resource):
// controls wired to a taskbar-button manager and a window-preview provider.

#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplTaskbarPreviews.h"

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/TrackBar.h"
#include "forms/Form.h"

#include <random>

class TForm1 : public vcl::TForm {
  VCL_CLASS(TForm1, vcl::TForm)
public:
  using vcl::TForm::TForm;
  ~TForm1() override;
  // The handlers that the stored form names.
  static void DeclarePublished(vcl::TPublishedTable& table);

  void FormCreate(vcl::TObject* Sender);
  void TrackBar1Change(vcl::TObject* Sender);
  void ComboBox1Change(vcl::TObject* Sender);
  void CheckBox1Click(vcl::TObject* Sender);
  void CheckBox2Click(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);
  void kplButtonKeeper1ThumbButtonClick(vcl::TObject* Sender, int ButtonId);
  void kplTaskbarPreviews1NeedIconicBitmap(vcl::TObject* Sender, int Width, int Height, HBITMAP& Bitmap);
  void kplTaskbarPreviews1NeedIconicLivePreview(vcl::TObject* Sender, HBITMAP& Bitmap, POINT& Origin);

protected:
  // Finds the stored components the handlers use.
  void Loaded() override;

private:
  vcl::TLabel* lblAPPID = nullptr;
  vcl::TComboBox* ComboBox1 = nullptr;
  vcl::TTrackBar* TrackBar1 = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TImage* Image2 = nullptr;
  vcl::TCheckBox* CheckBox1 = nullptr;
  vcl::TCheckBox* CheckBox2 = nullptr;
  kpl::TkplButtonKeeper* kplButtonKeeper1 = nullptr;
  kpl::TkplTaskbarPreviews* kplTaskbarPreviews1 = nullptr;
  std::mt19937 random_;
};

// The main form while it exists.
extern TForm1* Form1;
