#include "taskbar/kplButtonKeeper.h"

#include "core/ClassRegistry.h"
#include "core/CoTaskMem.h"
#include "core/Exceptions.h"
#include "core/Published.h"
#include "core/Rollback.h"
#include "graphics/Icon.h"
#include "graphics/ImageList.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kpl {

namespace {

void InitButtonKeeper() {
  vcl::RegisterClasses({TkplButtonKeeper::StaticClass()});
}

// Before the shell layer goes: the windows still exist, and the shell wants them cleared.
void DoneButtonKeeper() noexcept { ClearAllWindowProperties(); }

const vcl::TEnumInfo progressStates{
    L"TkplTaskProgressState",
    {L"kptpsNoProgress", L"kptpsIndeterminate", L"kptpsNormal", L"kptpsError", L"kptpsPaused"}};

const vcl::TEnumInfo thumbFlags{
    L"TkplTaskThumbFlag",
    {L"kpttfDisable", L"kpttfDismissionClick", L"kpttfNoBackground", L"kpttfHidden", L"kpttfNonInteractive"}};

LONGLONG Widened(int value) noexcept { return value; }

bool IsNoClip(const RECT& clip) noexcept { return clip.left == 0 && clip.top == 0 && clip.right == 0 && clip.bottom == 0; }

std::wstring Describe(const RECT& rect) {
  return L"(left " + std::to_wstring(rect.left) + L", top " + std::to_wstring(rect.top) + L", right " +
         std::to_wstring(rect.right) + L", bottom " + std::to_wstring(rect.bottom) + L")";
}

}  // namespace

const vcl::TUnit& kplButtonKeeperUnit() {
  static const vcl::TUnit unit{L"kplButtonKeeper", {&kplTaskbarCommonUnit}, &InitButtonKeeper, &DoneButtonKeeper};
  return unit;
}

// ---------------------------------------------------------------------------------------------
// TkplTaskbarThumbButton

void TkplTaskbarThumbButton::DeclarePublished(vcl::TPublishedTable& table) {
  table.Property(L"ImageIndex", &TkplTaskbarThumbButton::ImageIndex, &TkplTaskbarThumbButton::SetImageIndex);
  table.Property(L"Id", &TkplTaskbarThumbButton::Id, &TkplTaskbarThumbButton::SetId);
  table.Property(L"Hint", &TkplTaskbarThumbButton::Hint, &TkplTaskbarThumbButton::SetHint).Default(std::wstring());
  table.Property(L"ShowHint", &TkplTaskbarThumbButton::ShowHint, &TkplTaskbarThumbButton::SetShowHint);
  table.Property(L"Flags", &TkplTaskbarThumbButton::Flags, &TkplTaskbarThumbButton::SetFlags, thumbFlags);
  table.Property(L"Icon", &TkplTaskbarThumbButton::Icon, &TkplTaskbarThumbButton::SetIcon)
      .Stored(&TkplTaskbarThumbButton::HasIcon);
}

TkplTaskbarThumbButton::TkplTaskbarThumbButton(vcl::TCollection* collection, vcl::TItemCreation key)
    : vcl::TCollectionItem(collection, key), icon_(std::make_unique<vcl::TIcon>()) {}

void TkplTaskbarThumbButton::SetImageIndex(int imageIndex) {
  imageIndex_ = imageIndex;
  Changed(true);
}

void TkplTaskbarThumbButton::SetId(int id) {
  id_ = id;
  Changed(true);
}

void TkplTaskbarThumbButton::SetHint(const std::wstring& hint) {
  hint_ = hint;
  Changed(true);
}

void TkplTaskbarThumbButton::SetShowHint(bool showHint) {
  showHint_ = showHint;
  Changed(true);
}

void TkplTaskbarThumbButton::SetFlags(TkplTaskThumbFlags flags) {
  flags_ = flags;
  Changed(true);
}

void TkplTaskbarThumbButton::SetIcon(const vcl::TIcon* icon) {
  icon_->Assign(icon);
  Changed(true);
}

bool TkplTaskbarThumbButton::HasIcon() const { return !icon_->Empty(); }

void TkplTaskbarThumbButton::Assign(const vcl::TPersistent* source) {
  const auto* other = dynamic_cast<const TkplTaskbarThumbButton*>(source);
  if (!other) {
    vcl::TCollectionItem::Assign(source);
    return;
  }
  SetImageIndex(other->imageIndex_);
  SetId(other->id_);
  SetHint(other->hint_);
  SetShowHint(other->showHint_);
  SetFlags(other->flags_);
  // Copied without an announcement: inside a batch the closing update carries it.
  icon_->Assign(other->icon_.get());
}

