#pragma once
// A program's main block with its last resort: an error that ends the program is shown.

#include <functional>
#include <string>

namespace vcl {

// Runs body and returns 0; when body raises, shows the error in a message box titled `program`
// and returns 1. The box comes once body has ended (its units finished, its windows gone), so
// nothing of the program is left behind it.
int RunProgram(const std::wstring& program, const std::function<void()>& body);

}  // namespace vcl
