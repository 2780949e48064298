#include "Channel.h"

namespace emu {

HWND FindTaskbarWindow() noexcept { return FindWindowW(kTaskbarWindowClass, nullptr); }

bool SendCopyData(HWND to, HWND from, TOp op, const std::vector<std::uint8_t>& bytes, LRESULT& result) noexcept {
  COPYDATASTRUCT data{static_cast<ULONG_PTR>(op), static_cast<DWORD>(bytes.size()),
                      const_cast<std::uint8_t*>(bytes.data())};
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer))
    return false;
  result = static_cast<LRESULT>(answer);
  return true;
}

HRESULT SendToTaskbar(TOp op, const TPacketWriter& packet, HWND replyTo) noexcept {
  const HWND taskbar = FindTaskbarWindow();
  if (!taskbar) return kTaskbarNotRunning;
  LRESULT result = 0;
  // A window that vanished between the look-up and the send is a taskbar that is not running.
  if (!SendCopyData(taskbar, replyTo, op, packet.Bytes(), result))
    return IsWindow(taskbar) ? kTaskbarTimedOut : kTaskbarNotRunning;
  return static_cast<HRESULT>(result);
}

TPacketWriter CallPacket() {
  TPacketWriter packet;
  packet.Put(TCallHeader{GetCurrentProcessId()});
  return packet;
}

}  // namespace emu