std::wstring TkplTaskbarThumbButton::GetDisplayName() const { return L"ThumbButton" + std::to_wstring(Index()); }

TThumbButtonLook TkplTaskbarThumbButton::Look(bool hasImageList) const noexcept {
  return {.id = id_,
          .imageIndex = imageIndex_,
          .hasImageList = hasImageList,
          .icon = icon_->Empty() ? nullptr : icon_->Handle(),
          .hint = hint_,
          .showHint = showHint_,
          .flags = flags_};
}

// ---------------------------------------------------------------------------------------------
// TkplTaskbarThumbButtonCollection

TkplTaskbarThumbButtonCollection::TkplTaskbarThumbButtonCollection(TkplButtonKeeper* manager)
    : vcl::TCollection(TkplTaskbarThumbButton::StaticClass()), manager_(manager) {}

TkplTaskbarThumbButtonCollection::~TkplTaskbarThumbButtonCollection() = default;

vcl::TPersistent* TkplTaskbarThumbButtonCollection::GetOwner() const { return manager_; }

TkplTaskbarThumbButton* TkplTaskbarThumbButtonCollection::Items(int index) const {
  return static_cast<TkplTaskbarThumbButton*>(vcl::TCollection::Items(index));
}

TkplTaskbarThumbButton* TkplTaskbarThumbButtonCollection::Add() {
  return static_cast<TkplTaskbarThumbButton*>(vcl::TCollection::Add());
}

int TkplTaskbarThumbButtonCollection::BuildThumbButtons(TThumbButtonArray& buttons) const {
  const int count = std::min(Count(), kMaxThumbButtons);
  const bool hasImageList = manager_->Images() != nullptr;
  for (int i = 0; i < count; ++i) buttons[static_cast<std::size_t>(i)] = MakeThumbButton(Items(i)->Look(hasImageList));
  return count;
}

bool TkplTaskbarThumbButtonCollection::AddThumbButtons() {
  ITaskbarList4* taskbar = TaskbarList();
  if (!taskbar) return false;
  TThumbButtonArray buttons;
  const int count = BuildThumbButtons(buttons);
  if (count == 0) return false;
  if (vcl::TCustomImageList* images = manager_->Images())
    vcl::OleCheck(taskbar->ThumbBarSetImageList(TaskbarWindow(), images->Handle()));
  vcl::OleCheck(taskbar->ThumbBarAddButtons(TaskbarWindow(), static_cast<UINT>(count), buttons.data()));
  return true;
}

void TkplTaskbarThumbButtonCollection::UpdateThumbButtons() {
  ITaskbarList4* taskbar = TaskbarList();
  if (!taskbar) return;
  TThumbButtonArray buttons;
  const int count = BuildThumbButtons(buttons);
  if (count == 0) return;
  vcl::OleCheck(taskbar->ThumbBarUpdateButtons(TaskbarWindow(), static_cast<UINT>(count), buttons.data()));
}

// A button's removal is announced while it is being freed: the collection hands a failure
// there to the application's handler.
void TkplTaskbarThumbButtonCollection::Update(vcl::TCollectionItem*) { manager_->ThumbButtonsChanged(); }

// ---------------------------------------------------------------------------------------------
// TkplButtonKeeper

