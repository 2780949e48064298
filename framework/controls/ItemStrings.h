#pragma once
// The items of a list-like native control (list box, combo box, list view): kept here, so they
// survive the window, and mirrored into the window through the control's callbacks.

#include "core/StringList.h"

#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TItemStrings : public TStrings {
  VCL_CLASS(TItemStrings, TStrings)
public:
  struct TMirror {
    std::function<void(int index, const std::wstring& text)> inserted;
    std::function<void(int index)> deleted;
    std::function<void()> cleared;
    // One item's text replaced in place: the window shows the new text and keeps its selection.
    std::function<void(int index, const std::wstring& text)> replaced;
  };
  explicit TItemStrings(TMirror mirror) : mirror_(std::move(mirror)) {}

  int Count() const override { return static_cast<int>(items_.size()); }
  std::wstring Strings(int index) const override;
  void Insert(int index, const std::wstring& text) override;
  void Delete(int index) override;
  void Clear() override;
  void SetStrings(int index, const std::wstring& text) override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* object) override;

private:
  struct TItem {
    std::wstring text;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;

  std::vector<TItem> items_;
  TMirror mirror_;
};

}  // namespace vcl
