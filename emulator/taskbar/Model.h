#pragma once
// What the taskbar process knows from the calls it received: per window its progress, overlay,
// toolbar, DWM attributes and bitmaps, and the tab groups. Apply decodes one call, checks it as
// the shell would, updates the state and describes the call for the log.

#include "Handles.h"
#include "Json.h"
#include "JumpLists.h"
#include "Packet.h"
#include "Protocol.h"
#include "ThumbButtons.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace emu {

// What a program set in the window's property store for the taskbar: they belong to the window,
// not to its button.
struct TWindowProperties {
  std::wstring appId;
  std::wstring relaunchCommand;
  std::wstring relaunchDisplayName;
  std::wstring relaunchIcon;
  bool preventPinningSet = false;  // as the program set it
  bool preventPinning = false;     // in force: as it was when the id was last set
  // Windows uses the relaunch keys only when both are set.
  bool RelaunchUsed() const { return !relaunchCommand.empty() && !relaunchDisplayName.empty(); }
};

// The last FlashWindowEx on the window that flashes its button (FLASHW_TRAY).
struct TFlash {
  bool active = false;
  std::uint32_t flags = 0;
  std::uint32_t count = 0;
  std::uint32_t rateMs = 0;
  ULONGLONG started = 0;
  bool leftForeground = false;  // not the foreground window at some time since it started
};

enum class TFlashLook { None, Lit, Unlit, Highlighted };

struct TWindowRecord {
  std::uint32_t progressState = 0;  // TBPFLAG
  std::uint64_t completed = 0;
  std::uint64_t total = 0;
  bool hasOverlay = false;
  TPixels overlay;
  std::wstring overlayDescription;
  bool toolbarAdded = false;
  int toolbarAdds = 0;
  std::vector<TThumbButtonData> toolbar;
  std::vector<TPixels> images;
  std::wstring tooltip;
  bool hasClip = false;
  RECT clip{};
  std::uint32_t tabProperties = 0;
  bool fullscreen = false;
  bool forceIconic = false;
  bool hasIconicBitmap = false;
  bool disallowPeek = false;
  TPixels thumbnail;
  std::optional<SIZE> thumbnailRequest;  // the size in the last WM_DWMSENDICONICTHUMBNAIL
  TPixels livePreview;
  POINT liveOffset{};  // from the window's frame
  TWindowProperties properties;
  TFlash flash;
};

struct TTabGroup {
  std::vector<HWND> tabs;  // shown, in tab order
  // Registered but not yet placed: the shell shows a tab only once SetTabOrder has placed it.
  std::vector<HWND> pending;
  HWND active = nullptr;
};

// What a call changed that the shell side has to act on.
struct TCallEffect {
  bool repaint = false;
  HWND invalidated = nullptr;  // DwmInvalidateIconicBitmaps: ask this window again
  HWND activated = nullptr;    // ActivateTab / SetActiveAlt
};

// How a flashing button looks at `now` (GetTickCount64): lit and unlit in turn at the flash's
// rate, and once a counted flash has run its count, highlighted until the window comes forward.
TFlashLook FlashLook(const TFlash& flash, ULONGLONG now);

// Whether the window is in front: the foreground window, or an owner of it (the forms of a
// program whose button belongs to its application window are owned by that window).
bool IsInFront(HWND window);
// A document the application opened (SHAddToRecentDocs): how often, and when last.
struct TRecentDocument {
  std::wstring path;
  int uses = 0;
  std::uint64_t order = 0;  // higher is more recent
};

class TModel {
public:
  // Applies one call; the log entry gets its arguments, the result is the call's HRESULT.
  HRESULT Apply(TOp op, DWORD caller, TPacketReader& packet, TJsonObject& log, TCallEffect& effect);

