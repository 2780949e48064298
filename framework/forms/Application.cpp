#include "forms/Application.h"

#include "core/Text.h"
#include "forms/Form.h"
#include "graphics/Icon.h"
#include "windows/ExceptionBoundary.h"
#include "windows/WindowClass.h"

#include <commctrl.h>

namespace vcl {

namespace {

TFormReader formReader = nullptr;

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

}  // namespace

void SetFormReader(TFormReader reader) noexcept { formReader = reader; }

TApplication::TApplication(TComponent* owner)
    : TComponent(owner), title_(ExecutableBaseName()), icon_(std::make_unique<TIcon>()) {
  LoadMainIcon();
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
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_->Handle()));
}

// The forms, owned windows of the application window, are gone before this runs.
TApplication::~TApplication() { window_.Reset(); }

void TApplication::LoadMainIcon() {
  if (icon_->LoadMainIcon()) return;
  icon_->SetHandle(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
}

void TApplication::SetTitle(const std::wstring& title) {
  title_ = title;
  SetWindowTextW(window_.Get(), title_.c_str());
}

void TApplication::SetIcon(const TIcon* icon) {
  icon_->Assign(icon);
  SendMessageW(window_.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_->Handle()));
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
  if (formReader) formReader(*form);
  (void)made.release();  // the application owns it from here
  return form;
}

TCustomForm* TApplication::CreateForm(TClass formClass) {
  TCustomForm* form = ConstructForm(formClass);
  try {
    form->DoCreate();
  } catch (...) {
    Free(form);
    throw;
  }
  if (!mainForm_) {
    mainForm_ = form;
    form->HandleNeeded();
  }
  return form;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::Run() {
  terminated_ = false;
  if (mainForm_) {
    ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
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

bool TApplication::ProcessMessage() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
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
    case WM_NCDESTROY:
      (void)window_.Detach();
      break;
    default:
      break;
  }
  return hook_.CallNext(message, wParam, lParam);
}

}  // namespace vcl
