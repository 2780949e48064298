#pragma once
// TApplication: the process's hidden application window (it carries the taskbar button unless
// the main form is put on the taskbar, until a component moves it), the forms, the message loop
// and the handler of exceptions that reach a window procedure. FormsUnit (forms/Forms.h) makes
// the one instance, `Application`.

#include "controls/HintTool.h"
#include "core/AliveToken.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Exceptions.h"
#include "graphics/GdiHandles.h"
#include "windows/WindowHandle.h"
#include "windows/WindowHook.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TApplication;
class TCustomForm;
class TIcon;
class TWindowWatch;

using TExceptionEvent = TEvent<void(TObject* Sender, const Exception& E)>;

// Reads the stored properties of a newly constructed form (the streaming layer installs one).
using TFormReader = void (*)(TCustomForm& form);
void SetFormReader(TFormReader reader) noexcept;

// Told after each change of the application's TaskbarButtonWindow, while started. A handler's
// failure goes to the application's exception handler; the change stands.
class TTaskbarButtonWindowWatch {
public:
  explicit TTaskbarButtonWindowWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
  ~TTaskbarButtonWindowWatch() { Stop(); }
  TTaskbarButtonWindowWatch(const TTaskbarButtonWindowWatch&) = delete;
  TTaskbarButtonWindowWatch& operator=(const TTaskbarButtonWindowWatch&) = delete;

  // Watches the application that `Application` names now; does nothing when there is none.
  void Start();
  void Stop() noexcept;

private:
  friend class TApplication;
  std::function<void()> changed_;
  TApplication* application_ = nullptr;
};

class TApplication : public TComponent {
  VCL_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // The hidden application window; it exists from construction on.
  HWND Handle() const noexcept { return window_.Get(); }

  // The text of the application window, which the taskbar shows; by default the executable's
  // name.
  const std::wstring& Title() const noexcept { return title_; }
  void SetTitle(const std::wstring& title);
  // By default the executable's main icon. The application window and the forms carry it in
  // both sizes (WM_SETICON), which is what WM_GETICON answers and the taskbar shows.
  TIcon* Icon() const noexcept { return icon_.get(); }
  void SetIcon(const TIcon* icon);
  // Gives a window the application's icon in both sizes.
  void ShowIconOn(HWND window) const;

  // The switch over every control's hint (controls/HintTool.h); on when the application starts.
  bool ShowHint() const noexcept { return HintsEnabled(); }
  void SetShowHint(bool showHint) { SetHintsEnabled(showHint); }

  // The first form made by CreateForm; null before that.
  TCustomForm* MainForm() const noexcept { return mainForm_; }

  // With MainFormOnTaskbar the main form is an unowned window with the application's taskbar
  // button and minimises itself; the application window is never shown, so it has no button.
  // Without it the application window carries the button and the forms are owned by it. Set
  // before the first CreateForm: once a main form exists, a change raises EInvalidOperation.
  bool MainFormOnTaskbar() const noexcept { return mainFormOnTaskbar_; }
  void SetMainFormOnTaskbar(bool value);
  // Whether this form's window is the one with the application's button: with MainFormOnTaskbar
  // the main form, or the first form CreateForm is still making (and reading).
  bool CarriesTaskbarButton(const TCustomForm& form) const noexcept;
  // The window that carries the application's taskbar button: the application window, or with
  // MainFormOnTaskbar the main form's window, null while there is none (before CreateForm has
  // chosen the main form, between the destruction of its window and the next one).
  HWND TaskbarButtonWindow() const noexcept;

  void Initialize();
  // Makes a form owned by the application: construction (and reading its stored form), then
  // OnCreate; the first one becomes the main form. An error in reading fails the form (it is
  // freed and the error thrown); one from OnCreate goes to HandleException and the form lives.
  // Null when OnCreate freed the form.
  template <class T>
  T* CreateForm() {
    return static_cast<T*>(CreateForm(T::StaticClass()));
  }
  TCustomForm* CreateForm(TClass formClass);

