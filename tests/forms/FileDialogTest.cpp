// File dialogs: the filter's classic form, what the system's dialog object is told before it
// shows, what is read back from it after OK, Cancel and failures, and the real dialog.

#include "ApplicationFixture.h"
#include "DialogDriver.h"

#include "core/CoTaskMem.h"
#include "core/ComPtr.h"
#include "core/Text.h"
#include "forms/FileDialog.h"
#include "forms/FileFilter.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <shobjidl.h>

#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// ---------------------------------------------------------------------------------------------
// The filter

TEST(FileFilter, PairsOfNameAndPatternOrAClearRefusal) {
  // An empty filter gives no entries rather than an error. Entries are name and pattern pairs
  // split on '|', and one pattern may hold several masks separated by ';'.
  EXPECT_EQ(ParseFileFilter(L""), std::vector<TFileFilterEntry>{});
  EXPECT_EQ(ParseFileFilter(L"Text files (*.txt)|*.txt|All files (*.*)|*.*"),
            (std::vector<TFileFilterEntry>{{L"Text files (*.txt)", L"*.txt"}, {L"All files (*.*)", L"*.*"}}));
  EXPECT_EQ(ParseFileFilter(L"Pictures|*.png;*.jpg"), (std::vector<TFileFilterEntry>{{L"Pictures", L"*.png;*.jpg"}}));

  // Each malformed filter must throw EFilterError whose message holds both the reason and the
  // whole filter. A trailing '|' counts as an empty name or pattern, and the reasons count filters
  // from 1.
  const struct {
    const wchar_t* filter;
    const wchar_t* reason;
  } malformed[] = {
      {L"Text files", L"the name 'Text files' has no pattern"},
      {L"Text|*.txt|All", L"the name 'All' has no pattern"},
      {L"Text|*.txt|", L"the name '' has no pattern"},
      {L"|*.txt", L"filter 1 has no name"},
      {L"Text|*.txt|All|", L"filter 2 has no pattern"},
      {L"Text||All|*.*", L"filter 1 has no pattern"},
  };
  for (const auto& c : malformed) {
    try {
      ParseFileFilter(c.filter);
      ADD_FAILURE() << "accepted " << ToUtf8(c.filter);
    } catch (const EFilterError& e) {
      EXPECT_NE(e.Message().find(c.reason), std::wstring::npos) << e.what();
      EXPECT_NE(e.Message().find(c.filter), std::wstring::npos) << "names the filter: " << e.what();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// A recording stand-in for the system's dialog object

class ItemArray : public IShellItemArray {
public:
  // Not owned by the array. GetItemAt adds a reference to each item it hands out, and the
  // ShellFile objects in the test keep the items alive.
  std::vector<IShellItem*> items;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The reference counts are fixed and Release never deletes, so the array lives exactly as long
  // as the RecordingFileDialog that holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    *count = static_cast<DWORD>(items.size());
    return S_OK;
  }
  // index must be below items.size(). GetResult reads item 0, so each test that expects Execute to
  // succeed fills items beforehand.
  HRESULT STDMETHODCALLTYPE GetItemAt(DWORD index, IShellItem** item) override {
    items[index]->AddRef();
    *item = items[index];
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumItems(IEnumShellItems**) override { return E_NOTIMPL; }
};

// Records the options, file types, title, names, folder and owner it is given. It answers Show,
// GetOptions, GetFileTypeIndex and the results from its public fields, so a test sets the answers
// before Execute and reads the record after it.
class RecordingFileDialog : public IFileOpenDialog {
public:
  // What the dialog starts with and answers.
  FILEOPENDIALOGOPTIONS systemOptions = FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR;
  // Returned from Show. Setting a cancel or failure HRESULT here drives Execute down its cancel or
  // error path.
  HRESULT showResult = S_OK;
  // Zero stands for the user changing nothing, so GetFileTypeIndex reports back the index the
  // dialog was told.
  UINT chosenTypeIndex = 0;
  ItemArray results;
  // What it was told.
  FILEOPENDIALOGOPTIONS options = 0;
  std::vector<std::pair<std::wstring, std::wstring>> types;
  UINT typeIndex = 0;
  std::wstring title, defaultExtension, fileName, folder;
  HWND owner = nullptr;
  bool shown = false;
  // Runs inside Show, as the program's messages run inside the real dialog's loop.
  std::function<void()> duringShow;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    // Every interface it answers for is served by the one IFileOpenDialog base. Any other
    // interface is refused with a null out pointer.
    if (iid == IID_IUnknown || iid == IID_IFileDialog || iid == IID_IFileOpenDialog || iid == IID_IModalWindow) {
      *object = static_cast<IFileOpenDialog*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Show(HWND window) override {
    owner = window;
    shown = true;
    // Runs before Show returns, so a test can act while Execute is still inside the dialog.
    if (duringShow) duringShow();
    return showResult;
  }
  HRESULT STDMETHODCALLTYPE SetFileTypes(UINT count, const COMDLG_FILTERSPEC* specs) override {
    // Appends, so the types a recorder has seen accumulate over every Execute that uses it.
    for (UINT i = 0; i < count; ++i) types.emplace_back(specs[i].pszName, specs[i].pszSpec);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFileTypeIndex(UINT index) override {
    typeIndex = index;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFileTypeIndex(UINT* index) override {
    *index = chosenTypeIndex ? chosenTypeIndex : typeIndex;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IFileDialogEvents*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS value) override {
    options = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* value) override {
    *value = systemOptions;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFolder(IShellItem* item) override {
    TCoTaskMemString path;
    // Keeps the item's file-system path so that tests compare text rather than shell items.
    item->GetDisplayName(SIGDN_FILESYSPATH, path.Put());
    folder = path.Get();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFolder(IShellItem**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCurrentSelection(IShellItem**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR name) override {
    fileName = name;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR text) override {
    title = text;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetOkButtonLabel(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFileNameLabel(LPCWSTR) override { return E_NOTIMPL; }
  // Reads the first entry of results, the same list GetResults hands out.
  HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) override { return results.GetItemAt(0, item); }
  HRESULT STDMETHODCALLTYPE AddPlace(IShellItem*, FDAP) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetDefaultExtension(LPCWSTR extension) override {
    defaultExtension = extension;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close(HRESULT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetClientGuid(REFGUID) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ClearClientData() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFilter(IShellItemFilter*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetResults(IShellItemArray** items) override {
    *items = &results;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSelectedItems(IShellItemArray**) override { return E_NOTIMPL; }
};

// Shared with RecordingFactory, which has no context argument. It holds which recorder to hand
// out, which class was asked for, and an HRESULT to fail with instead.
struct TFactoryRecord {
  RecordingFileDialog* dialog = nullptr;
  CLSID requested{};
  HRESULT result = S_OK;
};

TFactoryRecord& Factory() {
  static TFactoryRecord record;
  return record;
}

HRESULT RecordingFactory(REFCLSID dialogClass, REFIID iid, void** object) {
  // The class is recorded before the failure check, so a failing create still shows what was asked
  // for. On failure the out pointer is left null and the HRESULT is passed back.
  Factory().requested = dialogClass;
  *object = nullptr;
  if (FAILED(Factory().result)) return Factory().result;
  return Factory().dialog->QueryInterface(iid, object);
}

// Files that exist in every Wine prefix and on Windows, as the shell's own items.
class ShellFile {
public:
  explicit ShellFile(const wchar_t* path) : path_(path) {
    // Item() holds whatever the shell gave for the path. Where it matters, a test asserts it is
    // non-null before relying on it.
    SHCreateItemFromParsingName(path, nullptr, IID_IShellItem, item_.Put());
  }
  IShellItem* Item() const { return item_.Get(); }
  const std::wstring& Path() const { return path_; }

private:
  std::wstring path_;
  TComPtr<IShellItem> item_;
};

class FileDialogTest : public ApplicationFixture {
protected:
  FileDialogTest() {
    // COM is initialised for this thread before any dialog object is made. Assigning Factory()
    // resets the result to S_OK and clears whatever a previous test left behind.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Factory() = {&recorder};
    form = Application->CreateForm<TForm>();
    // The form is shown so that it is the active window, which Execute is expected to take as the
    // dialog's owner.
    form->Show();
    dialog = Create<TOpenDialog>(form);
  }
  ~FileDialogTest() override { CoUninitialize(); }

  RecordingFileDialog recorder;
  // Sends dialog creation to RecordingFactory for the fixture's lifetime.
  TFileDialogFactoryOverride factory_{&RecordingFactory};
  TForm* form;
  TOpenDialog* dialog;
};

TEST_F(FileDialogTest, TheDialogIsToldTheFilterTitleExtensionNameAndFolderAndOwnedByTheActiveForm) {
  dialog->SetFilter(L"Text files (*.txt)|*.txt|Pictures|*.png;*.jpg|All files (*.*)|*.*");
  // FilterIndex counts from 1, so 2 is Pictures, and the dialog is told 2.
  dialog->SetFilterIndex(2);
  dialog->SetTitle(L"Open a note");
  dialog->SetDefaultExt(L".txt");
  // FileName holds both a folder and a name. The dialog is told only notes.txt as the name and
  // C:\windows as the folder.
  dialog->SetFileName(L"C:\\windows\\notes.txt");
  ShellFile winIni(L"C:\\windows\\win.ini");
  // A successful Execute reads the result back, so an item must be there.
  recorder.results.items = {winIni.Item()};

  ASSERT_TRUE(dialog->Execute());
  EXPECT_TRUE(IsEqualCLSID(Factory().requested, CLSID_FileOpenDialog));
  EXPECT_EQ(recorder.types, (std::vector<std::pair<std::wstring, std::wstring>>{
                                {L"Text files (*.txt)", L"*.txt"}, {L"Pictures", L"*.png;*.jpg"}, {L"All files (*.*)", L"*.*"}}));
  EXPECT_EQ(recorder.typeIndex, 2u);
  EXPECT_EQ(recorder.title, L"Open a note");
  EXPECT_EQ(recorder.defaultExtension, L"txt") << "without its dot";
  EXPECT_EQ(recorder.fileName, L"notes.txt");
  // Compared without regard to case, since the shell may report the folder in a different case.
  EXPECT_EQ(_wcsicmp(recorder.folder.c_str(), L"C:\\windows"), 0) << "the folder of FileName: " << ToUtf8(recorder.folder);
  EXPECT_EQ(recorder.owner, form->Handle());

  // A fresh recorder keeps the first record separate. A set InitialDir overrides FileName's
  // folder, and index 9 is past the three filters, so the first one is sent.
  RecordingFileDialog second;
  Factory().dialog = &second;
  second.results.items = {winIni.Item()};
  dialog->SetInitialDir(L"C:\\windows\\system32");
  dialog->SetFilterIndex(9);
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(_wcsicmp(second.folder.c_str(), L"C:\\windows\\system32"), 0) << "InitialDir wins";
  EXPECT_EQ(second.typeIndex, 1u) << "an index past the filters shows the first";
}

TEST_F(FileDialogTest, OptionsReplaceTheDialogsOwnSettingsOfTheSameFlagsAndKeepTheOthers) {
  const struct {
    TOpenOptions options;
    FILEOPENDIALOGOPTIONS system;
    // Traced for the second case: the dialog starts with STRICTFILETYPES, which is kept.
    // FILEMUSTEXIST and ALLOWMULTISELECT come from the options, and FORCEFILESYSTEM is added, as
    // it is in every case. In the first case the dialog's own PATHMUSTEXIST, FILEMUSTEXIST and
    // NOCHANGEDIR are dropped because no option asks for them.
    FILEOPENDIALOGOPTIONS sent;
  } cases[] = {
      {{}, FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR, FOS_FORCEFILESYSTEM},
      {{ofFileMustExist, ofAllowMultiSelect}, FOS_STRICTFILETYPES,
       FOS_STRICTFILETYPES | FOS_FILEMUSTEXIST | FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM},
      {{ofOverwritePrompt, ofNoChangeDir, ofForceShowHidden}, FOS_OVERWRITEPROMPT | FOS_NOREADONLYRETURN,
       FOS_OVERWRITEPROMPT | FOS_NOCHANGEDIR | FOS_FORCESHOWHIDDEN | FOS_FORCEFILESYSTEM},
      {{ofPathMustExist, ofCreatePrompt, ofNoValidate, ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate,
        ofNoDereferenceLinks, ofDontAddToRecent},
       0,
       FOS_PATHMUSTEXIST | FOS_CREATEPROMPT | FOS_NOVALIDATE | FOS_SHAREAWARE | FOS_NOREADONLYRETURN |
           FOS_NOTESTFILECREATE | FOS_NODEREFERENCELINKS | FOS_DONTADDTORECENT | FOS_FORCEFILESYSTEM},
  };
  ShellFile winIni(L"C:\\windows\\win.ini");
  for (const auto& c : cases) {
    recorder.systemOptions = c.system;
    recorder.results.items = {winIni.Item()};
    dialog->SetOptions(c.options);
    ASSERT_TRUE(dialog->Execute());
    // std::hex prints both flag sets in hexadecimal, so a failure shows which bits differ.
    EXPECT_EQ(recorder.options, c.sent) << std::hex << "system " << c.system << " sent " << recorder.options;
  }
}

TEST_F(FileDialogTest, OkLeavesTheChoiceCancelLeavesEverythingAsItWas) {
  ShellFile winIni(L"C:\\windows\\win.ini");
  ShellFile systemIni(L"C:\\windows\\system.ini");
  ASSERT_TRUE(winIni.Item() && systemIni.Item());
  dialog->SetFilter(L"Settings|*.ini|All|*.*");
  recorder.results.items = {winIni.Item(), systemIni.Item()};
  // The dialog reports that the user left filter 2 chosen. Both results are given, but without
  // ofAllowMultiSelect only the first is taken.
  recorder.chosenTypeIndex = 2;

  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(_wcsicmp(dialog->FileName().c_str(), winIni.Path().c_str()), 0);
  ASSERT_EQ(dialog->Files()->Count(), 1) << "one file without ofAllowMultiSelect";
  EXPECT_EQ(dialog->FilterIndex(), 2) << "the filter the user left chosen";

  dialog->SetOptions({ofAllowMultiSelect});
  ASSERT_TRUE(dialog->Execute());
  ASSERT_EQ(dialog->Files()->Count(), 2);
  EXPECT_EQ(_wcsicmp(dialog->Files()->Strings(1).c_str(), systemIni.Path().c_str()), 0);
  EXPECT_EQ(dialog->FileName(), dialog->Files()->Strings(0));

  // On cancel, Execute returns false and keeps the files, filter index and name from the earlier
  // OK, even though the dialog now reports index 1.
  recorder.showResult = HRESULT_FROM_WIN32(ERROR_CANCELLED);
  recorder.chosenTypeIndex = 1;
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Files()->Count(), 2);
  EXPECT_EQ(dialog->FilterIndex(), 2);
  EXPECT_EQ(_wcsicmp(dialog->FileName().c_str(), winIni.Path().c_str()), 0);
}

TEST_F(FileDialogTest, AComponentFreedWhileTheDialogShowsIsNotTouchedAfterwards) {
  // The dialog was created with the form as owner. Freeing the form from inside Show must leave
  // Execute returning false without using either object afterwards.
  recorder.duringShow = [this] { Free(form); };
  EXPECT_FALSE(dialog->Execute());
  EXPECT_TRUE(recorder.shown);
}

TEST_F(FileDialogTest, FailuresRaiseWithTheCallsName) {
  const struct {
    HRESULT create;
    HRESULT show;
    const wchar_t* call;
  } cases[] = {{REGDB_E_CLASSNOTREG, S_OK, L"CoCreateInstance(file dialog): "},
               {S_OK, E_OUTOFMEMORY, L"IFileDialog::Show: "}};
  for (const auto& c : cases) {
    // Factory().result stays set after the loop. The next test's fixture resets it.
    Factory().result = c.create;
    recorder.showResult = c.show;
    try {
      dialog->Execute();
      ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
      // rfind starting at position 0 matches only at the start, so this checks a prefix.
      EXPECT_EQ(e.Message().rfind(c.call, 0), 0u) << e.what();
      EXPECT_EQ(e.ErrorCode(), FAILED(c.create) ? c.create : c.show);
    }
  }
}

TEST_F(FileDialogTest, ASaveDialogIsTheSystemsSaveDialogAndAMalformedFilterIsNotKept) {
  auto* save = Create<TSaveDialog>(form);
  save->SetFilter(L"Text|*.txt");
  // A filter that does not parse throws before it is stored, so the earlier valid filter remains.
  EXPECT_THROW(save->SetFilter(L"Text|*.txt|All"), EFilterError);
  EXPECT_EQ(save->Filter(), L"Text|*.txt");

  ShellFile winIni(L"C:\\windows\\win.ini");
  recorder.results.items = {winIni.Item()};
  save->SetOptions({ofOverwritePrompt});
  ASSERT_TRUE(save->Execute());
  EXPECT_TRUE(IsEqualCLSID(Factory().requested, CLSID_FileSaveDialog));
  // Only the overwrite bit is checked here, because the other flags follow the merge shown in the
  // options test.
  EXPECT_NE(recorder.options & FOS_OVERWRITEPROMPT, 0u);
}

TEST_F(FileDialogTest, StoredWithItsFormAndAMalformedStoredFilterFailsTheReadAtItsLine) {
  TUnitScope dialogs{DialogsUnit};
  form->SetName(L"DialogForm");
  dialog->SetName(L"OpenDialog");
  dialog->SetFilter(L"Text|*.txt|All|*.*");
  dialog->SetFilterIndex(2);
  dialog->SetOptions({ofFileMustExist, ofAllowMultiSelect});
  // The form is written with its named dialog and then freed, and the text is read into a new
  // form. Filter, index and options must all come back from it.
  const std::wstring text = WriteComponent(*form);
  Free(form);

  auto* read = Application->CreateForm<TForm>();
  ReadRootComponent(*read, text, L"dialogs");
  auto* copy = dynamic_cast<TOpenDialog*>(read->FindComponent(L"OpenDialog"));
  ASSERT_NE(copy, nullptr) << ToUtf8(text);
  EXPECT_EQ(copy->Filter(), L"Text|*.txt|All|*.*");
  EXPECT_EQ(copy->FilterIndex(), 2);
  EXPECT_EQ(copy->Options(), (TOpenOptions{ofFileMustExist, ofAllowMultiSelect}));

  auto* bad = Application->CreateForm<TForm>();
  try {
    ReadRootComponent(*bad, L"object BadForm: TForm\n  object Save: TSaveDialog\n    Filter = 'Text'\n  end\nend\n", L"bad");
    ADD_FAILURE() << "read";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.Line(), 3);
    EXPECT_NE(e.Reason().find(L"has no pattern"), std::wstring::npos) << e.what();
  }
}

// The system's own dialog under Wine, worked from the keyboard.
TEST(RealFileDialog, EscapeCancelsIt) {
  // No fixture is used here, so the unit scope is opened by hand and no exception recorder is set.
  TUnitScope forms{FormsUnit};
  TForm* form = Application->CreateForm<TForm>();
  form->Show();
  auto* dialog = Create<TOpenDialog>(form);
  dialog->SetFilter(L"All files|*.*");
  dialog->SetFileName(L"C:\\windows\\win.ini");
  HWND owner = nullptr;
  // During Execute's modal loop the driver's timer finds this thread's visible dialog, records its
  // owner and presses Escape. GaveUp would mean the driver had to close the dialog with its first
  // button after about 60 ticks.
  DialogDriver driver([&](HWND shown) {
    owner = GetWindow(shown, GW_OWNER);
    DialogDriver::PressKey(shown, VK_ESCAPE);
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_FALSE(driver.GaveUp());
  EXPECT_EQ(owner, form->Handle());
  // Cancel leaves FileName as it was set before Execute.
  EXPECT_EQ(dialog->FileName(), L"C:\\windows\\win.ini");
}

}  // namespace
