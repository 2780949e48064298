#include "snapshots/kplScrollBars.h"

#include "snapshots/kplTheme.h"

#include "graphics/DibSurface.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kpl {

namespace {

// Under this platform a themed arrow button takes milliseconds to draw, the rest of a bar a
// fraction of that (bench/snapshots: "painting it alone"). Each arrow look (theme handle, state
// and size) is drawn once into a kept bitmap and copied from there while the theme stays the
// same; the handle is held open meanwhile, so that it cannot come back for another theme. Only
// an opaque look is kept; one that lets the background through is drawn in place.
class TArrowLooks {
public:
  void Draw(HTHEME theme, HDC dc, int state, const RECT& rect) {
    const TKey key{theme, state, rect.right - rect.left, rect.bottom - rect.top};
    auto found = looks_.find(key);
    if (found == looks_.end() && Hold(theme)) {
      if (looks_.size() >= kMaxLooks) looks_.clear();
      found = looks_.emplace(key, OpaqueLook(key)).first;
    }
    if (found == looks_.end() || !found->second) {
      DrawThemeBackground(theme, dc, SBP_ARROWBTN, state, &rect, nullptr);
      return;
    }
    BitBlt(dc, rect.left, rect.top, key.width, key.height, found->second->Dc(), 0, 0, SRCCOPY);
  }

  // Forgets every look when the theme is another than the one they were drawn in.
  void FollowTheme() {
    wchar_t file[MAX_PATH] = L"", colour[MAX_PATH] = L"", size[MAX_PATH] = L"";
    GetCurrentThemeName(file, MAX_PATH, colour, MAX_PATH, size, MAX_PATH);
    std::wstring name = std::wstring(file) + L"|" + colour + L"|" + size;
    if (name == themeName_) return;
    Clear();
    themeName_ = std::move(name);
  }

  void Clear() noexcept {
    looks_.clear();
    held_.clear();
    themeName_.clear();
  }

private:
  struct TKey {
    HTHEME theme;
    int state;
    int width;
    int height;
    auto operator<=>(const TKey&) const = default;
  };
  // The looks of two bars of each orientation, state and size in use: a few at a time.
  static constexpr std::size_t kMaxLooks = 32;

  // Holds the handle open while looks are kept for it; false when opening the class again gives
  // another handle, so no look can be kept under this one.
  bool Hold(HTHEME theme) {
    if (std::any_of(held_.begin(), held_.end(), [theme](const TOwnedTheme& held) { return held.Get() == theme; }))
      return true;
    TOwnedTheme again = OpenTheme(L"Scrollbar");
    if (again.Get() != theme) return false;
    held_.push_back(std::move(again));
    return true;
  }

  // The look drawn over black and over white: the same pixels both times, or null.
  static std::unique_ptr<vcl::TDibSurface> OpaqueLook(const TKey& key) {
    auto look = std::make_unique<vcl::TDibSurface>(key.width, key.height);
    vcl::TDibSurface overWhite(key.width, key.height);
    if (!*look || !overWhite) return nullptr;
    overWhite.Fill(0x00FFFFFFu);
    const RECT rect{0, 0, key.width, key.height};
    DrawThemeBackground(key.theme, look->Dc(), SBP_ARROWBTN, key.state, &rect, nullptr);
    DrawThemeBackground(key.theme, overWhite.Dc(), SBP_ARROWBTN, key.state, &rect, nullptr);
    const std::uint32_t* a = look->Pixels();
    const std::uint32_t* b = overWhite.Pixels();
    for (std::size_t i = 0; i < look->PixelCount(); ++i)
      if ((a[i] ^ b[i]) & 0x00FFFFFFu) return nullptr;
    return look;
  }

