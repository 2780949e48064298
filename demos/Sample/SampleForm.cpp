#include "SampleForm.h"

#include "controls/Button.h"
#include "controls/Edit.h"
#include "controls/ListBox.h"
#include "controls/Menus.h"
#include "controls/ProgressBar.h"
#include "controls/StatusBar.h"
#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "core/Text.h"
#include "forms/FileDialog.h"
#include "forms/MessageDialog.h"
#include "graphics/Bitmap.h"
#include "graphics/GdiHandles.h"
#include "graphics/Icon.h"
#include "taskbar/kplButtonKeeper.h"

#include <vector>

namespace sample {

using namespace vcl;

namespace {

// A 96 x 96 picture drawn in code: a blue-to-teal gradient with a sun and a horizon.
std::unique_ptr<TBitmap> MakeLandscape() {
  auto picture = std::make_unique<TBitmap>(96, 96);
  TCanvas* canvas = picture->Canvas();
  for (int y = 0; y < 64; ++y) {
    canvas->Brush()->SetColor(RGB(40 + y, 90 + y * 2, 200));
    canvas->FillRect({0, y, 96, y + 1});
  }
  canvas->Brush()->SetColor(RGB(60, 140, 60));
  canvas->FillRect({0, 64, 96, 96});
  canvas->Pen()->SetColor(RGB(230, 160, 0));
  canvas->Brush()->SetColor(RGB(255, 210, 0));
  canvas->Ellipse(54, 12, 82, 40);
  return picture;
}

// The overlay: a 16 x 16 green badge drawn in code (orange is the flashing button's colour).
std::unique_ptr<TIcon> MakeBadge() {
  std::vector<std::uint32_t> pixels(16 * 16, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) <= 56) pixels[static_cast<std::size_t>(y * 16 + x)] = 0xFF2EA043;
  const TOwnedBitmap image(CreateBitmap(16, 16, 1, 32, pixels.data()));
  const TOwnedBitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
  ICONINFO info{TRUE, 0, 0, mask.Get(), image.Get()};
  auto icon = std::make_unique<TIcon>();
  icon->SetHandle(CreateIconIndirect(&info));
  return icon;
}

// The id the window takes for a button of its own.
constexpr wchar_t kWindowAppId[] = L"Kpl.Sample.Window";

}  // namespace

void TSampleForm::DeclarePublished(TPublishedTable& table) {
  table.Method(L"ButtonClick", &TSampleForm::ButtonClick);
  table.Method(L"TooltipChange", &TSampleForm::TooltipChange);
  table.Method(L"OverlayChange", &TSampleForm::OverlayChange);
  table.Method(L"ClipClick", &TSampleForm::ClipClick);
  table.Method(L"WindowIdClick", &TSampleForm::WindowIdClick);
  table.Method(L"FlashClick", &TSampleForm::FlashClick);
  table.Method(L"StateClick", &TSampleForm::StateClick);
  table.Method(L"WiderClick", &TSampleForm::WiderClick);
  table.Method(L"ResetClick", &TSampleForm::ResetClick);
  table.Method(L"ExitClick", &TSampleForm::ExitClick);
  table.Method(L"BoldClick", &TSampleForm::BoldClick);
  table.Method(L"ProgressClick", &TSampleForm::ProgressClick);
  table.Method(L"EnableClick", &TSampleForm::EnableClick);
  table.Method(L"OpenClick", &TSampleForm::OpenClick);
}

void TSampleForm::Loaded() {
  TForm::Loaded();
  clicks_ = static_cast<TSampleLabel*>(FindComponent(L"Clicks"));
  // The picture is drawn in code rather than stored.
  if (auto* image = dynamic_cast<TSampleImage*>(FindComponent(L"Landscape")))
    image->Picture()->SetGraphic(MakeLandscape().get());
  keeper_ = dynamic_cast<kpl::TkplButtonKeeper*>(FindComponent(L"ButtonKeeper"));
  openDialog_ = dynamic_cast<TOpenDialog*>(FindComponent(L"OpenDialog"));
  statusBar_ = dynamic_cast<TStatusBar*>(FindComponent(L"StatusBar"));
  // The overlay is drawn in code too; its description comes from the stored form.
  if (keeper_) keeper_->SetOverlayIcon(MakeBadge().get());
}

void TSampleForm::TooltipChange(TObject* sender) {
  if (keeper_) keeper_->SetThumbnailTooltip(static_cast<TCustomEdit*>(sender)->Text());
}

void TSampleForm::OverlayChange(TObject* sender) {
  if (keeper_) keeper_->SetOverlayDescription(static_cast<TCustomEdit*>(sender)->Text());
}

