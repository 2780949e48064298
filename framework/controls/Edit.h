#pragma once
// Edits and memos: the system EDIT control. The text lives in the window once it exists;
// a memo's Lines are a view of that text, one string per line.

#include "controls/WinControl.h"
#include "core/Published.h"
#include "core/StringList.h"

#include <memory>

namespace vcl {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;
extern const TEnumInfo scrollStyleNames;

class TCustomEdit : public TWinControl {
  VCL_CLASS(TCustomEdit, TWinControl)
public:
  explicit TCustomEdit(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  bool ReadOnly() const noexcept { return readOnly_; }
  void SetReadOnly(bool readOnly);

  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  // Makes the window again with new styles, keeping the text.
  void RecreateWindow();

private:
  bool readOnly_ = false;
  TNotifyEvent onChange_;
};

class TEdit : public TCustomEdit {
  VCL_CLASS(TEdit, TCustomEdit)
public:
  using TCustomEdit::TCustomEdit;
};

class TCustomMemo : public TCustomEdit {
  VCL_CLASS(TCustomMemo, TCustomEdit)
public:
  explicit TCustomMemo(TComponent* owner);
  ~TCustomMemo() override;
  static void DeclarePublished(TPublishedTable& table);

  // The text's lines; changing them changes the text.
  TStrings* Lines() const noexcept { return lines_.get(); }
  void SetLines(const TStrings* lines) { lines_->Assign(lines); }

  TScrollStyle ScrollBars() const noexcept { return scrollBars_; }
  void SetScrollBars(TScrollStyle scrollBars);
  // Without word wrap long lines scroll sideways.
  bool WordWrap() const noexcept { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  // Enter starts a new line (otherwise it presses the form's default button); Tab types a tab
  // (otherwise it moves the focus on).
  bool WantReturns() const noexcept { return wantReturns_; }
  void SetWantReturns(bool wantReturns) noexcept { wantReturns_ = wantReturns; }
  bool WantTabs() const noexcept { return wantTabs_; }
  void SetWantTabs(bool wantTabs) noexcept { wantTabs_ = wantTabs; }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;

private:
  std::unique_ptr<TStrings> lines_;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
};

class TMemo : public TCustomMemo {
  VCL_CLASS(TMemo, TCustomMemo)
public:
  using TCustomMemo::TCustomMemo;
};

}  // namespace vcl
