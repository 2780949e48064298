// The control interface: commands as text, answers and the state report as JSON.
//   state | scan | open [W] | dismiss | hover I | activate I | close I | click ID | tooltip ID
//   syscommand W restore|minimize|close | pixels strip|popup|peek X Y WIDTH HEIGHT
//   bitmap W thumbnail|live|overlay | quit
// W is a window handle (decimal or 0x hex) or the beginning of a button's title; I is the
// index of a thumbnail of the open popup. Without W, open takes the newest button.

#include "Taskbar.h"

#include <sstream>

namespace emu {

namespace {

std::string Error(const std::string& message) {
  return "{\"ok\":false,\"error\":" + JsonString(std::wstring(message.begin(), message.end())) + "}";
}

std::string Ok() { return "{\"ok\":true}"; }

const char* ProgressName(std::uint32_t state) {
  switch (state) {
    case TBPF_INDETERMINATE: return "indeterminate";
    case TBPF_NORMAL: return "normal";
    case TBPF_ERROR: return "error";
    case TBPF_PAUSED: return "paused";
    default: return "none";
  }
}

TJsonObject RectJson(const RECT& rect) {
  TJsonObject json;
  json.Add("left", static_cast<int>(rect.left)).Add("top", static_cast<int>(rect.top));
  json.Add("right", static_cast<int>(rect.right)).Add("bottom", static_cast<int>(rect.bottom));
  return json;
}

TJsonObject PixelsJson(const TPixels& pixels) {
  TJsonArray values;
  for (std::uint32_t pixel : pixels.argb) values.Add(static_cast<std::int64_t>(pixel));
  TJsonObject json;
  json.Add("ok", true).Add("width", pixels.width).Add("height", pixels.height).Add("pixels", values);
  return json;
}

TJsonObject DwmJson(const TWindowRecord* record) {
  TJsonObject json;
  json.Add("forceIconic", record && record->forceIconic).Add("hasIconicBitmap", record && record->hasIconicBitmap);
  json.Add("disallowPeek", record && record->disallowPeek);
  json.Add("thumbnail", PixelsSummary(record ? record->thumbnail : TPixels{}));
  json.Add("livePreview", PixelsSummary(record ? record->livePreview : TPixels{}));
  return json;
}

}  // namespace

std::string TTaskbar::StateJson() const {
  const TStripLayout layout = StripLayoutNow();
  RECT stripRect{};
  GetWindowRect(strip_, &stripRect);
  TJsonArray buttons;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TButton& button = buttons_[i];
    const HWND stateWindow = StateWindowOf(button.window);
    const TWindowRecord* record = model_.Find(stateWindow);
    TJsonObject json;
    json.AddWindow("window", button.window).Add("title", button.title).Add("pid", static_cast<std::uint32_t>(button.processId));
    json.AddWindow("stateWindow", stateWindow);
    TJsonObject progress;
    progress.Add("state", ProgressName(record ? record->progressState : 0));
    progress.Add("completed", record ? record->completed : 0).Add("total", record ? record->total : 0);
    json.Add("progress", progress);
    if (record && record->hasOverlay) {
      TJsonObject overlay = PixelsSummary(record->overlay);
      overlay.Add("description", record->overlayDescription);
      json.Add("overlay", overlay);
    } else {
      json.AddNull("overlay");
    }
    TJsonArray toolbarButtons;
    if (record)
      for (const TThumbButtonData& item : record->toolbar) {
        TJsonObject entry;
        entry.Add("id", item.id).Add("mask", item.mask).Add("flags", item.flags).Add("tip", item.tip);
        entry.Add("bitmap", item.bitmap).Add("icon", !item.icon.Empty());
        toolbarButtons.Add(entry);
      }
    TJsonObject toolbar;
    toolbar.Add("adds", record ? record->toolbarAdds : 0);
    toolbar.Add("images", static_cast<std::uint32_t>(record ? record->images.size() : 0));
    toolbar.Add("buttons", toolbarButtons);
    json.Add("toolbar", toolbar);
    TJsonArray tabs;
    if (const TTabGroup* group = model_.GroupOf(stateWindow))
      for (HWND tab : group->tabs) {
        wchar_t title[256] = L"";
        GetWindowTextW(tab, title, ARRAYSIZE(title));
        TJsonObject entry;
        entry.AddWindow("window", tab).Add("title", std::wstring(title)).Add("active", group->active == tab);
        entry.Add("dwm", DwmJson(model_.Find(tab)));
        tabs.Add(entry);
      }
    json.Add("tabs", tabs);
    json.Add("tooltip", record ? record->tooltip : std::wstring());
    json.Add("dwm", DwmJson(record));
    const TButtonLayout& place = layout.buttons[i];
    json.Add("rect", RectJson(place.button)).Add("iconRect", RectJson(place.icon)).Add("overlayRect", RectJson(place.overlay));
    buttons.Add(json);
  }

