/*
 * MessageDlg and ShowMessage both go through Show, which turns an empty set into OK, picks the
 * default button, then shows the system task dialog when an entry point is found and a message box
 * with a fixed set of buttons otherwise. buttonInfos is the one table that ties each button to its
 * control id, its modal result and either a common task-dialog flag or a caption of ours, and both
 * paths turn the returned id back into a result through it. TTaskDialogOverride swaps the entry
 * point kept in one function-local slot and puts the earlier one back when it ends, so overrides
 * nest.
 */
#include "forms/MessageDialog.h"

#include "core/Exceptions.h"
#include "forms/DialogOwner.h"
#include "forms/Forms.h"

#include <array>
#include <optional>
#include <vector>

namespace vcl {

namespace {

// The system's control ids are the classic modal results' own numbers; the buttons that have
// no system id take numbers of their own.
constexpr int idAll = 12;
constexpr int idNoToAll = 13;
constexpr int idYesToAll = 14;

// One row per TMsgDlgBtn.
struct TButtonInfo {
  TMsgDlgBtn button;
  int id;
  TModalResult result;
  // The task dialog's own button (its text and access key are the system's), or 0 with the
  // caption of a button of ours.
  TASKDIALOG_COMMON_BUTTON_FLAGS common;
  const wchar_t* caption;
};

// In the order the buttons are shown.
constexpr std::array<TButtonInfo, 11> buttonInfos{{
    {mbYes, IDYES, mrYes, TDCBF_YES_BUTTON, nullptr},
    {mbNo, IDNO, mrNo, TDCBF_NO_BUTTON, nullptr},
    {mbOK, IDOK, mrOk, TDCBF_OK_BUTTON, nullptr},
    {mbCancel, IDCANCEL, mrCancel, TDCBF_CANCEL_BUTTON, nullptr},
    {mbAbort, IDABORT, mrAbort, 0, L"&Abort"},
    {mbRetry, IDRETRY, mrRetry, TDCBF_RETRY_BUTTON, nullptr},
    {mbIgnore, IDIGNORE, mrIgnore, 0, L"&Ignore"},
    {mbAll, idAll, mrAll, 0, L"&All"},
    {mbNoToAll, idNoToAll, mrNoToAll, 0, L"N&o to All"},
    {mbYesToAll, idYesToAll, mrYesToAll, 0, L"Yes to &All"},
    {mbClose, IDCLOSE, mrClose, TDCBF_CLOSE_BUTTON, nullptr},
}};

// Indexes the table by the enumerator's value, so the rows must stay in the enum's declared order;
// mbAbort is enumerator 4, and row 4 is the Abort row.
const TButtonInfo& InfoOf(TMsgDlgBtn button) { return buttonInfos[static_cast<std::size_t>(button)]; }

// Linear search by control id; an id in no row, such as 0, gives mrNone.
TModalResult ResultOf(int id) {
  for (const TButtonInfo& info : buttonInfos)
    if (info.id == id) return info.result;
  return mrNone;
}

// The first candidate, in the order given, that the set holds.
std::optional<TMsgDlgBtn> FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> candidates) {
  for (TMsgDlgBtn button : candidates)
    if (buttons.Contains(button)) return button;
  return std::nullopt;
}

// The wanted button if the set holds it, else OK, Yes or Retry, else the first in table order; for
// {mbNo, mbCancel} with nothing wanted that is mbNo. The final mbOK is reached only with an empty
// set, which Show never passes.
TMsgDlgBtn DefaultOf(TMsgDlgButtons buttons, std::optional<TMsgDlgBtn> wanted) {
  if (wanted && buttons.Contains(*wanted)) return *wanted;
  if (auto usual = FirstOf(buttons, {mbOK, mbYes, mbRetry})) return *usual;
  for (const TButtonInfo& info : buttonInfos)
    if (buttons.Contains(info.button)) return info.button;
  return mbOK;
}

// None of Cancel, No or OK gives nullopt; {mbAbort, mbRetry, mbIgnore} is such a set, and its task
// dialog then cannot be cancelled.
std::optional<TMsgDlgBtn> EscapeOf(TMsgDlgButtons buttons) { return FirstOf(buttons, {mbCancel, mbNo, mbOK}); }

// An empty title when there is no Application object.
std::wstring Caption() { return Application ? Application->Title() : std::wstring(); }

// overridden tells a null override (behave as if there were no task dialog) apart from having no
// override.
struct TEntryPoint {
  bool overridden = false;
  TTaskDialogIndirectFunction function = nullptr;
};

TEntryPoint& Override() {
  static TEntryPoint entry;
  return entry;
}

// An override wins even when its function is null; otherwise the export is looked up again on each
// call.
TTaskDialogIndirectFunction TaskDialogIndirectFunction() {
  if (Override().overridden) return Override().function;
  // The module the process's activation context maps the name to (version 6 with the
  // manifest); it is loaded already, as the framework links it.
  HMODULE commonControls = GetModuleHandleW(L"comctl32.dll");
  // No module means no task dialog, and Show falls back to the message box; GetProcAddress also
  // gives null where the loaded version lacks the export.
  if (!commonControls) return nullptr;
  return reinterpret_cast<TTaskDialogIndirectFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(commonControls, "TaskDialogIndirect")));
}

