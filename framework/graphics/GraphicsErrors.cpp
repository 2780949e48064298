/*
 * Raises EOutOfResources, appending the last Win32 error's message when the system has one.
 */
#include "graphics/GraphicsErrors.h"

namespace vcl {

void OutOfResources() {
  std::wstring reason = SysErrorMessage(::GetLastError());
  throw EOutOfResources(reason.empty() ? L"Out of system resources" : L"Out of system resources: " + reason);
}

}  // namespace vcl