void TkplButtonKeeper::DeclarePublished(vcl::TPublishedTable& table) {
  table.Property(L"Active", &TkplButtonKeeper::Active, &TkplButtonKeeper::SetActive);
  table.Property(L"ProgressValue", &TkplButtonKeeper::ProgressValue, &TkplButtonKeeper::SetProgressValue);
  table.Property(L"ProgressValueMax", &TkplButtonKeeper::ProgressValueMax, &TkplButtonKeeper::SetProgressValueMax);
  table.Property(L"ProgressState", &TkplButtonKeeper::ProgressState, &TkplButtonKeeper::SetProgressState,
                 progressStates);
  table.Property(L"OverlayIcon", &TkplButtonKeeper::OverlayIcon, &TkplButtonKeeper::SetOverlayIcon)
      .Stored(&TkplButtonKeeper::HasOverlayIcon);
  table.Property(L"OverlayDescription", &TkplButtonKeeper::OverlayDescription,
                 &TkplButtonKeeper::SetOverlayDescription)
      .Default(std::wstring());
  table.Property(L"ThumbnailTooltip", &TkplButtonKeeper::ThumbnailTooltip, &TkplButtonKeeper::SetThumbnailTooltip)
      .Default(std::wstring());
  table.Property(L"ThumbnailClip", &TkplButtonKeeper::ThumbnailClip, &TkplButtonKeeper::SetThumbnailClip)
      .Default(RECT{});
  table.Property(L"ThumbnailClipControl", &TkplButtonKeeper::ThumbnailClipControl,
                 &TkplButtonKeeper::SetThumbnailClipControl);
  table.Property(L"WindowProperties", &TkplButtonKeeper::WindowProperties, &TkplButtonKeeper::SetWindowProperties);
  table.Property(L"Images", &TkplButtonKeeper::Images, &TkplButtonKeeper::SetImages);
  table.Property(L"ThumbButtons", &TkplButtonKeeper::ThumbButtons, &TkplButtonKeeper::SetThumbButtons);
  table.Property(L"OnThumbButtonClick", &TkplButtonKeeper::OnThumbButtonClick,
                 &TkplButtonKeeper::SetOnThumbButtonClick);
}

TkplButtonKeeper::TkplButtonKeeper(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      overlayIcon_(std::make_unique<vcl::TIcon>()),
      windowProperties_(std::make_unique<TkplWindowProperties>([this] { WindowPropertiesChanged(); })),
      thumbButtons_(std::make_unique<TkplTaskbarThumbButtonCollection>(this)),
      hook_([this](UINT message, WPARAM wParam, LPARAM lParam) { return TaskbarWndProc(message, wParam, lParam); }),
      taskbarWindowWatch_([this] { FollowTaskbarWindow(); }, [this] { TaskbarButtonCreated(); }),
      clipControlHook_(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return ClipControlWndProc(message, wParam, lParam); }),
      flashHook_([this](UINT message, WPARAM wParam, LPARAM lParam) { return FlashWndProc(message, wParam, lParam); }),
      clipControlWatch_(nullptr, [this] {
        // The control's window was made again: the clip follows it there.
        clipControlHook_.Install(thumbnailClipControl_->Handle());
        if (LiveTaskbar()) ApplyThumbnailClip();
      }) {}

TkplButtonKeeper::~TkplButtonKeeper() {
  if (!IsDesigning()) SetActive(false);
  // The buttons go before the icon; the collection sends nothing while it is destroyed.
  thumbButtons_.reset();
  overlayIcon_.reset();
}

// The flag is set first: a handler that runs inside a shell call of the switch sees the new
// state, its own changes are sent at once, and a switch it makes itself wins.
void TkplButtonKeeper::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (IsDesigning()) return;
  const std::uint64_t change = ++activeChanges_;
  if (!active) {
    Deactivate();
    return;
  }
  const vcl::TAliveWatch alive = WatchAlive();
  try {
    Activate();
  } catch (...) {
    if (alive && activeChanges_ == change) active_ = false;
    throw;
  }
}

// All or nothing: a failure leaves the manager as it was, unhooked and inactive.
// The window's own id goes first: it may move the window to another button, which the rest of
// the state is then sent to.
void TkplButtonKeeper::Activate() {
  const vcl::TAliveWatch alive = WatchAlive();
  const std::uint64_t change = activeChanges_;
  vcl::TRollback rollback;
  HookTaskbarWindow();
  rollback.Add([this] { UnhookTaskbarWindow(); });
  rollback.Add([this] { ClearWrittenWindowProperties(); });
  WriteWindowPropertiesTo(TaskbarWindow());
  ApplyTaskbarState(true);
  // A handler inside a shell call freed the manager or switched it off: that stands.
  if (!alive) return;
  if (activeChanges_ != change) {
    rollback.Commit();
    return;
  }
  WatchClipControl();
  rollback.Add([this] { UnwatchClipControl(); });
  taskbarWindowWatch_.Start();
  rollback.Commit();
}

void TkplButtonKeeper::Deactivate() noexcept {
  taskbarWindowWatch_.Stop();
  UnwatchClipControl();
  const vcl::TAliveWatch alive = WatchAlive();
  const std::uint64_t change = activeChanges_;
  ApplyTaskbarState(false);
  // A handler inside a shell call freed the manager or switched it on again: that stands.
  if (!alive || activeChanges_ != change) return;
  ClearWrittenWindowProperties();
  UnhookTaskbarWindow();
}

