/*
 * Keeps the taskbar's state per window, per tab group and per application key, and changes it from
 * requests. Apply reads each operation's fields from the packet and adds them to the log entry
 * before checking them and updating the records; it returns the HRESULT for the caller and sets
 * effect for repaints, activation or invalidation. Calls that act on a button go through
 * ButtonRecord, which refuses windows without one, while ButtonMade and ButtonGone reset a
 * button's state as it comes and goes. Prune drops what belongs to destroyed windows and ended
 * processes, and the jump menu reads jump lists and reported documents through JumpListOf and
 * KnownItems.
 */
#include "Model.h"

#include "ShellSettings.h"

#include <algorithm>
#include <cstring>
#include <dwmapi.h>
#include <initguid.h>
#include <propkey.h>

namespace emu {

namespace {

// Only the five single TBPF values pass; combinations of them are refused.
bool ValidProgressState(std::uint32_t state) {
  return state == TBPF_NOPROGRESS || state == TBPF_INDETERMINATE || state == TBPF_NORMAL || state == TBPF_ERROR ||
         state == TBPF_PAUSED;
}

TJsonObject ButtonJson(const TThumbButtonData& button) {
  TJsonObject json;
  json.Add("mask", button.mask).Add("id", button.id).Add("bitmap", button.bitmap);
  json.Add("icon", PixelsSummary(button.icon)).Add("tip", button.tip).Add("flags", button.flags);
  return json;
}

// Only the parts the mask names change; the id picks the button.
void UpdateButton(TThumbButtonData& target, const TThumbButtonData& source) {
  // For example, a mask of THB_TOOLTIP | THB_FLAGS changes only tip and flags. The target's mask
  // gathers every part ever set.
  if (source.mask & THB_BITMAP) target.bitmap = source.bitmap;
  if (source.mask & THB_ICON) target.icon = source.icon;
  if (source.mask & THB_TOOLTIP) target.tip = source.tip;
  if (source.mask & THB_FLAGS) target.flags = source.flags;
  target.mask |= source.mask;
}

std::wstring OptionalString(TPacketReader& packet, bool& present) {
  // The string after the flag byte is read even when the flag says absent, so the fields after it
  // stay in place. An absent value still returns what was read.
  present = packet.Get<std::uint8_t>() != 0;
  return packet.GetString();
}

// The window property the key names; null for a key the taskbar does not act on.
std::wstring* StringProperty(TWindowProperties& properties, const PROPERTYKEY& key) {
  // PreventPinning is not a string and gets null here; ApplyShell stores it as a flag.
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_ID)) return &properties.appId;
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_RelaunchCommand)) return &properties.relaunchCommand;
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_RelaunchDisplayNameResource)) return &properties.relaunchDisplayName;
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_RelaunchIconResource)) return &properties.relaunchIcon;
  return nullptr;
}

// Null marks a key that ApplyShell refuses, and the log then names it unknown.
const char* PropertyName(const PROPERTYKEY& key) {
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_ID)) return "AppUserModel_ID";
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_RelaunchCommand)) return "AppUserModel_RelaunchCommand";
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_RelaunchDisplayNameResource))
    return "AppUserModel_RelaunchDisplayNameResource";
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_RelaunchIconResource)) return "AppUserModel_RelaunchIconResource";
  if (IsEqualPropertyKey(key, PKEY_AppUserModel_PreventPinning)) return "AppUserModel_PreventPinning";
  return nullptr;
}

}  // namespace

// True also when the window owns the foreground window, directly or through a chain of owners,
// such as a dialog it opened.
bool IsInFront(HWND window) {
  // The owner chain by hand: GA_ROOTOWNER follows the owners of popup windows only.
  for (HWND front = GetForegroundWindow(); front; front = GetWindow(front, GW_OWNER))
    if (front == window) return true;
  return false;
}

