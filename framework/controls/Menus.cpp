/*
 * Keeps trees of menu items and turns them into native menus. Each TMenuItem takes a process-wide
 * command number from a pool when made and gives it back when destroyed. Setters change a field
 * and call Changed, which walks up to the root item and has its TMenu delete and rebuild the whole
 * native menu through AppendItems. Chosen commands and shortcuts come back through FindItem and
 * FindShortCut, and the click is the last step because handlers may free the menu. TMainMenu shows
 * its menu as a window's menu bar; TPopupMenu tracks a popup and dispatches the returned command.
 */
#include "controls/Menus.h"

#include "controls/Control.h"
#include "controls/WinControl.h"
#include "core/Published.h"
#include "windows/UtilityWindow.h"

#include <algorithm>

namespace vcl {

namespace {

// Command identifiers travel in the low word of WM_COMMAND: 1 to 0xFFFF, each held by one
// living item of the process.
class TCommandPool {
public:
  // Searches round-robin from the last number given: next_ % kCount + 1 runs through 1..0xFFFF and
  // wraps, so next_ 0xFFFF gives 1 and 0 is never handed out. After kCount failed tries every
  // number is taken.
  UINT Take() {
    for (std::size_t tried = 0; tried < kCount; ++tried) {
      next_ = next_ % kCount + 1;
      if (!used_[next_]) {
        used_[next_] = true;
        return static_cast<UINT>(next_);
      }
    }
    throw EMenuError(L"Too many menu items");
  }
  // Indexes used_ directly; the vector has kCount + 1 slots, so 0xFFFF is a valid index.
  void Give(UINT command) noexcept { used_[command] = false; }

private:
  static constexpr std::size_t kCount = 0xFFFF;
  std::vector<bool> used_ = std::vector<bool>(kCount + 1);
  std::size_t next_ = 0;
};

// A function-local static, so the pool is made the first time any item is constructed.
TCommandPool& Commands() {
  static TCommandPool pool;
  return pool;
}

// Appends the visible sub-items of `parent` to the native menu, their own sub-items as
// submenus.
void AppendItems(HMENU menu, const TMenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem& item = *parent.Items(i);
    if (!item.Visible()) continue;
    std::wstring text = item.Caption();
    // The tab character makes Windows show the shortcut text in a right-aligned column.
    if (item.ShortCut() != scNone) text += L"\t" + ShortCutToText(item.ShortCut());
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    // Every item, separators included, carries its command, so a WM_COMMAND can be traced back
    // through FindItem.
    info.wID = item.Command();
    if (item.IsLine()) {
      info.fType = MFT_SEPARATOR;
    } else {
      info.fMask |= MIIM_STRING;
      info.fType = MFT_STRING | (item.RadioItem() ? MFT_RADIOCHECK : 0);
      info.dwTypeData = text.data();
      info.fState = (item.Checked() ? MFS_CHECKED : 0) | (item.Enabled() ? 0 : MFS_GRAYED) |
                    (item.Default() ? MFS_DEFAULT : 0);
    }
    // This scope owns the submenu until InsertMenuItemW succeeds; if an append below throws,
    // TOwnedMenu destroys it.
    TOwnedMenu submenu;
    // A separator never gets a submenu, even when it has sub-items.
    if (item.Count() > 0 && !item.IsLine()) {
      submenu.Reset(CreatePopupMenu());
      if (!submenu) throw EMenuError(L"Cannot create a submenu");
      AppendItems(submenu.Get(), item);
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = submenu.Get();
    }
    // Inserting at position GetMenuItemCount appends, so the visible items keep their order.
    if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info))
      throw EMenuError(L"Cannot add the menu item '" + item.Caption() + L"'");
    (void)submenu.Detach();  // the parent menu destroys it now
  }
}

// Depth-first pre-order: an item is tested before its sub-items, and the first match in that order
// wins.
TMenuItem* FindIn(const TMenuItem& parent, const auto& matches) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (matches(*item)) return item;
    if (TMenuItem* found = FindIn(*item, matches)) return found;
  }
  return nullptr;
}

}  // namespace

// TMenuItem

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(Commands().Take()) {}

// Returns the number to the pool so that a later item can take it.
TMenuItem::~TMenuItem() { Commands().Give(command_); }

