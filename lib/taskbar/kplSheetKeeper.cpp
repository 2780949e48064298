#include "taskbar/kplSheetKeeper.h"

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

void ChangeExStyle(HWND window, LONG_PTR add, LONG_PTR remove) noexcept {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, (style | add) & ~remove);
}

// Adds an extended style; the rollback takes it away again unless the window had it before.
void AddExStyle(HWND window, LONG_PTR style, vcl::TRollback& rollback) {
  if (GetWindowLongPtrW(window, GWL_EXSTYLE) & style) return;
  ChangeExStyle(window, style, 0);
  rollback.Add([window, style] { ChangeExStyle(window, 0, style); });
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
      tabList_(std::make_unique<vcl::TObjectList<TkplTaskbarTab>>()) {}

TkplSheetKeeper::~TkplSheetKeeper() {
  // Activation is undone but for unregistering the tabs, which their windows do as they go
  // (results ignored); so the form window never calls into a freed manager, and TaskbarWindow
  // never names a window this manager no longer serves.
  if (!IsDesigning() && active_) ReleaseFormWindow();
  // Reset empties the pointer first: while the tabs go, the manager has no list.
  tabList_.reset();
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
  AddExStyle(ApplicationWindow(), WS_EX_TOOLWINDOW, rollback);
  AddExStyle(formHandle_, WS_EX_APPWINDOW, rollback);
  for (int i = 0; i < tabList_->Count(); ++i) {
    TkplTaskbarTab& tab = *tabList_->Items(i);
    // The form's window may have been made again since the tab was.
    tab.mainHandle_ = formHandle_;
    vcl::OleCheck(taskbar->RegisterTab(tab.Handle(), formHandle_));
    rollback.Add([taskbar, window = tab.Handle()] { taskbar->UnregisterTab(window); });
    tab.Registered(*taskbar);
  }
  formWindowWatch_.Start(*form_);
  active_ = true;
  rollback.Commit();
}

void TkplSheetKeeper::Deactivate() {
  ReleaseFormWindow();
  // Without the taskbar list (after the shell layer has finished) there is nothing to tell it.
  if (ITaskbarList4* taskbar = TaskbarList())
    for (int i = 0; i < tabList_->Count(); ++i) vcl::OleCheck(taskbar->UnregisterTab(tabList_->Items(i)->Handle()));
  active_ = false;
}

// The form's window was made again (the button claim has followed it already): the old one went
// with the hook and its style, and the tabs were registered to it. All of that moves to the new
// window.
void TkplSheetKeeper::FollowFormWindow() {
  formHandle_ = form_->Handle();
  AllowShellMessage(formHandle_, WM_DWMSENDICONICTHUMBNAIL);
  AllowShellMessage(formHandle_, WM_DWMSENDICONICLIVEPREVIEWBITMAP);
  hook_.Install(formHandle_);
  ChangeExStyle(formHandle_, WS_EX_APPWINDOW, 0);
  ITaskbarList4* taskbar = TaskbarList();
  for (int i = 0; i < tabList_->Count(); ++i) {
    TkplTaskbarTab& tab = *tabList_->Items(i);
    tab.mainHandle_ = formHandle_;
    if (!taskbar) continue;
    taskbar->UnregisterTab(tab.Handle());
    vcl::OleCheck(taskbar->RegisterTab(tab.Handle(), formHandle_));
    tab.Registered(*taskbar);
  }
}

void TkplSheetKeeper::ReleaseFormWindow() noexcept {
  formWindowWatch_.Stop();
  hook_.Remove();
  ChangeExStyle(ApplicationWindow(), 0, WS_EX_TOOLWINDOW);
  ChangeExStyle(formHandle_, 0, WS_EX_APPWINDOW);
  buttonClaim_.Release();
}

LRESULT TkplSheetKeeper::FormWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) {
    const WPARAM command = wParam & 0xFFF0;
    if (command == SC_MINIMIZE || command == SC_RESTORE) {
      // The form carries the taskbar button, so the form itself is minimised and restored.
      const bool minimize = command == SC_MINIMIZE;
      ShowWindow(form_->Handle(), minimize ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
      // The handler may free this manager or its form; neither is touched after it.
      (minimize ? onMinimize_ : onRestore_)(this);
      return 0;
    }
  }
  return hook_.CallNext(message, wParam, lParam);
}

ITaskbarList4* TkplSheetKeeper::LiveTaskbar() const noexcept {
  return active_ && !IsDesigning() ? TaskbarList() : nullptr;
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
  if (ITaskbarList4* taskbar = LiveTaskbar()) taskbar->SetTabOrder(tabList_->Items(curIndex)->Handle(), before);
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