TFlashLook FlashLook(const TFlash& flash, ULONGLONG now) {
  if (!flash.active) return TFlashLook::None;
  // A rate of 0 uses the caret blink time, and the max with 1 keeps the division defined if that
  // is 0 too.
  const ULONGLONG rate = flash.rateMs ? flash.rateMs : GetCaretBlinkTime();
  // halves counts half cycles. At 500 ms each, a window flashed with count 3 and no timer flag is
  // lit, unlit, lit and so on for 3000 ms, then stays highlighted.
  const ULONGLONG halves = (now - flash.started) / std::max<ULONGLONG>(rate, 1);
  // Without a timer flag the button flashes `count` times, then stays highlighted.
  if (!(flash.flags & FLASHW_TIMER) && halves >= 2ull * flash.count) return TFlashLook::Highlighted;
  return halves % 2 == 0 ? TFlashLook::Lit : TFlashLook::Unlit;
}

TJsonObject PixelsSummary(const TPixels& pixels) {
  TJsonObject json;
  json.Add("width", pixels.width).Add("height", pixels.height);
  return json;
}

const TWindowRecord* TModel::Find(HWND window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

const TTabGroup* TModel::GroupOf(HWND main) const {
  const auto found = groups_.find(main);
  // A group whose tabs are all still pending counts as none.
  return found == groups_.end() || found->second.tabs.empty() ? nullptr : &found->second;
}

HWND TModel::MainOf(HWND tab) const {
  for (const auto& [main, group] : groups_)
    for (const std::vector<HWND>* tabs : {&group.tabs, &group.pending})
      if (std::find(tabs->begin(), tabs->end(), tab) != tabs->end()) return main;
  return nullptr;
}

void TModel::RemoveTab(HWND tab) {
  for (auto& [main, group] : groups_) {
    // Every group is cleaned, so the tab ends in none; a group whose active tab is removed is left
    // without one.
    std::erase(group.tabs, tab);
    std::erase(group.pending, tab);
    if (group.active == tab) group.active = nullptr;
  }
}

void TModel::Prune() {
  // Windows that no longer exist lose their records, tabs and group membership, and a group goes
  // with its main window.
  std::erase_if(windows_, [](const auto& entry) { return !IsWindow(entry.first); });
  for (auto& [main, group] : groups_) {
    std::erase_if(group.tabs, [](HWND tab) { return !IsWindow(tab); });
    std::erase_if(group.pending, [](HWND tab) { return !IsWindow(tab); });
  }
  std::erase_if(groups_, [](const auto& entry) { return !IsWindow(entry.first); });
  std::erase_if(added_, [](HWND window) { return !IsWindow(window); });
  std::erase_if(buttons_, [](HWND window) { return !IsWindow(window); });
  std::erase_if(deleted_, [](HWND window) { return !IsWindow(window); });
  // An app id stays only while its process runs. Anything other than a timeout, whether an exit or
  // a failed wait, drops it.
  std::erase_if(processAppIds_, [](const auto& entry) {
    return WaitForSingleObject(entry.second.process.get(), 0) != WAIT_TIMEOUT;
  });
}

void TModel::ButtonMade(HWND window) {
  // Both calls forget the button's state, so a window whose button is recreated starts with no
  // progress, overlay or toolbar.
  buttons_.insert(window);
  ForgetTaskbarState(window);
}

void TModel::ButtonGone(HWND window) {
  buttons_.erase(window);
  ForgetTaskbarState(window);
}

TWindowRecord* TModel::ButtonRecord(HWND window, TJsonObject& log) {
  // Only a window with a button gets its record; for any other window the call is logged as
  // forgotten. Callers then accept it without effect, except ThumbBarAddButtons, which refuses it.
  if (buttons_.count(window)) return &Record(window);
  log.Add("forgotten", true);
  return nullptr;
}

// Drops the window's tab group as a main window and resets its record to defaults. It keeps only
// the DWM flags, bitmaps, thumbnail request and window properties, which belong to the window
// rather than to its button. Progress, overlay, tooltip, clip, toolbar and flash start over, so a
// toolbar can be added again.
void TModel::ForgetTaskbarState(HWND window) {
  groups_.erase(window);
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  TWindowRecord fresh;
  const TWindowRecord& old = found->second;
  fresh.forceIconic = old.forceIconic;
  fresh.hasIconicBitmap = old.hasIconicBitmap;
  fresh.disallowPeek = old.disallowPeek;
  fresh.thumbnail = old.thumbnail;
  fresh.thumbnailRequest = old.thumbnailRequest;
  fresh.livePreview = old.livePreview;
  fresh.liveOffset = old.liveOffset;
  fresh.properties = old.properties;
  found->second = std::move(fresh);
}

std::wstring TModel::ProcessAppId(DWORD processId) const {
  const auto found = processAppIds_.find(processId);
  // Empty when the process set no id or has been pruned.
  return found == processAppIds_.end() ? std::wstring() : found->second.id;
}

bool TModel::AnyFlashing() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& entry) { return entry.second.flash.active; });
}

