#include "SampleForm.h"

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

TSampleForm::TSampleForm(TComponent* owner) : TForm(owner) {
  SetName(L"SampleForm");
  SetCaption(L"Sample – framework in action");
  SetPosition(poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(230);

  panel_ = Create<TSamplePanel>(this);
  panel_->SetParent(this);
  panel_->SetBounds(12, 12, 396, 150);

  greeting_ = Create<TSampleLabel>(this);
  greeting_->SetParent(panel_);
  greeting_->SetBounds(124, 24, 260, 24);
  greeting_->SetCaption(L"Hello from a form built in code");
  TFontStyles bold{fsBold};
  greeting_->Font()->SetStyle(bold);

  auto* detail = Create<TSampleLabel>(this);
  detail->SetParent(panel_);
  detail->SetBounds(124, 56, 260, 24);
  detail->SetCaption(L"A panel, labels, an image and a button");

  image_ = Create<TSampleImage>(this);
  image_->SetParent(panel_);
  image_->SetBounds(16, 27, 96, 96);
  image_->Picture()->SetGraphic(MakeLandscape().get());

  button_ = Create<TSampleButton>(this);
  button_->SetParent(this);
  button_->SetBounds(12, 180, 110, 30);
  button_->SetCaption(L"Click me");
  button_->SetOnClick({this, &TSampleForm::ButtonClick});

  clicks_ = Create<TSampleLabel>(this);
  clicks_->SetParent(this);
  clicks_->SetBounds(136, 183, 260, 24);
  clicks_->SetCaption(L"Not clicked yet");
}

void TSampleForm::ButtonClick(TObject*) {
  ++clickCount_;
  clicks_->SetCaption(Format(L"Clicked %d time%ls", clickCount_, clickCount_ == 1 ? L"" : L"s"));
}

}  // namespace sample
