#include "Unit1.h"

#include "snapshots/kplControlsExt.h"

#include "core/Exceptions.h"
#include "core/Published.h"
#include "forms/Forms.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

#include <chrono>
#include <string>

using namespace vcl;
using namespace kpl;

TForm1* Form1 = nullptr;

namespace {

// A stored component of the form, by name and class.
template <class T>
T* StoredComponent(TComponent& form, const wchar_t* name) {
  if (auto* component = dynamic_cast<T*>(form.FindComponent(name))) return component;
  throw Exception(form.ClassName() + L" has no " + std::wstring(T::StaticClass()->Name()) + L" named " + name);
}

}  // namespace

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::DeclarePublished(TPublishedTable& table) {
  table.Method(L"FormCreate", &TForm1::FormCreate);
  table.Method(L"TrackBar1Change", &TForm1::TrackBar1Change);
  table.Method(L"ComboBox1Change", &TForm1::ComboBox1Change);
  table.Method(L"CheckBox1Click", &TForm1::CheckBox1Click);
  table.Method(L"CheckBox2Click", &TForm1::CheckBox2Click);
  table.Method(L"Timer1Timer", &TForm1::Timer1Timer);
  table.Method(L"kplButtonKeeper1ThumbButtonClick", &TForm1::kplButtonKeeper1ThumbButtonClick);
  table.Method(L"kplTaskbarPreviews1NeedIconicBitmap", &TForm1::kplTaskbarPreviews1NeedIconicBitmap);
  table.Method(L"kplTaskbarPreviews1NeedIconicLivePreview", &TForm1::kplTaskbarPreviews1NeedIconicLivePreview);
}

void TForm1::Loaded() {
  TForm::Loaded();
  lblAPPID = StoredComponent<TLabel>(*this, L"lblAPPID");
  ComboBox1 = StoredComponent<TComboBox>(*this, L"ComboBox1");
  TrackBar1 = StoredComponent<TTrackBar>(*this, L"TrackBar1");
  Panel1 = StoredComponent<TPanel>(*this, L"Panel1");
  Image2 = StoredComponent<TImage>(*this, L"Image2");
  CheckBox1 = StoredComponent<TCheckBox>(*this, L"CheckBox1");
  CheckBox2 = StoredComponent<TCheckBox>(*this, L"CheckBox2");
  kplButtonKeeper1 = StoredComponent<TkplButtonKeeper>(*this, L"kplButtonKeeper1");
  kplTaskbarPreviews1 = StoredComponent<TkplTaskbarPreviews>(*this, L"kplTaskbarPreviews1");
}

void TForm1::FormCreate(TObject*) {
  // The finest clock there is: two instances started in the same second still differ.
  random_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  kplButtonKeeper1->SetProgressValueMax(TrackBar1->Max());
  kplButtonKeeper1->SetAppID(L"MyAppID_" + std::to_wstring(std::uniform_int_distribution<int>(0, 999)(random_)));
  // What the system reports, not what was asked for: empty where it keeps no id.
  lblAPPID->SetCaption(kplButtonKeeper1->AppID());
}

void TForm1::TrackBar1Change(TObject*) { kplButtonKeeper1->SetProgressValue(TrackBar1->Position()); }

void TForm1::ComboBox1Change(TObject*) {
  kplButtonKeeper1->SetProgressState(static_cast<TkplTaskProgressState>(ComboBox1->ItemIndex()));
}

void TForm1::CheckBox1Click(TObject*) {
  kplButtonKeeper1->SetOverlayIcon(CheckBox1->Checked() ? Image2->Picture()->Icon() : nullptr);
}

void TForm1::CheckBox2Click(TObject*) {
  // One toolbar update for all seven buttons.
  kplButtonKeeper1->BeginUpdate();
  TkplTaskbarThumbButtonCollection* buttons = kplButtonKeeper1->ThumbButtons();
  for (int i = 0; i < buttons->Count(); ++i) {
    TkplTaskbarThumbButton* button = buttons->Items(i);
    TkplTaskThumbFlags flags = button->Flags();
    if (CheckBox2->Checked())
      flags.Exclude(TkplTaskThumbFlag::kpttfDisable);
    else
      flags.Include(TkplTaskThumbFlag::kpttfDisable);
    button->SetFlags(flags);
  }
  kplButtonKeeper1->EndUpdate();
}

void TForm1::Timer1Timer(TObject*) {
  Image2->SetVisible(!Image2->Visible());
  // DWM then asks again, and the thumbnail shows the icon blink.
  kplTaskbarPreviews1->InvalidatePreviews();
}

void TForm1::kplButtonKeeper1ThumbButtonClick(TObject*, int ButtonId) {
  Application->MessageBox(L"Thumb Button " + std::to_wstring(ButtonId), L"Button clicked", MB_OK);
}

void TForm1::kplTaskbarPreviews1NeedIconicBitmap(TObject*, int Width, int Height, HBITMAP& Bitmap) {
  Bitmap = CreateScaledSnapshot(Panel1, Panel1->ClientRect(), Width, Height, true, false);
}

void TForm1::kplTaskbarPreviews1NeedIconicLivePreview(TObject*, HBITMAP& Bitmap, POINT& Origin) {
  Bitmap = CreateSnapshot(this, false);
  // The client area's place, measured from the form's frame as DWM places it.
  Origin = LivePreviewOffset(*this);
  if (!Bitmap) return;
  // Inverted, so the live preview is told apart from the window itself. The form's outer size
  // is larger than the client-size bitmap, which clips it.
  TBitmap inverted;
  inverted.SetHandle(Bitmap);
  ::BitBlt(inverted.Canvas()->Handle(), 0, 0, Width(), Height(), nullptr, 0, 0, DSTINVERT);
  // Handed back selected into no DC.
  Bitmap = inverted.ReleaseHandle();
}
