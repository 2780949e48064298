#include "forms/Application.h"

#include "core/ScopeExit.h"
#include "core/Text.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/KeyboardNavigation.h"
#include "forms/MenuKeys.h"
#include "graphics/Icon.h"
#include "windows/ExceptionBoundary.h"
#include "windows/WindowClass.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

TFormReader formReader = nullptr;

// Posted to the application window: the queued calls are waiting.
const UINT CM_QUEUEDCALLS = RegisterWindowMessageW(L"vcl.QueuedCalls");

std::wstring ExecutableBaseName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

const wchar_t* ApplicationWindowClass() {
  RegisterWindowClass({.name = L"TApplication", .procedure = &CreationWindowProc});
  return L"TApplication";
}

// The large image scaled to the system's small icon size.
TOwnedIcon SmallCopy(HICON icon) {
  if (!icon) return TOwnedIcon();
  return TOwnedIcon(static_cast<HICON>(
      CopyImage(icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
}

// The visible window of the application's that is highest in the Z order: the one the user
// saw last when the form that was active has gone.
HWND TopOwnedWindow(HWND owner) {
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window) && IsWindowEnabled(window)) return window;
  }
  return nullptr;
}

}  // namespace

void SetFormReader(TFormReader reader) noexcept { formReader = reader; }

TApplication::TApplication(TComponent* owner)
    : TComponent(owner), title_(ExecutableBaseName()), icon_(std::make_unique<TIcon>()) {
  LoadMainIcon();
  SetHintsEnabled(true);
  hook_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); });

  // Centred on the screen with no size: nothing of it shows but its taskbar button.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  HWND window;
  {
    TCreationHook creation(hook_, &DefWindowProcW);
    TExceptionCapture capture;
    window = CreateWindowExW(0, ApplicationWindowClass(), title_.c_str(),
                             WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    capture.Rethrow();
  }
  if (!window) throw Exception(L"Cannot create the application window: " + SysErrorMessage(GetLastError()));
  window_.Reset(window);
  ShowIconOn(window);
}

// The forms, owned windows of the application window, are gone before this runs.
TApplication::~TApplication() {
  for (TTaskbarButtonWindowWatch* watch : taskbarButtonWindowWatches_) watch->application_ = nullptr;
  window_.Reset();
}

void TTaskbarButtonWindowWatch::Start() {
  if (application_ || !Application) return;
  application_ = Application;
  application_->taskbarButtonWindowWatches_.push_back(this);
}

void TTaskbarButtonWindowWatch::Stop() noexcept {
  if (!application_) return;
  std::erase(application_->taskbarButtonWindowWatches_, this);
  application_ = nullptr;
}

void TApplication::SetMainFormOnTaskbar(bool value) {
  if (value == mainFormOnTaskbar_) return;
  if (mainForm_ || formMadeFirst_)
    throw EInvalidOperation(L"MainFormOnTaskbar is set before the main form is made");
  mainFormOnTaskbar_ = value;
  TaskbarButtonWindowChanged();
}

bool TApplication::CarriesTaskbarButton(const TCustomForm& form) const noexcept {
  return mainFormOnTaskbar_ && (&form == mainForm_ || (!mainForm_ && &form == formMadeFirst_));
}

HWND TApplication::TaskbarButtonWindow() const noexcept {
  if (!mainFormOnTaskbar_) return window_.Get();
  return mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : nullptr;
}

