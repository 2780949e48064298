/*
 * Runs the taskbar's four windows on one thread. Create registers their classes with one window
 * procedure, lays the strip along the bottom of the screen, makes the popup, peek and jump-list
 * windows owned by it, and starts the scan and marquee timers. WindowProc finds the TTaskbar
 * through the pointer stored at WM_NCCREATE and hands each message to Dispatch, which paints or
 * routes by window. Programs call in with WM_COPYDATA on the strip: pieces are joined into whole
 * calls, control lines are answered in pieces, and every other op is applied to the model and
 * logged. Messages to programs go through Send, which skips any window that still owes an answer,
 * or through SendWithoutWaiting.
 */
#include "Taskbar.h"

#include "Channel.h"

#include <algorithm>

namespace emu {

namespace {

constexpr wchar_t kPeekClass[] = L"KplTaskbarEmulatorPeek";
// Timer ids, told apart by wParam in StripMessage's WM_TIMER.
constexpr UINT_PTR kScanTimer = 1;
constexpr UINT_PTR kMarqueeTimer = 2;
// At each scan tick the strip rescans windows, drops stale pieces, ends flashes whose window came
// forward, and closes a mouse-opened popup the pointer has left.
constexpr UINT kScanIntervalMs = 250;
// At each marquee tick the phase advances, but the strip is invalidated only while something is
// flashing or shows indeterminate progress.
constexpr UINT kMarqueeIntervalMs = 80;
// Posted to the strip when a window's iconic bitmaps were invalidated while its popup is open:
// asked again once the invalidating call has returned.
constexpr UINT kRefreshThumbnailMessage = WM_APP + 1;

}  // namespace

// RegisterWindowMessageW gives the same id for the same name across the session; MessageName
// compares against this stored id because it is not a constant.
TTaskbar::TTaskbar(const std::wstring& logPath)
    : log_(logPath), buttonCreatedMessage_(RegisterWindowMessageW(L"TaskbarButtonCreated")) {}

// Returns false if a class fails to register or a window cannot be made. Each window gets this
// object as its creation parameter so WindowProc can find it. For example, on a 1080-pixel-high
// screen the strip's top is at 1080 - kStripHeight.
bool TTaskbar::Create() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const wchar_t* name : {kTaskbarWindowClass, kPopupWindowClass, kPeekClass, kJumpListWindowClass}) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TTaskbar::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    // RegisterClassExW fails for a class name already registered in the process, so Create
    // succeeds only once per process.
    if (!RegisterClassExW(&windowClass)) return false;
  }
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // WS_EX_NOACTIVATE together with MA_NOACTIVATE in Dispatch keeps a click on the taskbar from
  // taking the foreground from the program being switched to.
  const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  strip_.reset(CreateWindowExW(exStyle, kTaskbarWindowClass, L"Taskbar emulator", WS_POPUP, 0,
                           screenHeight - kStripHeight, screenWidth, kStripHeight, nullptr, nullptr, instance, this));
  popup_.reset(CreateWindowExW(exStyle, kPopupWindowClass, L"", WS_POPUP | WS_BORDER, 0, 0, 1, 1, Strip(), nullptr, instance,
                               this));
  peek_.reset(CreateWindowExW(exStyle, kPeekClass, L"", WS_POPUP, 0, 0, 1, 1, Strip(), nullptr, instance, this));
  jumpWindow_.reset(CreateWindowExW(exStyle, kJumpListWindowClass, L"", WS_POPUP | WS_BORDER, 0, 0, 1, 1, Strip(), nullptr,
                                    instance, this));
  if (!Strip() || !Popup() || !Peek() || !JumpWindow()) return false;
  ShowWindow(Strip(), SW_SHOWNOACTIVATE);
  SetTimer(Strip(), kScanTimer, kScanIntervalMs, nullptr);
  SetTimer(Strip(), kMarqueeTimer, kMarqueeIntervalMs, nullptr);
  TJsonObject started;
  started.Add("kind", "started").AddWindow("window", Strip()).Add("pid", static_cast<std::uint32_t>(GetCurrentProcessId()));
  log_.Write(started);
  // Windows already there get their buttons, and their messages, at once.
  Scan();
  return true;
}

