/*
 * Gives a control its window and runs that window's messages through WndProc. CreateWnd builds the
 * creation parameters, registers the class and creates the window under a creation hook, so the
 * control takes the window at its first message; it then creates the windowed children, calls
 * CreateHandleDone and aligns. WndProc handles painting, erasing, alignment, focus and
 * destruction, hands reflected notifications and WM_COMMAND back to the child's own object, and
 * routes mouse messages to windowless children, which PaintControls also draws. Tab order is a
 * per-child sort key that SetTabOrder renumbers, and window watches hear when the window is
 * destroyed or made again.
 */
#include "controls/WinControl.h"

#include "controls/ContextPopup.h"
#include "controls/ControlStateMark.h"
#include "controls/ReflectedMessages.h"
#include "controls/WindowOrg.h"
#include "core/DcGuards.h"
#include "core/Exceptions.h"
#include "core/ScopeExit.h"
#include "windows/ExceptionBoundary.h"
#include "windows/WindowClass.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace vcl {

namespace {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// Covers WM_MOUSEFIRST through WM_MBUTTONDBLCLK only; the wheel and extra-button messages after
// them are not routed to windowless children.
bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner), brush_(std::make_unique<TBrush>()) {
  // The brush starts in the control's colour; ColorChanged keeps the two in step, and erasing and
  // the colour requests paint with it.
  brush_->SetColor(Color());
  // Every message of the window reaches WndProc as a TMessage, and the result WndProc leaves there
  // is what the window procedure returns.
  hook_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
    // The window is ours from its first message on, before CreateWindowEx returns.
    if (!window_ && ControlState().Contains(csCreating)) window_.Reset(hook_.Window());
    TMessage m{message, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
  });
}

TWinControl::~TWinControl() {
  // The children go first, while this window still exists; then the window; then each watch still
  // on this control is cut loose, so its later Stop does not touch the vector going away with the
  // control.
  FreeControls();
  DestroyHandle();
  for (TWindowWatch* watch : windowWatches_) watch->control_ = nullptr;
}

void TWinControl::BeforeDestruction() noexcept {
  TControl::BeforeDestruction();
  // The destructor calls FreeControls again; by then the list is empty and the call does nothing.
  FreeControls();
}

void TWinControl::FreeControls() noexcept {
  // Children go with their parent, the last one first; each leaves the list as it goes.
  while (!controls_.empty()) Free(controls_.back());
}

HWND TWinControl::Handle() {
  // Creating the window also creates the parents' windows, because CreateWnd reads
  // Parent()->Handle().
  if (!window_) CreateWnd();
  return window_.Get();
}

void TWinControl::DestroyHandle() {
  if (!window_) return;
  window_.Reset();
}

TControl* TWinControl::Controls(int index) const {
  // Indexes outside 0..ControlCount()-1 go to ListIndexError instead of reaching the vector.
  if (index < 0 || index >= ControlCount()) ListIndexError(index);
  return controls_[static_cast<std::size_t>(index)];
}

TControl* TWinControl::FindChildControl(HWND window) const {
  for (TControl* control : controls_) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // Only direct children are searched, and only windowed ones.
    if (windowed && windowed->window_.Get() == window) return control;
  }
  return nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // A new windowed child's key is one past the largest among its siblings, so it tabs last; with
    // no windowed siblings -1 + 1 gives 0.
    int last = -1;
    for (TWinControl* sibling : TabList()) last = std::max(last, sibling->tabOrder_);
    windowed->tabOrder_ = last + 1;
  }
  controls_.push_back(control);
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* control : controls_)
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) list.push_back(windowed);
  // stable_sort keeps children with equal keys, such as ones loaded with the same number, in the
  // order they were inserted.
  std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
  return list;
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const std::vector<TWinControl*> list = Parent()->TabList();
  // The place in the sorted list, not the stored key: keys 0, 5 and 9 give places 0, 1 and 2.
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  // While loading, or with no parent to rank against, the number is stored as the raw key; the
  // siblings are renumbered by the first later call made with a parent.
  if (IsLoading() || !Parent()) {
    tabOrder_ = order;
    return;
  }
  std::vector<TWinControl*> list = Parent()->TabList();
  std::erase(list, this);
  // The place is clamped to the list, so -2 puts the control first and 99 last. Example: A, B, C
  // at keys 0, 1, 2; C.SetTabOrder(0) leaves A, B, inserts C at 0, and the keys become C 0, A 1, B
  // 2.
  list.insert(list.begin() + std::clamp(order, 0, static_cast<int>(list.size())), this);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->tabOrder_ = static_cast<int>(i);
}

