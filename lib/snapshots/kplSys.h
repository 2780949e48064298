#pragma once
// Class-name matching up the ancestor chain. The snapshot painter chooses how to paint a control
// by the names of its class and its ancestors, so it can serve classes it does not link against.

#include "core/Object.h"
#include "core/StringList.h"

#include <string_view>

namespace kpl {

// The class or one of its ancestors has exactly that name, letter case aside. A null class
// matches nothing.
bool ClassMatchesName(vcl::TClass aClass, std::wstring_view className);
bool ControlMatchesName(const vcl::TObject* control, std::wstring_view className);

// The name of the class or of one of its ancestors is in the sorted list.
bool ClassMatchesList(vcl::TClass aClass, const vcl::TStringList& classNames);
bool ControlMatchesList(const vcl::TObject* control, const vcl::TStringList& classNames);

}  // namespace kpl