// A watch stopped by another one's handler is not told any more.
void TApplication::TaskbarButtonWindowChanged() noexcept {
  const std::vector<TTaskbarButtonWindowWatch*> watches = taskbarButtonWindowWatches_;
  for (TTaskbarButtonWindowWatch* watch : watches) {
    if (std::find(taskbarButtonWindowWatches_.begin(), taskbarButtonWindowWatches_.end(), watch) ==
        taskbarButtonWindowWatches_.end())
      continue;
    try {
      watch->changed_();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
}

void TApplication::LoadMainIcon() {
  if (icon_->LoadMainIcon()) {
    // The executable's own small image rather than the large one scaled down.
    TIcon small;
    small.LoadMainIcon(nullptr, GetSystemMetrics(SM_CXSMICON));
    smallIcon_.Reset(small.ReleaseHandle());
    return;
  }
  icon_->SetHandle(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
  smallIcon_ = SmallCopy(icon_->Handle());
}

void TApplication::SetTitle(const std::wstring& title) {
  title_ = title;
  SetWindowTextW(window_.Get(), title_.c_str());
}

void TApplication::SetIcon(const TIcon* icon) {
  if (icon == icon_.get()) return;
  // The windows show the old images until they have the new ones: free those only then.
  const TOwnedIcon oldLarge(icon_->ReleaseHandle());
  const TOwnedIcon oldSmall = std::move(smallIcon_);
  icon_->Assign(icon);
  smallIcon_ = SmallCopy(icon_->Handle());
  ShowIconOn(window_.Get());
  for (HWND form : FormWindows([](TCustomForm&) { return true; })) ShowIconOn(form);
}

void TApplication::ShowIconOn(HWND window) const {
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_->Handle()));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
}

template <class Visit>
void TApplication::ForEachForm(Visit visit) {
  auto walk = [&](auto& self, const TComponent& owner) -> void {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
      TComponent* component = owner.Components(i);
      auto* form = dynamic_cast<TCustomForm*>(component);
      if (form && form->HandleAllocated() && IsApplicationForm(*form)) visit(*form);
      self(self, *component);
    }
  };
  walk(walk, *this);
}

bool TApplication::IsApplicationForm(TCustomForm& form) const {
  return GetWindow(form.Handle(), GW_OWNER) == window_.Get() || CarriesTaskbarButton(form);
}

template <class Predicate>
std::vector<HWND> TApplication::FormWindows(Predicate predicate) {
  std::vector<HWND> windows;
  ForEachForm([&](TCustomForm& form) {
    if (predicate(form)) windows.push_back(form.Handle());
  });
  return windows;
}

