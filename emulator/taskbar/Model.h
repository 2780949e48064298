#pragma once
// What the taskbar process knows from the calls it received: per window its progress, overlay,
// toolbar, DWM attributes and bitmaps, and the tab groups. Apply decodes one call, checks it as
// the shell would, updates the state and describes the call for the log.

#include "Json.h"
#include "Packet.h"
#include "Protocol.h"
#include "ThumbButtons.h"

#include <map>
#include <set>
#include <vector>

namespace emu {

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
  TPixels livePreview;
  POINT liveOffset{};
};

struct TTabGroup {
  std::vector<HWND> tabs;  // in tab order
  HWND active = nullptr;
};

// What a call changed that the shell side has to act on.
struct TCallEffect {
  bool repaint = false;
  HWND invalidated = nullptr;  // DwmInvalidateIconicBitmaps: ask this window again
  HWND activated = nullptr;    // ActivateTab / SetActiveAlt
};

class TModel {
public:
  // Applies one call; the log entry gets its arguments, the result is the call's HRESULT.
  HRESULT Apply(TOp op, TPacketReader& packet, TJsonObject& log, TCallEffect& effect);

  const TWindowRecord* Find(HWND window) const;
  TWindowRecord& Record(HWND window) { return windows_[window]; }
  // The group whose main window this is; null when no tab is registered for it.
  const TTabGroup* GroupOf(HWND main) const;
  // The main window a tab is registered with; null when it is none's.
  HWND MainOf(HWND tab) const;
  bool AddedAsButton(HWND window) const { return added_.count(window) != 0; }
  bool DeletedAsButton(HWND window) const { return deleted_.count(window) != 0; }
  // Forgets windows that no longer exist.
  void Prune();
  // A new button starts with no taskbar state, as the shell's does: what the program sent
  // before is gone, and it sends it again when told the button was created. DWM's attributes
  // and bitmaps belong to the window, not the button, and stay.
  void ForgetTaskbarState(HWND window);

private:
  HRESULT ApplyButtons(TOp op, TPacketReader& packet, TJsonObject& log);
  HRESULT ApplyTab(TOp op, TPacketReader& packet, TJsonObject& log);
  HRESULT ApplyDwm(TOp op, TPacketReader& packet, TJsonObject& log, TCallEffect& effect);
  void RemoveTab(HWND tab);

  std::map<HWND, TWindowRecord> windows_;
  std::map<HWND, TTabGroup> groups_;
  std::set<HWND> added_;
  std::set<HWND> deleted_;
};

TJsonObject PixelsSummary(const TPixels& pixels);

}  // namespace emu
