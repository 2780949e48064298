/*
 * Registers, in a property table, the properties most controls share, each as a getter and setter
 * pair with optional enum names, default and stored-when condition. Each Declare function only
 * adds entries to the table it is given, and control families call the ones they need from their
 * own DeclarePublished, as the edit and the grid do. The three name lists give the value names for
 * the align, anchor and alignment enums.
 */
#include "controls/ControlProperties.h"

#include "controls/Menus.h"

namespace vcl {

const TEnumInfo alignNames{L"TAlign", {L"alNone", L"alTop", L"alBottom", L"alLeft", L"alRight", L"alClient"}};
const TEnumInfo anchorNames{L"TAnchorKind", {L"akLeft", L"akTop", L"akRight", L"akBottom"}};
const TEnumInfo alignmentNames{L"TAlignment", {L"taLeftJustify", L"taRightJustify", L"taCenter"}};

void DeclareControlProperties(TPublishedTable& table) {
  table.Property(L"Left", &TControl::Left, &TControl::SetLeft);
  table.Property(L"Top", &TControl::Top, &TControl::SetTop);
  table.Property(L"Width", &TControl::Width, &TControl::SetWidth);
  table.Property(L"Height", &TControl::Height, &TControl::SetHeight);
  // A Default marks the value that is not stored, as the header says for TabStop: a control left
  // at alNone with left and top anchors stores neither property.
  table.Property(L"Align", &TControl::Align, &TControl::SetAlign, alignNames).Default(alNone);
  table.Property(L"Anchors", &TControl::Anchors, &TControl::SetAnchors, anchorNames).Default(TAnchors{akLeft, akTop});
  table.Property(L"Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  table.Property(L"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  // Colour is stored only while ParentColor is false, because a colour taken from the parent need
  // not be saved with the control.
  table.Property(L"Color", &TControl::Color, &TControl::SetColor)
      .Stored([](const TControl& c) { return !c.ParentColor(); })
      .Identifiers(ColorIdentifiers());
  table.Property(L"ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  // Font has no setter here, so it is read as an object; it is stored only while ParentFont is
  // false.
  table.Property(L"Font", &TControl::Font, nullptr).Stored([](const TControl& c) { return !c.ParentFont(); });
  table.Property(L"ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
  table.Property(L"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  table.Property(L"Hint", &TControl::Hint, &TControl::SetHint).Default(std::wstring());
  // ShowHint follows the same rule as Color: it is stored only while it is not taken from the
  // parent.
  table.Property(L"ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored([](const TControl& c) {
    return !c.ParentShowHint();
  });
  table.Property(L"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  table.Property(L"OnClick", &TControl::OnClick, &TControl::SetOnClick);
}

// The caller passes its own starting TabStop; the edit and the grid pass true, matching the
// SetTabStop(true) in their constructors, so an unchanged TabStop is not stored.
void DeclareTabProperties(TPublishedTable& table, bool tabStopByDefault) {
  table.Property(L"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
  table.Property(L"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(tabStopByDefault);
}

void DeclareCaption(TPublishedTable& table) {
  table.Property(L"Caption", &TControl::Caption, &TControl::SetCaption);
}

void DeclareText(TPublishedTable& table) {
  table.Property(L"Text", &TControl::Text, &TControl::SetText);
}

}  // namespace vcl
