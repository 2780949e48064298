// kpltaskbarctl COMMAND [ARGUMENTS...]: sends one control command to the taskbar process and
// prints its JSON answer. Exits 0 when the answer says ok, 1 when it does not, 2 when there is
// no taskbar process to ask.

#include "ControlClient.h"
#include "Protocol.h"

#include <cstdio>
#include <cstring>

int wmain(int count, wchar_t** arguments) {
  std::wstring command;
  for (int i = 1; i < count; ++i) {
    if (i > 1) command += L' ';
    command += arguments[i];
  }
  if (command.empty()) command = L"state";
  HRESULT result = S_OK;
  const std::string reply = emu::ControlCommand(command, result);
  if (FAILED(result)) {
    std::fprintf(stderr, "no answer from the taskbar emulator (0x%08lx)\n", static_cast<unsigned long>(result));
    return 2;
  }
  std::fwrite(reply.data(), 1, reply.size(), stdout);
  std::fputc('\n', stdout);
  return reply.rfind("{\"ok\":true", 0) == 0 ? 0 : 1;
}