HRESULT TModel::Apply(TOp op, DWORD caller, TPacketReader& packet, TJsonObject& log, TCallEffect& effect) {
  // Every operation asks for a repaint, refused ones included.
  effect.repaint = true;
  switch (op) {
    case TOp::HrInit:
      return S_OK;
    case TOp::AddTab:
    case TOp::DeleteTab:
    case TOp::ActivateTab:
    case TOp::SetActiveAlt: {
      const HWND window = packet.GetWindow();
      log.AddWindow("window", window);
      // A window is in at most one of added_ and deleted_, and the last call wins.
      if (op == TOp::AddTab) {
        added_.insert(window);
        deleted_.erase(window);
      } else if (op == TOp::DeleteTab) {
        deleted_.insert(window);
        added_.erase(window);
      } else {
        effect.activated = window;
      }
      return S_OK;
    }
    case TOp::MarkFullscreenWindow: {
      const HWND window = packet.GetWindow();
      const auto fullscreen = packet.Get<std::int32_t>();
      log.AddWindow("window", window).Add("fullscreen", fullscreen != 0);
      // Recorded whether or not the window has a button.
      Record(window).fullscreen = fullscreen != 0;
      return S_OK;
    }
    case TOp::SetProgressValue: {
      const HWND window = packet.GetWindow();
      const auto completed = packet.Get<std::uint64_t>();
      const auto total = packet.Get<std::uint64_t>();
      log.AddWindow("window", window).Add("completed", completed).Add("total", total);
      TWindowRecord* button = ButtonRecord(window, log);
      if (!button) return S_OK;
      TWindowRecord& record = *button;
      record.completed = completed;
      record.total = total;
      // As the shell does: a value shows a normal bar unless an error or a pause is showing.
      if (record.progressState == TBPF_NOPROGRESS || record.progressState == TBPF_INDETERMINATE)
        record.progressState = TBPF_NORMAL;
      return S_OK;
    }
    case TOp::SetProgressState: {
      const HWND window = packet.GetWindow();
      const auto state = packet.Get<std::uint32_t>();
      log.AddWindow("window", window).Add("state", state);
      // An invalid state is refused before the button check, even for a window without a button.
      if (!ValidProgressState(state)) return E_INVALIDARG;
      TWindowRecord* button = ButtonRecord(window, log);
      if (!button) return S_OK;
      TWindowRecord& record = *button;
      record.progressState = state;
      // Clearing the state zeroes the values with it.
      if (state == TBPF_NOPROGRESS) record.completed = record.total = 0;
      return S_OK;
    }
    case TOp::ThumbBarAddButtons:
    case TOp::ThumbBarUpdateButtons:
    case TOp::ThumbBarSetImageList:
      return ApplyButtons(op, packet, log);
    case TOp::RegisterTab:
    case TOp::UnregisterTab:
    case TOp::SetTabOrder:
    case TOp::SetTabActive:
    case TOp::SetTabProperties:
      return ApplyTab(op, packet, log);
    case TOp::SetOverlayIcon: {
      const HWND window = packet.GetWindow();
      const auto handle = packet.Get<std::uint64_t>();
      TPixels icon = packet.GetPixels();
      bool hasDescription = false;
      std::wstring description = OptionalString(packet, hasDescription);
      log.AddWindow("window", window).Add("icon", handle).Add("pixels", PixelsSummary(icon));
      if (hasDescription)
        log.Add("description", description);
      else
        log.AddNull("description");
      // A handle that is not an icon removes nothing and shows nothing: refused.
      if (handle && icon.Empty()) return E_INVALIDARG;
      TWindowRecord* button = ButtonRecord(window, log);
      if (!button) return S_OK;
      TWindowRecord& record = *button;
      // Handle 0 removes the overlay, though the pixels and description that were read are still
      // stored.
      record.hasOverlay = handle != 0;
      record.overlay = std::move(icon);
      record.overlayDescription = std::move(description);
      return S_OK;
    }
    case TOp::SetThumbnailTooltip: {
      const HWND window = packet.GetWindow();
      bool present = false;
      std::wstring tip = OptionalString(packet, present);
      log.AddWindow("window", window);
      if (present)
        log.Add("tip", tip);
      else
        log.AddNull("tip");
      // An absent tooltip stores the string that was read in its place.
      if (TWindowRecord* button = ButtonRecord(window, log)) button->tooltip = std::move(tip);
      return S_OK;
    }
    case TOp::SetThumbnailClip: {
      const HWND window = packet.GetWindow();
      const bool present = packet.Get<std::uint8_t>() != 0;
      const RECT clip = packet.Get<RECT>();
      log.AddWindow("window", window);
      if (present) {
        log.Add("clip", RectJson(clip));
      } else {
        log.AddNull("clip");
      }
      TWindowRecord* button = ButtonRecord(window, log);
      if (!button) return S_OK;
      // The clip is stored even when absent; hasClip alone says whether it applies.
      button->hasClip = present;
      button->clip = clip;
      return S_OK;
    }
    case TOp::DwmSetWindowAttribute:
    case TOp::DwmSetIconicThumbnail:
    case TOp::DwmSetIconicLivePreviewBitmap:
    case TOp::DwmInvalidateIconicBitmaps:
      return ApplyDwm(op, packet, log, effect);
    case TOp::SetProcessAppId:
    case TOp::SetWindowProperty:
    case TOp::FlashWindow:
      return ApplyShell(op, caller, packet, log);
    case TOp::CommitJumpList:
    case TOp::DeleteJumpList:
    case TOp::AddToRecentDocs:
      return ApplyJumpList(op, packet, log);
    // These operations do not belong to the model and are refused with E_INVALIDARG, as is any
    // value that no case names.
    case TOp::Control:
    case TOp::ControlReply:
    case TOp::CallPiece:
    case TOp::WindowHidden:
      break;
  }
  return E_INVALIDARG;
}

