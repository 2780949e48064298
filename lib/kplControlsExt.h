#pragma once
// Control snapshots: the lists of class names that choose how the painter paints a control.
// An application extends the painter to other control classes by adding their names to a list
// before it takes snapshots.

#include "core/StringList.h"
#include "core/Units.h"

namespace kpl {

// Each list is sorted, ignores letter case and keeps one copy of a name. The unit owns them from
// its start-up to its finish; outside that they are null. Add names; never free or replace a list.
vcl::TStringList* PaintMessageClasses() noexcept;    // frame by hand, then the paint message
vcl::TStringList* PrintWholeClasses() noexcept;      // one print message for frame and client
vcl::TStringList* PaintThenFrameClasses() noexcept;  // paint message, then a print of the frame
vcl::TStringList* PaintWindowClasses() noexcept;     // the control's own window painting

const vcl::TUnit& kplControlsExtUnit();

}  // namespace kpl
