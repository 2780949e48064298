#pragma once
// List views: the common control WC_LISTVIEW, showing the captions of its items in one of the
// four view styles.

#include "controls/ItemStrings.h"
#include "controls/WinControl.h"

#include <memory>

namespace vcl {

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
using enum TViewStyle;

class TCustomListView : public TWinControl {
  VCL_CLASS(TCustomListView, TWinControl)
public:
  explicit TCustomListView(TComponent* owner);
  ~TCustomListView() override;
  static void DeclarePublished(TPublishedTable& table);

  TViewStyle ViewStyle() const noexcept { return viewStyle_; }
  void SetViewStyle(TViewStyle style);
  // The items' captions.
  TStrings* Items() const noexcept { return items_.get(); }

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;

private:
  void InsertIntoWindow(int index, const std::wstring& text);

  std::unique_ptr<TItemStrings> items_;
  TViewStyle viewStyle_ = vsIcon;
};

class TListView : public TCustomListView {
  VCL_CLASS(TListView, TCustomListView)
public:
  using TCustomListView::TCustomListView;
};

}  // namespace vcl
