// kpltaskbarctl COMMAND [ARGUMENTS...]: sends one control command to the taskbar process and
// prints its JSON answer. Exits 0 when the answer says ok, 1 when it does not, 2 when there is
// no taskbar process to ask.
// kpltaskbarctl -: a session: reads commands from stdin, one a line (UTF-8), and prints each
// answer as one line as soon as it comes, so a script pays for starting the client once. Exits 0
// at the end of the input, 2 when the taskbar process stops answering.
// screenshot (Screenshot.h) is done by the client itself; every other command goes to the
// taskbar process.

#include "ControlClient.h"
#include "Screenshot.h"

#include <objbase.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The answer to one command; false when the taskbar process gave none.
bool Answer(const std::wstring& command, std::string& reply) {
  if (ctl::IsScreenshot(command)) {
    reply = ctl::Screenshot(command);
    return true;
  }
  HRESULT result = S_OK;
  reply = emu::ControlCommand(command, result);
  if (SUCCEEDED(result)) return true;
  std::fprintf(stderr, "no answer from the taskbar emulator (0x%08lx)\n", static_cast<unsigned long>(result));
  return false;
}

void Print(const std::string& reply) {
  std::fwrite(reply.data(), 1, reply.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// One line of stdin without its line end; false at the end of the input.
bool ReadLine(std::string& line) {
  line.clear();
  for (int c; (c = std::fgetc(stdin)) != EOF;) {
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (line.empty() && std::feof(stdin)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

int Session() {
  for (std::string line; ReadLine(line);) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::string reply;
    if (!Answer(Wide(line), reply)) return 2;
    Print(reply);
  }
  return 0;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
  // The screenshot's image encoder is a COM object.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring command;
  for (int i = 1; i < count; ++i) {
    if (i > 1) command += L' ';
    command += arguments[i];
  }
  int code = 0;
  if (command == L"-") {
    code = Session();
  } else {
    std::string reply;
    if (!Answer(command.empty() ? L"state" : command, reply)) {
      code = 2;
    } else {
      Print(reply);
      code = reply.rfind("{\"ok\":true", 0) == 0 ? 0 : 1;
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return code;
}
