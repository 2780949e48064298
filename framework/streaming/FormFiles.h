#pragma once
// Makes Application->CreateForm read each form's stored file: the RCDATA resource of the
// executable named after the form's class (FormResource.h). A program starts this unit with
// the others; a form class without a resource is simply made without stored properties.
// It also registers the timer, image list and application-events classes that forms hold.

#include "core/Units.h"

namespace vcl {

const TUnit& FormFilesUnit();

}  // namespace vcl
