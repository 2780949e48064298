#pragma once
// Menus over native menu handles: TMainMenu, a form's menu bar, and TPopupMenu, the menu a
// control shows on a right click, Shift+F10 or the Menu key. Both hold a tree of TMenuItem
// components. Items are owned like any component (by the form) and nest by their parent item;
// freeing an item frees its sub-items. Every change to an item shows at once: the menu's
// native handle is rebuilt from the items.

#include "controls/ShortCuts.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Exceptions.h"
#include "core/OwnedHandle.h"
#include "windows/WindowHandle.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace vcl {

class EMenuError : public Exception {
  using Exception::Exception;
};

class TMenu;

struct TDestroyMenu {
  void operator()(HMENU menu) const noexcept { ::DestroyMenu(menu); }
};
using TOwnedMenu = TOwnedHandle<HMENU, TDestroyMenu>;

class TMenuItem : public TComponent {
  VCL_CLASS(TMenuItem, TComponent)
public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  // Published: Caption, Checked, Default, Enabled, GroupIndex, AutoCheck, RadioItem, ShortCut,
  // Visible, OnClick; the sub-items are stored nested in the item.
  static void DeclarePublished(TPublishedTable& table);

  // "&File" makes F the access key; "-" makes the item a separator line.
  const std::wstring& Caption() const noexcept { return caption_; }
  void SetCaption(const std::wstring& caption);
  bool IsLine() const { return caption_ == L"-"; }
  // Shown after the caption, and clicks the item from the keyboard while its form is active.
  TShortCut ShortCut() const noexcept { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  // Checking a radio item unchecks the radio items of the same group among its siblings.
  bool Checked() const noexcept { return checked_; }
  void SetChecked(bool checked);
  bool RadioItem() const noexcept { return radioItem_; }
  void SetRadioItem(bool radioItem);
  int GroupIndex() const noexcept { return groupIndex_; }
  void SetGroupIndex(int groupIndex);
  // A click checks the item (a radio item) or toggles it before OnClick runs.
  bool AutoCheck() const noexcept { return autoCheck_; }
  void SetAutoCheck(bool autoCheck) { autoCheck_ = autoCheck; }
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool visible);
  // Drawn bold: the item a double click on the menu's owner would choose.
  bool Default() const noexcept { return default_; }
  void SetDefault(bool isDefault);

  const TNotifyEvent& OnClick() const noexcept { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  int Count() const noexcept { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const;
  int IndexOf(const TMenuItem* item) const noexcept;
  // Puts an item without a parent at the end of this item's sub-items.
  void Add(TMenuItem* item);
  // Takes a sub-item out; the caller then owns where it goes.
  void Remove(TMenuItem* item);
  TMenuItem* Parent() const noexcept { return parent_; }
  // The menu whose tree holds the item; null while it is in none.
  TMenu* GetParentMenu() const noexcept;

  // The identifier of the item in native menus and WM_COMMAND, unique in the process.
  UINT Command() const noexcept { return command_; }
  // Whether the item and every item above it are enabled and visible.
  bool CanBeChosen() const noexcept;

  // Checks it when AutoCheck, then raises OnClick, which may free the item, its menu or its form.
  virtual void Click();

  // The parent item, or the menu for the top items: the form's text nests them so.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

protected:
  void BeforeDestruction() noexcept override;

private:
  friend class TMenu;
  void Changed();
  void UncheckGroup();

  std::wstring caption_;
  TShortCut shortCut_ = scNone;
  bool checked_ = false;
  bool radioItem_ = false;
  int groupIndex_ = 0;
  bool autoCheck_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool default_ = false;
  TNotifyEvent onClick_;
  UINT command_ = 0;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  TMenu* menu_ = nullptr;  // set on a menu's root item only
};

class TMenu : public TComponent {
  VCL_CLASS(TMenu, TComponent)
public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  // The root of the tree: its sub-items are the menu's items.
  TMenuItem* Items() const noexcept { return items_.get(); }

  // The native menu, made from the items on the first read.
  HMENU Handle();
  bool HandleAllocated() const noexcept { return static_cast<bool>(handle_); }

  // The item of that command identifier anywhere in the tree; null when there is none.
  TMenuItem* FindItem(UINT command) const;
  // The item whose shortcut that is and that can be chosen; null when there is none.
  TMenuItem* FindShortCut(TShortCut shortCut) const;
  // Clicks the item of a chosen command; false when it is none of this menu's. The click is
  // the last thing done: it may free the menu.
  bool DispatchCommand(UINT command);
  // Clicks the item of the shortcut, as DispatchCommand does.
  bool IsShortCut(TShortCut shortCut);

protected:
  // An empty native menu of the kind this menu shows.
  virtual HMENU CreateMenuHandle() const;
  // Told once the native menu was made again from the items.
  virtual void MenuChanged() {}
  void BeforeDestruction() noexcept override;

private:
  friend class TMenuItem;
  void Rebuild();

  std::unique_ptr<TMenuItem> items_;
  TOwnedMenu handle_;
};

// A form's menu bar (TCustomForm::SetMenu). Alt, Alt+letter and F10 open it as on any window;
// the shortcuts of its items work while the form is active.
class TMainMenu : public TMenu {
  VCL_CLASS(TMainMenu, TMenu)
public:
  using TMenu::TMenu;
  ~TMainMenu() override;

  // Shows the menu as the menu bar of a window, or of none; the window's destruction would
  // destroy the menu with it, so the form detaches it first (AttachTo(nullptr)).
  void AttachTo(HWND window);
  HWND AttachedWindow() const noexcept { return window_; }

protected:
  HMENU CreateMenuHandle() const override;
  void MenuChanged() override;

private:
  HWND window_ = nullptr;
};

class TPopupMenu : public TMenu {
  VCL_CLASS(TPopupMenu, TMenu)
public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  // Published: AutoPopup, OnPopup.
  static void DeclarePublished(TPublishedTable& table);

  // Whether a right click (Shift+F10, the Menu key) on a control whose PopupMenu this is
  // opens it; when off, only Popup does.
  bool AutoPopup() const noexcept { return autoPopup_; }
  void SetAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }
  // The control the menu was last opened for.
  TComponent* PopupComponent() const noexcept { return popupComponent_; }
  void SetPopupComponent(TComponent* component);

  // Raises OnPopup, shows the menu at that point of the screen and waits for the choice, then
  // clicks the chosen item. OnPopup and the click may free the menu, its items or the form.
  void Popup(int x, int y);

  const TNotifyEvent& OnPopup() const noexcept { return onPopup_; }
  void SetOnPopup(TNotifyEvent handler) { onPopup_ = std::move(handler); }

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  HWND OwnerWindow();

  bool autoPopup_ = true;
  TComponent* popupComponent_ = nullptr;
  TNotifyEvent onPopup_;
  TOwnedWindow fallbackOwner_;
};

}  // namespace vcl
