// The control painter: each control is asked to paint itself through messages delivered straight
// to its window procedure, so controls that are not on screen paint too.

#include "snapshots/kplControlPainter.h"

#include "snapshots/kplControlsExt.h"
#include "snapshots/kplPaintSurface.h"
#include "snapshots/kplRichEditRange.h"
#include "snapshots/kplScrollBars.h"
#include "snapshots/kplSys.h"
#include "snapshots/kplTheme.h"

#include "controls/ControlStateMark.h"
#include "controls/CustomControl.h"
#include "controls/WindowOrg.h"
#include "core/DcGuards.h"

#include <richedit.h>
#include <uxtheme.h>
#include <vssym32.h>

namespace kpl {

namespace {

WPARAM AsWParam(HDC dc) { return reinterpret_cast<WPARAM>(dc); }

bool MatchesList(const vcl::TControl* control, const vcl::TStringList* list) {
  return list && ControlMatchesList(control, *list);
}

struct TFrame {
  int edge = 0;
  int edgeFlags = 0;
};

TFrame FrameFromStyles(LONG_PTR style, LONG_PTR exStyle) {
  if (exStyle & WS_EX_CLIENTEDGE) return {EDGE_SUNKEN, BF_ADJUST | BF_RECT};
  if (style & WS_BORDER) return {BDR_OUTER, BF_MONO | BF_ADJUST | BF_RECT};
  // The one-pixel sunken border of a sunken static text (the system gives SS_SUNKEN this style).
  if (exStyle & WS_EX_STATICEDGE) return {BDR_SUNKENOUTER, BF_ADJUST | BF_RECT};
  return {};
}

// Where the client area starts inside the outer rectangle: the non-client width at left and top.
// Windows with a border or dialog frame get none; their hand-drawn frame moved the origin already.
POINT ClientOffset(vcl::TWinControl* control, HWND window, LONG_PTR style) {
  if (style & WS_CAPTION) return {0, 0};
  RECT windowRect{};
  RECT clientRect{};
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &clientRect);
  const POINT clientOnScreen = control->ClientToScreen({clientRect.left, clientRect.top});
  return {clientOnScreen.x - windowRect.left, clientOnScreen.y - windowRect.top};
}

// Some native controls (under Wine: push buttons, check boxes, radio buttons, static texts) clip
// their painting as if the DC's origin were their own window's corner, so at a moved origin they
// draw nothing. They paint at (0, 0) of a scratch surface instead, which already holds what lies
// beneath them; that is copied into place through the DC's own clip. A frame drawn by hand moved
// the scratch's origin and clip inside it: the DC gets the same, for the children.
void PaintSingleControlAtOrigin(vcl::TWinControl* control, HDC dc, const TFrame& frame) {
  const int width = control->Width();
  const int height = control->Height();
  const TSurfaceCache::TLease scratch = PainterScratchSurfaces().Acquire(width, height);
  if (!scratch) {
    PaintSingleControl(control, dc, frame.edge, frame.edgeFlags);
    return;
  }
  HDC surface = scratch.Dc();
  if (!BitBlt(surface, 0, 0, width, height, dc, 0, 0, SRCCOPY)) PatBlt(surface, 0, 0, width, height, BLACKNESS);
  POINT innerOrigin{};
  RECT innerClip{};
  {
    vcl::TSavedDcState saved(surface);
    PaintSingleControl(control, surface, frame.edge, frame.edgeFlags);
    GetWindowOrgEx(surface, &innerOrigin);
    GetClipBox(surface, &innerClip);
  }
  BitBlt(dc, 0, 0, width, height, surface, 0, 0, SRCCOPY);
  vcl::MoveWindowOrg(dc, -innerOrigin.x, -innerOrigin.y);
  IntersectClipRect(dc, innerClip.left, innerClip.top, innerClip.right, innerClip.bottom);
}

// Under Wine a list box clips the items its owner draws as if the DC's origin were its own
// corner: at a moved origin only the part nearest that corner shows (bench/probes/PrintProbe.cpp).
bool IsOwnerDrawnListBox(vcl::TWinControl* control, LONG_PTR style) {
  return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && ControlMatchesName(control, L"TCustomListBox");
}

bool IsFrameworkChild(vcl::TWinControl* control, HWND child) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* framed = dynamic_cast<vcl::TWinControl*>(control->Controls(i));
    if (framed && framed->HandleAllocated() && framed->Handle() == child) return true;
  }
  return false;
}

// Child windows the native control made for itself (a combo box's edit field), which the
// framework knows nothing of; offset is where the control's client area starts in the DC.
void PaintNativeChildren(vcl::TWinControl* control, HDC dc, POINT offset) {
  HWND window = control->Handle();
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child) || IsFrameworkChild(control, child)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    const vcl::TSavedDcState saved(dc);
    vcl::MoveWindowOrg(dc, offset.x + r.left, offset.y + r.top);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    SendMessageW(child, WM_ERASEBKGND, AsWParam(dc), 0);
    SendMessageW(child, WM_PRINT, AsWParam(dc), PRF_CLIENT);
  }
}

