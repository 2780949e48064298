/*
 * Wraps the system EDIT control as single-line edits and multi-line memos. Window styles come from
 * CreateParams. A ReadOnly change is sent to a live window, while ScrollBars and WordWrap changes
 * rebuild it through RecreateWindow, which carries the text across. WndProc reshapes WM_GETDLGCODE
 * so the form decides what Tab, Enter and Esc do, and turns EN_CHANGE into OnChange. A memo's
 * Lines hold no strings of their own: each call splits the current text at CR LF, changes the list
 * and joins it back into the text.
 */
#include "controls/Edit.h"

#include "controls/ControlProperties.h"
#include "core/Exceptions.h"

#include <vector>

namespace vcl {

const TEnumInfo scrollStyleNames{L"TScrollStyle", {L"ssNone", L"ssHorizontal", L"ssVertical", L"ssBoth"}};

namespace {

// Empty text gives no lines, not one empty line; otherwise each CR LF ends a line, so "a\r\nb"
// gives {"a", "b"} and "a\r\n" gives {"a", ""}, and a lone LF stays inside its line.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

// {"a", ""} joins back to "a\r\n", but a list holding only one empty string joins to "", which
// splits back to no lines at all.
std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += L"\r\n";
    text += lines[i];
  }
  return text;
}

// A memo's lines, read from and written to its text: the window keeps what the user typed.
class TMemoStrings : public TStrings {
  VCL_CLASS(TMemoStrings, TStrings)
public:
  explicit TMemoStrings(TCustomMemo& memo) : memo_(memo) {}

  // Every read splits the whole text again, so Count and Strings each cost the length of the text.
  int Count() const override { return static_cast<int>(SplitLines(memo_.Text()).size()); }
  std::wstring Strings(int index) const override {
    const auto lines = SplitLines(memo_.Text());
    if (index < 0 || index >= static_cast<int>(lines.size())) ListIndexError(index);
    return lines[static_cast<std::size_t>(index)];
  }
  void Insert(int index, const std::wstring& text) override {
    auto lines = SplitLines(memo_.Text());
    // Unlike the other operations, index may equal the count, which appends after the last line.
    if (index < 0 || index > static_cast<int>(lines.size())) ListIndexError(index);
    lines.insert(lines.begin() + index, text);
    memo_.SetText(JoinLines(lines));
  }
  void Delete(int index) override {
    auto lines = SplitLines(memo_.Text());
    if (index < 0 || index >= static_cast<int>(lines.size())) ListIndexError(index);
    lines.erase(lines.begin() + index);
    memo_.SetText(JoinLines(lines));
  }
  void Clear() override { memo_.SetText(L""); }
  void SetStrings(int index, const std::wstring& text) override {
    auto lines = SplitLines(memo_.Text());
    if (index < 0 || index >= static_cast<int>(lines.size())) ListIndexError(index);
    lines[static_cast<std::size_t>(index)] = text;
    memo_.SetText(JoinLines(lines));
  }

private:
  TCustomMemo& memo_;
};

}  // namespace

// TabStop starts on, which matches the true that DeclarePublished passes to DeclareTabProperties.
TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
}

void TCustomEdit::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  DeclareText(table);
  table.Property(L"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  table.Property(L"OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"EDIT";
  params.Style |= ES_AUTOHSCROLL | (readOnly_ ? ES_READONLY : 0);
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  // Before the window exists, only the field changes, and CreateParams puts ES_READONLY into the
  // style when the window is made.
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

// The text is read while the old window still holds it, and it is handed to SetText once that
// window is gone. HandleNeeded then builds the window with the current CreateParams styles.
// Without a handle there is nothing to rebuild, because the new fields take effect when the window
// is first made.
void TCustomEdit::RecreateWindow() {
  if (!HandleAllocated()) return;
  const std::wstring text = Text();
  DestroyHandle();
  SetText(text);
  HandleNeeded();
}

void TCustomEdit::WndProc(TMessage& message) {
  if (message.Msg == WM_GETDLGCODE && message.LParam) {
    // Asked with the key, the system edit turns into a dialog's edit that hands Tab and Esc to
    // its parent itself; the form does that here, so the edit is asked without it.
    message.LParam = 0;
  }
  if (message.Msg == CN_COMMAND) {
    // The change notification arrives as CN_COMMAND. Changes made while the control is loading
    // raise no OnChange, and every CN_COMMAND is answered with 0 and not passed on.
    if (HIWORD(message.WParam) == EN_CHANGE && !IsLoading()) onChange_(this);
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

// The Lines view holds a reference to this memo and is owned by it, so it never outlives the memo.
TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(*this)) {
  SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
  table.Property(L"ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars, scrollStyleNames).Default(ssNone);
  table.Property(L"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
  table.Property(L"WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
  table.Property(L"WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
}

void TCustomMemo::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE: {
      // The edit asks for every key; the memo keeps only those its properties want.
      const auto* key = reinterpret_cast<const MSG*>(message.LParam);
      TCustomEdit::WndProc(message);
      // Whatever the system edit asked for in keys and Tab is removed. Tab is granted only under
      // WantTabs, and Enter only per message, for a WM_KEYDOWN of VK_RETURN while WantReturns is
      // set.
      message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
      if (wantTabs_) message.Result |= DLGC_WANTTAB;
      if (wantReturns_ && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        message.Result |= DLGC_WANTMESSAGE;
      return;
    }
    case WM_CHAR:
      // Keys the memo does not want type nothing when nothing else takes them.
      if ((message.WParam == L'\r' && !wantReturns_) || (message.WParam == L'\t' && !wantTabs_)) {
        message.Result = 0;
        return;
      }
      break;
    default:
      break;
  }
  TCustomEdit::WndProc(message);
}

void TCustomMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  // The edit's sideways scrolling is removed so that lines wrap at the edge; it comes back only
  // when WordWrap is off.
  params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  // ES_WANTRETURN is always set; whether Enter types a line break is decided in WndProc instead.
  params.Style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
  if (!wordWrap_) params.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle scrollBars) {
  // Setting the current value returns early, so the window is not rebuilt for nothing.
  if (scrollBars == scrollBars_) return;
  scrollBars_ = scrollBars;
  RecreateWindow();
}

void TCustomMemo::SetWordWrap(bool wordWrap) {
  if (wordWrap == wordWrap_) return;
  wordWrap_ = wordWrap;
  RecreateWindow();
}

}  // namespace vcl
