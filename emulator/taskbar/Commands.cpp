// The control interface: commands as text, answers as JSON.
//   state | scan | open [W] | press [W] | dismiss | hover I | activate I | close I | click ID | tooltip ID
//   syscommand W restore|minimize|close | pixels strip|popup|peek X Y WIDTH HEIGHT
//   bitmap W thumbnail|live|overlay | request W thumbnail WIDTH HEIGHT [COUNT] | request W live [COUNT]
//   resources [PID] | jumplist [W] | jumpclick I | jumpremove I | privacy on|off | quit
// W is a window handle (decimal or 0x hex) or the beginning of a button's title; I is the
// index of a thumbnail of the open popup. Without W, open and press take the newest button.

#include "Resources.h"
#include "ShellSettings.h"
#include "Taskbar.h"

#include <sstream>

namespace emu {

namespace {

std::string Error(const std::string& message) {
  return "{\"ok\":false,\"error\":" + JsonString(std::wstring(message.begin(), message.end())) + "}";
}

std::string Ok() { return "{\"ok\":true}"; }

TJsonObject PixelsJson(const TPixels& pixels) {
  TJsonArray values;
  for (std::uint32_t pixel : pixels.argb) values.Add(static_cast<std::int64_t>(pixel));
  TJsonObject json;
  json.Add("ok", true).Add("width", pixels.width).Add("height", pixels.height).Add("pixels", values);
  return json;
}

}  // namespace

// Every line is logged before it is parsed, so unknown or malformed commands show up in the log
// too.
std::string TTaskbar::Command(const std::wstring& line) {
  TJsonObject entry;
  entry.Add("kind", "control").Add("command", line);
  log_.Write(std::move(entry));

  std::wistringstream words(line);
  std::wstring verb;
  words >> verb;
  // Reads the next word. If the whole word parses as a number in base 0, it is taken as a handle:
  // decimal, 0x hex, or octal with a leading 0, so 0x1A2B gives 6699. Otherwise the first button
  // whose title starts with the word is used. The word stops at a space, so a title can only be
  // matched by its first word. A missing word gives null.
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
    // A failed read leaves failbit set on the stream, so once one number is missing, every later
    // number in the line also takes its fallback.
    if (!(words >> value)) value = fallback;
    return value;
  };

