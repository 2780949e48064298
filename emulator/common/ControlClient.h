#pragma once
// The client side of the control interface: one command to the taskbar process, its JSON answer
// back through a message-only window of the caller's.

#include <windows.h>

#include <string>

namespace emu {

// The JSON answer; on failure the HRESULT of the attempt is in result and the answer is empty.
std::string ControlCommand(const std::wstring& command, HRESULT& result);

}  // namespace emu
