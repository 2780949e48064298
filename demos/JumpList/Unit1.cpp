/*
 * Handles the jump list demo's form. Loaded finds the stored components the handlers use, and
 * FormCreate hands the program's arguments to Obey, which switches the page, does an action or
 * records a note as opened. While chkKeepRecent is checked, DoAction keeps the jump list's first
 * category as the recent actions, newest first and at most kRecentActions of them. Each of those
 * items carries the arguments that repeat its action. The jump list's own events report removed
 * items and refused categories in lblAction.
 */
#include "Unit1.h"

#include "core/Exceptions.h"
#include "core/Stream.h"
#include "core/Published.h"

#include <shellapi.h>

using namespace vcl;
using namespace kpl;

TForm1* Form1 = nullptr;

namespace {

// Looks the component up by name and checks its class; a missing name or a component of another
// class throws, naming the form's class, the expected class and the name.
template <class T>
T* StoredComponent(TComponent& form, const wchar_t* name) {
  if (auto* component = dynamic_cast<T*>(form.FindComponent(name))) return component;
  throw Exception(form.ClassName() + L" has no " + std::wstring(T::StaticClass()->Name()) + L" named " + name);
}

constexpr int kRecentActions = 3;

}  // namespace

// CommandLineToArgvW splits the command line; index 0, the program's path, is skipped, and if the
// split fails the null array leaves the list empty. For example, starting with /page settings
// yields {/page, settings}.
std::vector<std::wstring> ProgramArguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  for (int i = 1; i < count && words; ++i) arguments.emplace_back(words[i]);
  LocalFree(words);
  return arguments;
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::DeclarePublished(TPublishedTable& table) {
  table.Method(L"FormCreate", &TForm1::FormCreate);
  table.Method(L"btnGreetClick", &TForm1::btnGreetClick);
  table.Method(L"btnCountClick", &TForm1::btnCountClick);
  table.Method(L"btnOpenDocumentClick", &TForm1::btnOpenDocumentClick);
  table.Method(L"chkKeepRecentClick", &TForm1::chkKeepRecentClick);
  table.Method(L"kplJumpList1ItemsRemoved", &TForm1::kplJumpList1ItemsRemoved);
  table.Method(L"kplJumpList1CategoriesRefused", &TForm1::kplJumpList1CategoriesRefused);
}

void TForm1::Loaded() {
  TForm::Loaded();
  lblStarted = StoredComponent<TLabel>(*this, L"lblStarted");
  lblAction = StoredComponent<TLabel>(*this, L"lblAction");
  PageControl1 = StoredComponent<TPageControl>(*this, L"PageControl1");
  tabNotes = StoredComponent<TTabSheet>(*this, L"tabNotes");
  tabSettings = StoredComponent<TTabSheet>(*this, L"tabSettings");
  chkKeepRecent = StoredComponent<TCheckBox>(*this, L"chkKeepRecent");
  kplJumpList1 = StoredComponent<TkplJumpList>(*this, L"kplJumpList1");
}

void TForm1::FormCreate(TObject*) { Obey(ProgramArguments()); }

void TForm1::Obey(const std::vector<std::wstring>& arguments) {
  std::wstring shown;
  for (const std::wstring& argument : arguments) shown += (shown.empty() ? L"" : L" ") + argument;
  lblStarted->SetCaption(L"Started with: " + (shown.empty() ? std::wstring(L"(no arguments)") : shown));
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // A switch takes the next argument as its value only if one follows, so /page or /action as
    // the last argument is skipped, as is any other word starting with a slash. Any page value
    // other than settings picks the notes page. For example, {/page, settings, /action, Count}
    // shows the settings page and then counts.
    const bool valued = i + 1 < arguments.size();
    if (arguments[i] == L"/page" && valued)
      PageControl1->SetActivePage(arguments[++i] == L"settings" ? tabSettings : tabNotes);
    else if (arguments[i] == L"/action" && valued)
      DoAction(arguments[++i]);
    else if (!arguments[i].starts_with(L"/"))
      Opened(arguments[i]);  // a note, as its file type's open command gives it
  }
}

void TForm1::Opened(const std::wstring& path) {
  kplJumpList1->AddToRecent(path);
  lblAction->SetCaption(L"Opened " + path);
}

void TForm1::DoAction(const std::wstring& name) {
  // Only Count changes state, adding one to count_ per call; any other name, including an unknown
  // one from /action, shows the greeting.
  if (name == L"Count") {
    lblAction->SetCaption(L"Counted to " + std::to_wstring(++count_));
  } else {
    lblAction->SetCaption(L"Hello from the jump list demo");
  }
  SetCaption(L"Jump list demo - " + name);
  if (!chkKeepRecent->Checked()) return;

  // Category 0 of the stored jump list is taken to be the recent actions.
  TkplJumpListItems* recent = kplJumpList1->Categories()->Items(0)->Items();
  const std::wstring arguments = L"/action " + name;
  // One commit for the whole change.
  kplJumpList1->BeginUpdate();
  // Walks backward so a deletion does not shift items not yet visited; with the insert below,
  // doing Greet while [Count, Greet] is listed gives [Greet, Count].
  for (int i = recent->Count() - 1; i >= 0; --i)
    if (recent->Items(i)->Arguments() == arguments) recent->Delete(i);
  TkplJumpListItem* item = static_cast<TkplJumpListItem*>(recent->Insert(0));
  item->SetTitle(L"Repeat " + name);
  item->SetArguments(arguments);
  item->SetDescription(L"Starts the demo and does " + name + L" again");
  while (recent->Count() > kRecentActions) recent->Delete(recent->Count() - 1);
  kplJumpList1->EndUpdate();
}

// Not kept: the category empties, and an empty category leaves the jump list.
void TForm1::chkKeepRecentClick(TObject*) {
  // Checking the box again does not bring the cleared items back; they return only as new actions
  // are done.
  if (!chkKeepRecent->Checked()) kplJumpList1->Categories()->Items(0)->Items()->Clear();
}

void TForm1::btnGreetClick(TObject*) { DoAction(L"Greet"); }

void TForm1::btnCountClick(TObject*) { DoAction(L"Count"); }

void TForm1::btnOpenDocumentClick(TObject*) {
  wchar_t folder[MAX_PATH];
  // GetTempPathW returns the length without the terminator, and the folder ends with a backslash,
  // so the name is appended directly; every click writes the same file again.
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder, length) + L"JumpListDemo" + kNoteFileType.Extension;
  const char text[] = "A note of the jump list demo.\r\n";
  TMemoryStream document;
  document.WriteBuffer(text, sizeof text - 1);
  document.SaveToFile(path);
  Opened(path);
}

void TForm1::kplJumpList1ItemsRemoved(TObject*, const std::vector<TkplRemovedJumpItem>& Items) {
  std::wstring titles;
  for (const TkplRemovedJumpItem& item : Items) titles += (titles.empty() ? L"" : L", ") + item.Title;
  lblAction->SetCaption(L"Removed from the jump list: " + titles);
}

// The user's own setting, or files this program is not registered for: told, not an error.
void TForm1::kplJumpList1CategoriesRefused(TObject*, const std::vector<TkplRefusedJumpCategory>& Categories) {
  std::wstring titles;
  for (const TkplRefusedJumpCategory& category : Categories) titles += (titles.empty() ? L"" : L", ") + category.Title;
  // The first category's reason alone picks the message for all the listed titles.
  const bool privacy = Categories.front().Reason == kpjrPrivacy;
  lblAction->SetCaption((privacy ? L"Windows keeps recent items private: " : L"Files of unregistered types left out of ") +
                        titles);
}
