#pragma once
// The taskbar process: a strip along the bottom of the screen with a button per window the
// Windows 7 taskbar would show, the thumbnail popup of one button, and the live preview. It
// takes the forwarded calls, sends the shell's messages to the programs (each logged; each
// waited for with a time limit, or not at all, so a hung program cannot hang the taskbar) and
// answers control commands.

#include "Layout.h"
#include "Log.h"
#include "Model.h"
#include "Pieces.h"
#include "ProgramMessages.h"

#include <map>
#include <string>
#include <vector>

namespace emu {

// A window's item on the taskbar. Items of one application id share a drawn button (TGroup).
struct TButton {
  HWND window = nullptr;
  std::wstring title;
  DWORD processId = 0;
  std::wstring executable;
  // The process's explicit id when the button was made: Windows does not regroup buttons that
  // exist when a process sets its id late.
  std::wstring processAppId;
  TPixels icon;
  std::wstring group;  // the key of its group (GroupKeyOf)
};

// One drawn button: the items of one application id, in the order their windows appeared.
struct TGroup {
  std::wstring key;
  std::vector<std::size_t> members;  // indices into the items
};

// One thumbnail of the open popup: a window, or a tab of one.
struct TThumbnail {
  HWND window = nullptr;
  bool isTab = false;
  std::wstring title;
  TPixels picture;  // the iconic bitmap or the window's own picture
};

// One line of the open jump list: a category's heading, an item, a separator, or the button's
// own "Close window".
struct TJumpRow {
  enum class Kind { Heading, Item, Separator, Close } kind = Kind::Item;
  std::wstring category;  // the heading the row sits under
  TJumpItem item;         // Item: what a click starts; Heading: its title
  RECT rect{};
};

struct TJumpMenu {
  HWND button = nullptr;  // null while closed
  std::wstring appKey;
  std::vector<TJumpRow> rows;
  int hover = -1;  // the row under the mouse
};

struct TPopup {
  HWND button = nullptr;       // the button's window; null while closed
  HWND stateWindow = nullptr;  // the window whose toolbar the popup shows
  std::vector<TThumbnail> thumbnails;
  int hover = -1;
  int toolbarHover = -1;   // the visible toolbar button whose tooltip shows
  bool openedByMouse = false;  // closes when the mouse leaves; one opened by a command stays
};

class TTaskbar {
public:
  explicit TTaskbar(const std::wstring& logPath);
  TTaskbar(const TTaskbar&) = delete;
  TTaskbar& operator=(const TTaskbar&) = delete;

  bool Create();
  int Run();

  // Control and reporting (Commands.cpp).
  std::string Command(const std::wstring& line);
  std::string StateJson() const;

  // Drawing (Painting.cpp), also used to read the drawing back without a screen.
  void PaintStrip(HDC dc) const;
  void PaintPopup(HDC dc) const;
  void PaintPeek(HDC dc) const;
  void PaintJumpMenu(HDC dc) const;

private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT StripMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT PopupMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ReceiveCopyData(HWND sender, const COPYDATASTRUCT& data);
  void ReplyTo(HWND client, const std::string& text);

  // Window scan: buttons appear and go; a new button gets "TaskbarButtonCreated". A program
  // reports each window it hides at once (WindowHidden, from the prefix's shell32), so a window
  // hidden and shown between two scans still loses its button and gets a new one.
  void Scan();
  void Hidden(HWND window);
  TButton Describe(HWND window) const;
  const TButton* FindButton(HWND window) const;
  // How Windows 7 groups: by the window's own application id (its property store), else its
  // process's explicit id, else its executable.
  std::wstring GroupKeyOf(const TButton& button) const;
  std::vector<TGroup> Groups() const;
  // The index of the group that holds the window's item; -1 when it has none.
  int GroupIndexOf(HWND button) const;
  HWND FaceOf(const TGroup& group) const { return buttons_[group.members.front()].window; }
  // The flash of the button's window, or of the window its state comes from; null when neither flashes.
  const TFlash* FlashOf(HWND button) const;
  // What the thumbnail's tooltip says: the one set for its window, else its title, as the shell shows.
  std::wstring ThumbnailTooltip(const TThumbnail& thumbnail) const;
  // Where a button's progress, overlay, toolbar and tabs come from: its window, or a window it
  // owns that the calls were made for (a program whose taskbar window is an owned form).
  HWND StateWindowOf(HWND button) const;
  const TTabGroup* TabsOf(HWND button) const;

