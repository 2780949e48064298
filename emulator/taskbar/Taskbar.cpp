#include "Taskbar.h"

#include "Channel.h"
#include "Capture.h"

#include <shellapi.h>

#include <algorithm>

namespace emu {

namespace {

constexpr wchar_t kPopupClass[] = L"KplTaskbarEmulatorPopup";
constexpr wchar_t kPeekClass[] = L"KplTaskbarEmulatorPeek";
constexpr UINT_PTR kScanTimer = 1;
constexpr UINT_PTR kMarqueeTimer = 2;
constexpr UINT kScanIntervalMs = 250;
constexpr UINT kMarqueeIntervalMs = 80;
// Posted to the strip when a window's iconic bitmaps were invalidated while its popup is open:
// asked again once the invalidating call has returned.
constexpr UINT kRefreshThumbnailMessage = WM_APP + 1;

bool Qualifies(HWND window) {
  if (!IsWindowVisible(window)) return false;
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (exStyle & WS_EX_APPWINDOW) return true;
  return !GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW);
}

TPixels ProgramIcon(DWORD processId) {
  TKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  HICON large = nullptr;
  if (process && QueryFullProcessImageNameW(process.get(), 0, path, &length))
    ExtractIconExW(path, 0, &large, nullptr, 1);
  TIconHandle icon(large);
  if (icon) return PixelsOfIcon(icon.get());
  return PixelsOfIcon(LoadIconW(nullptr, IDI_APPLICATION));
}

}  // namespace

TTaskbar::TTaskbar(const std::wstring& logPath)
    : log_(logPath), buttonCreatedMessage_(RegisterWindowMessageW(L"TaskbarButtonCreated")) {}

TTaskbar::~TTaskbar() {
  for (HWND window : {peek_, popup_, strip_})
    if (window) DestroyWindow(window);
}

bool TTaskbar::Create() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const wchar_t* name : {kTaskbarWindowClass, kPopupClass, kPeekClass}) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TTaskbar::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass)) return false;
  }
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  strip_ = CreateWindowExW(exStyle, kTaskbarWindowClass, L"Taskbar emulator", WS_POPUP, 0,
                           screenHeight - kStripHeight, screenWidth, kStripHeight, nullptr, nullptr, instance, this);
  popup_ = CreateWindowExW(exStyle, kPopupClass, L"", WS_POPUP | WS_BORDER, 0, 0, 1, 1, strip_, nullptr, instance,
                           this);
  peek_ = CreateWindowExW(exStyle, kPeekClass, L"", WS_POPUP, 0, 0, 1, 1, strip_, nullptr, instance, this);
  if (!strip_ || !popup_ || !peek_) return false;
  ShowWindow(strip_, SW_SHOWNOACTIVATE);
  SetTimer(strip_, kScanTimer, kScanIntervalMs, nullptr);
  SetTimer(strip_, kMarqueeTimer, kMarqueeIntervalMs, nullptr);
  TJsonObject started;
  started.Add("kind", "started").AddWindow("window", strip_).Add("pid", static_cast<std::uint32_t>(GetCurrentProcessId()));
  log_.Write(started);
  // Windows already there get their buttons, and their messages, at once.
  Scan();
  return true;
}

int TTaskbar::Run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK TTaskbar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    return message == WM_COPYDATA ? E_UNEXPECTED : 0;
  }
}

