#pragma once
// Errors of the graphics classes.

#include "core/Exceptions.h"

namespace vcl {

class EOutOfResources : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EInvalidGraphicOperation : public Exception { using Exception::Exception; };
class EResNotFound : public Exception { using Exception::Exception; };

// GDI could not make an object: raises EOutOfResources with the system's reason.
[[noreturn]] void OutOfResources();

}  // namespace vcl