int TTaskbar::Run() {
  MSG message;
  // -1 is a message that could not be taken, such as a WM_COPYDATA too large for Wine to deliver
  // (its sender gets a failure): the taskbar runs on.
  while (const BOOL got = GetMessageW(&message, nullptr, 0, 0)) {
    if (got == -1) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The WM_QUIT's wParam: the 0 that PostQuitMessage gives when the strip is destroyed.
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK TTaskbar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries lpCreateParams. A message that comes before it
  // finds no pointer yet and gets default handling below.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* taskbar = reinterpret_cast<TTaskbar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!taskbar) return DefWindowProcW(window, message, wParam, lParam);
  // No C++ exception crosses into the system: a call that could not be handled fails.
  try {
    return taskbar->Dispatch(window, message, wParam, lParam);
  } catch (...) {
    // To a WM_COPYDATA sender the LRESULT is the call's HRESULT, so it sees a failure. Other
    // messages get 0.
    return message == WM_COPYDATA ? E_UNEXPECTED : 0;
  }
}

LRESULT TTaskbar::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // One procedure serves all four windows, so painting is chosen by which window is being painted.
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    if (window == Strip()) PaintStrip(dc);
    if (window == Popup()) PaintPopup(dc);
    if (window == Peek()) PaintPeek(dc);
    if (window == JumpWindow()) PaintJumpMenu(dc);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (window == Strip()) return StripMessage(message, wParam, lParam);
  if (window == Popup()) return PopupMessage(message, wParam, lParam);
  if (window == JumpWindow()) return JumpMenuMessage(message, wParam, lParam);
  // The peek window reaches here for everything but painting.
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TTaskbar::StripMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA:
      // For WM_COPYDATA, wParam is the sending window, which is where Control replies are sent.
      return ReceiveCopyData(reinterpret_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_TIMER:
      if (wParam == kScanTimer) {
        Scan();
        // Run on the timer so that pieces of an abandoned call are freed even when no further
        // piece ever arrives.
        pieces_.DropStale();
        // Only the flashed window itself coming forward ends its flash, as on Windows.
        if (model_.StopFlashesInForeground([](HWND flashed) { return GetForegroundWindow() == flashed; })) Repaint();
        // A popup opened by a click stays open; only one opened by hovering closes once the
        // pointer is over neither the strip nor the popup.
        if (popupState_.openedByMouse && !MouseOver(Strip()) && !MouseOver(Popup())) ClosePopup();
      }
      if (wParam == kMarqueeTimer) {
        ++marqueePhase_;
        const bool moving = model_.AnyFlashing() || std::any_of(buttons_.begin(), buttons_.end(), [&](const TButton& button) {
          const TWindowRecord* record = model_.Find(StateWindowOf(button.window));
          return record && record->progressState == TBPF_INDETERMINATE;
        });
        if (moving) InvalidateRect(Strip(), nullptr, FALSE);
      }
      return 0;
    case kRefreshThumbnailMessage:
      RefreshThumbnail(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      // Cast through short so that coordinates left of or above the strip stay negative.
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      std::vector<RECT> rects;
      for (const TButtonLayout& button : StripLayoutNow().buttons) rects.push_back(button.button);
      const int index = HitTest(rects, point);
      // The hit index is a group index; the popup and jump menu act on the window that FaceOf
      // picks for that group.
      const HWND face = index >= 0 ? FaceOf(Groups()[static_cast<std::size_t>(index)]) : nullptr;
      if (message == WM_MOUSEMOVE) {
        // Hovering a button opens its popup, as a click does.
        if (face && !jumpMenu_.button && GroupIndexOf(popupState_.button) != index) {
          OpenPopup(face);
          popupState_.openedByMouse = true;
        }
      } else if (!face) {
        ClosePopup();
        CloseJumpMenu();
      } else if (message == WM_LBUTTONUP) {
        CloseJumpMenu();
        PressButton(face);
      } else {
        ClosePopup();
        OpenJumpMenu(face);
      }
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(Strip(), message, wParam, lParam);
  }
}

LRESULT TTaskbar::PopupMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Position and layout are worked out for every message, though only the mouse messages below use
  // them.
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  const TPopupLayout layout = PopupLayoutNow();
  std::vector<RECT> pictures;
  std::vector<RECT> closes;
  for (const TThumbnailLayout& cell : layout.thumbnails) {
    pictures.push_back(cell.cell);
    closes.push_back(cell.close);
  }
  switch (message) {
    case WM_MOUSEMOVE: {
      const int index = HitTest(pictures, point);
      // Called only on a change, since each Hover hides the peek and may ask the program for a
      // live-preview bitmap.
      if (index != popupState_.hover) Hover(index);
      const int tool = HitTest(layout.toolbar, point);
      if (tool != popupState_.toolbarHover) {
        popupState_.toolbarHover = tool;
        Repaint();
      }
      // TME_LEAVE ends once WM_MOUSELEAVE is delivered, so tracking is asked for again on every
      // move.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Popup(), 0};
      TrackMouseEvent(&track);
      return 0;
    }
    case WM_MOUSELEAVE:
      // Leaving the popup clears the hover, which hides the peek.
      Hover(-1);
      return 0;
    case WM_LBUTTONUP: {
      // Checked in the order toolbar, close boxes, pictures, so a point inside both a close rect
      // and its cell closes the thumbnail rather than activating it.
      const int button = HitTest(layout.toolbar, point);
      if (button >= 0) {
        const std::vector<const TThumbButtonData*> toolbar = VisibleToolbar();
        // The layout's toolbar rects were sized from VisibleToolbar().size(), so the hit index
        // names an entry of the same list.
        ClickToolbarButton(popupState_.stateWindow, toolbar[static_cast<std::size_t>(button)]->id);
      } else if (const int close = HitTest(closes, point); close >= 0) {
        CloseThumbnail(close);
      } else if (const int picture = HitTest(pictures, point); picture >= 0) {
        ActivateThumbnail(picture);
      }
      return 0;
    }
    default:
      return DefWindowProcW(Popup(), message, wParam, lParam);
  }
}

