#pragma once
// SheetKeeper's one form: a page control whose four pages each have a thumbnail of their own
// under the form's taskbar button, a column of commands that remove and move pages together
// with their tabs, and progress and overlay on the same button through a button manager.
//
// Invariant of every handler: the i-th tab of kplSheetKeeper1 stands for page i of
// PageControl1. Tabs are added in page order and moved and removed together with their pages.

#include "forms/Form.h"
#include "taskbar/kplSheetKeeper.h"

namespace vcl {
class TComboBox;
class TPageControl;
class TProgressBar;
class TTabSheet;
class TTrackBar;
}  // namespace vcl

namespace kpl {
class TkplButtonKeeper;
}  // namespace kpl

namespace sheetkeeper {

class TForm1 : public vcl::TForm {
  VCL_CLASS(TForm1, vcl::TForm)
public:
  using vcl::TForm::TForm;
  // The handlers that the stored form names.
  static void DeclarePublished(vcl::TPublishedTable& table);

  // The components the handlers use, bound by name once the form is read. A component that is
  // freed (a page and its controls) leaves its field null.
  vcl::TPageControl* PageControl1 = nullptr;
  vcl::TTabSheet* TabSheet1 = nullptr;
  vcl::TTabSheet* TabSheet2 = nullptr;
  vcl::TTabSheet* TabSheet3 = nullptr;
  vcl::TTabSheet* TabSheet4 = nullptr;
  vcl::TProgressBar* ProgressBar1 = nullptr;
  vcl::TComboBox* ComboBox1 = nullptr;
  vcl::TTrackBar* TrackBar2 = nullptr;
  kpl::TkplSheetKeeper* kplSheetKeeper1 = nullptr;
  kpl::TkplButtonKeeper* kplButtonKeeper1 = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void kplSheetKeeper1NeedIconicBitmap(vcl::TObject* Sender, kpl::TkplTaskbarTab* Tab, int Width, int Height,
                                       HBITMAP& Bitmap);
  void kplSheetKeeper1NeedIconicLivePreview(vcl::TObject* Sender, kpl::TkplTaskbarTab* Tab, HBITMAP& Bitmap,
                                            POINT& Origin);
  void kplSheetKeeper1ActivateTab(vcl::TObject* Sender, kpl::TkplTaskbarTab* Tab);
  void kplSheetKeeper1CloseTab(vcl::TObject* Sender, kpl::TkplTaskbarTab* Tab);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Button3Click(vcl::TObject* Sender);
  void Button5Click(vcl::TObject* Sender);
  void Button7Click(vcl::TObject* Sender);
  void PageControl1Change(vcl::TObject* Sender);
  void TrackBar2Change(vcl::TObject* Sender);
  void ComboBox1Change(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);

protected:
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  // Calls visit(field, name) for every field above.
  template <class Visit>
  void ForEachField(Visit&& visit);
};

}  // namespace sheetkeeper
