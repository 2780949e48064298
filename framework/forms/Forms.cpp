/*
 * Binds the application object to the Forms unit: starting makes it and sends exceptions caught at
 * the boundary to it; finishing unhooks that handler, then frees it.
 */
#include "forms/Forms.h"

#include "windows/ExceptionBoundary.h"

#include <memory>

namespace vcl {

TApplication* Application = nullptr;

namespace {

std::unique_ptr<TApplication>& OwnedApplication() {
  static std::unique_ptr<TApplication> application;
  return application;
}

void HandOverToApplication(std::exception_ptr error) {
  if (Application) Application->HandleException(error);
}

void StartForms() {
  OwnedApplication() = std::make_unique<TApplication>(nullptr);
  Application = OwnedApplication().get();
  SetBoundaryExceptionHandler(&HandOverToApplication);
}

// Unhooking first keeps boundary exceptions from reaching the application while it is freed.
void FinishForms() {
  SetBoundaryExceptionHandler(nullptr);
  OwnedApplication().reset();
  Application = nullptr;
}

}  // namespace

const TUnit& FormsUnit() {
  static const TUnit unit{L"Forms", {}, &StartForms, &FinishForms};
  return unit;
}

}  // namespace vcl