LRESULT TTaskbar::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    if (window == strip_) PaintStrip(dc);
    if (window == popup_) PaintPopup(dc);
    if (window == peek_) PaintPeek(dc);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (window == strip_) return StripMessage(message, wParam, lParam);
  if (window == popup_) return PopupMessage(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TTaskbar::StripMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA:
      return ReceiveCopyData(reinterpret_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_TIMER:
      if (wParam == kScanTimer) {
        Scan();
        if (popupState_.openedByMouse && !MouseOver(strip_) && !MouseOver(popup_)) ClosePopup();
      }
      if (wParam == kMarqueeTimer) {
        ++marqueePhase_;
        const bool moving = std::any_of(buttons_.begin(), buttons_.end(), [&](const TButton& button) {
          const TWindowRecord* record = model_.Find(StateWindowOf(button.window));
          return record && record->progressState == TBPF_INDETERMINATE;
        });
        if (moving) InvalidateRect(strip_, nullptr, FALSE);
      }
      return 0;
    case kRefreshThumbnailMessage:
      RefreshThumbnail(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      std::vector<RECT> rects;
      for (const TButtonLayout& button : StripLayoutNow().buttons) rects.push_back(button.button);
      const int index = HitTest(rects, point);
      if (message == WM_MOUSEMOVE) {
        // Hovering a button opens its popup, as a click does.
        if (index >= 0 && popupState_.button != buttons_[static_cast<std::size_t>(index)].window) {
          OpenPopup(buttons_[static_cast<std::size_t>(index)].window);
          popupState_.openedByMouse = true;
        }
      } else if (index < 0) {
        ClosePopup();
      } else if (message == WM_LBUTTONUP) {
        OpenPopup(buttons_[static_cast<std::size_t>(index)].window);
      } else {
        POINT screen = point;
        ClientToScreen(strip_, &screen);
        ShowMenu(buttons_[static_cast<std::size_t>(index)].window, screen);
      }
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(strip_, message, wParam, lParam);
  }
}

LRESULT TTaskbar::PopupMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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
      if (index != popupState_.hover) Hover(index);
      const int tool = HitTest(layout.toolbar, point);
      if (tool != popupState_.toolbarHover) {
        popupState_.toolbarHover = tool;
        Repaint();
      }
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, popup_, 0};
      TrackMouseEvent(&track);
      return 0;
    }
    case WM_MOUSELEAVE:
      Hover(-1);
      return 0;
    case WM_LBUTTONUP: {
      const int button = HitTest(layout.toolbar, point);
      if (button >= 0) {
        const std::vector<const TThumbButtonData*> toolbar = VisibleToolbar();
        ClickToolbarButton(popupState_.stateWindow, toolbar[static_cast<std::size_t>(button)]->id);
      } else if (const int close = HitTest(closes, point); close >= 0) {
        CloseThumbnail(close);
      } else if (const int picture = HitTest(pictures, point); picture >= 0) {
        ActivateThumbnail(picture);
      }
      return 0;
    }
    default:
      return DefWindowProcW(popup_, message, wParam, lParam);
  }
}

LRESULT TTaskbar::ReceiveCopyData(HWND sender, const COPYDATASTRUCT& data) {
  const auto op = static_cast<TOp>(data.dwData);
  TPacketReader packet(data.lpData, data.cbData);
  if (op == TOp::Control) {
    try {
      const std::wstring line = packet.GetString();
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
  HRESULT result = E_INVALIDARG;
  try {
    entry.Add("pid", packet.Get<TCallHeader>().processId);
    result = model_.Apply(op, packet, entry, effect);
    if (!packet.AtEnd()) result = E_INVALIDARG;
  } catch (const TBadPacket&) {
    entry.Add("malformed", true);
  }
  entry.Add("result", static_cast<std::int64_t>(result));
  log_.Write(std::move(entry));

  if (effect.invalidated) PostMessageW(strip_, kRefreshThumbnailMessage, reinterpret_cast<WPARAM>(effect.invalidated), 0);
  if (effect.repaint) Repaint();
  return result;
}

void TTaskbar::ReplyTo(HWND client, const std::string& text) {
  TPacketWriter reply;
  reply.PutBytes(text.data(), static_cast<std::uint32_t>(text.size()));
  LRESULT ignored = 0;
  if (client) SendCopyData(client, strip_, TOp::ControlReply, reply.Bytes(), ignored);
}

void TTaskbar::Scan() {
  if (scanning_) return;
  scanning_ = true;
  model_.Prune();
  std::vector<HWND> found;
  struct TEnum {
    TTaskbar* taskbar;
    std::vector<HWND>* found;
  } context{this, &found};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& context = *reinterpret_cast<TEnum*>(parameter);
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId == GetCurrentProcessId()) return TRUE;
        const TModel& model = context.taskbar->model_;
        if (model.DeletedAsButton(window)) return TRUE;
        if (Qualifies(window) || (model.AddedAsButton(window) && IsWindow(window))) context.found->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));

  std::erase_if(buttons_, [&](const TButton& button) {
    return std::find(found.begin(), found.end(), button.window) == found.end();
  });
  if (popupState_.button && !FindButton(popupState_.button)) ClosePopup();
  std::vector<HWND> created;
  for (HWND window : found) {
    auto known = std::find_if(buttons_.begin(), buttons_.end(), [&](const TButton& b) { return b.window == window; });
    if (known != buttons_.end()) {
      wchar_t title[256] = L"";
      GetWindowTextW(window, title, ARRAYSIZE(title));
      known->title = title;
    } else {
      buttons_.push_back(Describe(window));
      model_.ForgetTaskbarState(window);
      created.push_back(window);
    }
  }
  Repaint();
  scanning_ = false;
  for (HWND window : created) {
    // The program answers with its whole taskbar state, which arrives here as calls.
    if (IsWindow(window)) Send(window, buttonCreatedMessage_, 0, 0, "TaskbarButtonCreated");
  }
}