LRESULT TTaskbar::ReceiveCopyData(HWND sender, const COPYDATASTRUCT& data) {
  const auto op = static_cast<TOp>(data.dwData);
  TPacketReader packet(data.lpData, data.cbData);
  // Take either keeps the piece and returns its own HRESULT, or yields the whole call, which is
  // fed back through here as if it had come in one message. Take refuses CallPiece as the op of a
  // call, so this recursion goes only one level deep.
  if (op == TOp::CallPiece) {
    std::optional<TWholeCall> whole;
    try {
      const HRESULT taken = pieces_.Take(packet, whole);
      if (!whole) return taken;
    } catch (const TBadPacket&) {
      return E_INVALIDARG;
    }
    const COPYDATASTRUCT call{static_cast<ULONG_PTR>(whole->op), static_cast<DWORD>(whole->bytes.size()),
                              whole->bytes.data()};
    return ReceiveCopyData(sender, call);
  }
  if (op == TOp::WindowHidden) {
    try {
      packet.Get<TCallHeader>();
      Hidden(packet.GetWindow());
      Repaint();
      return S_OK;
    } catch (const TBadPacket&) {
      return E_INVALIDARG;
    }
  }
  if (op == TOp::Control) {
    try {
      const std::wstring line = packet.GetString();
      // The reply is sent to the sender through ReplyTo's own WM_COPYDATA messages before this
      // call returns S_OK.
      ReplyTo(sender, Command(line));
      return S_OK;
    } catch (const TBadPacket&) {
      return E_INVALIDARG;
    }
  }

  TJsonObject entry;
  const char* name = OpName(op);
  entry.Add("kind", "call").Add("op", name ? name : "unknown");
  TCallEffect effect;
  // Stays E_INVALIDARG when the header or Apply throws TBadPacket, so a malformed call reports
  // failure and is logged as "malformed".
  HRESULT result = E_INVALIDARG;
  try {
    const DWORD caller = packet.Get<TCallHeader>().processId;
    entry.Add("pid", static_cast<std::uint32_t>(caller));
    result = model_.Apply(op, caller, packet, entry, effect);
    // Bytes left over after what Apply read make the result E_INVALIDARG.
    if (!packet.AtEnd()) result = E_INVALIDARG;
  } catch (const TBadPacket&) {
    entry.Add("malformed", true);
  }
  entry.Add("result", static_cast<std::int64_t>(result));
  log_.Write(std::move(entry));
  // Counts iconic bitmap arrivals, keeping refused ones apart from the thumbnails and live
  // previews taken.
  if (op == TOp::DwmSetIconicThumbnail || op == TOp::DwmSetIconicLivePreviewBitmap) {
    if (FAILED(result))
      ++arrivals_.refused;
    else if (op == TOp::DwmSetIconicThumbnail)
      ++arrivals_.thumbnails;
    else
      ++arrivals_.livePreviews;
  }

  // effect.invalidated names the window whose thumbnail is to be asked for again, or is null when
  // there is none.
  if (effect.invalidated) PostMessageW(Strip(), kRefreshThumbnailMessage, reinterpret_cast<WPARAM>(effect.invalidated), 0);
  if (effect.repaint) Repaint();
  return result;
}