// The button has moved: the window it left keeps no id of ours. The new window has no button
// yet; when the shell makes it, TaskbarButtonCreated sends it the whole state.
void TkplButtonKeeper::FollowTaskbarWindow() {
  ClearWrittenWindowProperties();
  HookTaskbarWindow();
  WriteWindowPropertiesTo(TaskbarWindow());
}

// A new button (first shown, shown again after being hidden, or the shell restarted) has no
// state and no toolbar: it gets all of it.
void TkplButtonKeeper::TaskbarButtonCreated() {
  if (active_) ApplyTaskbarState(true);
}

void TkplButtonKeeper::HookTaskbarWindow() {
  // With no window to hook the manager hooks nothing and still activates: a stored
  // Active = True must not stop its form from loading.
  if (!IsWindow(TaskbarWindow())) {
    hook_.Remove();
    return;
  }
  hook_.Install(TaskbarWindow());
  AllowShellMessage(hook_.Window(), WM_COMMAND);
}

void TkplButtonKeeper::UnhookTaskbarWindow() noexcept { hook_.Remove(); }

LRESULT TkplButtonKeeper::TaskbarWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == THBN_CLICKED) {
    onThumbButtonClick_(this, LOWORD(wParam));
    // The handler may have freed this manager: pass the click on without touching it.
    return vcl::TWindowHook::PassOn(message, wParam, lParam);
  }
  // The shell requires the window's values gone before the window is.
  if (message == WM_DESTROY && propertiesWindow_ == hook_.Window()) ClearWrittenWindowProperties();
  return hook_.CallNext(message, wParam, lParam);
}

bool TkplButtonKeeper::HasOverlayIcon() const { return !overlayIcon_->Empty(); }

// Until the shell has made the button it would refuse or forget all of this: the state goes
// out when it reports the button.
// Each call may run a handler (the shell's call dispatches sent messages): every value is read
// when its call goes out, and the rest is left alone once a handler has freed the manager or
// switched it on or off again, whose own calls then stand.
void TkplButtonKeeper::ApplyTaskbarState(bool apply) {
  ITaskbarList4* taskbar = TaskbarList();
  if (!taskbar || !TaskbarButtonExists()) return;
  const vcl::TAliveWatch alive = WatchAlive();
  const std::uint64_t change = activeChanges_;
  auto current = [&] { return alive && activeChanges_ == change; };
  if (apply) {
    // The checked calls go first, so a failure leaves no progress or overlay behind.
    SendThumbButtons();
    if (current() && !thumbnailTooltip_.empty()) ApplyThumbnailTooltip(thumbnailTooltip_);
    if (current() && HasThumbnailClip()) ApplyThumbnailClip();
    if (current() && progressState_ != kptpsNoProgress) {
      taskbar->SetProgressState(TaskbarWindow(), ProgressFlag(progressState_));
      if (current() && progressValue_ != 0 && progressState_ != kptpsIndeterminate)
        taskbar->SetProgressValue(TaskbarWindow(), Widened(progressValue_), Widened(progressValueMax_));
    }
    if (current() && HasOverlayIcon()) ApplyOverlayIcon(overlayIcon_->Handle());
  } else {
    // Unchecked: deactivation runs in the destructor too.
    if (!thumbnailTooltip_.empty()) taskbar->SetThumbnailTooltip(TaskbarWindow(), nullptr);
    if (current() && HasThumbnailClip()) taskbar->SetThumbnailClip(TaskbarWindow(), nullptr);
    if (current() && HasOverlayIcon()) ApplyOverlayIcon(nullptr);
    if (current() && (progressState_ != kptpsNoProgress || progressValue_ != 0))
      taskbar->SetProgressState(TaskbarWindow(), TBPF_NOPROGRESS);
  }
}

void TkplButtonKeeper::ApplyOverlayIcon(HICON icon) {
  const wchar_t* description = icon && !overlayDescription_.empty() ? overlayDescription_.c_str() : nullptr;
  if (ITaskbarList4* taskbar = TaskbarList()) taskbar->SetOverlayIcon(TaskbarWindow(), icon, description);
}