  const TWindowRecord* Find(HWND window) const;
  TWindowRecord& Record(HWND window) { return windows_[window]; }
  // The group whose main window this is; null when no tab is registered for it.
  const TTabGroup* GroupOf(HWND main) const;
  // The main window a tab is registered with (shown or not yet placed); null when it is none's.
  HWND MainOf(HWND tab) const;
  bool AddedAsButton(HWND window) const { return added_.count(window) != 0; }
  bool DeletedAsButton(HWND window) const { return deleted_.count(window) != 0; }
  // Forgets windows that no longer exist.
  void Prune();
  // The explicit application id the process set; empty when it set none.
  std::wstring ProcessAppId(DWORD processId) const;
  // Ends the flashing of the windows that have come to the foreground, as FLASHW_TIMERNOFG and
  // a counted flash do; isForeground(window) tells. True when a flash ended.
  template <class IsForeground>
  bool StopFlashesInForeground(IsForeground isForeground);
  bool AnyFlashing() const;
  // A new button starts with no taskbar state, as the shell's does: what the program sent
  // before (its tabs too) is gone, and it sends it again when told the button was created.
  // DWM's attributes and bitmaps belong to the window, not the button, and stay. Until a window has a button the
  // calls about it are forgotten (ThumbBarAddButtons refused), and when the button goes (the
  // window hidden) its state goes with it.
  void ButtonMade(HWND window);
  void ButtonGone(HWND window);

  // The jump list of an application's key; null when it committed none (or deleted it).
  const std::vector<TJumpCategory>* JumpListOf(const std::wstring& appKey) const;
  // The items of a known category (KDC_RECENT, newest first; KDC_FREQUENT, most used first).
  std::vector<TJumpItem> KnownItems(const std::wstring& appKey, std::uint32_t known) const;
  // Takes an item out of the application's list and its documents, as "Remove from this list" does.
  void RemoveJumpItem(const std::wstring& appKey, const TJumpItem& item);

private:
  struct TProcessAppId {
    TKernelHandle process;  // held, so the id is forgotten when the process ends
    std::wstring id;
  };
  HRESULT ApplyButtons(TOp op, TPacketReader& packet, TJsonObject& log);
  HRESULT ApplyTab(TOp op, TPacketReader& packet, TJsonObject& log);
  HRESULT ApplyDwm(TOp op, TPacketReader& packet, TJsonObject& log, TCallEffect& effect);
  HRESULT ApplyShell(TOp op, DWORD caller, TPacketReader& packet, TJsonObject& log);
  HRESULT ApplyJumpList(TOp op, TPacketReader& packet, TJsonObject& log);
  void RemoveTab(HWND tab);
  void ForgetTaskbarState(HWND window);
  // The record of the window's button; null, with the call logged as forgotten, when it has none.
  TWindowRecord* ButtonRecord(HWND window, TJsonObject& log);

  std::map<HWND, TWindowRecord> windows_;
  std::map<HWND, TTabGroup> groups_;
  std::set<HWND> added_;
  std::set<HWND> deleted_;
  std::set<HWND> buttons_;  // the windows that have a button now
  std::map<DWORD, TProcessAppId> processAppIds_;
  std::map<std::wstring, std::vector<TJumpCategory>> jumpLists_;
  std::map<std::wstring, std::vector<TRecentDocument>> documents_;
  std::uint64_t documentOrder_ = 0;
};

TJsonArray JumpListJson(const std::vector<TJumpCategory>& categories);
TJsonObject JumpItemJson(const TJumpItem& item);

template <class IsForeground>
bool TModel::StopFlashesInForeground(IsForeground isForeground) {
  bool stopped = false;
  for (auto& [window, record] : windows_) {
    TFlash& flash = record.flash;
    if (!flash.active) continue;
    const bool forward = isForeground(window);
    if (!forward) {
      flash.leftForeground = true;
      continue;
    }
    // Only FLASHW_TIMER alone flashes on in front, until FLASHW_STOP. A window flashed while it
    // was in front stops once it comes forward again.
    const bool untilForeground = (flash.flags & FLASHW_TIMERNOFG) != FLASHW_TIMER;
    if (untilForeground && flash.leftForeground) {
      flash.active = false;
      stopped = true;
    }
  }
  return stopped;
}

TJsonObject PixelsSummary(const TPixels& pixels);

}  // namespace emu
