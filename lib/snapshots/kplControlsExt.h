#pragma once
// The control-snapshot unit: the class-name lists that choose, per control class, how the painter
// makes a control paint itself. The painter (kplControlPainter.h) and the snapshot functions
// (kplSnapshots.h) come with this header, so a program includes only this one.
//
// The painter never tests classes by reference: it matches class names up the ancestor chain
// against the lists below, so an application extends it to other control classes by adding
// their names to a list before it takes snapshots.

#include "snapshots/kplControlPainter.h"
#include "snapshots/kplSnapshots.h"

#include "core/StringList.h"
#include "core/Units.h"

namespace kpl {

// Each list is sorted, ignores letter case and keeps one copy of a name. The unit owns them from
// its start-up to its finish; outside that they are null. Add names; never free or replace a list.
vcl::TStringList* PaintMessageClasses() noexcept;    // frame by hand, then the paint message
vcl::TStringList* PrintWholeClasses() noexcept;      // one print message for frame and client
vcl::TStringList* PaintThenFrameClasses() noexcept;  // paint message, then a print of the frame
vcl::TStringList* PaintWindowClasses() noexcept;     // the control's own window painting
// Not a strategy but where it paints: controls of these classes paint with their corner at (0, 0)
// of a scratch surface that is then copied into place, because their native painting goes astray
// at a moved DC origin (push buttons, check boxes and radio buttons, and static texts, under Wine).
vcl::TStringList* PaintAtOriginClasses() noexcept;

// While the unit runs, the scaled snapshot keeps its full-size source surface between calls.
const vcl::TUnit& kplControlsExtUnit();

}  // namespace kpl