// text, caption and own must outlive the taskDialog call, since config only points into them.
TModalResult ShowTaskDialog(TTaskDialogIndirectFunction taskDialog, const std::wstring& text, TMsgDlgType type,
                            TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
  const std::wstring caption = Caption();
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = DialogOwnerWindow();
  config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = caption.c_str();
  config.pszContent = text.c_str();
  switch (type) {
    case mtWarning:
      config.pszMainIcon = TD_WARNING_ICON;
      break;
    case mtError:
      config.pszMainIcon = TD_ERROR_ICON;
      break;
    case mtInformation:
      config.pszMainIcon = TD_INFORMATION_ICON;
      break;
    case mtConfirmation:
      // The task dialog has no question icon of its own; the system's shared one needs no
      // release.
      config.dwFlags |= TDF_USE_HICON_MAIN;
      config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
      break;
    case mtCustom:
      break;
  }
  // Buttons with a common flag join dwCommonButtons; the others become buttons of ours with our id
  // and caption. {mbYes, mbNo, mbYesToAll} gives the Yes and No flags plus one button with id 14
  // and "Yes to &All".
  std::vector<TASKDIALOG_BUTTON> own;
  for (const TButtonInfo& info : buttonInfos) {
    if (!buttons.Contains(info.button)) continue;
    if (info.common)
      config.dwCommonButtons |= info.common;
    else
      own.push_back({info.id, info.caption});
  }
  config.pButtons = own.data();
  config.cButtons = static_cast<UINT>(own.size());
  // Works by id for common and custom buttons alike.
  config.nDefaultButton = InfoOf(defaultButton).id;
  const std::optional<TMsgDlgBtn> escape = EscapeOf(buttons);
  // Without this flag, Esc and the close box do not close the dialog.
  if (escape) config.dwFlags |= TDF_ALLOW_DIALOG_CANCELLATION;

  int chosen = 0;
  // OleCheck raises on a failing HRESULT, with the function's name.
  OleCheck(taskDialog(&config, &chosen, nullptr, nullptr), L"TaskDialogIndirect");
  // Escape and the close box answer IDCANCEL also where Cancel is not a button.
  if (chosen == IDCANCEL && !buttons.Contains(mbCancel) && escape) return InfoOf(*escape).result;
  return ResultOf(chosen);
}

// Only sets equal to one of the six classic message-box sets can be shown.
TModalResult ShowMessageBox(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons,
                            TMsgDlgBtn defaultButton) {
  struct TBoxSet {
    TMsgDlgButtons buttons;
    UINT style;
    std::vector<TMsgDlgBtn> order;
  };
  // Each order lists that style's buttons in their places on screen, which the default-button
  // place is counted from.
  const TBoxSet sets[] = {
      {{mbOK}, MB_OK, {mbOK}},
      {mbOKCancel, MB_OKCANCEL, {mbOK, mbCancel}},
      {mbYesNo, MB_YESNO, {mbYes, mbNo}},
      {mbYesNoCancel, MB_YESNOCANCEL, {mbYes, mbNo, mbCancel}},
      {{mbRetry, mbCancel}, MB_RETRYCANCEL, {mbRetry, mbCancel}},
      {mbAbortRetryIgnore, MB_ABORTRETRYIGNORE, {mbAbort, mbRetry, mbIgnore}},
  };
  const TBoxSet* set = nullptr;
  // Exact equality: a subset of a row does not match.
  for (const TBoxSet& candidate : sets)
    if (candidate.buttons == buttons) set = &candidate;
  if (!set)
    throw EInvalidOperation(L"This system has no task dialog, and its message box cannot show these buttons");

  // Yes/No/Cancel with Cancel as default is place 2, so 2 * MB_DEFBUTTON2 gives MB_DEFBUTTON3;
  // place 0 adds nothing, which is MB_DEFBUTTON1.
  UINT style = set->style;
  // MB_DEFBUTTON1, 2, 3 are the button's place times MB_DEFBUTTON2.
  for (std::size_t i = 0; i < set->order.size(); ++i)
    if (set->order[i] == defaultButton) style |= static_cast<UINT>(i) * MB_DEFBUTTON2;
  switch (type) {
    case mtWarning:
      style |= MB_ICONWARNING;
      break;
    case mtError:
      style |= MB_ICONERROR;
      break;
    case mtInformation:
      style |= MB_ICONINFORMATION;
      break;
    case mtConfirmation:
      style |= MB_ICONQUESTION;
      break;
    case mtCustom:
      break;
  }
  // The temporary from Caption() lives to the end of this full expression, which covers the call.
  const int chosen = MessageBoxW(DialogOwnerWindow(), text.c_str(), Caption().c_str(), style);
  // MessageBoxW answers 0 only when it fails.
  if (chosen == 0) {
    const DWORD error = GetLastError();
    throw EOleSysError(L"MessageBoxW: " + SysErrorMessage(error), HRESULT_FROM_WIN32(error));
  }
  return ResultOf(chosen);
}

TModalResult Show(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons,
                  std::optional<TMsgDlgBtn> wantedDefault) {
  // An empty set shows OK.
  if (buttons.Empty()) buttons = {mbOK};
  const TMsgDlgBtn defaultButton = DefaultOf(buttons, wantedDefault);
  if (TTaskDialogIndirectFunction taskDialog = TaskDialogIndirectFunction())
    return ShowTaskDialog(taskDialog, text, type, buttons, defaultButton);
  return ShowMessageBox(text, type, buttons, defaultButton);
}

}  // namespace

TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return Show(text, type, buttons, std::nullopt);
}

TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
  return Show(text, type, buttons, defaultButton);
}

void ShowMessage(const std::wstring& text) { MessageDlg(text, mtCustom, {mbOK}); }

// Saves the earlier state first, so nested overrides put back each one in reverse order.
TTaskDialogOverride::TTaskDialogOverride(TTaskDialogIndirectFunction function) noexcept
    : hadOverride_(Override().overridden), previous_(Override().function) {
  Override() = {true, function};
}

TTaskDialogOverride::~TTaskDialogOverride() { Override() = {hadOverride_, previous_}; }

}  // namespace vcl
