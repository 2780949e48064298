#include "SampleForm.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "core/Text.h"
#include "graphics/Bitmap.h"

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

}  // namespace

void TSampleForm::DeclarePublished(TPublishedTable& table) {
  table.Method(L"ButtonClick", &TSampleForm::ButtonClick);
}

void TSampleForm::Loaded() {
  TForm::Loaded();
  clicks_ = static_cast<TSampleLabel*>(FindComponent(L"Clicks"));
  // The picture is drawn in code rather than stored.
  if (auto* image = dynamic_cast<TSampleImage*>(FindComponent(L"Landscape")))
    image->Picture()->SetGraphic(MakeLandscape().get());
}

void TSampleForm::ButtonClick(TObject*) {
  ++clickCount_;
  if (clicks_) clicks_->SetCaption(Format(L"Clicked %d time%ls", clickCount_, clickCount_ == 1 ? L"" : L"s"));
}

void RegisterSampleControls() {
  RegisterClasses({TSamplePanel::StaticClass(), TSampleLabel::StaticClass(), TSampleImage::StaticClass(),
                   TSampleButton::StaticClass()});
}

}  // namespace sample
