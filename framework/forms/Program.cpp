/*
 * Runs a program's body and turns an exception escaping it into an error box and exit code 1.
 */
#include "forms/Program.h"

#include "core/Exceptions.h"
#include "core/Text.h"

#include <windows.h>

#include <exception>

namespace vcl {

int RunProgram(const std::wstring& program, const std::function<void()>& body) {
  std::wstring failure;
  try {
    body();
    return 0;
  } catch (const Exception& error) {
    failure = error.Message();
  } catch (const std::exception& error) {
    // what() is taken as UTF-8 and widened; other exception types are not caught.
    failure = FromUtf8(error.what());
  }
  ::MessageBoxW(nullptr, failure.c_str(), program.c_str(), MB_OK | MB_ICONERROR);
  return 1;
}

}  // namespace vcl
