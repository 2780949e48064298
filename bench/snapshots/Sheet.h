#pragma once
// The benchmark's subject: a shown form whose page control holds one tab sheet full of standard
// controls (edits, buttons, check boxes, radio buttons, a list box, a memo, a group box, a panel
// with a grid), the kind of sheet the tab demo shows as thumbnails.

#include "controls/PageControl.h"

namespace bench {

// The sheet's client area comes to about 680 x 520. The application owns the form.
vcl::TTabSheet* ShowSheetOfControls();

// The windowed controls below the control, at any depth.
int WindowedControlsIn(const vcl::TWinControl* control);

}  // namespace bench
