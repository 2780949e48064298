#pragma once
// The published properties that most controls share, declared once here and pulled into the
// tables of the control families.

#include "controls/Control.h"
#include "controls/WinControl.h"
#include "core/Published.h"

namespace vcl {

extern const TEnumInfo alignNames;
extern const TEnumInfo anchorNames;
// TAlignment (controls/Label.h): labels, status panels.
extern const TEnumInfo alignmentNames;

// Left, Top, Width, Height, Align, Anchors, Visible, Enabled, Color, ParentColor, Font,
// ParentFont, PopupMenu, Hint, ShowHint, ParentShowHint, OnClick.
void DeclareControlProperties(TPublishedTable& table);
// TabOrder and TabStop of a windowed control; TabStop is stored when it differs from the
// class's own setting.
void DeclareTabProperties(TPublishedTable& table, bool tabStopByDefault);
// Caption (labels, buttons, panels) or Text (edits): the same string stored under its name.
void DeclareCaption(TPublishedTable& table);
void DeclareText(TPublishedTable& table);

}  // namespace vcl