void TSampleForm::ClipClick(TObject* sender) {
  const bool clipped = static_cast<TCustomCheckBox*>(sender)->Checked();
  if (keeper_) keeper_->SetThumbnailClipControl(clipped ? static_cast<TWinControl*>(FindComponent(L"Panel")) : nullptr);
}

void TSampleForm::WindowIdClick(TObject* sender) {
  const bool own = static_cast<TCustomCheckBox*>(sender)->Checked();
  if (keeper_) keeper_->WindowProperties()->SetAppID(own ? kWindowAppId : L"");
}

// Once, then the button stays lit until the window comes forward.
void TSampleForm::FlashClick(TObject*) {
  if (keeper_) keeper_->FlashButton(1);
}

// The list holds the states in their order: Normal, Paused, Error.
void TSampleForm::StateClick(TObject* sender) {
  constexpr TProgressBarState states[] = {pbsNormal, pbsPaused, pbsError};
  const int index = static_cast<TCustomListBox*>(sender)->ItemIndex();
  if (auto* progress = dynamic_cast<TProgressBar*>(FindComponent(L"Progress")); progress && index >= 0)
    progress->SetState(states[index]);
}

// Wider by 120 pixels, or back: the anchored progress bar and button follow the right edge.
void TSampleForm::WiderClick(TObject*) {
  widened_ = !widened_;
  SetWidth(Width() + (widened_ ? 120 : -120));
}

// The button and the label that counts its clicks go grey together.
void TSampleForm::EnableClick(TObject* sender) {
  const bool enabled = static_cast<TCustomCheckBox*>(sender)->Checked();
  for (const wchar_t* name : {L"ClickMe", L"Clicks"})
    if (auto* control = dynamic_cast<TControl*>(FindComponent(name))) control->SetEnabled(enabled);
}

void TSampleForm::ButtonClick(TObject*) {
  ++clickCount_;
  ShowClicks();
}

void TSampleForm::ExitClick(TObject*) { Close(); }

void TSampleForm::BoldClick(TObject* sender) {
  auto* greeting = dynamic_cast<TControl*>(FindComponent(L"Greeting"));
  if (!greeting) return;
  TFontStyles style = greeting->Font()->Style();
  if (static_cast<TMenuItem*>(sender)->Checked())
    style.Include(fsBold);
  else
    style.Exclude(fsBold);
  greeting->Font()->SetStyle(style);
}

// The checked item of the progress group says how far the button's progress bar goes.
void TSampleForm::ProgressClick(TObject* sender) {
  if (!keeper_) return;
  const std::wstring& item = static_cast<TMenuItem*>(sender)->Name();
  keeper_->SetProgressValue(item == L"DoneItem" ? 100 : item == L"HalfItem" ? 50 : 0);
  keeper_->SetProgressState(item == L"NoProgressItem" ? kpl::kptpsNoProgress : kpl::kptpsNormal);
}

void TSampleForm::ShowClicks() {
  const std::wstring text =
      clickCount_ == 0 ? L"Not clicked yet" : Format(L"Clicked %d time%ls", clickCount_, clickCount_ == 1 ? L"" : L"s");
  if (clicks_) clicks_->SetCaption(text);
  if (statusBar_ && statusBar_->Panels()->Count() > 0)
    statusBar_->Panels()->Items(0)->SetText(clickCount_ == 0 ? L"No clicks" : Format(L"%d click%ls", clickCount_, clickCount_ == 1 ? L"" : L"s"));
}

// The second panel tells what the dialogs were answered.
void TSampleForm::ShowStatus(const std::wstring& text) {
  if (statusBar_ && statusBar_->Panels()->Count() > 1) statusBar_->Panels()->Items(1)->SetText(text);
}

void TSampleForm::OpenClick(TObject*) {
  if (!openDialog_) return;
  if (openDialog_->Execute())
    ShowStatus(L"Chose " + openDialog_->FileName());
  else
    ShowStatus(L"Open cancelled");
}

void TSampleForm::ResetClick(TObject*) {
  if (MessageDlg(L"Set the click count back to zero?", mtConfirmation, mbYesNo) != mrYes) {
    ShowStatus(L"Count kept");
    return;
  }
  clickCount_ = 0;
  ShowClicks();
  ShowStatus(L"Count reset");
}

void RegisterSampleControls() {
  RegisterClasses({TSamplePanel::StaticClass(), TSampleLabel::StaticClass(), TSampleImage::StaticClass(),
                   TSampleButton::StaticClass()});
}

}  // namespace sample
