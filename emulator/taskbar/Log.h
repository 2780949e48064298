#pragma once
// The emulator's log: one JSON object a line, each stamped with the UTC time, flushed at once so
// a test reading the file sees every line written before its own request returned.

#include "Json.h"
#include "Handles.h"

namespace emu {

class TLog {
public:
  // An empty path logs nothing.
  explicit TLog(const std::wstring& path);
  void Write(TJsonObject entry);

private:
  TKernelHandle file_;
};

}  // namespace emu
