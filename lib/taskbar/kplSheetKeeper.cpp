#include "taskbar/kplSheetKeeper.h"

#include "taskbar/kplButtonStyle.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "core/Rollback.h"
#include "forms/Forms.h"

namespace kpl {

namespace {

void InitSheetKeeper() {
  RegisterTabWindowClass();
  vcl::RegisterClasses({TkplSheetKeeper::StaticClass()});
}

HWND ApplicationWindow() noexcept { return vcl::Application ? vcl::Application->Handle() : nullptr; }

// Adds a button style; the rollback takes it away again unless the window had it before.
void AddButtonStyle(HWND window, LONG_PTR style, vcl::TRollback& rollback) {
  if (GetWindowLongPtrW(window, GWL_EXSTYLE) & style) return;
  ChangeButtonStyle(window, style, 0);
  rollback.Add([window, style] { ChangeButtonStyle(window, 0, style); });
}

// Minimises as the system's own command does: the next top-level window in Z order that can
// take the activation gets it, or none is active. Windows does that inside SW_MINIMIZE; where
// the window manager is left to do it (Wine without one) the minimised window would stay active
// and keep the keys.
void Minimize(HWND window) noexcept {
  ShowWindow(window, SW_MINIMIZE);
  if (GetActiveWindow() != window) return;
  for (HWND next = GetWindow(window, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
    const LONG_PTR exStyle = GetWindowLongPtrW(next, GWL_EXSTYLE);
    if (IsWindowVisible(next) && IsWindowEnabled(next) && !IsIconic(next) &&
        !(exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE))) {
      SetForegroundWindow(next);
      return;
    }
  }
  SetActiveWindow(nullptr);
}

}  // namespace

const vcl::TUnit& kplSheetKeeperUnit() {
  static const vcl::TUnit unit{L"kplSheetKeeper", {&kplTaskbarCommonUnit}, &InitSheetKeeper, nullptr};
  return unit;
}

void TkplSheetKeeper::DeclarePublished(vcl::TPublishedTable& table) {
  table.Property(L"Active", &TkplSheetKeeper::Active, &TkplSheetKeeper::SetActive);
  table.Property(L"OnNeedIconicBitmap", &TkplSheetKeeper::OnNeedIconicBitmap, &TkplSheetKeeper::SetOnNeedIconicBitmap);
  table.Property(L"OnNeedIconicLivePreview", &TkplSheetKeeper::OnNeedIconicLivePreview,
                 &TkplSheetKeeper::SetOnNeedIconicLivePreview);
  table.Property(L"OnMinimize", &TkplSheetKeeper::OnMinimize, &TkplSheetKeeper::SetOnMinimize);
  table.Property(L"OnRestore", &TkplSheetKeeper::OnRestore, &TkplSheetKeeper::SetOnRestore);
  table.Property(L"OnActivateTab", &TkplSheetKeeper::OnActivateTab, &TkplSheetKeeper::SetOnActivateTab);
  table.Property(L"OnCloseTab", &TkplSheetKeeper::OnCloseTab, &TkplSheetKeeper::SetOnCloseTab);
}

TkplSheetKeeper::TkplSheetKeeper(vcl::TComponent* owner)
    : vcl::TComponent(RequireFormOwner(owner)),
      form_(static_cast<vcl::TCustomForm*>(owner)),
      hook_([this](UINT message, WPARAM wParam, LPARAM lParam) { return FormWndProc(message, wParam, lParam); }),
      formWindowWatch_(nullptr, [this] { FollowFormWindow(); }),
      // A move leaves the form without a button until the shell makes one.
      taskbarWindowWatch_([] {}, [this] { ButtonCreated(); }),
      tabList_(std::make_unique<vcl::TObjectList<TkplTaskbarTab>>()) {}

TkplSheetKeeper::~TkplSheetKeeper() {
  // The tabs go first, while the form still carries the button, so they leave the taskbar as
  // their windows go (results ignored). Reset empties the pointer first: while the tabs go, the
  // manager has no list. Then activation is undone, so the form window never calls into a
  // freed manager, and TaskbarWindow never names a window this manager no longer serves.
  tabList_.reset();
  if (!IsDesigning() && active_) ReleaseFormWindow();
}

void TkplSheetKeeper::SetActive(bool active) {
  if (active == active_) return;
  if (!EntryPoints().DwmSetWindowAttribute) return;
  if (IsDesigning()) {
    active_ = active;
    return;
  }
  if (active)
    Activate();
  else
    Deactivate();
}

// All or nothing: a failure at any step takes back the steps before it (the tabs registered so
// far, the styles, the hook, the taskbar button) and leaves the manager inactive. Without the
// taskbar list there is nothing to fail: the button stays with the form, the manager inactive.
// The tabs are registered once the form has its button: now, if the shell has made it already,
// else when it tells the form it has (ButtonCreated).
void TkplSheetKeeper::Activate() {
  vcl::TRollback rollback;
  formHandle_ = form_->Handle();
  // The bitmap requests are let through to the form window alone, not to every window of the
  // process.
  AllowShellMessage(formHandle_, WM_DWMSENDICONICTHUMBNAIL);
  AllowShellMessage(formHandle_, WM_DWMSENDICONICLIVEPREVIEWBITMAP);
  if (!buttonClaim_.Held()) {
    buttonClaim_.Take(*form_);
    rollback.Add([this] { buttonClaim_.Release(); });
  }
  ITaskbarList4* taskbar = TaskbarList();
  if (!taskbar) {
    rollback.Commit();
    return;
  }
  hook_.Install(formHandle_);
  rollback.Add([this] { hook_.Remove(); });
  AddButtonStyle(ApplicationWindow(), WS_EX_TOOLWINDOW, rollback);
  AddButtonStyle(formHandle_, WS_EX_APPWINDOW, rollback);
  // The form's window may have been made again since the tabs were.
  for (int i = 0; i < tabList_->Count(); ++i) tabList_->Items(i)->mainHandle_ = formHandle_;
  if (ButtonTaskbar()) {
    rollback.Add([this] { UnregisterTabs(false); });
    RegisterTabs(*taskbar);
  }
  formWindowWatch_.Start(*form_);
  taskbarWindowWatch_.Start();
  active_ = true;
  rollback.Commit();
}

// The tabs leave the taskbar first: a refusal leaves the manager active and whole, and a
// further write of False unregisters the tabs still registered.
void TkplSheetKeeper::Deactivate() {
  UnregisterTabs(ButtonTaskbar() != nullptr);
  ReleaseFormWindow();
  active_ = false;
}

// The form's window was made again (the button claim has followed it already): the old one went
// with the hook, its style and the taskbar item the tabs were registered with. The new window is
// hooked and styled; the tabs leave the old group and join the new window's once it has its
// button.
void TkplSheetKeeper::FollowFormWindow() {
  formHandle_ = form_->Handle();
  AllowShellMessage(formHandle_, WM_DWMSENDICONICTHUMBNAIL);
  AllowShellMessage(formHandle_, WM_DWMSENDICONICLIVEPREVIEWBITMAP);
  hook_.Install(formHandle_);
  ChangeButtonStyle(formHandle_, WS_EX_APPWINDOW, 0);
  UnregisterTabs(false);
  for (int i = 0; i < tabList_->Count(); ++i) tabList_->Items(i)->mainHandle_ = formHandle_;
  if (ITaskbarList4* taskbar = LiveTaskbar()) RegisterTabs(*taskbar);
}

// The shell has made the button of the taskbar window anew (the form shown again, the shell
// restarted): a new taskbar item knows no tabs.
void TkplSheetKeeper::ButtonCreated() {
  ITaskbarList4* taskbar = LiveTaskbar();
  if (!taskbar || !tabList_) return;
  for (int i = 0; i < tabList_->Count(); ++i) tabList_->Items(i)->registered_ = false;
  RegisterTabs(*taskbar);
}

void TkplSheetKeeper::RegisterTabs(ITaskbarList4& taskbar) {
  for (int i = 0; i < tabList_->Count(); ++i) tabList_->Items(i)->Register(taskbar);
  if (activeTab_) taskbar.SetTabActive(activeTab_->Handle(), formHandle_, 0);
}

// The shell asks for a tab to be unregistered before its window goes. The result is checked
// only where it tells something: while the form has its button. A refused tab stays marked.
void TkplSheetKeeper::UnregisterTabs(bool check) {
  ITaskbarList4* taskbar = TaskbarList();
  for (int i = 0; i < tabList_->Count(); ++i) {
    TkplTaskbarTab& tab = *tabList_->Items(i);
    if (!tab.registered_) continue;
    if (taskbar) {
      const HRESULT result = taskbar->UnregisterTab(tab.Handle());
      if (check) vcl::OleCheck(result);
    }
    tab.registered_ = false;
  }
}

// The button goes back before the styles change, so that the application window is the
// taskbar window by the time the shell makes its button again.
void TkplSheetKeeper::ReleaseFormWindow() noexcept {
  taskbarWindowWatch_.Stop();
  formWindowWatch_.Stop();
  hook_.Remove();
  buttonClaim_.Release();
  ChangeButtonStyle(ApplicationWindow(), 0, WS_EX_TOOLWINDOW);
  ChangeButtonStyle(formHandle_, 0, WS_EX_APPWINDOW);
}

LRESULT TkplSheetKeeper::FormWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) {
    const WPARAM command = wParam & 0xFFF0;
    if (command == SC_MINIMIZE || command == SC_RESTORE) {
      // The form carries the taskbar button, so the form itself is minimised and restored, as
      // the system would: minimised, it hands the activation on; restored, it comes back
      // maximised if it was.
      const bool minimize = command == SC_MINIMIZE;
      if (minimize)
        Minimize(form_->Handle());
      else
        ShowWindow(form_->Handle(), SW_RESTORE);
      // The handler may free this manager or its form; neither is touched after it.
      (minimize ? onMinimize_ : onRestore_)(this);
      return 0;
    }
  }
  return hook_.CallNext(message, wParam, lParam);
}