HRESULT TModel::ApplyButtons(TOp op, TPacketReader& packet, TJsonObject& log) {
  const HWND window = packet.GetWindow();
  log.AddWindow("window", window);
  if (op == TOp::ThumbBarSetImageList) {
    const auto handle = packet.Get<std::uint64_t>();
    const auto count = packet.Get<std::uint32_t>();
    std::vector<TPixels> images;
    // count images are read from the packet, and the list replaces the old one whole.
    for (std::uint32_t i = 0; i < count; ++i) images.push_back(packet.GetPixels());
    log.Add("imageList", handle).Add("count", count);
    if (TWindowRecord* button = ButtonRecord(window, log)) button->images = std::move(images);
    return S_OK;
  }

  const auto count = packet.Get<std::uint32_t>();
  const bool readable = packet.Get<std::uint8_t>() != 0;
  log.Add("count", count);
  // An unreadable button array carries no buttons and is refused.
  if (!readable) {
    log.AddNull("buttons");
    return E_INVALIDARG;
  }
  std::vector<TThumbButtonData> buttons;
  TJsonArray json;
  for (std::uint32_t i = 0; i < count; ++i) {
    buttons.push_back(GetThumbButton(packet));
    json.Add(ButtonJson(buttons.back()));
  }
  log.Add("buttons", json);

  TWindowRecord* button = ButtonRecord(window, log);
  if (op == TOp::ThumbBarAddButtons) {
    // A window without a button takes no toolbar, and a button's toolbar is fixed once added.
    if (!button || button->toolbarAdded || count < 1 || count > 7) return E_INVALIDARG;
    button->toolbar = std::move(buttons);
    button->toolbarAdded = true;
    ++button->toolbarAdds;
    return S_OK;
  }
  if (!button) return S_OK;
  TWindowRecord& record = *button;
  // Only the buttons added can change: an update of another id is ignored.
  for (const TThumbButtonData& update : buttons) {
    // Each update goes to the toolbar button with the same id, or to the first such button when
    // ids repeat.
    auto target = std::find_if(record.toolbar.begin(), record.toolbar.end(),
                               [&](const TThumbButtonData& button) { return button.id == update.id; });
    if (target != record.toolbar.end()) UpdateButton(*target, update);
  }
  return S_OK;
}