void TMenuItem::DeclarePublished(TPublishedTable& table) {
  table.Property(L"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  table.Property(L"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  table.Property(L"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  table.Property(L"Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  table.Property(L"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  table.Property(L"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
  table.Property(L"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  table.Property(L"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(scNone);
  table.Property(L"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  table.Property(L"OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick);
}

void TMenuItem::BeforeDestruction() noexcept {
  TComponent::BeforeDestruction();
  // Sub-items go with their item, the last one first; each leaves the list as it goes.
  while (!items_.empty()) Free(items_.back());
  // The item leaves its parent only after its sub-items are gone, so the parent's Changed rebuilds
  // the menu once without the whole branch.
  if (parent_) parent_->Remove(this);
}

// For an item in no menu, or in a menu without a handle yet, only fields change; Rebuild does
// nothing until TMenu::Handle builds the native menu.
void TMenuItem::Changed() {
  if (TMenu* menu = GetParentMenu()) menu->Rebuild();
}

void TMenuItem::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  Changed();
}

void TMenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // Only checking applies the group rule; unchecking leaves the siblings alone, so a group may end
  // with none checked.
  if (checked_ && radioItem_) UncheckGroup();
  Changed();
}

void TMenuItem::SetRadioItem(bool radioItem) {
  if (radioItem == radioItem_) return;
  radioItem_ = radioItem;
  // Turning an already checked item into a radio item applies the group rule at once.
  if (checked_ && radioItem_) UncheckGroup();
  Changed();
}

void TMenuItem::SetGroupIndex(int groupIndex) {
  if (groupIndex == groupIndex_) return;
  groupIndex_ = groupIndex;
  // Moving a checked radio item into another group unchecks that group's checked radio siblings.
  if (checked_ && radioItem_) UncheckGroup();
  Changed();
}

void TMenuItem::UncheckGroup() {
  // While a form is read the items come one by one: the last checked one stored wins.
  if (!parent_) return;
  // Only the siblings' checked_ is cleared, without calling their Changed; the caller's own
  // Changed then rebuilds the menu once for all of them.
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TMenuItem::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

void TMenuItem::SetDefault(bool isDefault) {
  if (isDefault == default_) return;
  // One default item per menu level, as Windows draws one.
  if (isDefault && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  // Every sibling, this one included, was cleared first, so setting true leaves exactly one
  // default at this level.
  default_ = isDefault;
  Changed();
}

TMenuItem* TMenuItem::Items(int index) const {
  // Valid indexes are 0..Count()-1; anything else throws EListError.
  if (index < 0 || index >= Count()) throw EListError(L"Menu item index out of bounds: " + std::to_wstring(index));
  return items_[static_cast<std::size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const noexcept {
  const auto at = std::find(items_.begin(), items_.end(), item);
  return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) {
  if (!item) throw EMenuError(L"No menu item to add");
  if (item->parent_) throw EMenuError(L"The menu item '" + item->Name() + L"' is already in a menu");
  // Walks from this item up to the root; meeting the new item on the way means adding it would
  // close a loop.
  for (const TMenuItem* above = this; above; above = above->parent_)
    if (above == item) throw EMenuError(L"A menu item cannot be put under itself");
  // Only a menu's root item has menu_ set, so this stops one menu's root from being nested in
  // another tree.
  if (item->menu_) throw EMenuError(L"The items of a menu cannot be put in another");
  items_.push_back(item);
  item->parent_ = this;
  // An item that arrives checked as a radio item unchecks the matching siblings already in place.
  if (item->checked_ && item->radioItem_) item->UncheckGroup();
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  const auto at = std::find(items_.begin(), items_.end(), item);
  if (at == items_.end()) throw EMenuError(L"The menu item is not a sub-item of this one");
  items_.erase(at);
  item->parent_ = nullptr;
  Changed();
}

// Only the root item made by TMenu has menu_, so a branch that is in no menu gives null.
TMenu* TMenuItem::GetParentMenu() const noexcept {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

bool TMenuItem::CanBeChosen() const noexcept {
  // Stops at a menu's root item, whose own flags are never checked.
  for (const TMenuItem* item = this; item && !item->menu_; item = item->parent_)
    if (!item->enabled_ || !item->visible_) return false;
  return true;
}

void TMenuItem::Click() {
  // With AutoCheck a radio item always ends checked and a plain item toggles: plain checked gives
  // false, plain unchecked gives true, a radio item gives true.
  if (autoCheck_) SetChecked(radioItem_ || !checked_);
  onClick_(this);
}

// Top items report the menu instead of its hidden root item.
TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

// A null parent, or one equal to the owner that is neither a menu nor an item, is accepted with
// nothing done; any other parent throws.
void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TMenu*>(parent))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(parent))
    item->Add(this);
  else if (parent && parent != Owner())
    throw EMenuError(L"Menu item '" + Name() + L"' can only be placed in a menu or a menu item");
}

// TMenu

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
  // Marks the root so that GetParentMenu, Add and CanBeChosen recognise it; the root has no owner
  // and the unique_ptr frees it.
  items_->menu_ = this;
}

TMenu::~TMenu() = default;

// Frees the top items last first; each one leaves the root through its BeforeDestruction, so Count
// drops and the loop ends.
void TMenu::BeforeDestruction() noexcept {
  TComponent::BeforeDestruction();
  while (items_->Count() > 0) Free(items_->Items(items_->Count() - 1));
}

HMENU TMenu::Handle() {
  if (!handle_) {
    // handle_ must be set before Rebuild, which returns at once while it is empty.
    handle_.Reset(CreateMenuHandle());
    if (!handle_) throw EMenuError(L"Cannot create the menu " + Name());
    Rebuild();
  }
  return handle_.Get();
}

HMENU TMenu::CreateMenuHandle() const { return CreatePopupMenu(); }

void TMenu::Rebuild() {
  // IsDestroying skips the rebuild that each item leaving during teardown would otherwise cause.
  if (!handle_ || IsDestroying()) return;
  HMENU menu = handle_.Get();
  // Deleting an item destroys its submenu: the tree is made afresh from the items.
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  AppendItems(menu, *items_);
  MenuChanged();
}

TMenuItem* TMenu::FindItem(UINT command) const {
  return FindIn(*items_, [command](const TMenuItem& item) { return item.Command() == command; });
}

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const {
  // scNone would otherwise match every item that has no shortcut.
  if (shortCut == scNone) return nullptr;
  return FindIn(*items_, [shortCut](const TMenuItem& item) {
    // Skipping items that are disabled, hidden, below such an item, or separators lets a later
    // item with the same shortcut still be found.
    return item.ShortCut() == shortCut && item.CanBeChosen() && !item.IsLine();
  });
}

bool TMenu::DispatchCommand(UINT command) {
  TMenuItem* item = FindItem(command);
  if (!item) return false;
  if (item->CanBeChosen()) item->Click();  // may free this menu: nothing is touched after it
  return true;
}

bool TMenu::IsShortCut(TShortCut shortCut) {
  TMenuItem* item = FindShortCut(shortCut);
  if (!item) return false;
  item->Click();  // may free this menu: nothing is touched after it
  return true;
}

// TMainMenu

TMainMenu::~TMainMenu() { AttachTo(nullptr); }

HMENU TMainMenu::CreateMenuHandle() const { return CreateMenu(); }

void TMainMenu::AttachTo(HWND window) {
  // The old window's menu is cleared only when that window still exists and still shows this
  // handle; HandleAllocated keeps Handle from building a menu just to compare it.
  if (window_ && HandleAllocated() && IsWindow(window_) && GetMenu(window_) == Handle()) ::SetMenu(window_, nullptr);
  window_ = window;
  // Handle builds the native menu on the first attach.
  if (window_) ::SetMenu(window_, Handle());
}

void TMainMenu::MenuChanged() {
  // Windows does not redraw a menu bar after its items change, so it is asked to.
  if (window_) DrawMenuBar(window_);
}

// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::DeclarePublished(TPublishedTable& table) {
  table.Property(L"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  table.Property(L"OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup);
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (component == popupComponent_) return;
  // The free notification makes Notification clear the pointer when the component is destroyed.
  if (popupComponent_) RemoveFreeNotification(popupComponent_);
  popupComponent_ = component;
  if (popupComponent_) FreeNotification(popupComponent_);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

HWND TPopupMenu::OwnerWindow() {
  // The menu talks to the top-level window of the control it opens for, which has the focus;
  // without one, to the active window of the thread.
  if (auto* control = dynamic_cast<TControl*>(popupComponent_)) {
    // A plain control starts from its parent, a windowed control from itself; the loop then climbs
    // to the top-level control.
    TWinControl* top = control->Parent();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) top = windowed;
    while (top && top->Parent()) top = top->Parent();
    if (top && top->HandleAllocated()) return GetAncestor(top->Handle(), GA_ROOT);
  }
  if (HWND active = GetActiveWindow()) return active;
  // The utility window is made once and kept for later popups.
  if (!fallbackOwner_) fallbackOwner_ = AllocateUtilityWindow();
  return fallbackOwner_.Get();
}

void TPopupMenu::Popup(int x, int y) {
  const TAliveWatch alive = WatchAlive();
  onPopup_(this);
  if (!alive) return;  // the handler freed the menu
  HMENU menu = Handle();
  // With TPM_RETURNCMD the choice is returned here instead of being posted as WM_COMMAND, and 0
  // means nothing was chosen.
  const auto command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0, OwnerWindow(), nullptr));
  // Messages handled while the menu was open may have freed it.
  if (!alive || command == 0) return;
  DispatchCommand(command);
}

}  // namespace vcl
