#include "Unit1.h"

#include "controls/ComboBox.h"
#include "controls/PageControl.h"
#include "controls/ProgressBar.h"
#include "controls/TrackBar.h"
#include "core/Exceptions.h"
#include "core/Published.h"
#include "forms/Application.h"
#include "forms/Forms.h"
#include "graphics/Icon.h"
#include "snapshots/kplControlsExt.h"
#include "taskbar/kplButtonKeeper.h"

#include <type_traits>

namespace sheetkeeper {

using namespace vcl;
using namespace kpl;

void TForm1::DeclarePublished(TPublishedTable& table) {
  table.Method(L"FormCreate", &TForm1::FormCreate);
  table.Method(L"FormActivate", &TForm1::FormActivate);
  table.Method(L"kplSheetKeeper1NeedIconicBitmap", &TForm1::kplSheetKeeper1NeedIconicBitmap);
  table.Method(L"kplSheetKeeper1NeedIconicLivePreview", &TForm1::kplSheetKeeper1NeedIconicLivePreview);
  table.Method(L"kplSheetKeeper1ActivateTab", &TForm1::kplSheetKeeper1ActivateTab);
  table.Method(L"kplSheetKeeper1CloseTab", &TForm1::kplSheetKeeper1CloseTab);
  table.Method(L"Button1Click", &TForm1::Button1Click);
  table.Method(L"Button2Click", &TForm1::Button2Click);
  table.Method(L"Button3Click", &TForm1::Button3Click);
  table.Method(L"Button5Click", &TForm1::Button5Click);
  table.Method(L"Button7Click", &TForm1::Button7Click);
  table.Method(L"PageControl1Change", &TForm1::PageControl1Change);
  table.Method(L"TrackBar2Change", &TForm1::TrackBar2Change);
  table.Method(L"ComboBox1Change", &TForm1::ComboBox1Change);
  table.Method(L"Timer1Timer", &TForm1::Timer1Timer);
}

template <class Visit>
void TForm1::ForEachField(Visit&& visit) {
  visit(PageControl1, L"PageControl1");
  visit(TabSheet1, L"TabSheet1");
  visit(TabSheet2, L"TabSheet2");
  visit(TabSheet3, L"TabSheet3");
  visit(TabSheet4, L"TabSheet4");
  visit(ProgressBar1, L"ProgressBar1");
  visit(ComboBox1, L"ComboBox1");
  visit(TrackBar2, L"TrackBar2");
  visit(kplSheetKeeper1, L"kplSheetKeeper1");
  visit(kplButtonKeeper1, L"kplButtonKeeper1");
}

void TForm1::Loaded() {
  TForm::Loaded();
  // A stored form without one of them cannot run: its reading fails here.
  ForEachField([this](auto*& field, const wchar_t* name) {
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
    field = dynamic_cast<T*>(FindComponent(name));
    if (!field)
      throw EComponentError(Name() + L" has no " + std::wstring(T::StaticClass()->Name()) + L" named " + name);
  });
}

void TForm1::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation != opRemove) return;
  ForEachField([component](auto*& field, const wchar_t*) {
    if (field == component) field = nullptr;
  });
}

void TForm1::FormCreate(TObject*) {
  // Outside component classes that the painter should ask for their paint message; none of
  // them is on this form.
  for (const wchar_t* name : {L"TAdvOfficePager", L"TAdvOfficePage", L"TTBXPanelObject"})
    PaintMessageClasses()->Add(name);
  for (TTabSheet* sheet : {TabSheet1, TabSheet2, TabSheet3, TabSheet4}) kplSheetKeeper1->AddTab(sheet, sheet->Caption());
  // From here on the form window carries the taskbar button.
  kplSheetKeeper1->SetActive(true);
  PageControl1->SetActivePageIndex(0);
  kplSheetKeeper1->SetActiveTab(PageControl1->ActivePageIndex());
  // Only stored: the button manager is activated with the form.
  kplButtonKeeper1->SetProgressValueMax(TrackBar2->Max());
  kplButtonKeeper1->SetProgressValue(TrackBar2->Position());
}