// A date picker draws its themed client edge as a date border where the theme has one, and as
// an edit box's border where it has not (Wine's themes); the theme it opens for its own window
// is another class's (under Wine the scroll bar's).
void DrawDatePickerEdge(HWND window, HDC dc, const RECT& r) {
  const bool enabled = IsWindowEnabled(window);
  if (const TOwnedTheme datePicker = OpenTheme(L"DatePicker")) {
    DrawThemeBackground(datePicker.Get(), dc, DP_DATEBORDER, enabled ? DPDB_NORMAL : DPDB_DISABLED, &r, nullptr);
    return;
  }
  if (const TOwnedTheme edit = OpenTheme(L"Edit"))
    DrawThemeBackground(edit.Get(), dc, EP_EDITTEXT, enabled ? ETS_NORMAL : ETS_DISABLED, &r, nullptr);
}

// A themed control (one that opened a theme for its window: list views, tree views, date
// pickers) draws its client edge as its theme's border, not as the classic sunken edge; the
// frame asked for is that edge. False when the classic edge is to be drawn.
bool DrawThemedClientEdge(vcl::TWinControl* control, HWND window, HDC dc, int edge, int edgeFlags, RECT& r) {
  if (edge != EDGE_SUNKEN || !(edgeFlags & BF_ADJUST) || !(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
    return false;
  const HTHEME theme = GetWindowTheme(window);
  if (!theme) return false;
  if (ControlMatchesName(control, L"TDateTimePicker"))
    DrawDatePickerEdge(window, dc, r);
  else
    DrawThemeBackground(theme, dc, 0, 0, &r, nullptr);
  InflateRect(&r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  return true;
}

}  // namespace

void DrawControlFrame(vcl::TWinControl* control, HDC dc, int edge, int edgeFlags) {
  HWND window = control->Handle();
  const bool scrollBars = GetWindowLongPtrW(window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL);
  if (edgeFlags <= 0 && !scrollBars) return;
  DrawWindowScrollBars(window, dc);
  RECT r{0, 0, control->Width(), control->Height()};
  if (edgeFlags > 0 && !DrawThemedClientEdge(control, window, dc, edge, edgeFlags, r))
    DrawEdge(dc, &r, static_cast<UINT>(edge), static_cast<UINT>(edgeFlags));
  vcl::MoveWindowOrg(dc, r.left, r.top);
  IntersectClipRect(dc, 0, 0, control->ClientWidth(), control->ClientHeight());
}

LRESULT RenderRichEditText(vcl::TControl* control, HDC dc) {
  FORMATRANGE range{};
  range.hdc = dc;
  range.hdcTarget = dc;
  range.rc = RichEditTextRect(control->ClientRect(), GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  range.rcPage = range.rc;
  range.chrg = {0, -1};
  const LRESULT rendered = control->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
  control->Perform(EM_FORMATRANGE, 0, 0);  // frees the control's cached formatting
  return rendered;
}

void InvokePaintWindow(vcl::TControl* control, HDC dc) {
  if (auto* custom = dynamic_cast<vcl::TCustomControl*>(control)) custom->PaintWindow(dc);
}

void PaintSingleControl(vcl::TWinControl* control, HDC dc, int edge, int edgeFlags) {
  if (ControlMatchesName(control, L"TScrollBar") && DrawScrollBarControl(control->Handle(), dc)) return;
  control->Perform(WM_ERASEBKGND, AsWParam(dc), 0);
  if (ControlMatchesName(control, L"TRichEdit")) {
    DrawControlFrame(control, dc, edge, edgeFlags);
    // Wine's rich edit renders no range (a stub that answers 0) but prints its client area.
    if (RenderRichEditText(control, dc) == 0 && GetWindowTextLengthW(control->Handle()) > 0)
      control->Perform(WM_PRINT, AsWParam(dc), PRF_CLIENT);
  } else if (MatchesList(control, PrintWholeClasses())) {
    control->Perform(WM_PRINT, AsWParam(dc), PRF_NONCLIENT | PRF_CLIENT);
  } else if (MatchesList(control, PaintThenFrameClasses())) {
    control->Perform(WM_PAINT, AsWParam(dc), 0);
    control->Perform(WM_PRINT, AsWParam(dc), PRF_NONCLIENT);
  } else if (MatchesList(control, PaintMessageClasses())) {
    DrawControlFrame(control, dc, edge, edgeFlags);
    control->Perform(WM_PAINT, AsWParam(dc), 0);
  } else if (MatchesList(control, PaintWindowClasses())) {
    InvokePaintWindow(control, dc);
  } else {
    DrawControlFrame(control, dc, edge, edgeFlags);
    control->Perform(WM_PRINT, AsWParam(dc), PRF_CLIENT);
  }
}

void PaintControlTree(vcl::TWinControl* control, HDC dc, int x, int y) {
  const vcl::TControlStateMark paintCopy(control, vcl::csPaintCopy);
  vcl::TSavedDcState saved(dc);
  vcl::MoveWindowOrg(dc, x, y);
  IntersectClipRect(dc, 0, 0, control->Width(), control->Height());

  HWND window = control->Handle();
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const TFrame frame = FrameFromStyles(style, GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (MatchesList(control, PaintAtOriginClasses()) || IsOwnerDrawnListBox(control, style))
    PaintSingleControlAtOrigin(control, dc, frame);
  else
    PaintSingleControl(control, dc, frame.edge, frame.edgeFlags);

  const POINT offset = ClientOffset(control, window, style);
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i));
    if (child && child->Visible()) PaintControlTree(child, dc, offset.x + child->Left(), offset.y + child->Top());
  }
  PaintNativeChildren(control, dc, offset);
}

}  // namespace kpl
