#pragma once
// The form writer: stores a component tree as text that the reader builds back into the same
// tree. Each published property is written by its stored rule; the root's components are
// nested under their parents (GetParentComponent), in creation order.

#include "core/Component.h"
#include "streaming/FormSyntax.h"

#include <string>

namespace vcl {

TObjectNode ComponentToTree(const TComponent& root);
std::wstring WriteComponent(const TComponent& root);
// As UTF-8 (the text is plain ASCII).
void WriteComponentToFile(const TComponent& root, const std::wstring& path);

}  // namespace vcl
