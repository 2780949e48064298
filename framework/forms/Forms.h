#pragma once
// The forms unit: its start-up makes the application object and its hidden window, its finish
// destroys the application with its forms. Other units that need the application use it.

#include "core/Units.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace vcl {

// The application object while FormsUnit runs; null otherwise.
extern TApplication* Application;

const TUnit& FormsUnit();

}  // namespace vcl
