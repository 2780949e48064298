#pragma once
// The few controls the sample form needs. They stand in for the standard control set, kept
// here so the framework holds only its base machinery.

#include "controls/CustomControl.h"
#include "controls/GraphicControl.h"
#include "graphics/Picture.h"

namespace sample {

// A raised panel: background in its colour, a bevel round the edge.
class TSamplePanel : public vcl::TCustomControl {
  VCL_CLASS(TSamplePanel, vcl::TCustomControl)
public:
  explicit TSamplePanel(vcl::TComponent* owner);
  static void DeclarePublished(vcl::TPublishedTable& table);

protected:
  void Paint() override;
};

// One line of text in the control's font, on the parent's colour.
class TSampleLabel : public vcl::TGraphicControl {
  VCL_CLASS(TSampleLabel, vcl::TGraphicControl)
public:
  explicit TSampleLabel(vcl::TComponent* owner);
  static void DeclarePublished(vcl::TPublishedTable& table);

protected:
  void Paint() override;
  void TextChanged() override;
};

// A picture stretched over the control.
class TSampleImage : public vcl::TGraphicControl {
  VCL_CLASS(TSampleImage, vcl::TGraphicControl)
public:
  explicit TSampleImage(vcl::TComponent* owner);
  static void DeclarePublished(vcl::TPublishedTable& table);
  vcl::TPicture* Picture() const noexcept { return picture_.get(); }

protected:
  void Paint() override;

private:
  std::unique_ptr<vcl::TPicture> picture_;
};

// The system push button; its click arrives as the reflected BN_CLICKED command.
class TSampleButton : public vcl::TWinControl {
  VCL_CLASS(TSampleButton, vcl::TWinControl)
public:
  explicit TSampleButton(vcl::TComponent* owner);
  static void DeclarePublished(vcl::TPublishedTable& table);
  void WndProc(vcl::TMessage& message) override;

protected:
  void CreateParams(vcl::TCreateParams& params) override;
};

}  // namespace sample
