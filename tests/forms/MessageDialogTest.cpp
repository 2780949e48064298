// Message dialogs: what the task dialog is asked to show, what its answer becomes, the message
// box where there is no task dialog, and the real dialog worked from the keyboard.

#include "ApplicationFixture.h"
#include "DialogDriver.h"

#include "forms/MessageDialog.h"

#include <string>
#include <vector>

using namespace vcl;

namespace {

// What the last call of the task dialog was given, and what it answers.
struct TTaskDialogRecord {
  // Window that the dialog was given, copied from hwndParent so a test can compare it with a
  // form's handle.
  HWND owner = nullptr;
  std::wstring title;
  std::wstring content;
  DWORD flags = 0;
  // Common-button flags requested; the systems' own buttons, such as Yes or Retry, appear here and
  // not in own.
  TASKDIALOG_COMMON_BUTTON_FLAGS common = 0;
  // Custom buttons as (id, text) pairs in the order given; their texts keep the ampersand that
  // marks the access key.
  std::vector<std::pair<int, std::wstring>> own;
  int defaultButton = 0;
  // Holds pszMainIcon, which shares storage with hMainIcon in TASKDIALOGCONFIG, so it is only
  // meaningful when TDF_USE_HICON_MAIN is clear.
  PCWSTR icon = nullptr;
  // Button id written back to the caller, which the answer tests turn into a modal result.
  int answer = IDOK;
  // Returned from the double; a failing value makes it leave the caller's button untouched.
  HRESULT result = S_OK;
};

// A function-local static is reachable from the capture-less function passed as the task dialog
// entry point; it outlives each test, so the fixture resets it.
TTaskDialogRecord& Recorded() {
  static TTaskDialogRecord record;
  return record;
}

// Matches the TaskDialogIndirect signature; the radio-button and verification outputs are ignored.
// Every call overwrites all recorded fields, so only the most recent dialog is seen.
HRESULT WINAPI RecordingTaskDialog(const TASKDIALOGCONFIG* config, int* button, int*, BOOL*) {
  TTaskDialogRecord& r = Recorded();
  r.owner = config->hwndParent;
  r.title = config->pszWindowTitle;
  r.content = config->pszContent;
  r.flags = config->dwFlags;
  r.common = config->dwCommonButtons;
  r.own.clear();
  // Copies each custom button's id and text before the config goes out of scope.
  for (UINT i = 0; i < config->cButtons; ++i) r.own.emplace_back(config->pButtons[i].nButtonID, config->pButtons[i].pszButtonText);
  r.defaultButton = config->nDefaultButton;
  r.icon = config->pszMainIcon;
  // Writes the answer only when the recorded result succeeds.
  if (SUCCEEDED(r.result)) *button = r.answer;
  return r.result;
}

// Sets the caption the dialogs must show and gives them a shown form to own; clearing Recorded()
// keeps an answer or failure set by an earlier test out of this one.
class MessageDialogTest : public ApplicationFixture {
protected:
  MessageDialogTest() {
    Application->SetTitle(L"Dialog test");
    form = Application->CreateForm<TForm>();
    form->Show();
    Recorded() = {};
  }
  TForm* form;
};

// One button set, with the common flags, custom buttons, default id and Escape permission the task
// dialog should receive for it.
struct TButtonsCase {
  TMsgDlgButtons buttons;
  TASKDIALOG_COMMON_BUTTON_FLAGS common;
  std::vector<std::pair<int, std::wstring>> own;
  int defaultButton;
  bool escapes;
};

TEST_F(MessageDialogTest, TheTaskDialogShowsTheButtonsTheSystemsOwnWhereItHasThem) {
  TTaskDialogOverride entry(&RecordingTaskDialog);
  // The default is the first of Yes, OK, Retry or Close in the set; only the abort/retry/ignore
  // and Close sets leave cancellation off. Custom ids 12, 13 and 14 are the ones the answer test
  // maps back.
  const TButtonsCase cases[] = {
      {{}, TDCBF_OK_BUTTON, {}, IDOK, true},
      {mbYesNo, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, {}, IDYES, true},
      {mbYesNoCancel, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, {}, IDYES, true},
      {mbOKCancel, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, {}, IDOK, true},
      {mbAbortRetryIgnore, TDCBF_RETRY_BUTTON, {{IDABORT, L"&Abort"}, {IDIGNORE, L"&Ignore"}}, IDRETRY, false},
      {{mbYes, mbNo, mbAll, mbNoToAll, mbYesToAll}, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON,
       {{12, L"&All"}, {13, L"N&o to All"}, {14, L"Yes to &All"}}, IDYES, true},
      {{mbClose}, TDCBF_CLOSE_BUTTON, {}, IDCLOSE, false},
  };
  for (const TButtonsCase& c : cases) {
    MessageDlg(L"Text", mtCustom, c.buttons);
    const TTaskDialogRecord& r = Recorded();
    EXPECT_EQ(r.common, c.common);
    EXPECT_EQ(r.own, c.own);
    EXPECT_EQ(r.defaultButton, c.defaultButton);
    // Escape permission is read from TDF_ALLOW_DIALOG_CANCELLATION in the recorded flags.
    EXPECT_EQ((r.flags & TDF_ALLOW_DIALOG_CANCELLATION) != 0, c.escapes) << "common buttons " << c.common;
  }

  // mbNo is in the set, so it becomes IDNO instead of the usual IDYES.
  MessageDlg(L"Replace it?", mtWarning, mbYesNoCancel, mbNo);
  EXPECT_EQ(Recorded().defaultButton, IDNO);
  MessageDlg(L"Replace it?", mtWarning, mbYesNo, mbCancel);
  EXPECT_EQ(Recorded().defaultButton, IDYES) << "a default outside the set leaves the usual one";
}

// A second active form must become the owner, while the caption still comes from the application
// title.
TEST_F(MessageDialogTest, CaptionOwnerTextAndIconComeFromTheApplicationTheActiveFormAndTheType) {
  TTaskDialogOverride entry(&RecordingTaskDialog);
  TForm* second = Application->CreateForm<TForm>();
  second->Show();
  SetActiveWindow(second->Handle());

  MessageDlg(L"Disk full", mtError, {mbOK});
  EXPECT_EQ(Recorded().title, L"Dialog test");
  EXPECT_EQ(Recorded().content, L"Disk full");
  EXPECT_EQ(Recorded().owner, second->Handle()) << "the active form, not the main one";
  EXPECT_EQ(Recorded().icon, TD_ERROR_ICON);

  // For mtConfirmation the dialog gets its own icon handle, so only the flag is checked; the union
  // field then holds a handle, not nullptr.
  const struct {
    TMsgDlgType type;
    PCWSTR icon;
    bool ownIcon;
  } icons[] = {{mtWarning, TD_WARNING_ICON, false},
               {mtInformation, TD_INFORMATION_ICON, false},
               {mtConfirmation, nullptr, true},
               {mtCustom, nullptr, false}};
  for (const auto& c : icons) {
    Recorded().icon = nullptr;
    MessageDlg(L"Text", c.type, {mbOK});
    if (!c.ownIcon) {
      EXPECT_EQ(Recorded().icon, c.icon);
    }
    EXPECT_EQ((Recorded().flags & TDF_USE_HICON_MAIN) != 0, c.ownIcon);
  }

  // ShowMessage is expected to give a plain OK dialog with neither a standard nor an own icon.
  ShowMessage(L"Done");
  EXPECT_EQ(Recorded().content, L"Done");
  EXPECT_EQ(Recorded().common, TDCBF_OK_BUTTON);
  EXPECT_EQ(Recorded().flags & TDF_USE_HICON_MAIN, 0u);
  EXPECT_EQ(Recorded().icon, nullptr);
}

// Each case sets the double's answer and checks the result: for mbYesNo a cancel answer becomes
// mrNo and for OK alone it becomes mrOk, while custom ids 12, 13 and 14 become mrAll, mrNoToAll
// and mrYesToAll.
TEST_F(MessageDialogTest, TheAnswerBecomesTheModalResultAndEscapeTheCancellingButton) {
  TTaskDialogOverride entry(&RecordingTaskDialog);
  const struct {
    TMsgDlgButtons buttons;
    int answer;
    TModalResult result;
  } cases[] = {
      {mbYesNoCancel, IDYES, mrYes},     {mbYesNoCancel, IDNO, mrNo},
      {mbYesNoCancel, IDCANCEL, mrCancel}, {mbYesNo, IDCANCEL, mrNo},
      {{mbOK}, IDCANCEL, mrOk},           {mbAbortRetryIgnore, IDABORT, mrAbort},
      {mbAbortRetryIgnore, IDIGNORE, mrIgnore}, {{mbYes, mbYesToAll}, 14, mrYesToAll},
      {{mbNo, mbNoToAll}, 13, mrNoToAll}, {{mbYes, mbAll}, 12, mrAll},
      {{mbClose}, IDCLOSE, mrClose},
  };
  for (const auto& c : cases) {
    Recorded().answer = c.answer;
    EXPECT_EQ(MessageDlg(L"Text", mtConfirmation, c.buttons), c.result) << "answer " << c.answer;
  }
}

// A failing HRESULT must surface as EOleSysError with the same code and a message naming the API.
TEST_F(MessageDialogTest, AFailingTaskDialogRaisesWithItsName) {
  TTaskDialogOverride entry(&RecordingTaskDialog);
  Recorded().result = E_OUTOFMEMORY;
  try {
    MessageDlg(L"Text", mtInformation, {mbOK});
    FAIL() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_OUTOFMEMORY);
    // rfind with position 0 can only match at the start, so this checks the message begins with
    // the API name.
    EXPECT_EQ(e.Message().rfind(L"TaskDialogIndirect: ", 0), 0u) << e.what();
  }
}

