#pragma once
// The published properties that most controls share, declared once here and pulled into the
// tables of the control families.

#include "controls/Control.h"
#include "core/Published.h"

namespace vcl {

extern const TEnumInfo alignNames;

// Left, Top, Width, Height, Align, Visible, Color, ParentColor, Font, ParentFont, OnClick.
void DeclareControlProperties(TPublishedTable& table);
// Caption (labels, buttons, panels) or Text (edits): the same string stored under its name.
void DeclareCaption(TPublishedTable& table);
void DeclareText(TPublishedTable& table);

}  // namespace vcl
