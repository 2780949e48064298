#pragma once
// The component reference of docs/ as Markdown: every class of a catalog, with the published
// properties and events it declares itself in declaration order (type, the default the form
// writer leaves out, when it is stored) and those it inherits, grouped by the ancestor that
// declares them; then the enumerations they use.

#include "ClassCatalog.h"

#include "core/Published.h"

#include <functional>
#include <string>

namespace kplref {

std::wstring ReferenceText(const TClassCatalog& catalog);

// The cells of one property's row, as the reference shows them; `link` names a class.
std::wstring TypeText(const vcl::TPropertyInfo& info, const std::function<std::wstring(vcl::TClass)>& link);
std::wstring DefaultText(const vcl::TPropertyInfo& info);
std::wstring StoredText(const vcl::TPropertyInfo& info);

// A handler signature as its declaration reads: void(TObject*, HBITMAP&, POINT&).
std::wstring SignatureText(const std::type_info& signature);

// What the class declares itself, without its ancestors' entries.
vcl::TPublishedTable OwnDeclaration(vcl::TClass type);

}  // namespace kplref
