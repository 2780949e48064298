#pragma once
// A file type registered to the program for the current user. The shell shows a program's
// documents in its jump list (Recent, Frequent, the files of a custom category) only for types
// whose ProgID carries the program's application id; registering under the user's own classes
// (HKCU\Software\Classes) needs no administrator. The shell is told the associations changed.

#include "core/Exceptions.h"

#include <string>

namespace kpl {

struct TkplFileType {
  std::wstring Extension;    // with its dot: ".kplnote"; letters, digits, '-' and '_'
  std::wstring ProgID;       // "Vendor.Program.Type": letters, digits and dots, a letter first, at most 39
  std::wstring AppID;        // the program's application id (its jump list's)
  std::wstring Description;  // the type's name as the shell shows it; may be empty
  std::wstring ProgramPath;  // what opens the files, given the file as "%1"; empty: the running program
};

// Raised for a registration whose names would change the registry path or the open command
// (a backslash, a quote, a '%', a control character ...), before anything is written.
class EkplTbrFileTypeError : public vcl::Exception {
public:
  using vcl::Exception::Exception;
};

// Writes the ProgID (its AppUserModelID, its icon and its open command with the quoted program
// path) and lists it under the extension, whose default it becomes unless another program's
// ProgID holds it. A failing registry write raises EOleSysError.
void RegisterFileType(const TkplFileType& type);

// Removes the ProgID and its place under the extension (the extension's default too, where it
// still names the ProgID). Nothing registered is no error.
void UnregisterFileType(const std::wstring& extension, const std::wstring& progId);

}  // namespace kpl
