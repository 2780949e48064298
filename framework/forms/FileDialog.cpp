#include "forms/FileDialog.h"

#include "core/ClassRegistry.h"
#include "core/CoTaskMem.h"
#include "core/ComPtr.h"
#include "core/Exceptions.h"
#include "core/Published.h"
#include "forms/DialogOwner.h"
#include "forms/FileFilter.h"

#include <array>
#include <utility>
#include <vector>

namespace vcl {

namespace {

const TEnumInfo openOptionNames{
    L"TOpenOption",
    {L"ofOverwritePrompt", L"ofNoChangeDir", L"ofNoValidate", L"ofAllowMultiSelect", L"ofPathMustExist",
     L"ofFileMustExist", L"ofCreatePrompt", L"ofShareAware", L"ofNoReadOnlyReturn", L"ofNoTestFileCreate",
     L"ofNoDereferenceLinks", L"ofDontAddToRecent", L"ofForceShowHidden"}};

// The dialog's flag of each option, in the options' order.
constexpr std::array<FILEOPENDIALOGOPTIONS, 13> optionFlags{
    FOS_OVERWRITEPROMPT, FOS_NOCHANGEDIR,    FOS_NOVALIDATE,        FOS_ALLOWMULTISELECT,  FOS_PATHMUSTEXIST,
    FOS_FILEMUSTEXIST,   FOS_CREATEPROMPT,   FOS_SHAREAWARE,        FOS_NOREADONLYRETURN,  FOS_NOTESTFILECREATE,
    FOS_NODEREFERENCELINKS, FOS_DONTADDTORECENT, FOS_FORCESHOWHIDDEN};

HRESULT CreateInProcess(REFCLSID dialogClass, REFIID interfaceId, void** object) {
  return CoCreateInstance(dialogClass, nullptr, CLSCTX_INPROC_SERVER, interfaceId, object);
}

TFileDialogFactory& Factory() {
  static TFileDialogFactory factory = &CreateInProcess;
  return factory;
}

// COM for the length of one dialog. A thread in COM already keeps its apartment (the call
// then only counts a use, or fails with RPC_E_CHANGED_MODE and is not undone).
class TComUse {
public:
  TComUse() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~TComUse() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  TComUse(const TComUse&) = delete;
  TComUse& operator=(const TComUse&) = delete;

private:
  HRESULT result_;
};

// For the calls that hand an interface out through a typed pointer.
template <class T>
T** Out(TComPtr<T>& holder) noexcept {
  return reinterpret_cast<T**>(holder.Put());
}

std::wstring PathOf(IShellItem& item) {
  TCoTaskMemString path;
  OleCheck(item.GetDisplayName(SIGDN_FILESYSPATH, path.Put()), L"IShellItem::GetDisplayName");
  return path.Get();
}

// The folder part of a path ("C:\docs" of "C:\docs\a.txt"), and the name after it.
std::pair<std::wstring, std::wstring> SplitPath(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {std::wstring(), path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

void ApplyFolder(IFileDialog& dialog, const std::wstring& folder) {
  if (folder.empty()) return;
  TComPtr<IShellItem> item;
  // A folder that does not exist (any more) is no error: the dialog opens where it would.
  if (FAILED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem, item.Put()))) return;
  OleCheck(dialog.SetFolder(item.Get()), L"IFileDialog::SetFolder");
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::DeclarePublished(TPublishedTable& table) {
  using T = TOpenDialog;
  table.Property(L"DefaultExt", &T::DefaultExt, &T::SetDefaultExt).Default(std::wstring());
  table.Property(L"FileName", &T::FileName, &T::SetFileName).Default(std::wstring());
  table.Property(L"Filter", &T::Filter, &T::SetFilter).Default(std::wstring());
  table.Property(L"FilterIndex", &T::FilterIndex, &T::SetFilterIndex).Default(1);
  table.Property(L"InitialDir", &T::InitialDir, &T::SetInitialDir).Default(std::wstring());
  table.Property(L"Options", &T::Options, &T::SetOptions, openOptionNames).Default(TOpenOptions());
  table.Property(L"Title", &T::Title, &T::SetTitle).Default(std::wstring());
}

void TOpenDialog::SetFilter(const std::wstring& filter) {
  ParseFileFilter(filter);
  filter_ = filter;
}

void TOpenDialog::SetDefaultExt(const std::wstring& extension) {
  // The classic property takes "txt"; a leading dot is forgiven.
  defaultExt_ = !extension.empty() && extension.front() == L'.' ? extension.substr(1) : extension;
}

const CLSID& TOpenDialog::DialogClass() const noexcept { return CLSID_FileOpenDialog; }

const CLSID& TSaveDialog::DialogClass() const noexcept { return CLSID_FileSaveDialog; }

bool TOpenDialog::Execute() {
  TComUse com;
  TComPtr<IFileDialog> dialog;
  OleCheck(Factory()(DialogClass(), IID_IFileDialog, dialog.Put()), L"CoCreateInstance(file dialog)");
  Configure(*dialog.Get());
  // The dialog's loop runs the program's other messages: a timer's handler may free this
  // component (or its form) meanwhile.
  const TAliveWatch alive = WatchAlive();
  const HRESULT shown = dialog->Show(DialogOwnerWindow());
  if (!alive || shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return false;
  OleCheck(shown, L"IFileDialog::Show");
  ReadChoice(*dialog.Get());
  return true;
}

void TOpenDialog::Configure(IFileDialog& dialog) const {
  FILEOPENDIALOGOPTIONS flags = 0;
  OleCheck(dialog.GetOptions(&flags), L"IFileDialog::GetOptions");
  // The dialog's own defaults stay where the options say nothing; the options decide the
  // rest, and the choice is always a file system path.
  for (std::size_t i = 0; i < optionFlags.size(); ++i) {
    if (options_.Contains(static_cast<TOpenOption>(i)))
      flags |= optionFlags[i];
    else
      flags &= ~optionFlags[i];
  }
  OleCheck(dialog.SetOptions(flags | FOS_FORCEFILESYSTEM), L"IFileDialog::SetOptions");

  const std::vector<TFileFilterEntry> filters = ParseFileFilter(filter_);
  if (!filters.empty()) {
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const TFileFilterEntry& entry : filters) specs.push_back({entry.name.c_str(), entry.pattern.c_str()});
    OleCheck(dialog.SetFileTypes(static_cast<UINT>(specs.size()), specs.data()), L"IFileDialog::SetFileTypes");
    const int index = filterIndex_ >= 1 && filterIndex_ <= static_cast<int>(filters.size()) ? filterIndex_ : 1;
    OleCheck(dialog.SetFileTypeIndex(static_cast<UINT>(index)), L"IFileDialog::SetFileTypeIndex");
  }
  if (!title_.empty()) OleCheck(dialog.SetTitle(title_.c_str()), L"IFileDialog::SetTitle");
  if (!defaultExt_.empty()) OleCheck(dialog.SetDefaultExtension(defaultExt_.c_str()), L"IFileDialog::SetDefaultExtension");
  const auto [folder, name] = SplitPath(fileName_);
  if (!name.empty()) OleCheck(dialog.SetFileName(name.c_str()), L"IFileDialog::SetFileName");
  ApplyFolder(dialog, initialDir_.empty() ? folder : initialDir_);
}

void TOpenDialog::ReadChoice(IFileDialog& dialog) {
  std::vector<std::wstring> chosen;
  TComPtr<IFileOpenDialog> open;
  if (options_.Contains(ofAllowMultiSelect) &&
      SUCCEEDED(dialog.QueryInterface(IID_IFileOpenDialog, open.Put()))) {
    TComPtr<IShellItemArray> items;
    OleCheck(open->GetResults(Out(items)), L"IFileOpenDialog::GetResults");
    DWORD count = 0;
    OleCheck(items->GetCount(&count), L"IShellItemArray::GetCount");
    for (DWORD i = 0; i < count; ++i) {
      TComPtr<IShellItem> item;
      OleCheck(items->GetItemAt(i, Out(item)), L"IShellItemArray::GetItemAt");
      chosen.push_back(PathOf(*item.Get()));
    }
  } else {
    TComPtr<IShellItem> item;
    OleCheck(dialog.GetResult(Out(item)), L"IFileDialog::GetResult");
    chosen.push_back(PathOf(*item.Get()));
  }
  UINT index = 0;
  if (SUCCEEDED(dialog.GetFileTypeIndex(&index)) && index >= 1) filterIndex_ = static_cast<int>(index);
  // Only once every call has succeeded, so a failure leaves the last choice whole.
  files_->Clear();
  for (const std::wstring& path : chosen) files_->Add(path);
  if (!chosen.empty()) fileName_ = chosen.front();
}

TFileDialogFactoryOverride::TFileDialogFactoryOverride(TFileDialogFactory factory) noexcept
    : previous_(std::exchange(Factory(), factory)) {}

TFileDialogFactoryOverride::~TFileDialogFactoryOverride() { Factory() = previous_; }

namespace {

void RegisterDialogs() { RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass()}); }
void UnregisterDialogs() { UnregisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass()}); }

}  // namespace

const TUnit& DialogsUnit() {
  static const TUnit unit{L"Dialogs", {}, &RegisterDialogs, &UnregisterDialogs};
  return unit;
}

}  // namespace vcl