// Splits the text into pieces of at most kPieceBytes, each followed by the total length. With
// kPieceBytes 4 and 10 bytes of text, pieces of 4, 4 and 2 go out. Empty text still sends one
// piece with no bytes and a total of 0, so the client always gets a reply.
void TTaskbar::ReplyTo(HWND client, const std::string& text) {
  if (!client) return;
  const auto total = static_cast<std::uint32_t>(text.size());
  std::uint32_t sent = 0;
  do {
    const std::uint32_t size = std::min(kPieceBytes, total - sent);
    TPacketWriter piece;
    piece.PutBytes(text.data() + sent, size).Put(total);
    LRESULT ignored = 0;
    // A client that took no piece has given up: the rest would only keep the taskbar waiting.
    if (!SendCopyData(client, Strip(), TOp::ControlReply, piece.Bytes(), ignored)) return;
    sent += size;
  } while (sent < total);
}

// Names only the messages the taskbar sends to programs; anything else is logged as "unknown".
const char* TTaskbar::MessageName(UINT message) const {
  if (message == buttonCreatedMessage_) return "TaskbarButtonCreated";
  switch (message) {
    case WM_COMMAND: return "WM_COMMAND";
    case WM_DWMSENDICONICTHUMBNAIL: return "WM_DWMSENDICONICTHUMBNAIL";
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP: return "WM_DWMSENDICONICLIVEPREVIEWBITMAP";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    default: return "unknown";
  }
}

void TTaskbar::LogSent(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
  TJsonObject entry;
  entry.Add("kind", "sent").Add("message", MessageName(message)).AddWindow("window", to);
  entry.Add("wParam", static_cast<std::uint64_t>(wParam)).Add("lParam", static_cast<std::int64_t>(lParam));
  log_.Write(std::move(entry));
}

void TTaskbar::LogMessage(const char* kind, HWND window, UINT message) {
  TJsonObject entry;
  entry.Add("kind", kind).Add("message", MessageName(message)).AddWindow("window", window);
  log_.Write(std::move(entry));
}

// A window that still owes an answer is sent nothing, and the call returns 0 logged as "owed". An
// unanswered message also returns 0.
LRESULT TTaskbar::Send(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
  if (programMessages_.Owes(to)) {
    LogMessage("owed", to, message);
    return 0;
  }
  LogSent(to, message, wParam, lParam);
  DWORD_PTR result = 0;
  if (programMessages_.Send(to, message, wParam, lParam, result) == TProgramMessages::TOutcome::Unanswered)
    LogMessage("unanswered", to, message);
  return static_cast<LRESULT>(result);
}

// Does not consult Owes and returns at once. Handled logs "handled" when the program's answer
// comes back through this thread's message loop.
void TTaskbar::SendWithoutWaiting(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
  LogSent(to, message, wParam, lParam);
  if (!SendMessageCallbackW(to, message, wParam, lParam, &TTaskbar::Handled, reinterpret_cast<ULONG_PTR>(this)))
    LogMessage("unanswered", to, message);
}

// Called from this thread's message loop, while the taskbar object lives.
void CALLBACK TTaskbar::Handled(HWND window, UINT message, ULONG_PTR taskbar, LRESULT) {
  reinterpret_cast<TTaskbar*>(taskbar)->LogMessage("handled", window, message);
}

// False for a hidden window, so a closed popup never counts as being under the mouse.
bool TTaskbar::MouseOver(HWND window) const {
  POINT cursor{};
  RECT rect{};
  return GetCursorPos(&cursor) && IsWindowVisible(window) && GetWindowRect(window, &rect) && PtInRect(&rect, cursor);
}

// The popup and jump-menu windows are invalidated only while they are open.
void TTaskbar::Repaint() {
  InvalidateRect(Strip(), nullptr, FALSE);
  if (popupState_.button) InvalidateRect(Popup(), nullptr, FALSE);
  if (jumpMenu_.button) InvalidateRect(JumpWindow(), nullptr, FALSE);
}

// Sized from the group count: one strip button per group, not per window.
TStripLayout TTaskbar::StripLayoutNow() const { return LayoutStrip(Groups().size()); }

// Depends on the thumbnail count and on the visible toolbar, so the layout changes as toolbar
// buttons are hidden or shown.
TPopupLayout TTaskbar::PopupLayoutNow() const {
  return LayoutPopup(popupState_.thumbnails.size(), VisibleToolbar().size());
}

}  // namespace emu
