#pragma once
// The system's file dialogs (IFileOpenDialog, IFileSaveDialog) as components stored in forms:
// TOpenDialog chooses files to open, TSaveDialog a file to save. Execute shows the dialog
// modal over the active form and, on OK, leaves the choice in FileName (and Files).

#include "core/Component.h"
#include "core/EnumSet.h"
#include "core/StringList.h"
#include "core/Units.h"

#include <windows.h>
#include <shobjidl.h>

#include <memory>
#include <string>

namespace vcl {

enum class TOpenOption {
  ofOverwritePrompt,     // asks before a save replaces a file
  ofNoChangeDir,         // leaves the process's current folder alone
  ofNoValidate,          // takes names as typed, without checking them
  ofAllowMultiSelect,    // several files at once (Files)
  ofPathMustExist,       // refuses names in folders that do not exist
  ofFileMustExist,       // refuses names of files that do not exist
  ofCreatePrompt,        // asks before opening a file that does not exist
  ofShareAware,          // lets the program handle a sharing violation
  ofNoReadOnlyReturn,    // refuses read-only files
  ofNoTestFileCreate,    // does not test that the file can be made
  ofNoDereferenceLinks,  // returns a shortcut's own path, not its target's
  ofDontAddToRecent,     // keeps the choice out of the recent documents
  ofForceShowHidden,     // shows hidden files
};
using enum TOpenOption;
using TOpenOptions = TEnumSet<TOpenOption>;

class TOpenDialog : public TComponent {
  VCL_CLASS(TOpenDialog, TComponent)
public:
  explicit TOpenDialog(TComponent* owner);
  ~TOpenDialog() override;
  static void DeclarePublished(TPublishedTable& table);

  // Shows the dialog; true on OK, false on Cancel, and false when something the program ran
  // meanwhile (a timer's handler) freed this component. Raises EOleSysError naming the call
  // when the system fails.
  bool Execute();

  // The file chosen (the first, with several), or the name the dialog starts with.
  const std::wstring& FileName() const noexcept { return fileName_; }
  void SetFileName(const std::wstring& fileName) { fileName_ = fileName; }
  // Every file chosen by the last Execute that returned true.
  TStrings* Files() const noexcept { return files_.get(); }
  // See forms/FileFilter.h; a malformed filter is refused (EFilterError) and not kept.
  const std::wstring& Filter() const noexcept { return filter_; }
  void SetFilter(const std::wstring& filter);
  // 1-based: the filter shown first, and after OK the one the user left chosen.
  int FilterIndex() const noexcept { return filterIndex_; }
  void SetFilterIndex(int index) { filterIndex_ = index; }
  // The folder the dialog opens in; empty: FileName's folder, else the system's choice.
  const std::wstring& InitialDir() const noexcept { return initialDir_; }
  void SetInitialDir(const std::wstring& folder) { initialDir_ = folder; }
  // Added to a typed name without an extension ("txt", no dot).
  const std::wstring& DefaultExt() const noexcept { return defaultExt_; }
  void SetDefaultExt(const std::wstring& extension);
  // The dialog's caption; empty: the system's own.
  const std::wstring& Title() const noexcept { return title_; }
  void SetTitle(const std::wstring& title) { title_ = title; }
  TOpenOptions Options() const noexcept { return options_; }
  void SetOptions(TOpenOptions options) { options_ = options; }

protected:
  // The dialog's class: the open dialog, or the save dialog.
  virtual const CLSID& DialogClass() const noexcept;

private:
  void Configure(IFileDialog& dialog) const;
  void ReadChoice(IFileDialog& dialog);

  std::wstring fileName_;
  std::unique_ptr<TStringList> files_;
  std::wstring filter_;
  int filterIndex_ = 1;
  std::wstring initialDir_;
  std::wstring defaultExt_;
  std::wstring title_;
  TOpenOptions options_;
};

class TSaveDialog : public TOpenDialog {
  VCL_CLASS(TSaveDialog, TOpenDialog)
public:
  using TOpenDialog::TOpenDialog;

protected:
  const CLSID& DialogClass() const noexcept override;
};

// Makes the dialog object (CoCreateInstance, in process); replaceable for tests.
using TFileDialogFactory = HRESULT (*)(REFCLSID dialogClass, REFIID interfaceId, void** object);

// Puts another factory in place of CoCreateInstance while it lives.
class TFileDialogFactoryOverride {
public:
  explicit TFileDialogFactoryOverride(TFileDialogFactory factory) noexcept;
  ~TFileDialogFactoryOverride();
  TFileDialogFactoryOverride(const TFileDialogFactoryOverride&) = delete;
  TFileDialogFactoryOverride& operator=(const TFileDialogFactoryOverride&) = delete;

private:
  TFileDialogFactory previous_;
};

// The file dialogs as the form reader knows them.
const TUnit& DialogsUnit();

}  // namespace vcl