  TJsonObject popup;
  popup.Add("open", popupState_.button != nullptr).AddWindow("button", popupState_.button);
  popup.Add("hover", popupState_.hover);
  TJsonArray thumbnails;
  const TPopupLayout popupLayout = PopupLayoutNow();
  for (std::size_t i = 0; i < popupState_.thumbnails.size(); ++i) {
    const TThumbnail& thumbnail = popupState_.thumbnails[i];
    TJsonObject entry;
    entry.AddWindow("window", thumbnail.window).Add("tab", thumbnail.isTab).Add("title", thumbnail.title);
    entry.Add("picture", PixelsSummary(thumbnail.picture));
    entry.Add("pictureRect", RectJson(FitPicture(popupLayout.thumbnails[i].picture, thumbnail.picture.width,
                                                  thumbnail.picture.height)));
    thumbnails.Add(entry);
  }
  popup.Add("thumbnails", thumbnails);
  TJsonArray toolbarRects;
  for (const RECT& rect : popupLayout.toolbar) toolbarRects.Add(RectJson(rect));
  popup.Add("toolbarRects", toolbarRects);
  popup.Add("peekVisible", IsWindowVisible(peek_) != FALSE);
  if (const TThumbButtonData* tipped = TooltipButton()) {
    TJsonObject tooltip;
    tooltip.Add("text", tipped->tip).Add("rect", RectJson(TooltipRect(popupLayout)));
    popup.Add("tooltip", tooltip);
  } else {
    popup.AddNull("tooltip");
  }

  TJsonObject state;
  state.Add("ok", true).AddWindow("strip", strip_).Add("stripRect", RectJson(stripRect));
  state.Add("buttons", buttons).Add("popup", popup);
  return state.Text();
}

