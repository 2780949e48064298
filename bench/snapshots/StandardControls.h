#pragma once
// One of each standard control of the framework, set up to show what it draws (text, items,
// checks, scroll bars), for the tests and the benchmark that hold the painter against them.

#include "controls/WinControl.h"

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct TStandardControl {
  std::string name;
  // Makes the control, owned by owner, on parent with its outer corner at (left, top).
  std::function<vcl::TWinControl*(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top)> make;
};

const std::vector<TStandardControl>& StandardControls();

}  // namespace bench
