#pragma once
// The standard controls as the form reader knows them: a program (or a test) starts
// StdControlsUnit, or calls RegisterStandardControls, before it reads a form that holds them.

#include "core/Object.h"
#include "core/Units.h"

#include <vector>

namespace vcl {

// Every standard control class.
const std::vector<TClass>& StandardControlClasses();

void RegisterStandardControls();
void UnregisterStandardControls();

// Registers the classes at start-up and unregisters them at the end.
const TUnit& StdControlsUnit();

}  // namespace vcl
