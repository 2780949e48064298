#pragma once
// Status bars: the common control STATUSCLASSNAME, aligned to the bottom of its parent by
// default, showing either its panels side by side or one simple text across the bar.

#include "controls/Label.h"
#include "controls/WinControl.h"
#include "core/Collection.h"

#include <memory>
#include <string>

namespace vcl {

class TCustomStatusBar;

// One part of the bar. Width is the part's own; the last panel reaches the bar's right edge.
class TStatusPanel : public TCollectionItem {
  VCL_CLASS(TStatusPanel, TCollectionItem)
public:
  static void DeclarePublished(TPublishedTable& table);

  TStatusPanel(TCollection* collection, TItemCreation key);

  const std::wstring& Text() const noexcept { return text_; }
  void SetText(const std::wstring& text);
  int Width() const noexcept { return width_; }
  // Negative widths are taken as 0.
  void SetWidth(int width);
  TAlignment Alignment() const noexcept { return alignment_; }
  void SetAlignment(TAlignment alignment);

  void Assign(const TPersistent* source) override;
  std::wstring GetDisplayName() const override;

private:
  std::wstring text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

class TStatusPanels : public TCollection {
  VCL_CLASS(TStatusPanels, TCollection)
public:
  explicit TStatusPanels(TCustomStatusBar* bar);

  TPersistent* GetOwner() const override;
  TStatusPanel* Items(int index) const;
  TStatusPanel* Add();

protected:
  void Update(TCollectionItem* item) override;

private:
  TCustomStatusBar* bar_;
};

class TCustomStatusBar : public TWinControl {
  VCL_CLASS(TCustomStatusBar, TWinControl)
public:
  explicit TCustomStatusBar(TComponent* owner);
  ~TCustomStatusBar() override;
  static void DeclarePublished(TPublishedTable& table);

  TStatusPanels* Panels() const noexcept { return panels_.get(); }
  void SetPanels(const TStatusPanels* panels) { panels_->Assign(panels); }
  // One part across the whole bar showing SimpleText, in place of the panels.
  bool SimplePanel() const noexcept { return simplePanel_; }
  void SetSimplePanel(bool simple);
  const std::wstring& SimpleText() const noexcept { return simpleText_; }
  void SetSimpleText(const std::wstring& text);
  // The grip at the right end that sizes the form.
  bool SizeGrip() const noexcept { return sizeGrip_; }
  void SetSizeGrip(bool sizeGrip);

  // The panels' change hook: shows every panel again.
  void PanelsChanged(TStatusPanel* panel);

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;

private:
  void ShowPanels();
  void ShowPanelText(int index);
  void ShowSimple();

  std::unique_ptr<TStatusPanels> panels_;
  bool simplePanel_ = false;
  std::wstring simpleText_;
  bool sizeGrip_ = true;
};

class TStatusBar : public TCustomStatusBar {
  VCL_CLASS(TStatusBar, TCustomStatusBar)
public:
  using TCustomStatusBar::TCustomStatusBar;
};

}  // namespace vcl
