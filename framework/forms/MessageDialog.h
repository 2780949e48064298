#pragma once
// Message dialogs: a text, an icon for its kind and a choice of buttons, shown modal over the
// active form with the application's title as caption. Built on the system's task dialog
// (common controls 6, which a program asks for in its manifest); where that is missing, on
// the system message box, which offers only its fixed sets of buttons.

#include "controls/Button.h"
#include "core/EnumSet.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace vcl {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;

enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbClose };
using enum TMsgDlgBtn;
using TMsgDlgButtons = TEnumSet<TMsgDlgBtn>;

inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// Shows the dialog and returns the button chosen (mrYes for mbYes ...). An empty set shows OK.
// Enter chooses the default button: OK, else Yes, else Retry, else the first. Escape and the
// close box choose Cancel, else No, else OK; with none of them the dialog must be answered
// by a button. Raises EInvalidOperation when only the message box is there and it has no such
// set of buttons, EOleSysError ("TaskDialogIndirect: ...") when the dialog fails.
TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons);
// The same with the button that Enter chooses; one outside the set leaves the usual one.
TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);

// The text with an OK button, no icon.
void ShowMessage(const std::wstring& text);

// The task dialog's entry point, looked up in the common controls the process uses; null when
// they have none (version 5, a program without the manifest).
using TTaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG* config, int* button, int* radioButton,
                                                     BOOL* verificationChecked);

// Puts another entry point in place of the system's while it lives (a test's double, or null
// for a system without the task dialog).
class TTaskDialogOverride {
public:
  explicit TTaskDialogOverride(TTaskDialogIndirectFunction function) noexcept;
  ~TTaskDialogOverride();
  TTaskDialogOverride(const TTaskDialogOverride&) = delete;
  TTaskDialogOverride& operator=(const TTaskDialogOverride&) = delete;

private:
  bool hadOverride_;
  TTaskDialogIndirectFunction previous_;
};

}  // namespace vcl