void TWinControl::SetTabStop(bool tabStop) {
  tabStop_ = tabStop;
  if (!window_) return;
  const LONG_PTR style = GetWindowLongPtrW(window_.Get(), GWL_STYLE);
  // An existing window's style is changed in place; without one, CreateParams reads tabStop_ when
  // the window is made.
  SetWindowLongPtrW(window_.Get(), GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
}

bool TWinControl::CanFocus() const {
  // False before the window exists, since there is nothing to focus yet.
  return window_ && IsWindowVisible(window_.Get()) && IsWindowEnabled(window_.Get()) && EnabledWithParents();
}

bool TWinControl::Focused() const { return window_ && GetFocus() == window_.Get(); }

// Creates the window first if it does not exist yet.
void TWinControl::SetFocus() { ::SetFocus(Handle()); }

void TWinControl::RemoveControl(TControl* control) {
  std::erase(controls_, control);
  // A removed child must not keep the mouse, or RouteMouseToChild would go on sending to it.
  if (mouseControl_ == control) mouseControl_ = nullptr;
}

void TWinControl::CreateParams(TCreateParams& params) {
  // The stored text, read past this class's GetText, which asks the window whenever there is one.
  params.Caption = TControl::GetText();
  params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (Visible()) params.Style |= WS_VISIBLE;
  if (!Enabled()) params.Style |= WS_DISABLED;
  if (tabStop_) params.Style |= WS_TABSTOP;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Only child windows need a parent; a style without WS_CHILD is created with none.
  if (params.Style & WS_CHILD) {
    if (!Parent()) throw Exception(L"Control '" + Name() + L"' has no parent window");
    params.WndParent = Parent()->Handle();
  }
  // RegisterWindowClass gives back a window procedure, which the creation hook below is given for
  // the window being made.
  const WNDPROC classProc =
      RegisterWindowClass({.name = params.WinClassName.c_str(),
                           .procedure = &CreationWindowProc,
                           .baseClass = params.BaseClassName.empty() ? nullptr : params.BaseClassName.c_str(),
                           .style = params.ClassStyle,
                           .cursor = LoadCursorW(nullptr, IDC_ARROW)});

  // csCreating lets the hook's handler take the window at its first message; the mark lasts for
  // the rest of this function.
  const TControlStateMark creating(this, csCreating);

  HWND created;
  {
    TCreationHook creation(hook_, classProc);
    // An exception thrown by a handler during CreateWindowEx is held by the capture; afterwards
    // the half-made window is dropped and destroyed, and the exception is thrown again from here.
    TExceptionCapture capture;
    created = CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                              params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr,
                              Instance(), nullptr);
    if (capture.Captured()) {
      window_.Reset();
      if (created && IsWindow(created)) DestroyWindow(created);
      capture.Rethrow();
    }
  }
  // A null window with nothing captured is reported with the system's message for the last error.
  if (!created) throw Exception(L"Cannot create the window of " + ClassName() + L": " + SysErrorMessage(GetLastError()));
  if (window_.Get() != created) window_.Reset(created);  // normally taken at the first message

  // FALSE: no redraw for a window that has only just been made.
  SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
  // Windowed children are made only now, since their windows are created under this one.
  for (TControl* control : controls_)
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->HandleNeeded();
  CreateHandleDone();
  UpdateHintTools();
  AlignControls();
  // std::exchange returns the previous value, so the first window only sets the flag and each
  // later one tells the watches.
  if (std::exchange(hadWindow_, true)) TellWindowWatches(&TWindowWatch::recreated_);
}

