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
  // While held, nothing is written: a loop of many thousand requests logs a summary instead.
  class TPause {
  public:
    explicit TPause(TLog& log) noexcept : log_(log) { ++log_.pauses_; }
    ~TPause() { --log_.pauses_; }
    TPause(const TPause&) = delete;
    TPause& operator=(const TPause&) = delete;

  private:
    TLog& log_;
  };

private:
  TKernelHandle file_;
  int pauses_ = 0;
};

}  // namespace emu
