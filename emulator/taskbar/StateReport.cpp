// The state report: what the taskbar shows, as JSON, for the control interface.

#include "Taskbar.h"

namespace emu {

namespace {

// Any value not listed reads as "none", including the 0 that StateJson passes for a window without
// a record.
const char* ProgressName(std::uint32_t state) {
  switch (state) {
    case TBPF_INDETERMINATE: return "indeterminate";
    case TBPF_NORMAL: return "normal";
    case TBPF_ERROR: return "error";
    case TBPF_PAUSED: return "paused";
    default: return "none";
  }
}

// A null record, such as a tab the model holds nothing for, gives every flag false and
// empty-picture summaries, so the "dwm" object keeps the same keys for every window.
TJsonObject DwmJson(const TWindowRecord* record) {
  TJsonObject json;
  json.Add("forceIconic", record && record->forceIconic).Add("hasIconicBitmap", record && record->hasIconicBitmap);
  json.Add("disallowPeek", record && record->disallowPeek);
  json.Add("thumbnail", PixelsSummary(record ? record->thumbnail : TPixels{}));
  json.Add("livePreview", PixelsSummary(record ? record->livePreview : TPixels{}));
  return json;
}

TJsonObject PropertiesJson(const TWindowProperties& properties) {
  TJsonObject json;
  json.Add("appId", properties.appId).Add("relaunchCommand", properties.relaunchCommand);
  json.Add("relaunchDisplayNameResource", properties.relaunchDisplayName);
  json.Add("relaunchIconResource", properties.relaunchIcon).Add("relaunchUsed", properties.RelaunchUsed());
  json.Add("preventPinning", properties.preventPinning);
  return json;
}

// The look is judged at the current tick, so two reports a moment apart can differ between
// "highlighted" and "flashing". A null flash reads "none" with zero flags, count and timeout. The
// "timeout" key carries rateMs.
TJsonObject FlashJson(const TFlash* flash) {
  TJsonObject json;
  const TFlashLook look = flash ? FlashLook(*flash, GetTickCount64()) : TFlashLook::None;
  json.Add("state", look == TFlashLook::None ? "none" : look == TFlashLook::Highlighted ? "highlighted" : "flashing");
  json.Add("flags", flash ? flash->flags : 0u).Add("count", flash ? flash->count : 0u);
  json.Add("timeout", flash ? flash->rateMs : 0u);
  return json;
}

// The application id a group key holds; empty for a group of an executable.
std::wstring AppIdOfKey(const std::wstring& key) { return key.rfind(L"id:", 0) == 0 ? key.substr(3) : std::wstring(); }

}  // namespace

// Builds the groups, then one entry per button, then the popup, and joins them under one object.
// Layout rects are indexed by group, not by button, so every button of one group reports its
// group's rects.
std::string TTaskbar::StateJson() const {
  const TStripLayout layout = StripLayoutNow();
  RECT stripRect{};
  GetWindowRect(Strip(), &stripRect);
  // The strip layout above was sized from Groups().size(), so layout.buttons[g] lines up with
  // groups[g].
  const std::vector<TGroup> groups = Groups();
  TJsonArray groupsJson;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    TJsonArray windows;
    for (std::size_t member : groups[g].members)
      windows.AddWindow(buttons_[member].window);
    TJsonObject json;
    // "appId" is empty for a group keyed by its executable, since AppIdOfKey strips only an "id:"
    // prefix.
    json.Add("appId", AppIdOfKey(groups[g].key)).Add("windows", windows).Add("rect", RectJson(layout.buttons[g].button));
    groupsJson.Add(json);
  }
  TJsonArray buttons;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TButton& button = buttons_[i];
    const int group = GroupIndexOf(button.window);
    const HWND stateWindow = StateWindowOf(button.window);
    // Progress, overlay, toolbar, tooltip, clip and "dwm" all come from the state window's record.
    // Only "windowProperties" reads the button window's own record.
    const TWindowRecord* record = model_.Find(stateWindow);
    TJsonObject json;
    json.AddWindow("window", button.window).Add("title", button.title).Add("pid", static_cast<std::uint32_t>(button.processId));
    json.AddWindow("stateWindow", stateWindow).Add("minimized", IsIconic(button.window) != FALSE);
    TJsonObject progress;
    // Without a record the progress reads "none" with 0 completed of 0.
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
        // The icon is reported only as present or absent, not as pixels.
        entry.Add("bitmap", item.bitmap).Add("icon", !item.icon.Empty());
        toolbarButtons.Add(entry);
      }
    TJsonObject toolbar;
    toolbar.Add("adds", record ? record->toolbarAdds : 0);
    toolbar.Add("images", static_cast<std::uint32_t>(record ? record->images.size() : 0));
    toolbar.Add("buttons", toolbarButtons);
    json.Add("toolbar", toolbar);
    TJsonArray tabs;
    // Tabs come from the state window's tab group. Each title is read live from the tab's window
    // text, cut to 255 characters. Each tab's "dwm" comes from the tab's own record.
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
    if (record && record->hasClip)
      json.Add("clip", RectJson(record->clip));
    else
      json.AddNull("clip");
    json.Add("flash", FlashJson(FlashOf(button.window)));
    json.Add("group", group).Add("appId", AppIdOfKey(button.group));
    json.Add("processAppId", model_.ProcessAppId(button.processId));
    const TWindowRecord* own = model_.Find(button.window);
    json.Add("windowProperties", PropertiesJson(own ? own->properties : TWindowProperties{}));
    json.Add("dwm", DwmJson(record));
    // Looked up by the button's group key. A group with no jump list reports an empty list rather
    // than null.
    const std::vector<TJumpCategory>* jumpList = model_.JumpListOf(button.group);
    json.Add("jumpList", JumpListJson(jumpList ? *jumpList : std::vector<TJumpCategory>{}));
    const TButtonLayout& place = layout.buttons[static_cast<std::size_t>(group)];
    json.Add("rect", RectJson(place.button)).Add("iconRect", RectJson(place.icon)).Add("overlayRect", RectJson(place.overlay));
    buttons.Add(json);
  }

  TJsonObject popup;
  popup.Add("open", popupState_.button != nullptr).AddWindow("button", popupState_.button);
  // Where it is on the screen, so a picture can be cut to it.
  RECT popupRect{};
  // The popup window's rect is read only while a popup is open; otherwise the report carries an
  // all-zero rect.
  if (popupState_.button) GetWindowRect(Popup(), &popupRect);
  popup.Add("rect", RectJson(popupRect));
  popup.Add("hover", popupState_.hover);
  TJsonArray thumbnails;
  const TPopupLayout popupLayout = PopupLayoutNow();
  for (std::size_t i = 0; i < popupState_.thumbnails.size(); ++i) {
    const TThumbnail& thumbnail = popupState_.thumbnails[i];
    TJsonObject entry;
    entry.AddWindow("window", thumbnail.window).Add("tab", thumbnail.isTab).Add("title", thumbnail.title);
    entry.Add("picture", PixelsSummary(thumbnail.picture)).Add("tooltip", ThumbnailTooltip(thumbnail));
    // Where the picture is drawn inside its cell, fitted from the picture's own width and height.
    entry.Add("pictureRect", RectJson(FitPicture(popupLayout.thumbnails[i].picture, thumbnail.picture.width,
                                                  thumbnail.picture.height)));
    thumbnails.Add(entry);
  }
  popup.Add("thumbnails", thumbnails);
  TJsonArray toolbarRects;
  for (const RECT& rect : popupLayout.toolbar) toolbarRects.Add(RectJson(rect));
  popup.Add("toolbarRects", toolbarRects);
  popup.Add("peekVisible", IsWindowVisible(Peek()) != FALSE);
  const int hover = popupState_.hover;
  // Present only while the hover index names an existing thumbnail. The -1 that Hover gets on
  // mouse leave gives null.
  if (hover >= 0 && static_cast<std::size_t>(hover) < popupState_.thumbnails.size()) {
    TJsonObject tooltip;
    tooltip.Add("text", ThumbnailTooltip(popupState_.thumbnails[static_cast<std::size_t>(hover)]));
    tooltip.Add("rect", RectJson(ThumbnailTooltipRect(popupLayout, static_cast<std::size_t>(hover))));
    popup.Add("thumbnailTooltip", tooltip);
  } else {
    popup.AddNull("thumbnailTooltip");
  }
  // TooltipButton returns a button only when the hovered toolbar button is visible, has
  // THB_TOOLTIP in its mask and has non-empty text.
  if (const TThumbButtonData* tipped = TooltipButton()) {
    TJsonObject tooltip;
    tooltip.Add("text", tipped->tip).Add("rect", RectJson(TooltipRect(popupLayout)));
    popup.Add("tooltip", tooltip);
  } else {
    popup.AddNull("tooltip");
  }

  TJsonObject state;
  state.Add("ok", true).AddWindow("strip", Strip()).Add("stripRect", RectJson(stripRect));
  state.Add("buttons", buttons).Add("groups", groupsJson).Add("popup", popup).Add("jumpMenu", JumpMenuJson());
  return state.Text();
}

}  // namespace emu