// A watch stopped by another one's handler is not told any more. The window's creation or
// destruction stands whatever a handler does: its failure goes to the application's handler.
void TWinControl::TellWindowWatches(std::function<void()> TWindowWatch::*handler) noexcept {
  // Iterates a copy, so handlers may start or stop watches without breaking the loop; a watch
  // started during the loop is not told this time.
  const std::vector<TWindowWatch*> watches = windowWatches_;
  for (TWindowWatch* watch : watches) {
    if (std::find(windowWatches_.begin(), windowWatches_.end(), watch) == windowWatches_.end()) continue;
    if (!(watch->*handler)) continue;
    try {
      (watch->*handler)();
    } catch (...) {
      HandleBoundaryException(std::current_exception(), window_.Get());
    }
  }
}

void TWindowWatch::Start(TWinControl& control) {
  // Starting again on the same control does nothing; starting on another one first leaves the old
  // control's list.
  if (control_ == &control) return;
  Stop();
  control.windowWatches_.push_back(this);
  control_ = &control;
}

void TWindowWatch::Stop() noexcept {
  if (!control_) return;
  std::erase(control_->windowWatches_, this);
  control_ = nullptr;
}

void TWinControl::DefaultHandler(TMessage& message) {
  // The message goes to the next procedure behind the hook, which gives the window its class's own
  // handling.
  message.Result = hook_.CallNext(message.Msg, message.WParam, message.LParam);
}

void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      // With no custom painting and no windowless children to draw, WM_PAINT goes on to
      // TControl::WndProc.
      if (!ControlState().Contains(csCustomPaint) && controls_.empty()) break;
      PaintHandler(message);
      return;
    case WM_ERASEBKGND:
      EraseBackground(message);
      return;
    case WM_WINDOWPOSCHANGED:
      // Bounds are read back from the window, so a move or resize the control did not start still
      // updates Left, Top, Width and Height; the message then goes on to TControl::WndProc.
      HandleWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(message.LParam));
      break;
    case WM_SIZE:
      // A resize changes the client area that the aligned children fill.
      AlignControls();
      break;
    case WM_SETFOCUS:
      TControl::WndProc(message);
      if (Parent()) {
        // The focus is reported to the outermost windowed parent, found by walking up Parent; a
        // control with no parent reports nothing.
        TWinControl* outermost = Parent();
        while (outermost->Parent()) outermost = outermost->Parent();
        outermost->ControlFocused(this);
      }
      return;
    case WM_UPDATEUISTATE:
      // Labels and other windowless children draw access keys as the window's state says.
      TControl::WndProc(message);
      // Repaints only when at least one windowless child is on this window.
      if (std::any_of(controls_.begin(), controls_.end(), [](TControl* c) { return !dynamic_cast<TWinControl*>(c); }))
        Invalidate();
      return;
    case WM_COMMAND:
      // A command from a child's window carries that window in lParam; menu and accelerator
      // commands have a null lParam and fall through.
      if (message.LParam && FindChildControl(reinterpret_cast<HWND>(message.LParam))) {
        ReflectCommand(message);
        return;
      }
      break;
    case WM_CONTEXTMENU:
      if (OpenContextPopup(*this, message)) return;  // the menu may have freed this control
      break;
    case WM_NCDESTROY:
      TControl::WndProc(message);
      (void)window_.Detach();  // the window is gone
      UpdateHintTools();
      TellWindowWatches(&TWindowWatch::destroyed_);
      return;
    default:
      // A native child's notification goes back to the child's own object.
      if (HWND sender = ReflectedSender(message.Msg, message.WParam, message.LParam)) {
        if (TControl* child = FindChildControl(sender)) {
          // The child gets the message shifted by CN_BASE, so it can tell a notification handed
          // back from one sent to its own window; the child's result is the answer.
          message.Result = child->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
          return;
        }
      }
      // Colour requests that no child took: the DC gets the font and background colours, and the
      // returned brush paints the background.
      if (message.Msg >= CN_CTLCOLORMSGBOX && message.Msg <= CN_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkColor(dc, ColorToRGB(Color()));
        message.Result = reinterpret_cast<LRESULT>(brush_->Handle());
        return;
      }
      if (IsMouseMessage(message.Msg) && RouteMouseToChild(message)) {
        // The window still makes its WM_CONTEXTMENU from a right button let go over a child
        // without a window, whose popup menu that opens.
        if (message.Msg != WM_RBUTTONUP) return;
      }
      break;
  }
  TControl::WndProc(message);
}