  if (verb == L"state") return StateJson();
  if (verb == L"scan") {
    Scan();
    return StateJson();
  }
  if (verb == L"jumplist") {
    Scan();
    words >> std::ws;
    // Skipping white space and then testing eof tells a missing window word apart from an empty
    // one. With no word, the last button in buttons_ is used.
    const HWND button = !words.eof() ? window() : buttons_.empty() ? nullptr : buttons_.back().window;
    if (!FindButton(button)) return Error("no such button");
    ClosePopup();
    OpenJumpMenu(button);
    return StateJson();
  }
  if (verb == L"jumpclick" || verb == L"jumpremove") {
    const long long index = number(-1);
    if (!jumpMenu_.button) return Error("the jump list is not open");
    const std::string error =
        verb == L"jumpclick" ? ClickJumpItem(static_cast<int>(index)) : RemoveJumpItem(static_cast<int>(index));
    return error.empty() ? StateJson() : Error(error);
  }
  if (verb == L"privacy") {
    // The user's "Store and display recently opened items", turned off (on) or back (off).
    std::wstring setting;
    words >> setting;
    if (setting != L"on" && setting != L"off") return Error("privacy on or off");
    // The setting names privacy, so "on" turns the tracking of recent items off.
    SetRecentItemsTracked(setting == L"off");
    TJsonObject answer;
    answer.Add("ok", true).Add("trackRecentItems", RecentItemsTracked());
    return answer.Text();
  }
  if (verb == L"open" || verb == L"press") {
    // A window shown since the last scan has its button at once.
    Scan();
    words >> std::ws;
    // No window named: the newest button, the program just started.
    const HWND button = !words.eof() ? window() : buttons_.empty() ? nullptr : buttons_.back().window;
    if (!FindButton(button)) return Error("no such button");
    CloseJumpMenu();
    if (verb == L"open")
      OpenPopup(button);
    else
      PressButton(button);
    return StateJson();
  }
  if (verb == L"dismiss") {
    ClosePopup();
    CloseJumpMenu();
    Repaint();
    return Ok();
  }
  if (verb == L"hover" || verb == L"activate" || verb == L"close") {
    const long long index = number(-1);
    if (!popupState_.button) return Error("the popup is not open");
    // Hover with no index, or with -1, clears the hover instead of failing.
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
    // The hover is reset and the strip repainted before the error check, so an unknown id leaves
    // nothing highlighted. The id is compared as uint32_t, so -1 matches 0xFFFFFFFF. If more than
    // one button has the id, the last one wins.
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
    const HWND source = which == L"strip" ? Strip() : which == L"popup" ? Popup() : which == L"peek" ? Peek() : nullptr;
    if (!source) return Error("pixels of strip, popup or peek");
    RECT client{};
    GetClientRect(source, &client);
    // The defaults cover the whole client area. x and y may lie outside it: those pixels come back
    // as 0. The size cap is 4,000,000 pixels, so 2000x2000 passes and 2001x2000 is refused.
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
      // The window's own paint routine draws into the memory DC, so the result does not depend on
      // what covers the window on screen.
      if (source == Strip()) PaintStrip(memory.get());
      if (source == Popup()) PaintPopup(memory.get());
      if (source == Peek()) PaintPeek(memory.get());
    }
    const TPixels all = PixelsOfBitmap(bitmap.get());
    TPixels part;
    part.width = static_cast<int>(width);
    part.height = static_cast<int>(height);
    for (long long row = y; row < y + height; ++row)
      for (long long column = x; column < x + width; ++column) {
        const bool inside = row >= 0 && column >= 0 && row < all.height && column < all.width;
        // The mask drops the alpha byte, so each value is 0xRRGGBB.
        part.argb.push_back(inside ? all.At(static_cast<int>(column), static_cast<int>(row)) & 0xFFFFFF : 0);
      }
    return PixelsJson(part).Text();
  }
  if (verb == L"bitmap") {
    const HWND target = window();
    std::wstring which;
    words >> which;
    // Answers with the bitmaps the program last sent, as they are kept in the window's record.
    // Nothing is asked of the program here.
    const TWindowRecord* record = model_.Find(target);
    if (!record) return Error("nothing known of that window");
    if (which == L"thumbnail") return PixelsJson(record->thumbnail).Text();
    if (which == L"live") return PixelsJson(record->livePreview).Text();
    if (which == L"overlay") return PixelsJson(record->overlay).Text();
    return Error("bitmap thumbnail, live or overlay");
  }
  if (verb == L"request") {
    const HWND target = window();
    std::wstring which;
    words >> which;
    if (which != L"thumbnail" && which != L"live") return Error("request W thumbnail WIDTH HEIGHT [COUNT] or W live [COUNT]");
    const bool live = which == L"live";
    // Live previews carry no size. For thumbnails, a missing width or height falls back to -1,
    // which the range check below refuses. COUNT defaults to 1.
    const long long width = live ? 0 : number(-1);
    const long long height = live ? 0 : number(-1);
    const long long count = number(1);
    // The request carries the size in two 16-bit halves.
    if (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF) return Error("a size from 0 to 65535");
    if (count < 1 || count > 1'000'000) return Error("a count from 1 to 1000000");
    return RequestBitmaps(target, live, static_cast<int>(width), static_cast<int>(height), count);
  }
  if (verb == L"resources") {
    const long long processId = number(static_cast<long long>(GetCurrentProcessId()));
    const std::optional<TProcessResources> resources = ResourcesOf(static_cast<DWORD>(processId));
    if (!resources) return Error("cannot read that process");
    TJsonObject answer;
    answer.Add("ok", true).Add("pid", static_cast<std::int64_t>(processId));
    answer.Add("gdiObjects", resources->gdiObjects).Add("privateBytes", resources->privateBytes);
    answer.Add("workingSet", resources->workingSet);
    return answer.Text();
  }
  if (verb == L"quit") {
    PostQuitMessage(0);
    return Ok();
  }
  return Error("unknown command");
}

std::string TTaskbar::RequestBitmaps(HWND window, bool live, int width, int height, long long count) {
  // The arrival counters are copied first, so the answer reports only the bitmaps that arrived
  // after this point.
  const TBitmapArrivals before = arrivals_;
  const UINT message = live ? WM_DWMSENDICONICLIVEPREVIEWBITMAP : WM_DWMSENDICONICTHUMBNAIL;
  // The high word is the width and the low word is the height, so a request for 200 by 120 gives
  // 0x00C80078.
  const LPARAM size = live ? 0 : MAKELPARAM(height, width);
  // The requested thumbnail size is stored in the record before any message is sent.
  if (!live) model_.Record(window).thumbnailRequest = SIZE{width, height};
  long long unanswered = 0;
  {
    // The log is paused while the loop runs, even for up to a million sends, and one summary entry
    // is written after it.
    TLog::TPause pause(log_);
    for (long long i = 0; i < count; ++i) {
      DWORD_PTR ignored = 0;
      // A window that owes an answer is asked nothing more until it reads its messages again.
      if (programMessages_.Owes(window) ||
          programMessages_.Send(window, message, 0, size, ignored) == TProgramMessages::TOutcome::Unanswered)
        ++unanswered;
    }
  }
  // The log entry and the answer carry the same counts.
  auto counts = [&](TJsonObject& json) {
    json.Add("sent", static_cast<std::int64_t>(count)).Add("unanswered", static_cast<std::int64_t>(unanswered));
    json.Add("thumbnails", arrivals_.thumbnails - before.thumbnails);
    json.Add("livePreviews", arrivals_.livePreviews - before.livePreviews);
    json.Add("refused", arrivals_.refused - before.refused);
  };
  TJsonObject entry;
  entry.Add("kind", "requested").Add("message", MessageName(message)).AddWindow("window", window);
  counts(entry);
  log_.Write(std::move(entry));
  TJsonObject answer;
  answer.Add("ok", true);
  counts(answer);
  return answer.Text();
}

}  // namespace emu