HRESULT TModel::ApplyTab(TOp op, TPacketReader& packet, TJsonObject& log) {
  const HWND tab = packet.GetWindow();
  log.AddWindow("tab", tab);
  switch (op) {
    case TOp::RegisterTab: {
      const HWND main = packet.GetWindow();
      log.AddWindow("main", main);
      if (!IsWindow(tab) || !IsWindow(main)) return E_INVALIDARG;
      // Registering again moves the tab: it leaves any earlier group and waits as pending until
      // SetTabOrder places it.
      RemoveTab(tab);
      groups_[main].pending.push_back(tab);
      return S_OK;
    }
    case TOp::UnregisterTab: {
      if (!MainOf(tab)) return E_INVALIDARG;
      RemoveTab(tab);
      return S_OK;
    }
    case TOp::SetTabOrder: {
      const HWND before = packet.GetWindow();
      log.AddWindow("insertBefore", before);
      const HWND main = MainOf(tab);
      if (!main) return E_INVALIDARG;
      // Both registered, in one group; before a tab not yet placed, last.
      if (before && MainOf(before) != main) return E_INVALIDARG;
      TTabGroup& group = groups_[main];
      std::erase(group.tabs, tab);
      std::erase(group.pending, tab);
      // find gives end for a null before or for a pending one, so the tab goes last. With tabs A,
      // B, placing C before B gives A, C, B.
      group.tabs.insert(std::find(group.tabs.begin(), group.tabs.end(), before), tab);
      return S_OK;
    }
    case TOp::SetTabActive: {
      const HWND main = packet.GetWindow();
      const auto reserved = packet.Get<std::uint32_t>();
      log.AddWindow("main", main).Add("reserved", reserved);
      // A null tab is allowed and clears the group's active tab; groups_[main] creates the group
      // if needed.
      if ((tab && MainOf(tab) != main) || reserved != 0) return E_INVALIDARG;
      groups_[main].active = tab;
      return S_OK;
    }
    default: {
      const auto flags = packet.Get<std::uint32_t>();
      log.Add("flags", flags);
      // SetTabProperties stores the flags unchecked on the tab's own record.
      Record(tab).tabProperties = flags;
      return S_OK;
    }
  }
}

