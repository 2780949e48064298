// The control painter: each control is asked to paint itself through messages delivered straight
// to its window procedure, so controls that are not on screen paint too.

#include "kplControlsExt.h"
#include "kplRichEditRange.h"
#include "kplSys.h"

#include "controls/CustomControl.h"
#include "controls/WindowOrg.h"

#include <richedit.h>

namespace kpl {

namespace {

WPARAM AsWParam(HDC dc) { return reinterpret_cast<WPARAM>(dc); }

bool MatchesList(const vcl::TControl* control, const vcl::TStringList* list) {
  return list && ControlMatchesList(control, *list);
}

void SetPaintCopy(vcl::TControl* control, bool on) {
  vcl::TControlState state = control->ControlState();
  if (on)
    state.Include(vcl::csPaintCopy);
  else
    state.Exclude(vcl::csPaintCopy);
  control->SetControlState(state);
}

// One level of the walk: marks the control as painting into a copy and saves the DC; undoes both
// when the level ends, however it ends.
class TPaintLevel {
public:
  TPaintLevel(vcl::TControl* control, HDC dc) : control_(control), dc_(dc) {
    SetPaintCopy(control_, true);
    saved_ = SaveDC(dc_);
  }
  ~TPaintLevel() {
    RestoreDC(dc_, saved_);
    SetPaintCopy(control_, false);
  }
  TPaintLevel(const TPaintLevel&) = delete;
  TPaintLevel& operator=(const TPaintLevel&) = delete;

private:
  vcl::TControl* control_;
  HDC dc_;
  int saved_ = 0;
};

struct TFrame {
  int edge = 0;
  int edgeFlags = 0;
};

TFrame FrameFromStyles(LONG_PTR style, LONG_PTR exStyle) {
  if (style & (WS_VSCROLL | WS_HSCROLL)) return {0, kFrameByPrint};
  if (exStyle & WS_EX_CLIENTEDGE) return {EDGE_SUNKEN, BF_ADJUST | BF_RECT};
  if (style & WS_BORDER) return {BDR_OUTER, BF_MONO | BF_ADJUST | BF_RECT};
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

}  // namespace

void DrawControlFrame(vcl::TControl* control, HDC dc, int edge, int edgeFlags) {
  if (edgeFlags <= 0) return;
  RECT r{0, 0, control->Width(), control->Height()};
  DrawEdge(dc, &r, static_cast<UINT>(edge), static_cast<UINT>(edgeFlags));
  vcl::MoveWindowOrg(dc, r.left, r.top);
  IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
}

void RenderRichEditText(vcl::TControl* control, HDC dc) {
  FORMATRANGE range{};
  range.hdc = dc;
  range.hdcTarget = dc;
  range.rc = RichEditTextRect(control->ClientRect(), GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  range.rcPage = range.rc;
  range.chrg = {0, -1};
  control->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
  control->Perform(EM_FORMATRANGE, 0, 0);  // frees the control's cached formatting
}

void InvokePaintWindow(vcl::TControl* control, HDC dc) {
  if (auto* custom = dynamic_cast<vcl::TCustomControl*>(control)) custom->PaintWindow(dc);
}

void PaintSingleControl(vcl::TControl* control, HDC dc, int edge, int edgeFlags) {
  control->Perform(WM_ERASEBKGND, AsWParam(dc), 0);
  if (ControlMatchesName(control, L"TRichEdit")) {
    if (edgeFlags == kFrameByPrint)
      control->Perform(WM_PRINT, AsWParam(dc), PRF_NONCLIENT);
    else
      DrawControlFrame(control, dc, edge, edgeFlags);
    RenderRichEditText(control, dc);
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
  } else if (edgeFlags == kFrameByPrint) {
    control->Perform(WM_PRINT, AsWParam(dc), PRF_NONCLIENT | PRF_CLIENT);
  } else {
    DrawControlFrame(control, dc, edge, edgeFlags);
    control->Perform(WM_PRINT, AsWParam(dc), PRF_CLIENT);
  }
}

void PaintControlTree(vcl::TWinControl* control, HDC dc, int x, int y) {
  TPaintLevel level(control, dc);
  vcl::MoveWindowOrg(dc, x, y);
  IntersectClipRect(dc, 0, 0, control->Width(), control->Height());

  HWND window = control->Handle();
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const TFrame frame = FrameFromStyles(style, GetWindowLongPtrW(window, GWL_EXSTYLE));
  PaintSingleControl(control, dc, frame.edge, frame.edgeFlags);

  const POINT offset = ClientOffset(control, window, style);
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i));
    if (child && child->Visible()) PaintControlTree(child, dc, offset.x + child->Left(), offset.y + child->Top());
  }
}

}  // namespace kpl
