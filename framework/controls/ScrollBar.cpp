/*
 * Wraps the system SCROLLBAR control, and Apply copies Min, Max and Position to the window when
 * one exists. WM_HSCROLL and WM_VSCROLL come back as CN_HSCROLL and CN_VSCROLL. WndProc passes
 * them to Scroll, which works out a new position from the scroll code. That position goes through
 * SetPosition, so clamping and OnChange work the same for changes made by the user and by code.
 */
#include "controls/ScrollBar.h"

#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"

#include <algorithm>

namespace vcl {

namespace {

const TEnumInfo scrollBarKindNames{L"TScrollBarKind", {L"sbHorizontal", L"sbVertical"}};

}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 17);
  SetColor(clBtnFace);
}

void TScrollBar::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"Kind", &TScrollBar::Kind, &TScrollBar::SetKind, scrollBarKindNames).Default(sbHorizontal);
  table.Property(L"Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
  table.Property(L"Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
  table.Property(L"Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
  table.Property(L"SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
  table.Property(L"LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
  table.Property(L"OnChange", &TScrollBar::OnChange, &TScrollBar::SetOnChange);
}

void TScrollBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"SCROLLBAR";
  params.Style |= (kind_ == sbVertical ? SBS_VERT : SBS_HORZ);
}

void TScrollBar::CreateHandleDone() { Apply(); }

void TScrollBar::Apply() {
  if (!HandleAllocated()) return;
  // The fields are size, mask, nMin, nMax, nPage, nPos and nTrackPos; the mask applies only the
  // range and the position.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, min_, max_, 0, position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  // Swapping width and height turns a 121 by 17 horizontal bar into a 17 by 121 vertical one.
  // While loading, the stored bounds are kept.
  if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
  if (HandleAllocated()) {
    // The orientation is a creation style, so the window is rebuilt.
    DestroyHandle();
    HandleNeeded();
  }
}

void TScrollBar::SetMin(int min) {
  min_ = min;
  Apply();
}

void TScrollBar::SetMax(int max) {
  max_ = max;
  Apply();
}

void TScrollBar::SetPosition(int position) {
  if (!IsLoading()) position = std::clamp(position, min_, std::max(min_, max_));
  // An unchanged position raises no OnChange: SB_LINEUP at Min clamps back to Min and returns
  // here.
  if (position == position_) return;
  position_ = position;
  Apply();
  if (!IsLoading()) onChange_(this);
}

void TScrollBar::Scroll(int code, int trackPosition) {
  switch (code) {
    case SB_LINEUP:
      SetPosition(position_ - smallChange_);
      break;
    case SB_LINEDOWN:
      SetPosition(position_ + smallChange_);
      break;
    case SB_PAGEUP:
      SetPosition(position_ - largeChange_);
      break;
    case SB_PAGEDOWN:
      SetPosition(position_ + largeChange_);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      SetPosition(trackPosition);
      break;
    case SB_TOP:
      SetPosition(min_);
      break;
    case SB_BOTTOM:
      SetPosition(max_);
      break;
    default:
      break;
  }
}

void TScrollBar::WndProc(TMessage& message) {
  if (message.Msg == CN_HSCROLL || message.Msg == CN_VSCROLL) {
    // The thumb position is read with GetScrollInfo, which gives the full 32-bit value, whereas
    // the message's high word holds only 16 bits.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), SB_CTL, &info);
    Scroll(LOWORD(message.WParam), info.nTrackPos);
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

}  // namespace vcl
