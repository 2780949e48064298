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
  };
  explicit TItemStrings(TMirror mirror) : mirror_(std::move(mirror)) {}

  int Count() const override { return static_cast<int>(items_.size()); }
  std::wstring Strings(int index) const override;
  void Insert(int index, const std::wstring& text) override;
  void Delete(int index) override;
  void Clear() override;

private:
  std::vector<std::wstring> items_;
  TMirror mirror_;
};

}  // namespace vcl