HRESULT TModel::ApplyDwm(TOp op, TPacketReader& packet, TJsonObject& log, TCallEffect& effect) {
  const HWND window = packet.GetWindow();
  log.AddWindow("window", window);
  switch (op) {
    case TOp::DwmSetWindowAttribute: {
      const auto attribute = packet.Get<std::uint32_t>();
      const std::vector<std::uint8_t> value = packet.GetBytes();
      log.Add("attribute", attribute).Add("size", static_cast<std::uint32_t>(value.size()));
      // Only the three BOOL attributes map to a flag; any other attribute is logged and accepted
      // at any size.
      bool* flag = nullptr;
      TWindowRecord& record = Record(window);
      if (attribute == DWMWA_FORCE_ICONIC_REPRESENTATION) flag = &record.forceIconic;
      if (attribute == DWMWA_HAS_ICONIC_BITMAP) flag = &record.hasIconicBitmap;
      if (attribute == DWMWA_DISALLOW_PEEK) flag = &record.disallowPeek;
      // Four bytes are read as a BOOL for the log, whatever the attribute.
      if (value.size() == sizeof(BOOL)) {
        BOOL number;
        std::memcpy(&number, value.data(), sizeof number);
        log.Add("value", static_cast<std::int64_t>(number));
        if (flag) *flag = number != 0;
      }
      // The BOOL attributes take exactly a BOOL.
      return flag && value.size() != sizeof(BOOL) ? E_INVALIDARG : S_OK;
    }
    case TOp::DwmSetIconicThumbnail:
    case TOp::DwmSetIconicLivePreviewBitmap: {
      const auto handle = packet.Get<std::uint64_t>();
      log.Add("bitmap", handle);
      bool hasOffset = false;
      POINT offset{};
      if (op == TOp::DwmSetIconicLivePreviewBitmap) {
        // The offset is read even when absent, so the fields after it stay in place, and it is
        // stored either way.
        hasOffset = packet.Get<std::uint8_t>() != 0;
        offset = packet.Get<POINT>();
        if (hasOffset) {
          TJsonObject point;
          point.Add("x", static_cast<int>(offset.x)).Add("y", static_cast<int>(offset.y));
          log.Add("offset", point);
        } else {
          log.AddNull("offset");
        }
      }
      const auto flags = packet.Get<std::uint32_t>();
      const auto bitsPerPixel = packet.Get<std::uint16_t>();
      TPixels pixels = packet.GetPixels();
      log.Add("flags", flags).Add("bitsPerPixel", bitsPerPixel).Add("pixels", PixelsSummary(pixels));
      // DWM takes 32-bit bitmaps, and a thumbnail no larger than it last asked for.
      if (pixels.Empty() || bitsPerPixel != 32) return E_INVALIDARG;
      TWindowRecord& record = Record(window);
      // With a 200 by 120 request on record, a 220 by 100 thumbnail is refused. With no request
      // any size passes, and live previews are never size-checked.
      if (op == TOp::DwmSetIconicThumbnail && record.thumbnailRequest &&
          (pixels.width > record.thumbnailRequest->cx || pixels.height > record.thumbnailRequest->cy))
        return E_INVALIDARG;
      if (op == TOp::DwmSetIconicThumbnail) {
        record.thumbnail = std::move(pixels);
      } else {
        record.livePreview = std::move(pixels);
        record.liveOffset = offset;
      }
      return S_OK;
    }
    default:
      // DwmInvalidateIconicBitmaps only reports the window in effect.invalidated.
      effect.invalidated = window;
      return S_OK;
  }
}

