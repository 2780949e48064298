#pragma once
// Page controls: the system tab strip (WC_TABCONTROL) with one tab sheet, a window of its
// own, per page. Only the active page is visible; a page whose tab is hidden keeps its place
// in the page order but has no tab.

#include "controls/WinControl.h"

#include <vector>

namespace vcl {

class TPageControl;

class TCustomTabControl : public TWinControl {
  VCL_CLASS(TCustomTabControl, TWinControl)
public:
  explicit TCustomTabControl(TComponent* owner);

  // The area the pages fill, in client coordinates.
  RECT DisplayRect();

protected:
  void CreateParams(TCreateParams& params) override;
};

class TTabSheet : public TWinControl {
  VCL_CLASS(TTabSheet, TWinControl)
public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  static void DeclarePublished(TPublishedTable& table);

  TPageControl* PageControl() const noexcept { return pageControl_; }
  // Makes the sheet a page of that control (its parent), or of none.
  void SetPageControl(TPageControl* pageControl);
  // The sheet's place among the pages; setting it moves the sheet. -1 without a page control.
  int PageIndex() const;
  void SetPageIndex(int index);
  // The sheet's place among the visible tabs; -1 when its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const noexcept { return tabVisible_; }
  void SetTabVisible(bool visible);

  void SetParent(TWinControl* parent) override;
  // The background comes from erasing; the sheet itself draws nothing over it.
  void PaintWindow(HDC) override {}

protected:
  void TextChanged() override;

private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

class TPageControl : public TCustomTabControl {
  VCL_CLASS(TPageControl, TCustomTabControl)
public:
  explicit TPageControl(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  int PageCount() const noexcept { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const;
  // Null when there is no page. The first page inserted becomes the active one.
  TTabSheet* ActivePage() const noexcept { return activePage_; }
  // Shows the page (one of this control's, or null) without raising OnChange. Freeing the
  // active page makes the next one (the one before, for the last) active.
  void SetActivePage(TTabSheet* page);
  // -1 when there is no active page.
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // Shows the next page with a tab (the previous one when not `forward`), round the end, as
  // the user's Ctrl+Tab does: OnChange follows.
  void SelectNextPage(bool forward);

  // The user picked another page (not raised by SetActivePage).
  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateHandleDone() override;

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  // Puts the tabs in the window again: one per page whose tab is visible, in page order.
  void UpdateTabs();
  void LayoutPages();
  void UserSelectedTab();
  TTabSheet* PageOfTab(int tabIndex) const;

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
  TNotifyEvent onChange_;
};

}  // namespace vcl
