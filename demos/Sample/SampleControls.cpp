/*
 * Gives the four sample controls their published properties for the stored-form reader, plus their
 * painting and message handling. Every class declares its bounds. The label and the button add
 * caption and font, the image adds its picture, and the button adds tab properties and its click
 * event.
 */
#include "SampleControls.h"

#include "controls/AccessKeys.h"
#include "controls/ControlProperties.h"
#include "core/Published.h"

namespace sample {

using namespace vcl;

namespace {

// What the stored form sets on every sample control.
void DeclareBounds(TPublishedTable& table) {
  table.Property(L"Left", &TControl::Left, &TControl::SetLeft);
  table.Property(L"Top", &TControl::Top, &TControl::SetTop);
  table.Property(L"Width", &TControl::Width, &TControl::SetWidth);
  table.Property(L"Height", &TControl::Height, &TControl::SetHeight);
}

void DeclareCaptionAndFont(TPublishedTable& table) {
  table.Property(L"Caption", &TControl::Caption, &TControl::SetCaption);
  // Font is stored only while the control does not take its parent's font.
  table.Property(L"Font", &TControl::Font, nullptr).Stored([](const TControl& c) { return !c.ParentFont(); });
}

}  // namespace

void TSamplePanel::DeclarePublished(TPublishedTable& table) { DeclareBounds(table); }

void TSampleLabel::DeclarePublished(TPublishedTable& table) {
  DeclareBounds(table);
  DeclareCaptionAndFont(table);
}

void TSampleImage::DeclarePublished(TPublishedTable& table) {
  DeclareBounds(table);
  table.Property(L"Picture", &TSampleImage::Picture, nullptr);
}

void TSampleButton::DeclarePublished(TPublishedTable& table) {
  DeclareBounds(table);
  DeclareCaptionAndFont(table);
  DeclareTabProperties(table, true);
  table.Property(L"OnClick", &TControl::OnClick, &TControl::SetOnClick);
}

TSamplePanel::TSamplePanel(TComponent* owner) : TCustomControl(owner) { SetColor(clBtnFace); }

void TSamplePanel::Paint() {
  RECT bevel = ClientRect();
  // Draws a one-pixel bevel round the client rectangle in the highlight and shadow colours.
  Canvas()->Frame3D(bevel, clBtnHighlight, clBtnShadow, 1);
}

TSampleLabel::TSampleLabel(TComponent* owner) : TGraphicControl(owner) { SetParentColor(true); }

void TSampleLabel::Paint() {
  // Fills with Color, which follows the parent, then clears the brush so the text adds no
  // background of its own.
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
  Canvas()->Brush()->SetStyle(bsClear);
  // The text turns grey when this label or any of its parents is disabled.
  if (!EnabledWithParents()) Canvas()->Font()->SetColor(clGrayText);
  RECT area = ClientRect();
  // One vertically centred line; NOPREFIX shows an ampersand as itself.
  Canvas()->DrawText(area, Caption(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TSampleLabel::TextChanged() { Invalidate(); }

TSampleImage::TSampleImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  // Any change of picture repaints the control.
  picture_->SetOnChange([this](TObject*) { Invalidate(); });
}

// Stretches the graphic over the whole client area without keeping its aspect.
void TSampleImage::Paint() { Canvas()->StretchDraw(ClientRect(), picture_->Graphic()); }

TSampleButton::TSampleButton(TComponent* owner) : TWinControl(owner) {
  // The click comes from the BN_CLICKED branch of WndProc instead of mouse-up handling.
  SetClickOnMouseUp(false);
  SetTabStop(true);
}

void TSampleButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"BUTTON";
  params.Style |= BS_PUSHBUTTON;
}

void TSampleButton::WndProc(TMessage& message) {
  // Every reflected command stops here; only BN_CLICKED clicks.
  if (message.Msg == CN_COMMAND) {
    if (HIWORD(message.WParam) == BN_CLICKED) Click();
    return;
  }
  if (message.Msg == CM_DIALOGCHAR) {  // Alt and the caption's access key click it
    // A nonzero Result tells the sender that the key was used.
    message.Result = CanFocus() && IsAccessKey(static_cast<wchar_t>(message.WParam), Caption());
    if (message.Result) Click();
    return;
  }
  if (message.Msg == WM_ERASEBKGND) {  // the button paints all of itself
    // Skips TWinControl's erasing and leaves it to default handling.
    DefaultHandler(message);
    return;
  }
  TWinControl::WndProc(message);
}

}  // namespace sample
