/*
 * Wraps the system STATIC window as a caption control. CreateParams turns the border style into
 * window style bits, and changing the border on a live window makes the window again.
 */
#include "controls/StaticText.h"

#include "controls/ControlProperties.h"

namespace vcl {

namespace {

const TEnumInfo staticBorderNames{L"TStaticBorderStyle", {L"sbsNone", L"sbsSingle", L"sbsSunken"}};

}  // namespace

TCustomStaticText::TCustomStaticText(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TCustomStaticText::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareCaption(table);
  table.Property(L"BorderStyle", &TCustomStaticText::BorderStyle, &TCustomStaticText::SetBorderStyle, staticBorderNames)
      .Default(sbsNone);
}

void TCustomStaticText::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"STATIC";
  params.Style |= SS_LEFT | SS_NOTIFY | SS_NOPREFIX;
  // sbsSingle and sbsSunken each add one style bit; sbsNone adds none.
  if (borderStyle_ == sbsSingle) params.Style |= WS_BORDER;
  if (borderStyle_ == sbsSunken) params.Style |= SS_SUNKEN;
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  if (HandleAllocated()) {
    // The window reads border bits only when it is made, so it is destroyed and made again. The
    // caption is read before the old window goes and is set again before the new one is asked for.
    const std::wstring text = Text();
    DestroyHandle();
    SetText(text);
    HandleNeeded();
  }
}

}  // namespace vcl