HRESULT TModel::ApplyShell(TOp op, DWORD caller, TPacketReader& packet, TJsonObject& log) {
  if (op == TOp::SetProcessAppId) {
    std::wstring id = packet.GetString();
    log.Add("appId", id);
    // SYNCHRONIZE is all Prune needs to see the caller's process end. A process that cannot be
    // opened is refused, and a later call replaces the id.
    TKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, caller));
    if (!process) return E_INVALIDARG;
    processAppIds_[caller] = {std::move(process), std::move(id)};
    return S_OK;
  }
  const HWND window = packet.GetWindow();
  log.AddWindow("window", window);
  if (op == TOp::FlashWindow) {
    TFlash flash;
    flash.flags = packet.Get<std::uint32_t>();
    flash.count = packet.Get<std::uint32_t>();
    flash.rateMs = packet.Get<std::uint32_t>();
    log.Add("flags", flash.flags).Add("count", flash.count).Add("timeout", flash.rateMs);
    if (!IsWindow(window)) return E_INVALIDARG;
    // Each call replaces the window's flash: one without FLASHW_TRAY (FLASHW_STOP among them)
    // ends the button's.
    flash.active = (flash.flags & FLASHW_TRAY) != 0;
    flash.started = GetTickCount64();
    // leftForeground records whether the window was behind another when the flash began.
    flash.leftForeground = GetForegroundWindow() != window;
    Record(window).flash = flash;
    return S_OK;
  }
  PROPERTYKEY key;
  key.fmtid = packet.Get<GUID>();
  key.pid = packet.Get<std::uint32_t>();
  const auto kind = packet.Get<TPropertyKind>();
  std::wstring text = packet.GetString();
  const bool flag = packet.Get<std::uint8_t>() != 0;
  const char* name = PropertyName(key);
  log.Add("key", name ? name : "unknown");
  // The value is logged by its kind before the key and the window are checked.
  if (kind == TPropertyKind::Empty) log.AddNull("value");
  if (kind == TPropertyKind::String) log.Add("value", text);
  if (kind == TPropertyKind::Bool) log.Add("value", flag);
  if (!name || !IsWindow(window)) return E_INVALIDARG;
  TWindowProperties& properties = Record(window).properties;
  if (std::wstring* target = StringProperty(properties, key)) {
    // String keys refuse a bool; an Empty value stores the text read with it.
    if (kind == TPropertyKind::Bool) return E_INVALIDARG;
    *target = std::move(text);
    // The pinning rule is read when the id is set: one set later waits for the id to be set again.
    if (target == &properties.appId) properties.preventPinning = !target->empty() && properties.preventPinningSet;
  } else {
    // PreventPinning refuses a string; an Empty value stores the flag read with it.
    if (kind == TPropertyKind::String) return E_INVALIDARG;
    // For example, PreventPinning set true and then an id "X" sets preventPinning. If the id is
    // set first, preventPinning stays false until the id is set again, and an empty id clears it.
    properties.preventPinningSet = flag;
  }
  return S_OK;
}

}  // namespace emu