  // Shows the main form and handles messages until Terminate (the main form's closing).
  void Run();
  void Terminate();
  bool Terminated() const noexcept { return terminated_; }
  // Hides the forms and leaves the application window iconic, so the taskbar shows the
  // application's button minimised. Restore shows the forms again (those whose Visible holds)
  // and activates the one that was active last. While minimised, activating the application
  // window restores it.
  void Minimize();
  void Restore();
  bool Minimized() const noexcept { return minimized_; }
  // Told by each form as it becomes active: the form that activating the application (its
  // taskbar button) brings to the front.
  void FormActivated(HWND form) noexcept { activeForm_ = form; }
  // The window of the form that was active last; it may have gone since.
  HWND ActiveFormWindow() const noexcept { return activeForm_; }

  // Runs `call` once the message being handled now is done, from the application's own message
  // loop (Run, ProcessMessages, HandleMessage), never from another loop that dispatches
  // messages meanwhile (a shell call's wait, a message box). Calls run in the order queued; one
  // whose watch reports its object freed by then is dropped. A handler that runs inside a
  // library call queues what it wants done there (docs/framework.md, "Calls that dispatch
  // messages"). An error from the call goes to HandleException.
  //   Application->Queue(form->WatchAlive(), [form] { form->Close(); });
  void Queue(TAliveWatch alive, std::function<void()> call);

  // Handles every message waiting, then returns.
  void ProcessMessages();
  // Handles one message, waiting for one if none is there.
  void HandleMessage();

  int MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags = MB_OK);

  const TExceptionEvent& OnException() const noexcept { return onException_; }
  void SetOnException(TExceptionEvent handler) { onException_ = std::move(handler); }
  // Gives an exception to OnException, or shows it when nothing is assigned.
  void HandleException(std::exception_ptr error);
  void ShowException(const Exception& error);

protected:
  // The one place where a form is made from its class: construction and reading.
  virtual TCustomForm* ConstructForm(TClass formClass);
  void Notification(TComponent* component, TOperation operation) override;

private:
  bool ProcessMessage();
  // Asks the loop to run the queued calls, unless a request is on its way.
  void PostQueuedCalls();
  void RunQueuedCalls();
  // Offers a key message to the form it is for (forms/KeyboardNavigation.h); true when the
  // form acted on it.
  bool IsDialogKey(const MSG& msg);
  template <class Visit>
  void ForEachForm(Visit visit);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void LoadMainIcon();
  // The windows of the forms that the application window owns and `predicate` accepts,
  // however deep in the ownership tree: handles, since acting on one window can run handlers
  // that free forms.
  template <class Predicate>
  std::vector<HWND> FormWindows(Predicate predicate);
  void ActivateLastForm();
  // Whether the form is one of the application's: owned by its window, or carrying its button.
  bool IsApplicationForm(TCustomForm& form) const;
  void TaskbarButtonWindowChanged() noexcept;

  TWindowHook hook_;
  TOwnedWindow window_;
  std::wstring title_;
  std::unique_ptr<TIcon> icon_;
  TOwnedIcon smallIcon_;
  TCustomForm* mainForm_ = nullptr;
  // The first form CreateForm is making, until it is made.
  TCustomForm* formMadeFirst_ = nullptr;
  bool mainFormOnTaskbar_ = false;
  std::unique_ptr<TWindowWatch> mainFormWindowWatch_;
  friend class TTaskbarButtonWindowWatch;
  std::vector<TTaskbarButtonWindowWatch*> taskbarButtonWindowWatches_;
  // A handle, not the object: activation can reach the application window while the form that
  // was active is being destroyed.
  HWND activeForm_ = nullptr;
  bool minimized_ = false;
  // Set while Minimize and Restore move the activation about themselves.
  bool changingState_ = false;
  bool terminated_ = false;
  TExceptionEvent onException_;
  struct TQueuedCall {
    TAliveWatch alive;
    std::function<void()> call;
  };
  std::deque<TQueuedCall> queued_;
  // A request to run them is in the application window's queue.
  bool queuedCallsPosted_ = false;
};

}  // namespace vcl
