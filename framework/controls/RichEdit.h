#pragma once
// The system rich edit control, a memo whose window class comes from the rich edit DLL.

#include "controls/Edit.h"

namespace vcl {

class TCustomRichEdit : public TCustomMemo {
  VCL_CLASS(TCustomRichEdit, TCustomMemo)
public:
  explicit TCustomRichEdit(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  // The system rich edit hides a scroll bar while the text fits; false keeps it shown.
  bool HideScrollBars() const noexcept { return hideScrollBars_; }
  void SetHideScrollBars(bool hide);

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;

private:
  bool hideScrollBars_ = true;
};

class TRichEdit : public TCustomRichEdit {
  VCL_CLASS(TRichEdit, TCustomRichEdit)
public:
  using TCustomRichEdit::TCustomRichEdit;
};

}  // namespace vcl