void TkplButtonKeeper::ApplyThumbnailTooltip(const std::wstring& tooltip) {
  if (ITaskbarList4* taskbar = TaskbarList())
    vcl::OleCheck(taskbar->SetThumbnailTooltip(TaskbarWindow(), tooltip.empty() ? nullptr : tooltip.c_str()));
}

ITaskbarList4* TkplButtonKeeper::LiveTaskbar() const noexcept {
  return active_ && !IsDesigning() && TaskbarButtonExists() ? TaskbarList() : nullptr;
}

bool TkplButtonKeeper::ButtonsAdded() const noexcept {
  return TaskbarButtonExists() && toolbarButton_ == TaskbarButtonIdentity();
}

// The shell fixes a button's toolbar when it is added: one add per button, updates after it.
// A change made by a handler while the toolbar is being added (its image list sent first) goes
// out as an update once the add is done: a second add would be refused.
void TkplButtonKeeper::SendThumbButtons() {
  if (ButtonsAdded()) {
    thumbButtons_->UpdateThumbButtons();
    return;
  }
  if (addingButtons_) {
    buttonsChangedWhileAdding_ = true;
    return;
  }
  const vcl::TAliveWatch alive = WatchAlive();
  const std::uint64_t button = TaskbarButtonIdentity();
  addingButtons_ = true;
  buttonsChangedWhileAdding_ = false;
  bool added = false;
  try {
    added = thumbButtons_->AddThumbButtons();
  } catch (...) {
    if (alive) addingButtons_ = false;
    throw;
  }
  if (!alive) return;
  addingButtons_ = false;
  if (!added) return;
  toolbarButton_ = button;
  if (std::exchange(buttonsChangedWhileAdding_, false) && ButtonsAdded()) thumbButtons_->UpdateThumbButtons();
}

// The toolbar, once on the button, shows every change, also while the manager is inactive; a
// button without one gets it while the manager is active.
void TkplButtonKeeper::ThumbButtonsChanged() {
  if (IsDesigning() || !TaskbarButtonExists()) return;
  if (ButtonsAdded() || active_) SendThumbButtons();
}

void TkplButtonKeeper::SetProgressValue(int value) {
  progressValue_ = value;
  if (ITaskbarList4* taskbar = LiveTaskbar())
    taskbar->SetProgressValue(TaskbarWindow(), Widened(progressValue_), Widened(progressValueMax_));
}

void TkplButtonKeeper::SetProgressValueMax(int value) {
  progressValueMax_ = value;
  if (ITaskbarList4* taskbar = LiveTaskbar())
    taskbar->SetProgressValue(TaskbarWindow(), Widened(progressValue_), Widened(progressValueMax_));
}

void TkplButtonKeeper::SetProgressState(TkplTaskProgressState state) {
  progressState_ = state;
  if (ITaskbarList4* taskbar = LiveTaskbar()) taskbar->SetProgressState(TaskbarWindow(), ProgressFlag(progressState_));
}

void TkplButtonKeeper::SetOverlayIcon(const vcl::TIcon* icon) {
  overlayIcon_->Assign(icon);
  // Removing the overlay is the one call made whatever the state, design mode included.
  if (!icon)
    ApplyOverlayIcon(nullptr);
  else if (LiveTaskbar())
    ApplyOverlayIcon(icon->Empty() ? nullptr : icon->Handle());
}

void TkplButtonKeeper::SetOverlayDescription(const std::wstring& description) {
  if (description == overlayDescription_) return;
  overlayDescription_ = description;
  if (LiveTaskbar() && HasOverlayIcon()) ApplyOverlayIcon(overlayIcon_->Handle());
}

// Kept before it is sent, so that a handler run inside the shell call (which may set the
// same property) sees it, and its own value stands afterwards: the field is taken back on a
// refusal only while it still holds this write's value.
template <class T, class Send>
void TkplButtonKeeper::KeepAndSend(T& field, const T& value, Send send) {
  T previous = std::exchange(field, value);
  const vcl::TAliveWatch alive = WatchAlive();
  try {
    send();
  } catch (...) {
    if (alive && Same(field, value)) field = std::move(previous);
    throw;
  }
}

// A tooltip the shell refused is not the manager's.
void TkplButtonKeeper::SetThumbnailTooltip(const std::wstring& tooltip) {
  if (tooltip == thumbnailTooltip_) return;
  KeepAndSend(thumbnailTooltip_, tooltip, [&] {
    if (LiveTaskbar()) ApplyThumbnailTooltip(tooltip);
  });
}