void TForm1::FormActivate(TObject*) {
  // The tab manager already points the taskbar at this form, so the button manager serves
  // the form's button. Activating again changes nothing.
  kplButtonKeeper1->SetActive(true);
}

void TForm1::kplSheetKeeper1NeedIconicBitmap(TObject*, TkplTaskbarTab* Tab, int Width, int Height, HBITMAP& Bitmap) {
  TWinControl* sheet = Tab->Sheet();
  Bitmap = CreateScaledSnapshot(sheet, sheet->ClientRect(), Width, Height, true, false);
}

void TForm1::kplSheetKeeper1NeedIconicLivePreview(TObject*, TkplTaskbarTab* Tab, HBITMAP& Bitmap, POINT& Origin) {
  TWinControl* sheet = Tab->Sheet();
  Bitmap = CreateSnapshot(sheet, false);
  // Where the sheet's client area lies, measured from the form's frame as DWM places it.
  Origin = LivePreviewOffset(*sheet);
}

// The tab manager brings the form forward afterwards, restored as it was.
void TForm1::kplSheetKeeper1ActivateTab(TObject*, TkplTaskbarTab* Tab) {
  PageControl1->SetActivePage(dynamic_cast<TTabSheet*>(Tab->Sheet()));
  kplSheetKeeper1->SetActiveTab(PageControl1->ActivePageIndex());
}

void TForm1::kplSheetKeeper1CloseTab(TObject*, TkplTaskbarTab* Tab) {
  auto* sheet = dynamic_cast<TTabSheet*>(Tab->Sheet());
  // Frees the tab and its proxy window; then the page and its controls go.
  kplSheetKeeper1->RemoveTab(kplSheetKeeper1->Tabs(sheet->PageIndex()));
  Free(sheet);
}

void TForm1::Button1Click(TObject*) {
  const int index = PageControl1->ActivePageIndex();
  if (index < 0) return;
  kplSheetKeeper1->RemoveTab(kplSheetKeeper1->Tabs(index));
  Free(PageControl1->ActivePage());
}

void TForm1::Button2Click(TObject*) {
  const int index = PageControl1->ActivePageIndex();
  if (index >= PageControl1->PageCount() - 1) return;
  kplSheetKeeper1->MoveTab(index, index + 1);
  PageControl1->ActivePage()->SetPageIndex(index + 1);
}

void TForm1::Button3Click(TObject*) {
  const int index = PageControl1->ActivePageIndex();
  if (index <= 0) return;
  kplSheetKeeper1->MoveTab(index, index - 1);
  PageControl1->ActivePage()->SetPageIndex(index - 1);
}

void TForm1::Button5Click(TObject*) { kplSheetKeeper1->InvalidatePreviews(); }

void TForm1::Button7Click(TObject*) {
  // Toggles: the application's icon as overlay, then none.
  if (kplButtonKeeper1->OverlayIcon()->Empty())
    kplButtonKeeper1->SetOverlayIcon(Application->Icon());
  else
    kplButtonKeeper1->SetOverlayIcon(nullptr);
}

void TForm1::PageControl1Change(TObject*) { kplSheetKeeper1->SetActiveTab(PageControl1->ActivePageIndex()); }

void TForm1::TrackBar2Change(TObject*) { kplButtonKeeper1->SetProgressValue(TrackBar2->Position()); }

void TForm1::ComboBox1Change(TObject*) {
  kplButtonKeeper1->SetProgressState(static_cast<TkplTaskProgressState>(ComboBox1->ItemIndex()));
}

void TForm1::Timer1Timer(TObject*) {
  // The progress bar goes with its page when the user removes that page.
  if (ProgressBar1) {
    ProgressBar1->SetPosition(ProgressBar1->Position() + 10);
    if (ProgressBar1->Position() >= 100) ProgressBar1->SetPosition(0);
  }
  kplSheetKeeper1->InvalidatePreviews();
}

}  // namespace sheetkeeper
