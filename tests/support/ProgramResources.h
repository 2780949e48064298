#pragma once
// A built program's resources read from its file, as the loader and Explorer would see them:
// the program is mapped as data, never run.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kpltest {

class ProgramResources {
public:
  explicit ProgramResources(const std::wstring& path);
  bool Loaded() const noexcept { return module_ != nullptr; }

  // A resource's bytes as text; empty when there is none. Language 0 takes the first found.
  std::string Text(LPCWSTR name, LPCWSTR type, WORD language = 0) const;
  bool Has(LPCWSTR name, LPCWSTR type) const;

private:
  struct Free {
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
  };
  std::unique_ptr<std::remove_pointer_t<HMODULE>, Free> module_;
};

// The version resource: the fixed numbers and the version strings of language 0409.
struct ProgramVersion {
  DWORD fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
  std::wstring fileVersion, productVersion;
};
// Empty (all 0) when the program has no version resource.
ProgramVersion ReadProgramVersion(const std::wstring& path);

// What every demo program declares: a manifest asking for common controls version 6 and the
// invoker's rights, and file and product version 1.0.0.0 in numbers and in text.
testing::AssertionResult AsksForCommonControls6AsInvoker(const std::string& manifest);
testing::AssertionResult IsVersion1000(const ProgramVersion& version);

}  // namespace kpltest