bool TApplication::IsDialogKey(const MSG& msg) {
  if (!msg.hwnd || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  // Any form of the program, also one made without an owner or owned by another component.
  TCustomForm* target = FindForm(GetAncestor(msg.hwnd, GA_ROOT));
  // A click the key causes is raised from here, as from a window procedure: its error goes
  // to the application's handler.
  try {
    return target && (HandleMenuKey(*target, msg) || HandleDialogKey(*target, msg));
  } catch (...) {
    HandleException(std::current_exception());
    return true;
  }
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

TCustomForm* TApplication::ConstructForm(TClass formClass) {
  if (!formClass || !formClass->InheritsFrom(TCustomForm::StaticClass()) || !formClass->ComponentConstructor())
    throw EComponentError(L"CreateForm needs a form class that can be constructed");
  std::unique_ptr<TComponent> made(formClass->ComponentConstructor()(this));
  auto* form = static_cast<TCustomForm*>(made.get());
  // Known before its window is made while it is read, so that window carries the button.
  if (!mainForm_ && !formMadeFirst_) formMadeFirst_ = form;
  if (formReader) formReader(*form);
  (void)made.release();  // the application owns it from here
  return form;
}

TCustomForm* TApplication::CreateForm(TClass formClass) {
  const bool first = !mainForm_ && !formMadeFirst_;
  const TScopeExit made([this, first] {
    if (first) formMadeFirst_ = nullptr;
  });
  TCustomForm* form = ConstructForm(formClass);
  const TAliveWatch alive = form->WatchAlive();
  form->DoCreate();  // an error there goes to HandleException; the handler may free the form
  if (!alive) return nullptr;
  if (!mainForm_) {
    mainForm_ = form;
    form->HandleNeeded();
    if (mainFormOnTaskbar_) {
      // The button goes with the main form's window, also when the window is made again.
      mainFormWindowWatch_ = std::make_unique<TWindowWatch>([this] { TaskbarButtonWindowChanged(); },
                                                            [this] { TaskbarButtonWindowChanged(); });
      mainFormWindowWatch_->Start(*form);
      TaskbarButtonWindowChanged();
    }
  }
  return form;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == formMadeFirst_) formMadeFirst_ = nullptr;
  if (component == mainForm_) {
    mainForm_ = nullptr;
    mainFormWindowWatch_.reset();
    if (mainFormOnTaskbar_) TaskbarButtonWindowChanged();
  }
}

void TApplication::Run() {
  terminated_ = false;
  if (mainForm_) {
    // Shown, the application window gets a taskbar button.
    if (!mainFormOnTaskbar_) ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
    mainForm_->Show();
  }
  while (!terminated_) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::Minimize() {
  if (minimized_) return;
  minimized_ = true;
  changingState_ = true;
  std::vector<HWND> shown = FormWindows([](TCustomForm& form) { return form.Visible(); });
  // The active form goes last, so that the activation leaves the application rather than
  // passing through its other forms.
  const HWND active = GetActiveWindow();
  std::stable_partition(shown.begin(), shown.end(), [active](HWND form) { return form != active; });
  for (HWND form : shown) ShowWindow(form, SW_HIDE);
  ShowWindow(window_.Get(), SW_MINIMIZE);
  changingState_ = false;
}

void TApplication::Restore() {
  if (!minimized_) return;
  minimized_ = false;
  changingState_ = true;
  if (IsIconic(window_.Get())) ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
  for (HWND form : FormWindows([](TCustomForm& form) { return form.Visible(); })) ShowWindow(form, SW_SHOWNA);
  changingState_ = false;
  ActivateLastForm();
}

void TApplication::ActivateLastForm() {
  HWND form = activeForm_ && IsWindowVisible(activeForm_) ? activeForm_ : TopOwnedWindow(window_.Get());
  if (form) SetForegroundWindow(form);
}

void TApplication::Queue(TAliveWatch alive, std::function<void()> call) {
  queued_.push_back({std::move(alive), std::move(call)});
  PostQueuedCalls();
}

void TApplication::PostQueuedCalls() {
  if (queued_.empty() || queuedCallsPosted_) return;
  queuedCallsPosted_ = PostMessageW(window_.Get(), CM_QUEUEDCALLS, 0, 0) != FALSE;
}

// The calls waiting now; those they queue wait for the next round, so that the loop goes on.
// The application may be freed by a call (its unit finished): nothing of it is touched then.
void TApplication::RunQueuedCalls() {
  queuedCallsPosted_ = false;
  const TAliveWatch application = WatchAlive();
  for (std::size_t waiting = queued_.size(); waiting > 0 && application; --waiting) {
    TQueuedCall next = std::move(queued_.front());
    queued_.pop_front();
    if (!next.alive) continue;
    try {
      next.call();
    } catch (...) {
      if (application) HandleException(std::current_exception());
    }
  }
  if (application) PostQueuedCalls();
}

bool TApplication::ProcessMessage() {
  // A request another loop took (and left alone) is made again.
  PostQueuedCalls();
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  if (msg.message == CM_QUEUEDCALLS && msg.hwnd == window_.Get()) {
    RunQueuedCalls();
    return true;
  }
  if (IsDialogKey(msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::HandleMessage() {
  if (!ProcessMessage()) WaitMessage();
}

int TApplication::MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags) {
  HWND owner = mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : window_.Get();
  return ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

void TApplication::HandleException(std::exception_ptr error) {
  auto handle = [this](const Exception& e) {
    if (onException_)
      onException_(this, e);
    else
      ShowException(e);
  };
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    handle(e);
  } catch (const std::exception& e) {
    handle(Exception(FromUtf8(e.what())));
  } catch (...) {
    handle(Exception(L"An unknown error occurred"));
  }
}

void TApplication::ShowException(const Exception& error) {
  MessageBox(error.Message(), title_, MB_OK | MB_ICONSTOP);
}

LRESULT TApplication::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing the taskbar button closes the main form, which ends the application.
      if (mainForm_) mainForm_->Close();
      return 0;
    case WM_SYSCOMMAND:
      // The taskbar button minimises and restores the application.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          Minimize();
          return 0;
        case SC_RESTORE:
          Restore();
          return 0;
        default:
          break;
      }
      break;
    case WM_ACTIVATE: {
      // The user chose the application (its taskbar button): show its forms, the last active
      // one in front.
      const LRESULT result = hook_.CallNext(message, wParam, lParam);
      if (LOWORD(wParam) != WA_INACTIVE && !changingState_) {
        if (minimized_)
          Restore();
        else
          ActivateLastForm();
      }
      return result;
    }
    case WM_NCDESTROY:
      (void)window_.Detach();
      break;
    default:
      // Another loop dispatched the request: the calls wait for the application's own loop,
      // which asks again.
      if (message == CM_QUEUEDCALLS) {
        queuedCallsPosted_ = false;
        return 0;
      }
      break;
  }
  return hook_.CallNext(message, wParam, lParam);
}

}  // namespace vcl
