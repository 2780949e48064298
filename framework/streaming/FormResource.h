#pragma once
// Forms compiled into the executable: an RCDATA resource named after the form's class, built
// from the stored form file by the program's .rc (`TFORM1 RCDATA "Unit1.dfm"`).

#include "core/Component.h"
#include "streaming/Reader.h"

#include <windows.h>

namespace vcl {

// Reads the resource named after root's class into root; false when the module has none.
// module null: the executable.
bool ReadFormResource(TComponent& root, HMODULE module = nullptr, TReadMode mode = rmRunning);

}  // namespace vcl