  // Messages to programs, each logged before it goes, so that the calls a program makes while
  // handling one follow it in the log. Send waits for the answer, up to the time limit, and
  // sends nothing to a window that still owes an answer (logged "owed").
  // SendWithoutWaiting returns at once, as the shell does with a toolbar click (the program's
  // handler may be modal); a "handled" entry follows once the program has returned from it.
  LRESULT Send(HWND to, UINT message, WPARAM wParam, LPARAM lParam);
  void SendWithoutWaiting(HWND to, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK Handled(HWND window, UINT message, ULONG_PTR taskbar, LRESULT result);
  void LogMessage(const char* kind, HWND window, UINT message);
  void LogSent(HWND to, UINT message, WPARAM wParam, LPARAM lParam);
  const char* MessageName(UINT message) const;

  // Popup and live preview.
  void OpenPopup(HWND button);
  void ClosePopup();
  void RequestThumbnail(HWND window);
  void RefreshThumbnail(HWND window);
  // A popup or jump list open on a window that is gone closes; a thumbnail of one leaves the popup.
  void DropGoneWindows();
  void Hover(int index);
  // Sends the window `count` requests for its thumbnail (at most width x height) or its live
  // preview, as the shell would, and answers what came back (Commands.cpp).
  std::string RequestBitmaps(HWND window, bool live, int width, int height, long long count);
  void ActivateThumbnail(int index);
  // A click on a button, as the Windows 7 taskbar takes it: a minimised window is restored
  // (SC_RESTORE), the active one minimised (SC_MINIMIZE), any other activated; a button with
  // tabs opens its popup, where the user picks a tab.
  void PressButton(HWND button);
  // Brings a shown window to the front; a minimised one is restored through its button's
  // window, as the shell does (a program may answer only to the system command).
  void SwitchTo(HWND button, HWND window);
  // Makes the window the foreground one, as the shell does (logged as "activated").
  void Activate(HWND window);
  bool IsActive(HWND button) const;
  void CloseThumbnail(int index);
  std::string ClickToolbarButton(HWND window, std::uint32_t id);
  std::string SystemCommand(HWND button, WPARAM command);
  // The button's right-click menu, Windows 7's jump list (JumpMenu.cpp): the custom categories,
  // the known ones, the tasks, then "Close window". A click on an item starts its program with
  // its arguments (or opens its file); "Remove from this list" takes an item out for good.
  void OpenJumpMenu(HWND button);
  void CloseJumpMenu();
  std::vector<TJumpRow> JumpRows(const std::wstring& appKey) const;
  // The index-th item row of the open jump list; null when there is none.
  const TJumpRow* JumpItem(int index) const;
  std::string ClickJumpItem(int index);
  std::string RemoveJumpItem(int index);
  void ClickJumpRow(const TJumpRow& row);
  LRESULT JumpMenuMessage(UINT message, WPARAM wParam, LPARAM lParam);
  TJsonObject JumpMenuJson() const;
  void Repaint();
  bool MouseOver(HWND window) const;

  TPopupLayout PopupLayoutNow() const;
  TStripLayout StripLayoutNow() const;
  HWND Strip() const noexcept { return strip_.get(); }
  HWND Popup() const noexcept { return popup_.get(); }
  HWND Peek() const noexcept { return peek_.get(); }
  HWND JumpWindow() const noexcept { return jumpWindow_.get(); }
  std::vector<const TThumbButtonData*> VisibleToolbar() const;
  // The toolbar button whose tooltip shows; null when none does.
  const TThumbButtonData* TooltipButton() const;

  TModel model_;
  TPieces pieces_;
  TProgramMessages programMessages_;
  TLog log_;
  UINT buttonCreatedMessage_;
  std::vector<TButton> buttons_;
  // The visible windows, and whether they qualified for a button when they were shown.
  std::map<HWND, bool> shownAs_;
  TPopup popupState_;
  // The iconic bitmaps that have arrived, and those refused, since the start.
  struct TBitmapArrivals {
    std::uint64_t thumbnails = 0;
    std::uint64_t livePreviews = 0;
    std::uint64_t refused = 0;
  };
  TBitmapArrivals arrivals_;
  TJumpMenu jumpMenu_;
  int marqueePhase_ = 0;
  bool scanning_ = false;
  // Last, so the windows go before the state their messages read; the popup and the peek
  // window, owned by the strip, before the strip.
  TWindowHandle strip_;
  TWindowHandle popup_;
  TWindowHandle peek_;
  TWindowHandle jumpWindow_;

};

}  // namespace emu
