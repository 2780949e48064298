#pragma once
// The form reader: builds a component tree from its stored text.
//
// Every component is constructed by its registered class (ClassRegistry.h), owned by the
// root, given its parent from the nesting of the blocks, and marked as loading; its stored
// properties then go through their setters in stored order. References to other components
// are set once the whole text is read; events are bound to the root's published methods of
// those names. Last, Loaded runs on every component in creation order, the root first.
//
// Any bad input raises EFormError; the components made by the failed read are freed first.

#include "core/Component.h"
#include "core/Exceptions.h"
#include "streaming/FormSyntax.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vcl {

// Bad form text, with the source's name and the line and column where it went wrong.
class EFormError : public Exception {
public:
  EFormError(std::wstring source, TTextPosition position, std::wstring reason);
  const std::wstring& Source() const noexcept { return source_; }
  int Line() const noexcept { return position_.line; }
  int Column() const noexcept { return position_.column; }
  // What was wrong and what was expected, without the place.
  const std::wstring& Reason() const noexcept { return reason_; }

private:
  std::wstring source_;
  TTextPosition position_;
  std::wstring reason_;
};

enum class TReadMode { rmRunning, rmDesigning };
using enum TReadMode;

// Reads the text into an existing root, such as a form under construction: the outer block
// must name the root's class. In design mode the root and every component are marked as
// designing before any property is set, so setters only store.
void ReadRootComponent(TComponent& root, std::wstring_view text, const std::wstring& source,
                       TReadMode mode = rmRunning);

// Constructs the root from the outer block's registered class; the caller owns it.
std::unique_ptr<TComponent> ReadComponent(std::wstring_view text, const std::wstring& source,
                                          TReadMode mode = rmRunning);

// Stored form bytes (a file, a resource) as text: UTF-8, with or without its byte order
// mark, or UTF-16 with its mark.
std::wstring DecodeFormText(const std::byte* bytes, std::size_t size);

void ReadRootComponentFromFile(TComponent& root, const std::wstring& path, TReadMode mode = rmRunning);
std::unique_ptr<TComponent> ReadComponentFromFile(const std::wstring& path, TReadMode mode = rmRunning);

}  // namespace vcl