TButton TTaskbar::Describe(HWND window) const {
  TButton button;
  button.window = window;
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, ARRAYSIZE(title));
  button.title = title;
  GetWindowThreadProcessId(window, &button.processId);
  button.icon = ProgramIcon(button.processId);
  return button;
}

const TButton* TTaskbar::FindButton(HWND window) const {
  const auto found = std::find_if(buttons_.begin(), buttons_.end(), [&](const TButton& b) { return b.window == window; });
  return found == buttons_.end() ? nullptr : &*found;
}

HWND TTaskbar::StateWindowOf(HWND button) const {
  if (model_.Find(button) || model_.GroupOf(button)) return button;
  struct TSearch {
    const TTaskbar* taskbar;
    HWND button;
    HWND found;
  } search{this, button, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& search = *reinterpret_cast<TSearch*>(parameter);
        if (window == search.button || GetAncestor(window, GA_ROOTOWNER) != search.button) return TRUE;
        if (search.taskbar->FindButton(window)) return TRUE;
        if (!search.taskbar->model_.Find(window) && !search.taskbar->model_.GroupOf(window)) return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found ? search.found : button;
}

const TTabGroup* TTaskbar::TabsOf(HWND button) const { return model_.GroupOf(StateWindowOf(button)); }

LRESULT TTaskbar::Send(HWND to, UINT message, WPARAM wParam, LPARAM lParam, const char* name) {
  // Logged before it goes: the calls the program makes while handling it come after it.
  TJsonObject entry;
  entry.Add("kind", "sent").Add("message", name).AddWindow("window", to);
  entry.Add("wParam", static_cast<std::uint64_t>(wParam)).Add("lParam", static_cast<std::int64_t>(lParam));
  log_.Write(std::move(entry));
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(to, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
    TJsonObject failure;
    failure.Add("kind", "unanswered").Add("message", name).AddWindow("window", to);
    log_.Write(std::move(failure));
  }
  return static_cast<LRESULT>(result);
}

bool TTaskbar::MouseOver(HWND window) const {
  POINT cursor{};
  RECT rect{};
  return GetCursorPos(&cursor) && IsWindowVisible(window) && GetWindowRect(window, &rect) && PtInRect(&rect, cursor);
}

void TTaskbar::Repaint() {
  InvalidateRect(strip_, nullptr, FALSE);
  if (popupState_.button) InvalidateRect(popup_, nullptr, FALSE);
}

TStripLayout TTaskbar::StripLayoutNow() const { return LayoutStrip(buttons_.size()); }

TPopupLayout TTaskbar::PopupLayoutNow() const {
  return LayoutPopup(popupState_.thumbnails.size(), VisibleToolbar().size());
}

std::vector<const TThumbButtonData*> TTaskbar::VisibleToolbar() const {
  std::vector<const TThumbButtonData*> visible;
  // A toolbar sits under a window's own thumbnail, not under tab thumbnails.
  if (!popupState_.button || popupState_.thumbnails.size() != 1 || popupState_.thumbnails[0].isTab) return visible;
  const TWindowRecord* record = model_.Find(popupState_.stateWindow);
  if (!record) return visible;
  for (const TThumbButtonData& button : record->toolbar)
    if (!(button.mask & THB_FLAGS) || !(button.flags & THBF_HIDDEN)) visible.push_back(&button);
  return visible;
}

const TThumbButtonData* TTaskbar::TooltipButton() const {
  const std::vector<const TThumbButtonData*> toolbar = VisibleToolbar();
  const int index = popupState_.toolbarHover;
  if (index < 0 || static_cast<std::size_t>(index) >= toolbar.size()) return nullptr;
  const TThumbButtonData* button = toolbar[static_cast<std::size_t>(index)];
  return (button->mask & THB_TOOLTIP) && !button->tip.empty() ? button : nullptr;
}

void TTaskbar::OpenPopup(HWND button) {
  ClosePopup();
  const TButton* found = FindButton(button);
  if (!found) return;
  popupState_.button = button;
  popupState_.stateWindow = StateWindowOf(button);
  if (const TTabGroup* group = TabsOf(button)) {
    for (HWND tab : group->tabs) {
      wchar_t title[256] = L"";
      GetWindowTextW(tab, title, ARRAYSIZE(title));
      popupState_.thumbnails.push_back({tab, true, title, {}});
    }
  } else {
    popupState_.thumbnails.push_back({popupState_.stateWindow, false, found->title, {}});
  }
  const TPopupLayout layout = PopupLayoutNow();
  const TStripLayout strip = StripLayoutNow();
  const auto index = static_cast<std::size_t>(found - buttons_.data());
  POINT origin{strip.buttons[index].button.left, 0};
  ClientToScreen(strip_, &origin);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int width = layout.size.cx + 2;
  const int left = std::max(0, std::min(static_cast<int>(origin.x), screenWidth - width));
  SetWindowPos(popup_, HWND_TOPMOST, left, origin.y - layout.size.cy - 2 - 4, width, layout.size.cy + 2,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  for (std::size_t i = 0; i < popupState_.thumbnails.size(); ++i) RequestThumbnail(popupState_.thumbnails[i].window);
  Repaint();
}

void TTaskbar::ClosePopup() {
  ShowWindow(peek_, SW_HIDE);
  ShowWindow(popup_, SW_HIDE);
  popupState_ = {};
}

void TTaskbar::RequestThumbnail(HWND window) {
  const TWindowRecord* record = model_.Find(window);
  if (record && record->forceIconic && record->hasIconicBitmap)
    Send(window, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(kThumbnailHeight, kThumbnailWidth),
         "WM_DWMSENDICONICTHUMBNAIL");
  // The popup may have closed or changed while the program answered: look the thumbnail up again.
  for (TThumbnail& thumbnail : popupState_.thumbnails) {
    if (thumbnail.window != window) continue;
    record = model_.Find(window);
    if (record && record->forceIconic && record->hasIconicBitmap)
      thumbnail.picture = record->thumbnail;
    else
      thumbnail.picture = CaptureWindow(PlaceOf(window));
  }
  Repaint();
}

void TTaskbar::RefreshThumbnail(HWND window) {
  const bool shown = std::any_of(popupState_.thumbnails.begin(), popupState_.thumbnails.end(),
                                 [&](const TThumbnail& thumbnail) { return thumbnail.window == window; });
  if (shown) RequestThumbnail(window);
}

void TTaskbar::Hover(int index) {
  popupState_.hover = index;
  ShowWindow(peek_, SW_HIDE);
  Repaint();
  if (index < 0 || static_cast<std::size_t>(index) >= popupState_.thumbnails.size()) return;
  const HWND window = popupState_.thumbnails[static_cast<std::size_t>(index)].window;
  const TWindowRecord* record = model_.Find(window);
  if (record && record->disallowPeek) return;
  if (!record || !record->forceIconic || !record->hasIconicBitmap) return;
  Send(window, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0, "WM_DWMSENDICONICLIVEPREVIEWBITMAP");
  record = model_.Find(window);
  if (popupState_.hover != index || !record || record->livePreview.Empty()) return;
  POINT origin{0, 0};
  ClientToScreen(PlaceOf(model_.MainOf(window) ? model_.MainOf(window) : window), &origin);
  SetWindowPos(peek_, popup_, origin.x + record->liveOffset.x, origin.y + record->liveOffset.y,
               record->livePreview.width, record->livePreview.height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(peek_, nullptr, FALSE);
}

void TTaskbar::ActivateThumbnail(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= popupState_.thumbnails.size()) return;
  const TThumbnail thumbnail = popupState_.thumbnails[static_cast<std::size_t>(index)];
  ClosePopup();
  if (thumbnail.isTab) {
    Send(thumbnail.window, WM_ACTIVATE, WA_ACTIVE, 0, "WM_ACTIVATE");
    return;
  }
  const HWND place = PlaceOf(thumbnail.window);
  TJsonObject entry;
  entry.Add("kind", "activated").AddWindow("window", thumbnail.window);
  log_.Write(std::move(entry));
  if (IsIconic(thumbnail.window)) ShowWindowAsync(thumbnail.window, SW_RESTORE);
  SetForegroundWindow(place);
}

void TTaskbar::CloseThumbnail(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= popupState_.thumbnails.size()) return;
  const TThumbnail thumbnail = popupState_.thumbnails[static_cast<std::size_t>(index)];
  ClosePopup();
  if (thumbnail.isTab)
    Send(thumbnail.window, WM_CLOSE, 0, 0, "WM_CLOSE");
  else
    Send(thumbnail.window, WM_SYSCOMMAND, SC_CLOSE, 0, "WM_SYSCOMMAND");
}

std::string TTaskbar::ClickToolbarButton(HWND window, std::uint32_t id) {
  const TWindowRecord* record = model_.Find(window);
  if (!record) return "no toolbar";
  const auto found = std::find_if(record->toolbar.begin(), record->toolbar.end(),
                                  [&](const TThumbButtonData& button) { return button.id == id; });
  if (found == record->toolbar.end()) return "no such button";
  const std::uint32_t flags = (found->mask & THB_FLAGS) ? found->flags : 0;
  if (flags & THBF_HIDDEN) return "hidden";
  if (flags & THBF_DISABLED) return "disabled";
  if (flags & THBF_NONINTERACTIVE) return "not interactive";
  if (flags & THBF_DISMISSONCLICK) ClosePopup();
  Send(window, WM_COMMAND, MAKEWPARAM(id, THBN_CLICKED), 0, "WM_COMMAND");
  return {};
}

std::string TTaskbar::SystemCommand(HWND button, WPARAM command) {
  if (!FindButton(button)) return "no such button";
  HWND target = button;
  if (const TTabGroup* group = TabsOf(button)) target = group->active ? group->active : group->tabs.front();
  ClosePopup();
  Send(target, WM_SYSCOMMAND, command, 0, "WM_SYSCOMMAND");
  return {};
}

void TTaskbar::ShowMenu(HWND button, POINT at) {
  TMenuHandle menu(CreatePopupMenu());
  AppendMenuW(menu.get(), MF_STRING, SC_RESTORE, L"Restore");
  AppendMenuW(menu.get(), MF_STRING, SC_MINIMIZE, L"Minimize");
  AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.get(), MF_STRING, SC_CLOSE, L"Close window");
  const auto command = static_cast<WPARAM>(
      TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_NONOTIFY, at.x, at.y, 0, strip_, nullptr));
  if (command) SystemCommand(button, command);
}

}  // namespace emu