namespace emu {

namespace {

// Any kind other than separator and file reports as link.
const char* ItemKindName(TJumpItemKind kind) {
  switch (kind) {
    case TJumpItemKind::Separator: return "separator";
    case TJumpItemKind::File: return "file";
    default: return "link";
  }
}

const char* CategoryKindName(TJumpCategoryKind kind) {
  switch (kind) {
    case TJumpCategoryKind::Known: return "known";
    case TJumpCategoryKind::Tasks: return "tasks";
    default: return "custom";
  }
}

}  // namespace

TJsonObject JumpItemJson(const TJumpItem& item) {
  TJsonObject json;
  json.Add("kind", ItemKindName(item.kind)).Add("title", item.title).Add("path", item.path);
  json.Add("arguments", item.arguments).Add("description", item.description).Add("icon", item.iconPath);
  json.Add("iconIndex", static_cast<std::int64_t>(item.iconIndex)).Add("workingDirectory", item.workingDirectory);
  return json;
}

TJsonArray JumpListJson(const std::vector<TJumpCategory>& categories) {
  TJsonArray json;
  for (const TJumpCategory& category : categories) {
    TJsonObject entry;
    entry.Add("kind", CategoryKindName(category.kind)).Add("title", category.title);
    // Custom and Tasks categories, and any known value other than these two, report an empty
    // string.
    entry.Add("known", category.known == KDC_FREQUENT ? "frequent" : category.known == KDC_RECENT ? "recent" : "");
    TJsonArray items;
    for (const TJumpItem& item : category.items) items.Add(JumpItemJson(item));
    entry.Add("items", items);
    json.Add(entry);
  }
  return json;
}

const std::vector<TJumpCategory>* TModel::JumpListOf(const std::wstring& appKey) const {
  // Null for a key never committed or since deleted.
  const auto found = jumpLists_.find(appKey);
  return found == jumpLists_.end() ? nullptr : &found->second;
}

// Shown while the user lets the shell track recent items, and only of the types registered to
// the application, whenever they were reported.
std::vector<TJumpItem> TModel::KnownItems(const std::wstring& appKey, std::uint32_t known) const {
  const auto found = documents_.find(appKey);
  if (found == documents_.end() || !RecentItemsTracked()) return {};
  // Sorted on a copy: Frequent by uses, most first, then newest, and Recent by newest alone. With
  // A used 3 times and reported first, and B used once and reported later, Frequent lists A, B and
  // Recent lists B, A.
  std::vector<TRecentDocument> documents = found->second;
  std::stable_sort(documents.begin(), documents.end(), [&](const TRecentDocument& a, const TRecentDocument& b) {
    if (known == KDC_FREQUENT && a.uses != b.uses) return a.uses > b.uses;
    return a.order > b.order;
  });
  std::vector<TJumpItem> items;
  for (const TRecentDocument& document : documents) {
    // Documents of types not registered to the app stay in documents_ and are only left out of the
    // list.
    if (!FileTypeRegisteredTo(document.path, appKey)) continue;
    TJumpItem item;
    item.kind = TJumpItemKind::File;
    item.path = document.path;
    const std::size_t slash = document.path.find_last_of(L"\\/");
    // The title is the name after the last slash or backslash, so C:\docs\a.txt shows as a.txt.
    item.title = slash == std::wstring::npos ? document.path : document.path.substr(slash + 1);
    items.push_back(std::move(item));
  }
  return items;
}

void TModel::RemoveJumpItem(const std::wstring& appKey, const TJumpItem& item) {
  // The item leaves every category of the app's committed list that holds a match.
  if (auto list = jumpLists_.find(appKey); list != jumpLists_.end())
    for (TJumpCategory& category : list->second)
      std::erase_if(category.items, [&](const TJumpItem& shown) { return SameJumpItem(shown, item); });
  // A file also leaves the reported documents, so it drops out of Frequent and Recent.
  if (item.kind == TJumpItemKind::File)
    if (auto documents = documents_.find(appKey); documents != documents_.end())
      std::erase_if(documents->second, [&](const TRecentDocument& document) {
        return SameJumpItem({.kind = TJumpItemKind::File, .path = document.path}, item);
      });
}

HRESULT TModel::ApplyJumpList(TOp op, TPacketReader& packet, TJsonObject& log) {
  const std::wstring key = packet.GetString();
  log.Add("appKey", key);
  // An empty key is refused for all three operations before anything else is read.
  if (key.empty()) return E_INVALIDARG;
  if (op == TOp::DeleteJumpList) {
    // Deleting drops the committed list only; the reported documents stay.
    jumpLists_.erase(key);
    return S_OK;
  }
  if (op == TOp::AddToRecentDocs) {
    const std::wstring path = packet.GetString();
    log.Add("path", path);
    // The user's privacy setting: nothing is tracked.
    if (!RecentItemsTracked()) {
      log.Add("tracked", false);
      return S_OK;
    }
    std::vector<TRecentDocument>& documents = documents_[key];
    auto found = std::find_if(documents.begin(), documents.end(), [&](const TRecentDocument& document) {
      return SameJumpItem({.kind = TJumpItemKind::File, .path = document.path}, {.kind = TJumpItemKind::File, .path = path});
    });
    // A new path enters with 0 uses and order 0, so the lines below give it 1 use, while a path
    // seen before gains a use. Either way it becomes the newest by documentOrder_.
    if (found == documents.end()) found = documents.insert(documents.end(), TRecentDocument{path, 0, 0});
    ++found->uses;
    found->order = ++documentOrder_;
    return S_OK;
  }
  // Committing replaces the app's whole list with the one read from the packet.
  std::vector<TJumpCategory> categories = GetJumpList(packet);
  log.Add("categories", JumpListJson(categories));
  jumpLists_[key] = std::move(categories);
  return S_OK;
}

}  // namespace emu