// The shell activated the tab's proxy window (a click on its thumbnail). The program shows the
// tab; then the form comes forward, restored if minimised, and takes the keyboard, which the
// hidden proxy window cannot use.
void TkplSheetKeeper::TabActivated(TkplTaskbarTab* tab) {
  const vcl::TAliveWatch alive = WatchAlive();
  onActivateTab_(this, tab);
  if (!alive || !form_->HandleAllocated()) return;
  const HWND window = form_->Handle();
  if (!IsWindowVisible(window)) return;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

ITaskbarList4* TkplSheetKeeper::ButtonTaskbar() const noexcept {
  return formHandle_ && TaskbarWindow() == formHandle_ && TaskbarButtonExists() ? TaskbarList() : nullptr;
}

ITaskbarList4* TkplSheetKeeper::LiveTaskbar() const noexcept {
  return active_ && !IsDesigning() ? ButtonTaskbar() : nullptr;
}

TkplTaskbarTab* TkplSheetKeeper::AddTab(vcl::TWinControl* sheet, const std::wstring& caption) {
  if (!tabList_) return nullptr;
  auto tab = std::make_unique<TkplTaskbarTab>(TTabCreation{}, this, sheet, caption);
  TkplTaskbarTab* added = tab.get();
  tabList_->Add(std::move(tab));
  // The tab's Sheet is cleared when the sheet is freed before the tab.
  if (sheet) sheet->FreeNotification(this);
  return added;
}

void TkplSheetKeeper::RemoveTab(TkplTaskbarTab* tab) {
  if (!tabList_ || tabList_->IndexOf(tab) < 0) return;
  vcl::TWinControl* sheet = tab->Sheet();
  tabList_->Remove(tab);
  if (sheet && !NamesSheet(sheet)) sheet->RemoveFreeNotification(this);
}

TkplTaskbarTab* TkplSheetKeeper::Tabs(int index) const { return tabList_ ? tabList_->Items(index) : nullptr; }

int TkplSheetKeeper::TabCount() const noexcept { return tabList_ ? tabList_->Count() : -1; }

void TkplSheetKeeper::MoveTab(int curIndex, int newIndex) {
  if (!tabList_) return;
  const int count = tabList_->Count();
  if (curIndex == newIndex || curIndex < 0 || curIndex >= count || newIndex < 0 || newIndex >= count) return;
  // The taskbar places a tab before another one, or at the end for none.
  HWND before = nullptr;
  if (newIndex < curIndex)
    before = tabList_->Items(newIndex)->Handle();
  else if (newIndex < count - 1)
    before = tabList_->Items(newIndex + 1)->Handle();
  const TkplTaskbarTab& moved = *tabList_->Items(curIndex);
  if (ITaskbarList4* taskbar = LiveTaskbar(); taskbar && moved.registered_) taskbar->SetTabOrder(moved.Handle(), before);
  tabList_->Move(curIndex, newIndex);
}

void TkplSheetKeeper::SetActiveTab(int index) {
  if (tabList_) tabList_->Items(index)->MarkActive();
}

void TkplSheetKeeper::InvalidatePreviews() {
  if (!tabList_) return;
  for (int i = 0; i < tabList_->Count(); ++i) tabList_->Items(i)->InvalidatePreview();
}

bool TkplSheetKeeper::NamesSheet(const vcl::TWinControl* sheet) const {
  for (int i = 0; i < tabList_->Count(); ++i)
    if (tabList_->Items(i)->Sheet() == sheet) return true;
  return false;
}

void TkplSheetKeeper::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  if (operation != vcl::opRemove || !tabList_) return;
  for (int i = 0; i < tabList_->Count(); ++i)
    if (tabList_->Items(i)->Sheet() == component) tabList_->Items(i)->sheet_ = nullptr;
}

}  // namespace kpl
