// Which paint-into-a-DC calls each native control answers under this platform: each control, shown
// on screen, is asked by one call at a time to paint into a memory bitmap filled with one colour;
// the program prints how many pixels of its frame ring, its scroll bars and its client area the call
// changed; and what an owner-drawn list box prints at a moved origin. Written to show where a
// snapshot must take another route.

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t kUntouched = 0x00FF00FF;

struct TRegions {
  int frame = 0;
  int scrollBars = 0;
  int client = 0;
};

struct TCall {
  const char* name;
  UINT message;
  LPARAM flags;
};

const TCall kCalls[] = {
    {"WM_PRINT nonclient", WM_PRINT, PRF_NONCLIENT},
    {"WM_PRINT client", WM_PRINT, PRF_CLIENT},
    {"WM_PRINTCLIENT", WM_PRINTCLIENT, PRF_CLIENT},
    {"WM_PAINT with the DC", WM_PAINT, 0},
};

// Counts the changed pixels of a window-sized bitmap by where they lie in the window.
TRegions Changed(HWND window, const std::uint32_t* pixels, int width, int height) {
  RECT windowRect{};
  GetWindowRect(window, &windowRect);
  RECT client{};
  GetClientRect(window, &client);
  POINT clientCorner{0, 0};
  ClientToScreen(window, &clientCorner);
  OffsetRect(&client, clientCorner.x - windowRect.left, clientCorner.y - windowRect.top);
  RECT inner{0, 0, width, height};
  const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (exStyle & WS_EX_CLIENTEDGE) InflateRect(&inner, -2, -2);
  TRegions regions;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width + x] & 0xFFFFFF) == kUntouched) continue;
      const POINT p{x, y};
      if (PtInRect(&client, p))
        ++regions.client;
      else if (PtInRect(&inner, p))
        ++regions.scrollBars;
      else
        ++regions.frame;
    }
  return regions;
}

// A top-down 32-bit bitmap selected into a memory DC, for the calls to paint into.
class TProbeBitmap {
public:
  TProbeBitmap(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<std::uint32_t*>(bits);
  }
  ~TProbeBitmap() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TProbeBitmap(const TProbeBitmap&) = delete;
  TProbeBitmap& operator=(const TProbeBitmap&) = delete;
  HDC Dc() const { return dc_; }
  std::uint32_t* Pixels() const { return pixels_; }

private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
};

void Probe(const char* label, HWND window, bool richEdit = false) {
  RECT r{};
  GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const TProbeBitmap target(width, height);
  HDC dc = target.Dc();
  std::uint32_t* pixels = target.Pixels();
  std::printf("%s (%d x %d):\n", label, width, height);
  for (const TCall& call : kCalls) {
    GdiFlush();
    std::fill(pixels, pixels + width * height, kUntouched);
    SendMessageW(window, call.message, reinterpret_cast<WPARAM>(dc), call.flags);
    GdiFlush();
    const TRegions changed = Changed(window, pixels, width, height);
    std::printf("  %-22s frame %5d  scroll bars %5d  client %5d\n", call.name, changed.frame, changed.scrollBars,
                changed.client);
  }
  FORMATRANGE range{};
  if (richEdit) {
    std::fill(pixels, pixels + width * height, kUntouched);
    range.hdc = range.hdcTarget = dc;
    range.rc = range.rcPage = {0, 0, width * 15, height * 15};
    range.chrg = {0, -1};
    const LRESULT result = SendMessageW(window, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    SendMessageW(window, EM_FORMATRANGE, FALSE, 0);
    GdiFlush();
    const TRegions changed = Changed(window, pixels, width, height);
    std::printf("  %-22s frame %5d  scroll bars %5d  client %5d  (returns %ld)\n", "EM_FORMATRANGE", changed.frame,
                changed.scrollBars, changed.client, static_cast<long>(result));
  }
}

HWND Make(HWND parent, const wchar_t* cls, DWORD style, DWORD exStyle, int y, int width, int height) {
  return CreateWindowExW(exStyle, cls, L"", WS_CHILD | WS_VISIBLE | style, 10, y, width, height, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

void Fill(HWND window, UINT addMessage) {
  for (int i = 0; i < 12; ++i) SendMessageW(window, addMessage, 0, reinterpret_cast<LPARAM>(L"Line of the text, long enough\r\n"));
}

// An owner-drawn list box's items, drawn black by its parent, printed once at the bitmap's corner
// and once at a moved origin. Under Wine the list box clips each item as if the DC's origin were
// its own corner: at the moved origin only the part nearest that corner shows.
WNDPROC parentProcedure = nullptr;

LRESULT CALLBACK DrawItemsBlack(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
  }
  return CallWindowProcW(parentProcedure, window, message, wParam, lParam);
}

void ProbeMovedOrigin(const char* label, HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const POINT moved{100, 60};
  const int width = client.right + moved.x;
  const int height = client.bottom + moved.y;
  const TProbeBitmap target(width, height);
  HDC dc = target.Dc();
  std::uint32_t* pixels = target.Pixels();
  std::printf("%s (client %ld x %ld), WM_PRINTCLIENT, black item pixels:\n", label, client.right, client.bottom);
  for (const POINT origin : {POINT{0, 0}, moved}) {
    GdiFlush();
    std::fill(pixels, pixels + width * height, kUntouched);
    SetWindowOrgEx(dc, -origin.x, -origin.y, nullptr);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    GdiFlush();
    int black = 0;
    for (int y = origin.y; y < origin.y + client.bottom; ++y)
      for (int x = origin.x; x < origin.x + client.right; ++x) black += (pixels[y * width + x] & 0xFFFFFF) == 0;
    std::printf("  origin at (%3ld, %3ld)     %5d\n", origin.x, origin.y, black);
  }
}

}  // namespace

int main() {
  LoadLibraryW(L"riched20.dll");
  InitCommonControls();
  HWND form = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 600, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND memo = Make(form, L"EDIT", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, 10, 140, 90);
  Fill(memo, EM_REPLACESEL);
  HWND list = Make(form, L"LISTBOX", WS_VSCROLL, WS_EX_CLIENTEDGE, 110, 120, 80);
  Fill(list, LB_ADDSTRING);
  HWND bar = Make(form, L"SCROLLBAR", SBS_HORZ, 0, 200, 160, 17);
  HWND rich = Make(form, RICHEDIT_CLASSW, ES_MULTILINE, WS_EX_CLIENTEDGE, 230, 140, 90);
  parentProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(form, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DrawItemsBlack)));
  HWND ownerDrawn = Make(form, L"LISTBOX", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, WS_EX_CLIENTEDGE, 330, 150, 90);
  Fill(ownerDrawn, LB_ADDSTRING);
  SetWindowTextW(rich, L"Rich text");
  UpdateWindow(form);
  Probe("edit, multi-line, both scroll bars, client edge", memo);
  Probe("list box, vertical scroll bar, client edge", list);
  Probe("scroll bar control", bar);
  Probe("rich edit 2.0, client edge", rich, true);
  ProbeMovedOrigin("owner-drawn list box", ownerDrawn);
  DestroyWindow(form);
  return 0;
}
