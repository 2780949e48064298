#include "snapshots/kplScrollBars.h"

#include <uxtheme.h>
#include <vssym32.h>

namespace kpl {

namespace {

class TTheme {
public:
  TTheme(HWND window, const wchar_t* classes) noexcept : theme_(OpenThemeData(window, classes)) {}
  ~TTheme() {
    if (theme_) CloseThemeData(theme_);
  }
  TTheme(const TTheme&) = delete;
  TTheme& operator=(const TTheme&) = delete;
  HTHEME Get() const noexcept { return theme_; }

private:
  HTHEME theme_;
};

struct TBarParts {
  bool vertical;
  RECT bar;          // in the window's coordinates
  int buttonLength;  // of each arrow button
  int thumbStart;    // from the bar's start
  int thumbEnd;
  bool enabled;
};

RECT Span(const TBarParts& parts, int from, int to) {
  RECT r = parts.bar;
  if (parts.vertical) {
    r.top = parts.bar.top + from;
    r.bottom = parts.bar.top + to;
  } else {
    r.left = parts.bar.left + from;
    r.right = parts.bar.left + to;
  }
  return r;
}

int Length(const TBarParts& parts) {
  return parts.vertical ? parts.bar.bottom - parts.bar.top : parts.bar.right - parts.bar.left;
}

void DrawThemed(HTHEME theme, HDC dc, const TBarParts& parts) {
  const int length = Length(parts);
  const RECT back = Span(parts, 0, parts.buttonLength);
  const RECT forward = Span(parts, length - parts.buttonLength, length);
  const int stateOffset = parts.enabled ? ABS_UPNORMAL : ABS_UPDISABLED;
  const int backState = (parts.vertical ? ABS_UPNORMAL : ABS_LEFTNORMAL) - ABS_UPNORMAL + stateOffset;
  const int forwardState = (parts.vertical ? ABS_DOWNNORMAL : ABS_RIGHTNORMAL) - ABS_UPNORMAL + stateOffset;
  DrawThemeBackground(theme, dc, SBP_ARROWBTN, backState, &back, nullptr);
  DrawThemeBackground(theme, dc, SBP_ARROWBTN, forwardState, &forward, nullptr);
  const int trackState = parts.enabled ? SCRBS_NORMAL : SCRBS_DISABLED;
  const bool hasThumb = parts.enabled && parts.thumbEnd > parts.thumbStart;
  const int thumbStart = hasThumb ? parts.thumbStart : parts.buttonLength;
  const int thumbEnd = hasThumb ? parts.thumbEnd : parts.buttonLength;
  const RECT lower = Span(parts, parts.buttonLength, thumbStart);
  const RECT upper = Span(parts, thumbEnd, length - parts.buttonLength);
  DrawThemeBackground(theme, dc, parts.vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ, trackState, &lower, nullptr);
  DrawThemeBackground(theme, dc, parts.vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, trackState, &upper, nullptr);
  if (!hasThumb) return;
  const RECT thumb = Span(parts, thumbStart, thumbEnd);
  DrawThemeBackground(theme, dc, parts.vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, SCRBS_NORMAL, &thumb, nullptr);
  DrawThemeBackground(theme, dc, parts.vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, SCRBS_NORMAL, &thumb, nullptr);
}

void DrawClassic(HDC dc, const TBarParts& parts) {
  const int length = Length(parts);
  RECT back = Span(parts, 0, parts.buttonLength);
  RECT forward = Span(parts, length - parts.buttonLength, length);
  const UINT inactive = parts.enabled ? 0 : DFCS_INACTIVE;
  DrawFrameControl(dc, &back, DFC_SCROLL, (parts.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(dc, &forward, DFC_SCROLL, (parts.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  const RECT track = Span(parts, parts.buttonLength, length - parts.buttonLength);
  FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (!parts.enabled || parts.thumbEnd <= parts.thumbStart) return;
  RECT thumb = Span(parts, parts.thumbStart, parts.thumbEnd);
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void DrawBar(HWND window, HDC dc, HTHEME theme, LONG object, const RECT& windowRect) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if (!GetScrollBarInfo(window, object, &info)) return;
  if (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) return;
  TBarParts parts{object == OBJID_VSCROLL, info.rcScrollBar, info.dxyLineButton, info.xyThumbTop,
                  info.xyThumbBottom, !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE)};
  OffsetRect(&parts.bar, -windowRect.left, -windowRect.top);
  if (theme)
    DrawThemed(theme, dc, parts);
  else
    DrawClassic(dc, parts);
}

}  // namespace

void DrawWindowScrollBars(HWND window, HDC dc) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
  RECT windowRect{};
  GetWindowRect(window, &windowRect);
  const TTheme theme(window, L"Scrollbar");
  DrawBar(window, dc, theme.Get(), OBJID_VSCROLL, windowRect);
  DrawBar(window, dc, theme.Get(), OBJID_HSCROLL, windowRect);
  SCROLLBARINFO vertical{};
  vertical.cbSize = sizeof(vertical);
  SCROLLBARINFO horizontal{};
  horizontal.cbSize = sizeof(horizontal);
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL) && GetScrollBarInfo(window, OBJID_VSCROLL, &vertical) &&
      GetScrollBarInfo(window, OBJID_HSCROLL, &horizontal)) {
    // The box where the two bars meet.
    RECT box{vertical.rcScrollBar.left, horizontal.rcScrollBar.top, vertical.rcScrollBar.right,
             horizontal.rcScrollBar.bottom};
    OffsetRect(&box, -windowRect.left, -windowRect.top);
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  }
}

}  // namespace kpl
