/*
 * Runs one control command through the taskbar process and collects its answer. A message-only
 * window, whose class is registered once per process, is the replyTo of the call. ReplyProc
 * appends each ControlReply piece to the TReply that the window's user data points to, and the
 * caller compares the collected length with the announced total.
 */
#include "ControlClient.h"

#include "Channel.h"

namespace emu {

namespace {

constexpr wchar_t kReplyClass[] = L"KplTaskbarEmulatorReply";

// The answer as its pieces arrive, and the length it will have when all are there.
struct TReply {
  std::string text;
  std::uint32_t total = 0;
};

LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    auto* reply = reinterpret_cast<TReply*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Other operations, and messages that arrive before the user data is set, are ignored but
    // still answered TRUE.
    if (reply && static_cast<TOp>(data.dwData) == TOp::ControlReply) {
      try {
        TPacketReader packet(data.lpData, data.cbData);
        const std::vector<std::uint8_t> bytes = packet.GetBytes();
        reply->total = packet.Get<std::uint32_t>();
        reply->text.append(bytes.begin(), bytes.end());
      } catch (const TBadPacket&) {
        // A garbled piece empties the text, so its length no longer matches total and the call
        // fails.
        reply->text.clear();
      }
    }
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

std::string ControlCommand(const std::wstring& command, HRESULT& result) {
  static const ATOM replyClass = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ReplyProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kReplyClass;
    return RegisterClassExW(&windowClass);
  }();
  TWindowHandle window(CreateWindowExW(0, MAKEINTATOM(replyClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       GetModuleHandleW(nullptr), nullptr));
  if (!window) {
    result = HRESULT_FROM_WIN32(GetLastError());
    return {};
  }
  TReply reply;
  SetWindowLongPtrW(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reply));
  TPacketWriter packet;
  packet.PutString(command);
  // Pieces sent to window while this call waits are handled by ReplyProc on this thread.
  result = SendToTaskbar(TOp::Control, packet, window.get(), kControlTimeoutMs);
  // An answer cut short is no answer.
  if (SUCCEEDED(result) && reply.text.size() != reply.total) result = kTaskbarTimedOut;
  // Example: with total 10 and only 6 bytes arrived, the result is kTaskbarTimedOut and the answer
  // is empty.
  if (FAILED(result)) reply.text.clear();
  return reply.text;
}

}  // namespace emu