  std::map<TKey, std::unique_ptr<vcl::TDibSurface>> looks_;
  std::vector<TOwnedTheme> held_;
  std::wstring themeName_;
};

TArrowLooks& ArrowLooks() {
  static TArrowLooks looks;
  return looks;
}

struct TBarParts {
  bool vertical;
  RECT bar;          // in the window's coordinates
  int buttonLength;  // of each arrow button
  int thumbStart;    // from the bar's start
  int thumbEnd;
  bool enabled;  // the track and the thumb
  // Each arrow has a state of its own, and a disabled window's arrows are drawn disabled.
  bool backEnabled;
  bool forwardEnabled;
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
  // Disabled arrows sit four states after the normal ones.
  constexpr int kDisabled = ABS_UPDISABLED - ABS_UPNORMAL;
  const int backState = (parts.vertical ? ABS_UPNORMAL : ABS_LEFTNORMAL) + (parts.backEnabled ? 0 : kDisabled);
  const int forwardState = (parts.vertical ? ABS_DOWNNORMAL : ABS_RIGHTNORMAL) + (parts.forwardEnabled ? 0 : kDisabled);
  ArrowLooks().Draw(theme, dc, backState, back);
  ArrowLooks().Draw(theme, dc, forwardState, forward);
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
  DrawFrameControl(dc, &back, DFC_SCROLL,
                   (parts.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | (parts.backEnabled ? 0 : DFCS_INACTIVE));
  DrawFrameControl(dc, &forward, DFC_SCROLL,
                   (parts.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | (parts.forwardEnabled ? 0 : DFCS_INACTIVE));
  const RECT track = Span(parts, parts.buttonLength, length - parts.buttonLength);
  FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (!parts.enabled || parts.thumbEnd <= parts.thumbStart) return;
  RECT thumb = Span(parts, parts.thumbStart, parts.thumbEnd);
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// The track a bar keeps between its arrows however short it is, in pixels.
constexpr int kLeastTrack = 4;

// The bar's parts, in the window's coordinates; empty when the bar is not shown. object is
// OBJID_VSCROLL or OBJID_HSCROLL for a window's own bars, OBJID_CLIENT for a scroll-bar control.
std::optional<TBarParts> BarParts(HWND window, LONG object, bool vertical, const RECT& windowRect) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if (!GetScrollBarInfo(window, object, &info)) return {};
  if (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) return {};
  // rgstate: the bar, then the back arrow, page back, thumb, page forward, forward arrow.
  const auto available = [&info](int part) { return !(info.rgstate[part] & STATE_SYSTEM_UNAVAILABLE); };
  const bool windowEnabled = IsWindowEnabled(window);
  TBarParts parts{vertical, info.rcScrollBar, 0, info.xyThumbTop, info.xyThumbBottom, available(0),
                  windowEnabled && available(1), windowEnabled && available(5)};
  OffsetRect(&parts.bar, -windowRect.left, -windowRect.top);
  // The arrow buttons' size as the system draws them (dxyLineButton cannot say it, since this
  // platform puts the thumb's length there); on a bar too short for two arrows and the least
  // track between them, the arrows share what is left after that track.
  const int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
  const int length = Length(parts);
  parts.buttonLength = length > 2 * arrow + kLeastTrack ? arrow : std::max(0, (length - kLeastTrack) / 2);
  return parts;
}

void DrawBar(HDC dc, HTHEME theme, const TBarParts& parts) {
  if (theme)
    DrawThemed(theme, dc, parts);
  else
    DrawClassic(dc, parts);
}

}  // namespace

void ForgetScrollBarLooks() noexcept { ArrowLooks().Clear(); }

void DrawWindowScrollBars(HWND window, HDC dc) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
  RECT windowRect{};
  GetWindowRect(window, &windowRect);
  const TOwnedTheme theme = OpenTheme(L"Scrollbar");
  if (theme.Get()) ArrowLooks().FollowTheme();
  const std::optional<TBarParts> vertical =
      (style & WS_VSCROLL) ? BarParts(window, OBJID_VSCROLL, true, windowRect) : std::nullopt;
  const std::optional<TBarParts> horizontal =
      (style & WS_HSCROLL) ? BarParts(window, OBJID_HSCROLL, false, windowRect) : std::nullopt;
  // This platform reports the two bars a pixel into each other and draws the vertical one
  // last; each reaches as far as it is reported, and the box where they meet is the rest.
  if (horizontal) DrawBar(dc, theme.Get(), *horizontal);
  if (vertical) DrawBar(dc, theme.Get(), *vertical);
  if (vertical && horizontal) {
    const RECT box{std::max(vertical->bar.left, horizontal->bar.right), std::max(horizontal->bar.top, vertical->bar.bottom),
                   vertical->bar.right, horizontal->bar.bottom};
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  }
}

bool DrawScrollBarControl(HWND window, HDC dc) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) return false;
  RECT windowRect{};
  GetWindowRect(window, &windowRect);
  const std::optional<TBarParts> parts = BarParts(window, OBJID_CLIENT, style & SBS_VERT, windowRect);
  if (!parts) return false;
  const TOwnedTheme theme = OpenTheme(L"Scrollbar");
  if (theme.Get()) ArrowLooks().FollowTheme();
  DrawBar(dc, theme.Get(), *parts);
  return true;
}

}  // namespace kpl
