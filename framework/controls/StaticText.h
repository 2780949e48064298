#pragma once
// Static text: the system STATIC control, a caption with a window of its own.

#include "controls/WinControl.h"

namespace vcl {

enum class TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
using enum TStaticBorderStyle;

class TCustomStaticText : public TWinControl {
  VCL_CLASS(TCustomStaticText, TWinControl)
public:
  explicit TCustomStaticText(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  TStaticBorderStyle BorderStyle() const noexcept { return borderStyle_; }
  void SetBorderStyle(TStaticBorderStyle style);

protected:
  void CreateParams(TCreateParams& params) override;

private:
  TStaticBorderStyle borderStyle_ = sbsNone;
};

class TStaticText : public TCustomStaticText {
  VCL_CLASS(TStaticText, TCustomStaticText)
public:
  using TCustomStaticText::TCustomStaticText;
};

}  // namespace vcl