bool TkplButtonKeeper::HasThumbnailClip() const noexcept {
  return thumbnailClipControl_ || !IsNoClip(thumbnailClip_);
}

bool TkplButtonKeeper::CurrentClip(RECT& clip) {
  if (!thumbnailClipControl_) {
    clip = thumbnailClip_;
    return !IsNoClip(clip);
  }
  GetWindowRect(thumbnailClipControl_->Handle(), &clip);
  MapWindowPoints(HWND_DESKTOP, TaskbarWindow(), reinterpret_cast<POINT*>(&clip), 2);
  return true;
}

// A window with no client area (the application window) has nothing to clip: a stored clip
// waits there until the button is on a window that has one.
HRESULT TkplButtonKeeper::SendThumbnailClip() {
  ITaskbarList4* taskbar = TaskbarList();
  if (!taskbar || !HasClientArea(TaskbarWindow())) return S_OK;
  RECT clip;
  const bool clipped = CurrentClip(clip);
  return taskbar->SetThumbnailClip(TaskbarWindow(), clipped ? &clip : nullptr);
}

void TkplButtonKeeper::ApplyThumbnailClip() { vcl::OleCheck(SendThumbnailClip()); }

// Stored forms are read whatever the window: what a form is read into is not yet the window
// that will carry the button, nor of its final size.
void TkplButtonKeeper::CheckClipPossible() const {
  if (IsLoading() || IsDesigning()) return;
  const HWND place = TaskbarWindow();
  if (IsWindow(place) && !HasClientArea(place))
    throw EkplTbrInvalidValue(
        L"The thumbnail cannot be clipped: the application window carries the taskbar button, and Windows "
        L"shows it as an empty thumbnail. Put the main form on the taskbar (Application MainFormOnTaskbar) "
        L"or move the button to a form");
}

void TkplButtonKeeper::CheckThumbnailClip(const RECT& clip) const {
  if (IsNoClip(clip)) return;
  if (clip.right <= clip.left || clip.bottom <= clip.top)
    throw EkplTbrInvalidValue(L"The thumbnail clip " + Describe(clip) + L" has no area");
  CheckClipPossible();
  if (IsLoading() || IsDesigning()) return;
  RECT client{};
  if (!GetClientRect(TaskbarWindow(), &client)) return;
  if (clip.left < client.left || clip.top < client.top || clip.right > client.right || clip.bottom > client.bottom)
    throw EkplTbrInvalidValue(L"The thumbnail clip " + Describe(clip) + L" reaches outside the client area " +
                              Describe(client));
}

// A clip the shell refused is not the manager's.
void TkplButtonKeeper::SetThumbnailClip(const RECT& clip) {
  CheckThumbnailClip(clip);
  if (Same(clip, thumbnailClip_)) return;
  KeepAndSend(thumbnailClip_, clip, [&] {
    if (ITaskbarList4* taskbar = LiveTaskbar(); taskbar && !thumbnailClipControl_ && HasClientArea(TaskbarWindow())) {
      RECT sent = clip;
      vcl::OleCheck(taskbar->SetThumbnailClip(TaskbarWindow(), IsNoClip(clip) ? nullptr : &sent));
    }
  });
}

void TkplButtonKeeper::SetThumbnailClipControl(vcl::TWinControl* control) {
  if (control == thumbnailClipControl_) return;
  if (control) CheckClipPossible();
  UnwatchClipControl();
  if (thumbnailClipControl_) thumbnailClipControl_->RemoveFreeNotification(this);
  thumbnailClipControl_ = control;
  if (thumbnailClipControl_) thumbnailClipControl_->FreeNotification(this);
  // While the form is being read the control may not be placed yet: Loaded sends it.
  if (!LiveTaskbar() || IsLoading()) return;
  WatchClipControl();
  ApplyThumbnailClip();
}

void TkplButtonKeeper::WatchClipControl() {
  if (!thumbnailClipControl_ || IsDesigning()) return;
  clipControlHook_.Install(thumbnailClipControl_->Handle());
  clipControlWatch_.Start(*thumbnailClipControl_);
}

void TkplButtonKeeper::UnwatchClipControl() noexcept {
  clipControlWatch_.Stop();
  clipControlHook_.Remove();
}