void TWinControl::ReflectCommand(TMessage& message) {
  TControl* child = FindChildControl(reinterpret_cast<HWND>(message.LParam));
  // Only called after WndProc found this child, so the pointer is not null here.
  message.Result = child->Perform(CN_COMMAND, message.WParam, message.LParam);
}

bool TWinControl::RouteMouseToChild(TMessage& message) {
  POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  // After a left button goes down on a child, mouseControl_ keeps the mouse messages going to it,
  // even outside its bounds; otherwise the topmost child under the point is searched.
  TControl* target = mouseControl_;
  if (!target) {
    // Backwards, because later children are painted over earlier ones and so are hit first.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* control = *it;
      const RECT bounds = control->BoundsRect();
      if (!dynamic_cast<TWinControl*>(control) && control->Visible() && control->Enabled() && PtInRect(&bounds, at)) {
        target = control;
        break;
      }
    }
  }
  if (!target) return false;
  if (message.Msg == WM_LBUTTONDOWN) {
    mouseControl_ = target;
    // The capture keeps mouse messages coming to this window after the pointer leaves it, so the
    // child also hears its button-up.
    SetCapture(window_.Get());
  }
  // The point becomes the child's own: a click at (30, 20) on a child at (10, 5) arrives as (20,
  // 15).
  const LPARAM inChild = MAKELPARAM(at.x - target->Left(), at.y - target->Top());
  message.Result = target->Perform(message.Msg, message.WParam, inChild);
  // The capture ends on the left button's release, and only if it was taken here.
  if (message.Msg == WM_LBUTTONUP && mouseControl_) {
    mouseControl_ = nullptr;
    ReleaseCapture();
  }
  return true;
}

void TWinControl::EraseBackground(TMessage& message) {
  const RECT client = ClientRect();
  FillRect(reinterpret_cast<HDC>(message.WParam), &client, brush_->Handle());
  // Nonzero tells Windows that the background has been erased.
  message.Result = 1;
}

void TWinControl::PaintHandler(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  PAINTSTRUCT paint{};
  // painting stays null for a WM_PAINT that brought its own DC, so EndPaint follows only a
  // BeginPaint made here, even if painting throws.
  HWND painting = nullptr;
  TScopeExit endPaint([&] {
    if (painting) EndPaint(painting, &paint);
  });
  if (!dc) {
    dc = BeginPaint(window_.Get(), &paint);
    painting = window_.Get();
  }
  {
    // The window's own painting runs with the DC state saved, so what it selects or changes does
    // not reach the children's painting.
    const TSavedDcState saved(dc);
    PaintWindow(dc);
  }
  PaintControls(dc);
  message.Result = 0;
}

void TWinControl::PaintWindow(HDC dc) {
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC dc) {
  // csPaintCopy on this control is passed down to each windowless child while it paints.
  const bool copy = ControlState().Contains(csPaintCopy);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    TControl* control = controls_[i];
    // Windowed children paint in their own windows; hidden ones are skipped.
    if (dynamic_cast<TWinControl*>(control) || !control->Visible()) continue;
    const RECT bounds = control->BoundsRect();
    // Children wholly outside the DC's clipping region, such as outside the update area, are not
    // painted.
    if (!RectVisible(dc, &bounds)) continue;

    // The child draws at its own (0, 0), clipped to itself; DC and state go back afterwards.
    const TSavedDcState saved(dc);
    std::optional<TControlStateMark> paintCopy;
    if (copy) paintCopy.emplace(control, csPaintCopy);
    MoveWindowOrg(dc, bounds.left, bounds.top);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
}