// A null override leaves no task dialog, so MessageDlg falls back to a message box that the driver
// inspects and answers with IDNO.
TEST_F(MessageDialogTest, WithoutTheTaskDialogTheMessageBoxShowsTheSetsItHas) {
  TTaskDialogOverride none(nullptr);
  HWND owner = nullptr;
  std::wstring caption;
  // hasCancel starts true, so the check below fails unless the callback really ran and found no
  // Cancel button.
  bool hasYes = false, hasNo = false, hasCancel = true;
  DialogDriver driver([&](HWND box) {
    owner = GetWindow(box, GW_OWNER);
    caption = DialogDriver::TextOf(box);
    hasYes = GetDlgItem(box, IDYES) != nullptr;
    hasNo = GetDlgItem(box, IDNO) != nullptr;
    hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
    PostMessageW(box, WM_COMMAND, IDNO, 0);
  });
  EXPECT_EQ(MessageDlg(L"Keep it?", mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(caption, L"Dialog test");
  EXPECT_EQ(owner, form->Handle());
  EXPECT_TRUE(hasYes && hasNo);
  EXPECT_FALSE(hasCancel);

  // Yes with All has no message-box button set, so the call must throw instead of showing a box.
  EXPECT_THROW(MessageDlg(L"Text", mtCustom, {mbYes, mbAll}), EInvalidOperation);
}

// The system's own dialog, as Wine has it: the keys reach it through its own loop. Escape on a
// dialog without Cancel (TDF_ALLOW_DIALOG_CANCELLATION) closes it on Windows only: Wine's task
// dialog ignores that flag, so that case is checked against the recording double above.
TEST_F(MessageDialogTest, TheRealDialogAnswersEnterAndEscape) {
  std::wstring caption;
  HWND owner = nullptr;
  {
    DialogDriver escape([&](HWND dialog) {
      caption = DialogDriver::TextOf(dialog);
      owner = GetWindow(dialog, GW_OWNER);
      DialogDriver::PressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(MessageDlg(L"Save the changes?", mtConfirmation, mbYesNoCancel), mrCancel);
    EXPECT_FALSE(escape.GaveUp());
  }
  EXPECT_EQ(caption, L"Dialog test");
  EXPECT_EQ(owner, form->Handle());

  DialogDriver enter([](HWND dialog) { DialogDriver::PressKey(dialog, VK_RETURN); });
  // mbNo is the default, so Enter answers No rather than Yes.
  EXPECT_EQ(MessageDlg(L"Save the changes?", mtConfirmation, mbYesNoCancel, mbNo), mrNo) << "Enter is the default";
  EXPECT_FALSE(enter.GaveUp());
}

}  // namespace