LRESULT TkplButtonKeeper::ClipControlWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = clipControlHook_.CallNext(message, wParam, lParam);
  if (message == WM_WINDOWPOSCHANGED && LiveTaskbar()) {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) ApplyThumbnailClip();
  }
  return result;
}

// What waited for the whole form: the window's values, the clip control.
void TkplButtonKeeper::Loaded() {
  vcl::TComponent::Loaded();
  if (!active_ || IsDesigning()) return;
  WriteWindowPropertiesTo(TaskbarWindow());
  if (thumbnailClipControl_ && LiveTaskbar()) {
    WatchClipControl();
    ApplyThumbnailClip();
  }
}

void TkplButtonKeeper::SetWindowProperties(const TkplWindowProperties* properties) {
  windowProperties_->Assign(properties);
}

void TkplButtonKeeper::WriteWindowPropertiesTo(HWND window) {
  if (!IsWindow(window) || !windowProperties_->HasAppID()) return;
  propertiesWindow_ = window;
  WriteWindowProperties(window, *windowProperties_);
}

void TkplButtonKeeper::ClearWrittenWindowProperties() noexcept {
  if (!propertiesWindow_) return;
  ClearWindowProperties(propertiesWindow_);
  propertiesWindow_ = nullptr;
}

// Written again, or cleared when the id went, while the manager serves the window.
void TkplButtonKeeper::WindowPropertiesChanged() {
  if (!active_ || IsDesigning() || IsLoading()) return;
  if (windowProperties_->HasAppID())
    WriteWindowPropertiesTo(TaskbarWindow());
  else
    ClearWrittenWindowProperties();
}

// The shell stops the flash, or the highlight a counted flash leaves, when the flashed window
// comes to the foreground. The application window carrying the button never does (its forms
// do), so the flash is stopped here when any window of the program comes forward.
void TkplButtonKeeper::FlashButton(UINT count) {
  Flash(count == 0 ? FLASHW_TRAY | FLASHW_TIMERNOFG : FLASHW_TRAY, count);
  if (IsDesigning() || !EntryPoints().FlashWindowEx || !IsWindow(TaskbarWindow())) return;
  flashHook_.Install(TaskbarWindow());
}

void TkplButtonKeeper::StopFlash() {
  flashHook_.Remove();
  Flash(FLASHW_STOP, 0);
}

LRESULT TkplButtonKeeper::FlashWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATEAPP && wParam) StopFlash();
  return vcl::TWindowHook::PassOn(message, wParam, lParam);
}

// Its result is the window's state before the call, not a failure.
void TkplButtonKeeper::Flash(DWORD flags, UINT count) {
  const auto flash = EntryPoints().FlashWindowEx;
  if (!flash || IsDesigning() || !IsWindow(TaskbarWindow())) return;
  FLASHWINFO info{.cbSize = sizeof(FLASHWINFO), .hwnd = TaskbarWindow(), .dwFlags = flags, .uCount = count,
                  .dwTimeout = 0};
  flash(&info);
}

void TkplButtonKeeper::SetImages(vcl::TCustomImageList* images) {
  if (images == images_) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = images;
  if (images_) images_->FreeNotification(this);
}

void TkplButtonKeeper::SetThumbButtons(const TkplTaskbarThumbButtonCollection* buttons) {
  thumbButtons_->Assign(buttons);
}

void TkplButtonKeeper::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == images_) images_ = nullptr;
  if (component == thumbnailClipControl_) {
    // Let go before anything can use it; the rectangle, or the whole window, serves again.
    UnwatchClipControl();
    thumbnailClipControl_ = nullptr;
    // Unchecked: this runs while the control is being freed.
    if (LiveTaskbar()) SendThumbnailClip();
  }
}

std::wstring TkplButtonKeeper::AppID() const {
  const auto read = EntryPoints().GetCurrentProcessExplicitAppUserModelID;
  if (!read) return {};
  wchar_t* text = nullptr;
  const HRESULT result = read(&text);
  const vcl::TCoTaskMemString owned(text);
  if (result != S_OK || !text) return {};
  return text;
}

void TkplButtonKeeper::SetAppID(const std::wstring& appId) {
  if (const auto write = EntryPoints().SetCurrentProcessExplicitAppUserModelID) write(appId.c_str());
}

void TkplButtonKeeper::BeginUpdate() noexcept { thumbButtons_->BeginUpdate(); }

void TkplButtonKeeper::EndUpdate() { thumbButtons_->EndUpdate(); }

}  // namespace kpl