std::string TTaskbar::Command(const std::wstring& line) {
  TJsonObject entry;
  entry.Add("kind", "control").Add("command", line);
  log_.Write(std::move(entry));

  std::wistringstream words(line);
  std::wstring verb;
  words >> verb;
  auto window = [&]() -> HWND {
    std::wstring selector;
    words >> std::ws;
    std::getline(words, selector, L' ');
    if (selector.empty()) return nullptr;
    wchar_t* end = nullptr;
    const unsigned long long number = std::wcstoull(selector.c_str(), &end, 0);
    if (end && *end == L'\0') return reinterpret_cast<HWND>(static_cast<UINT_PTR>(number));
    for (const TButton& button : buttons_)
      if (button.title.rfind(selector, 0) == 0) return button.window;
    return nullptr;
  };
  auto number = [&](long long fallback) {
    long long value = fallback;
    if (!(words >> value)) value = fallback;
    return value;
  };

  if (verb == L"state") return StateJson();
  if (verb == L"scan") {
    Scan();
    return StateJson();
  }
  if (verb == L"open") {
    // A window shown since the last scan has its button at once.
    Scan();
    words >> std::ws;
    // No window named: the newest button, the program just started.
    const HWND button = !words.eof() ? window() : buttons_.empty() ? nullptr : buttons_.back().window;
    if (!FindButton(button)) return Error("no such button");
    OpenPopup(button);
    return StateJson();
  }
  if (verb == L"dismiss") {
    ClosePopup();
    Repaint();
    return Ok();
  }
  if (verb == L"hover" || verb == L"activate" || verb == L"close") {
    const long long index = number(-1);
    if (!popupState_.button) return Error("the popup is not open");
    if (verb == L"hover" && index == -1) {
      Hover(-1);
      return Ok();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= popupState_.thumbnails.size()) return Error("no such thumbnail");
    if (verb == L"hover") Hover(static_cast<int>(index));
    if (verb == L"activate") ActivateThumbnail(static_cast<int>(index));
    if (verb == L"close") CloseThumbnail(static_cast<int>(index));
    return StateJson();
  }
  if (verb == L"tooltip") {
    const long long id = number(-1);
    const std::vector<const TThumbButtonData*> toolbar = VisibleToolbar();
    popupState_.toolbarHover = -1;
    for (std::size_t i = 0; i < toolbar.size(); ++i)
      if (toolbar[i]->id == static_cast<std::uint32_t>(id)) popupState_.toolbarHover = static_cast<int>(i);
    Repaint();
    if (popupState_.toolbarHover < 0) return Error("no such button in the open popup");
    return StateJson();
  }
  if (verb == L"click") {
    const long long id = number(-1);
    if (!popupState_.button) return Error("the popup is not open");
    const std::string error = ClickToolbarButton(popupState_.stateWindow, static_cast<std::uint32_t>(id));
    return error.empty() ? Ok() : Error(error);
  }
  if (verb == L"syscommand") {
    const HWND button = window();
    std::wstring name;
    words >> name;
    const WPARAM command = name == L"restore"    ? SC_RESTORE
                           : name == L"minimize" ? SC_MINIMIZE
                           : name == L"close"    ? SC_CLOSE
                                                 : 0;
    if (!command) return Error("the command is restore, minimize or close");
    const std::string error = SystemCommand(button, command);
    return error.empty() ? Ok() : Error(error);
  }
  if (verb == L"pixels") {
    std::wstring which;
    words >> which;
    const HWND source = which == L"strip" ? strip_ : which == L"popup" ? popup_ : which == L"peek" ? peek_ : nullptr;
    if (!source) return Error("pixels of strip, popup or peek");
    RECT client{};
    GetClientRect(source, &client);
    const long long x = number(0), y = number(0), width = number(client.right), height = number(client.bottom);
    if (width <= 0 || height <= 0 || width * height > 4'000'000) return Error("bad rectangle");
    TPixels canvas;
    canvas.width = static_cast<int>(client.right);
    canvas.height = static_cast<int>(client.bottom);
    canvas.argb.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0);
    TBitmapHandle bitmap = DibOfPixels(canvas);
    TWindowDc screen(nullptr);
    TMemoryDc memory(CreateCompatibleDC(screen.Get()));
    if (!bitmap || !memory) return Error("out of GDI resources");
    {
      TSelection selection(memory.get(), bitmap.get());
      if (source == strip_) PaintStrip(memory.get());
      if (source == popup_) PaintPopup(memory.get());
      if (source == peek_) PaintPeek(memory.get());
    }
    const TPixels all = PixelsOfBitmap(bitmap.get());
    TPixels part;
    part.width = static_cast<int>(width);
    part.height = static_cast<int>(height);
    for (long long row = y; row < y + height; ++row)
      for (long long column = x; column < x + width; ++column) {
        const bool inside = row >= 0 && column >= 0 && row < all.height && column < all.width;
        part.argb.push_back(inside ? all.At(static_cast<int>(column), static_cast<int>(row)) & 0xFFFFFF : 0);
      }
    return PixelsJson(part).Text();
  }
  if (verb == L"bitmap") {
    const HWND target = window();
    std::wstring which;
    words >> which;
    const TWindowRecord* record = model_.Find(target);
    if (!record) return Error("nothing known of that window");
    if (which == L"thumbnail") return PixelsJson(record->thumbnail).Text();
    if (which == L"live") return PixelsJson(record->livePreview).Text();
    if (which == L"overlay") return PixelsJson(record->overlay).Text();
    return Error("bitmap thumbnail, live or overlay");
  }
  if (verb == L"quit") {
    PostQuitMessage(0);
    return Ok();
  }
  return Error("unknown command");
}

}  // namespace emu