void TWinControl::HandleWindowPosChanged(const WINDOWPOS& position) {
  // Neither moved nor resized: there is nothing to read back.
  if ((position.flags & SWP_NOSIZE) && (position.flags & SWP_NOMOVE)) return;
  RECT r{};
  GetWindowRect(window_.Get(), &r);
  // A child window's rectangle turns from screen into its parent's client coordinates, the ones
  // Left and Top use; a top-level window keeps screen coordinates.
  if (GetWindowLongPtrW(window_.Get(), GWL_STYLE) & WS_CHILD)
    MapWindowPoints(nullptr, GetParent(window_.Get()), reinterpret_cast<POINT*>(&r), 2);
  UpdateBoundsFromWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT TWinControl::ClientRect() const {
  RECT r{};
  if (window_) {
    GetClientRect(window_.Get(), &r);
    return r;
  }
  // No window yet: the outer size less the frame the window will have.
  TCreateParams params;
  // Without a window the frame is worked out from the styles CreateParams would create it with.
  const_cast<TWinControl*>(this)->CreateParams(params);
  RECT frame{};
  AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
  // Example: a 100-by-50 control whose styles add 2 pixels on each side has a 96-by-46 client
  // area; a frame larger than the control gives 0, not a negative size.
  return {0, 0, std::max(0L, Width() - (frame.right - frame.left)), std::max(0L, Height() - (frame.bottom - frame.top))};
}

// The frame stays as it is: a 200-wide control with a 196-wide client area asked for 300 becomes
// 304 wide.
void TWinControl::SetClientWidth(int width) { SetWidth(Width() - ClientWidth() + width); }

void TWinControl::SetClientHeight(int height) { SetHeight(Height() - ClientHeight() + height); }

POINT TWinControl::ClientToScreen(POINT point) const {
  if (!window_) return TControl::ClientToScreen(point);
  ::ClientToScreen(window_.Get(), &point);
  return point;
}

POINT TWinControl::ScreenToClient(POINT point) const {
  if (!window_) return TControl::ScreenToClient(point);
  ::ScreenToClient(window_.Get(), &point);
  return point;
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  TControl::SetParent(parent);
  if (window_) {
    // Taken off every parent, the child window is destroyed; given a new parent, it moves under
    // that parent's window, which Handle makes if needed.
    if (!parent)
      DestroyHandle();
    else
      ::SetParent(window_.Get(), parent->Handle());
  } else if (parent && parent->HandleAllocated()) {
    // Put on a parent that already has a window, the control gets its own at once; otherwise it
    // waits for the parent's CreateWnd.
    HandleNeeded();
  }
}

void TWinControl::Invalidate() {
  // TRUE: the background is erased too, through WM_ERASEBKGND.
  if (window_) InvalidateRect(window_.Get(), nullptr, TRUE);
}

void TWinControl::Repaint() {
  Invalidate();
  if (window_) UpdateWindow(window_.Get());
}

// The tools of the control and of its graphic children are on its window.
void TWinControl::UpdateHintTools() {
  hintTool_.Update();
  for (TControl* control : controls_)
    if (!dynamic_cast<TWinControl*>(control)) control->hintTool_.Update();
}

void TWinControl::AlignControls() {
  // Placing children may lead back here; the flag stops the nesting, and the scope exit clears it
  // even if a child throws.
  if (aligning_) return;
  aligning_ = true;
  TScopeExit done([this] { aligning_ = false; });

  RECT rest = ClientRect();
  // Anchors follow the full client size before any aligned child takes space from it.
  for (TControl* control : controls_) control->FollowAnchors({rest.right, rest.bottom});
  auto placeAll = [&](TAlign align, auto before, auto place) {
    std::vector<TControl*> aligned;
    for (TControl* control : controls_)
      if (control->Align() == align && control->Visible()) aligned.push_back(control);
    // Each group is ordered by where its children stand now; stable_sort keeps equal ones in list
    // order.
    std::stable_sort(aligned.begin(), aligned.end(), before);
    for (TControl* control : aligned) place(control);
  };
  // Width and height stay at 0 or more when the edges cross.
  auto width = [&] { return std::max(0L, rest.right - rest.left); };
  auto height = [&] { return std::max(0L, rest.bottom - rest.top); };

  // Top children stack down from the top in order of their Top: two 20-high bars in a 0..200 area
  // take 0..20 and 20..40, leaving rest.top at 40.
  placeAll(alTop, [](TControl* a, TControl* b) { return a->Top() < b->Top(); }, [&](TControl* c) {
    c->SetBounds(rest.left, rest.top, width(), c->Height());
    rest.top += c->Height();
  });
  // Bottom children are ordered by their bottom edge, lowest first, and stack upward from the
  // bottom.
  placeAll(alBottom, [](TControl* a, TControl* b) { return a->Top() + a->Height() > b->Top() + b->Height(); },
           [&](TControl* c) {
             c->SetBounds(rest.left, rest.bottom - c->Height(), width(), c->Height());
             rest.bottom -= c->Height();
           });
  placeAll(alLeft, [](TControl* a, TControl* b) { return a->Left() < b->Left(); }, [&](TControl* c) {
    c->SetBounds(rest.left, rest.top, c->Width(), height());
    rest.left += c->Width();
  });
  placeAll(alRight, [](TControl* a, TControl* b) { return a->Left() + a->Width() > b->Left() + b->Width(); },
           [&](TControl* c) {
             c->SetBounds(rest.right - c->Width(), rest.top, c->Width(), height());
             rest.right -= c->Width();
           });
  // Every client child gets the same remaining rectangle; the comparator never orders, so list
  // order stands.
  placeAll(alClient, [](TControl*, TControl*) { return false; },
           [&](TControl* c) { c->SetBounds(rest.left, rest.top, width(), height()); });
}

std::wstring TWinControl::GetText() const {
  if (!window_) return TControl::GetText();
  // The buffer holds the length plus the terminating null GetWindowTextW writes; the string is
  // then cut to the count it reports.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window_.Get())) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window_.Get(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void TWinControl::TextChanged() {
  // The stored text goes into the window before the base class reports the change.
  if (window_) SetWindowTextW(window_.Get(), TControl::GetText().c_str());
  TControl::TextChanged();
}

void TWinControl::FontChanged() {
  // TRUE: the window redraws in the new font; then each child decides whether to follow its
  // parent's font.
  if (window_) SendMessageW(window_.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
  TControl::FontChanged();
  for (TControl* control : controls_) control->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  brush_->SetColor(Color());
  TControl::ColorChanged();
  for (TControl* control : controls_) control->ParentColorChanged();
}

void TWinControl::VisibleChanged() {
  // SW_SHOWNA shows the window without activating it.
  if (window_) ShowWindow(window_.Get(), Visible() ? SW_SHOWNA : SW_HIDE);
  TControl::VisibleChanged();
}

// The focus leaves before the window is disabled: Windows would leave it on no window at all.
void TWinControl::EnabledChanged() {
  if (!window_) return;
  const HWND focus = GetFocus();
  // Only a disable that takes the focus from this window, or from one inside it, needs the focus
  // moved.
  if (!Enabled() && Parent() && focus && (focus == window_.Get() || IsChild(window_.Get(), focus))) {
    TWinControl* outermost = Parent();
    while (outermost->Parent()) outermost = outermost->Parent();
    outermost->FocusedControlDisabled(this);
  }
  EnableWindow(window_.Get(), Enabled());
  // The windowless controls anywhere under it paint as their parents are now.
  RedrawWindow(window_.Get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TWinControl::BoundsChanged(const RECT& previous) {
  if (window_) {
    SetWindowPos(window_.Get(), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return;  // WM_SIZE realigns the children
  }
  // Without a window only a size change needs realigning; a move alone leaves the client area as
  // it was.
  if (previous.right - previous.left != Width() || previous.bottom - previous.top != Height()) AlignControls();
}

}  // namespace vcl
