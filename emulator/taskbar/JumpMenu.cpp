// The button's jump list, laid out as Windows 7 lays it out: each custom category under its
// heading, the known categories (Frequent, Recent) with the documents the application reported,
// the tasks under "Tasks", then a line and "Close window"; the categories show no more items
// together than the slots BeginList reports. A click on an item starts its
// program with its arguments in the prefix (a file opens with its program); a right click
// removes the item, as "Remove from this list" in its menu does, and the application's next
// BeginList hands it back as removed.

#include "ShellSettings.h"
#include "Taskbar.h"

#include <shellapi.h>

#include <algorithm>

namespace emu {

namespace {

constexpr int kJumpWidth = 280;
constexpr int kRowHeight = 24;
constexpr int kSeparatorHeight = 9;
constexpr int kMargin = 4;

constexpr COLORREF kMenuColour = RGB(0xF5, 0xF8, 0xFC);
constexpr COLORREF kHeadingColour = RGB(0x1E, 0x39, 0x87);
constexpr COLORREF kItemHoverColour = RGB(0xD6, 0xE6, 0xF8);
constexpr COLORREF kLineColour = RGB(0xC4, 0xCC, 0xD8);

const char* RowKindName(TJumpRow::Kind kind) {
  switch (kind) {
    case TJumpRow::Kind::Heading: return "heading";
    case TJumpRow::Kind::Separator: return "separator";
    case TJumpRow::Kind::Close: return "close";
    default: return "item";
  }
}

void FillRect(HDC dc, const RECT& rect, COLORREF colour) {
  TBrushHandle brush(CreateSolidBrush(colour));
  ::FillRect(dc, &rect, brush.get());
}

// Creates a 12-pixel Tahoma font on each call and selects it only while drawing. The text sits on
// one line, centred vertically, and ends in an ellipsis when too wide; DT_NOPREFIX keeps an
// ampersand as itself.
void DrawRowText(HDC dc, const std::wstring& text, RECT rect, COLORREF colour, bool bold) {
  TFontHandle font(CreateFontW(-12, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
  TSelection selection(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

}  // namespace

// Builds the menu's rows top to bottom in JumpWindow client coordinates: each category of the
// committed list in its order, then a separator and Close. JumpItem, hit tests, painting and
// JumpMenuJson all read the rects and order fixed here.
std::vector<TJumpRow> TTaskbar::JumpRows(const std::wstring& appKey) const {
  std::vector<TJumpRow> rows;
  int top = kMargin;
  // Stacks each row under the last, starting at kMargin: a separator takes 9 pixels and every
  // other row 24, so a heading and two items span 4 to 76.
  auto add = [&](TJumpRow::Kind kind, const std::wstring& category, TJumpItem item) {
    const int height = kind == TJumpRow::Kind::Separator ? kSeparatorHeight : kRowHeight;
    rows.push_back({kind, category, std::move(item), RECT{kMargin, top, kJumpWidth - kMargin, top + height}});
    top += height;
  };
  // The destinations share the slots BeginList reported; the tasks always show.
  std::size_t slots = JumpListSlots();
  // Destination categories draw from one shared count in list order, so earlier ones are served
  // first. With 5 slots, a custom category of 3 items shows all 3, and a Recent list of 4 then
  // shows 2. Separator items count against the slots as items do, and Tasks never touch the count.
  auto addCategory = [&](const std::wstring& heading, std::vector<TJumpItem> items, bool destinations) {
    if (destinations) {
      if (items.size() > slots) items.resize(slots);
      slots -= items.size();
    }
    // A category left with nothing, whether empty or cut to zero, shows no heading either.
    if (items.empty()) return;
    add(TJumpRow::Kind::Heading, heading, {.title = heading});
    for (const TJumpItem& item : items)
      add(item.kind == TJumpItemKind::Separator ? TJumpRow::Kind::Separator : TJumpRow::Kind::Item, heading, item);
  };
  if (const std::vector<TJumpCategory>* list = model_.JumpListOf(appKey)) {
    for (const TJumpCategory& category : *list) {
      if (category.kind == TJumpCategoryKind::Custom) addCategory(category.title, category.items, true);
      // Any known category other than KDC_FREQUENT is headed Recent, and its items come from the
      // reported documents, not from the category.
      if (category.kind == TJumpCategoryKind::Known)
        addCategory(category.known == KDC_FREQUENT ? L"Frequent" : L"Recent", model_.KnownItems(appKey, category.known),
                    true);
      if (category.kind == TJumpCategoryKind::Tasks) addCategory(L"Tasks", category.items, false);
    }
  }
  // These two rows are always added, so rows is never empty and OpenJumpMenu can read back().
  add(TJumpRow::Kind::Separator, L"", {});
  add(TJumpRow::Kind::Close, L"", {.title = L"Close window"});
  return rows;
}

// Closing first clears any earlier menu, and a button FindButton does not know leaves the menu
// closed.
void TTaskbar::OpenJumpMenu(HWND button) {
  CloseJumpMenu();
  const TButton* found = FindButton(button);
  if (!found) return;
  jumpMenu_.button = button;
  jumpMenu_.appKey = found->group;
  jumpMenu_.rows = JumpRows(jumpMenu_.appKey);
  // The last row's bottom plus a margin: with only the separator and Close, 4 + 9 + 24 + 4 gives
  // 41.
  const int height = jumpMenu_.rows.back().rect.bottom + kMargin;
  const int index = GroupIndexOf(button);
  POINT origin{StripLayoutNow().buttons[static_cast<std::size_t>(index)].button.left, 0};
  ClientToScreen(Strip(), &origin);
  // Aligned with the button's left edge on screen, then clamped so the whole window, kJumpWidth +
  // 2 wide, stays within the primary screen's width.
  const int left = std::max(0, std::min(static_cast<int>(origin.x), GetSystemMetrics(SM_CXSCREEN) - kJumpWidth - 2));
  // The window's bottom, origin.y - height - 6 + height + 2, sits 4 pixels above the strip's top.
  // SWP_NOACTIVATE leaves the foreground window where it was.
  SetWindowPos(JumpWindow(), HWND_TOPMOST, left, origin.y - height - 2 - 4, kJumpWidth + 2, height + 2,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(JumpWindow(), nullptr, FALSE);
}

void TTaskbar::CloseJumpMenu() {
  ShowWindow(JumpWindow(), SW_HIDE);
  jumpMenu_ = {};
}

// Counts Item rows only, so headings, separators and Close have no index: 0 is the first item, 1
// the second. A negative or too large index returns null.
const TJumpRow* TTaskbar::JumpItem(int index) const {
  for (const TJumpRow& row : jumpMenu_.rows)
    if (row.kind == TJumpRow::Kind::Item && index-- == 0) return &row;
  return nullptr;
}

std::string TTaskbar::ClickJumpItem(int index) {
  const TJumpRow* row = JumpItem(index);
  if (!row) return "no such item in the open jump list";
  ClickJumpRow(*row);
  return {};
}

void TTaskbar::ClickJumpRow(const TJumpRow& clicked) {
  // Copied because CloseJumpMenu clears jumpMenu_, and the clicked reference may point into its
  // rows, as it does when called from JumpMenuMessage.
  const TJumpRow row = clicked;
  const HWND button = jumpMenu_.button;
  CloseJumpMenu();
  if (row.kind == TJumpRow::Kind::Close) {
    SystemCommand(button, SC_CLOSE);
    return;
  }
  // A heading or separator only closes the menu and logs nothing.
  if (row.kind != TJumpRow::Kind::Item) return;
  const TJumpItem& item = row.item;
  TJsonObject entry;
  entry.Add("kind", "launched").Add("path", item.path).Add("arguments", item.arguments);
  bool started = false;
  if (item.kind == TJumpItemKind::File) {
    // ShellExecuteW signals success with a value above 32; the file opens with whatever program
    // the shell associates with it.
    started = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", item.path.c_str(), nullptr, nullptr,
                                                      SW_SHOWNORMAL)) > 32;
  } else {
    // The path is quoted as the first token so a path with spaces stays whole; the arguments
    // follow as given.
    std::wstring command = L"\"" + item.path + L"\"";
    if (!item.arguments.empty()) command += L" " + item.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    started = CreateProcessW(item.path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             item.workingDirectory.empty() ? nullptr : item.workingDirectory.c_str(), &startup,
                             &process) != FALSE;
    if (started) {
      // Nothing waits on the started program; only its pid reaches the log.
      const TKernelHandle processHandle(process.hProcess);
      const TKernelHandle threadHandle(process.hThread);
      entry.Add("pid", static_cast<std::uint32_t>(process.dwProcessId));
    }
  }
  entry.Add("started", started);
  log_.Write(std::move(entry));
}

std::string TTaskbar::RemoveJumpItem(int index) {
  const TJumpRow* row = JumpItem(index);
  if (!row) return "no such item in the open jump list";
  // Item, key and button are copied out because OpenJumpMenu closes the menu first, which clears
  // jumpMenu_ and the rows that row points into.
  const TJumpItem item = row->item;
  const std::wstring key = jumpMenu_.appKey;
  const HWND button = jumpMenu_.button;
  AddRemovedJumpItem(key, item);
  model_.RemoveJumpItem(key, item);
  TJsonObject entry;
  entry.Add("kind", "removed").Add("appKey", key).Add("item", JumpItemJson(item));
  log_.Write(std::move(entry));
  // Reopening for the same button rebuilds the rows, now without the removed item.
  OpenJumpMenu(button);
  return {};
}

LRESULT TTaskbar::JumpMenuMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Coordinates go through short so a position left of or above the window keeps its sign.
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  std::vector<RECT> rects;
  for (const TJumpRow& row : jumpMenu_.rows) rects.push_back(row.rect);
  const int hit = HitTest(rects, point);
  switch (message) {
    case WM_MOUSEMOVE: {
      if (hit != jumpMenu_.hover) {
        jumpMenu_.hover = hit;
        InvalidateRect(JumpWindow(), nullptr, FALSE);
      }
      // TME_LEAVE is requested again on every move, because each WM_MOUSELEAVE ends the tracking;
      // without it the hover shading would stay after the cursor leaves.
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, JumpWindow(), 0};
      TrackMouseEvent(&track);
      return 0;
    }
    case WM_MOUSELEAVE:
      jumpMenu_.hover = -1;
      InvalidateRect(JumpWindow(), nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
      if (hit >= 0) ClickJumpRow(jumpMenu_.rows[static_cast<std::size_t>(hit)]);
      return 0;
    case WM_RBUTTONUP:
      // The row index becomes an item index by counting the Item rows before it. With Heading,
      // Item, Item, Heading, Item, a right click on row 4 removes item 2.
      if (hit >= 0 && jumpMenu_.rows[static_cast<std::size_t>(hit)].kind == TJumpRow::Kind::Item) {
        int index = 0;
        for (int i = 0; i < hit; ++i)
          if (jumpMenu_.rows[static_cast<std::size_t>(i)].kind == TJumpRow::Kind::Item) ++index;
        RemoveJumpItem(index);
      }
      return 0;
    default:
      return DefWindowProcW(JumpWindow(), message, wParam, lParam);
  }
}

// Fills the whole client area, then draws each row from its rect. Headings are bold, separators
// are a one-pixel line across the row's middle inset 4 pixels, and other rows are indented 20
// pixels.
void TTaskbar::PaintJumpMenu(HDC dc) const {
  RECT client{};
  GetClientRect(JumpWindow(), &client);
  FillRect(dc, client, kMenuColour);
  for (std::size_t i = 0; i < jumpMenu_.rows.size(); ++i) {
    const TJumpRow& row = jumpMenu_.rows[i];
    RECT text = row.rect;
    text.left += 8;
    switch (row.kind) {
      case TJumpRow::Kind::Heading:
        DrawRowText(dc, row.item.title, text, kHeadingColour, true);
        break;
      case TJumpRow::Kind::Separator: {
        const int middle = (row.rect.top + row.rect.bottom) / 2;
        FillRect(dc, RECT{row.rect.left + 4, middle, row.rect.right - 4, middle + 1}, kLineColour);
        break;
      }
      default:
        // hover holds a row index, so only an Item or Close row under the cursor is shaded; an
        // item with no title shows its path.
        if (static_cast<int>(i) == jumpMenu_.hover) FillRect(dc, row.rect, kItemHoverColour);
        text.left += 12;
        DrawRowText(dc, row.item.title.empty() ? row.item.path : row.item.title, text, RGB(0x10, 0x10, 0x10), false);
    }
  }
}

TJsonObject TTaskbar::JumpMenuJson() const {
  TJsonObject json;
  // A non-null button is what marks the menu open. The window's screen rect is read only then and
  // is zero otherwise.
  json.Add("open", jumpMenu_.button != nullptr).AddWindow("button", jumpMenu_.button).Add("appKey", jumpMenu_.appKey);
  RECT rect{};
  if (jumpMenu_.button) GetWindowRect(JumpWindow(), &rect);
  json.Add("rect", RectJson(rect));
  TJsonArray rows;
  int index = 0;
  for (const TJumpRow& row : jumpMenu_.rows) {
    TJsonObject entry = JumpItemJson(row.item);
    entry.Add("row", RowKindName(row.kind)).Add("category", row.category);
    // Items are numbered as JumpItem numbers them, so an index read here can be passed to
    // ClickJumpItem or RemoveJumpItem; other rows report -1.
    entry.Add("index", row.kind == TJumpRow::Kind::Item ? index++ : -1).Add("rect", RectJson(row.rect));
    rows.Add(entry);
  }
  json.Add("rows", rows);
  return json;
}

}  // namespace emu
