/*
 * Sends calls to the taskbar process as WM_COPYDATA messages under a time limit. SendToTaskbar
 * finds the taskbar window and sends a call that fits in one message unchanged. It cuts a larger
 * call into CallPiece packets, each built by CallPiece and sent through SendOne and SendCopyData.
 * Every packet, pieces included, starts with the header that CallPacket writes.
 */
#include "Channel.h"

#include <algorithm>

namespace emu {

HWND FindTaskbarWindow() noexcept { return FindWindowW(kTaskbarWindowClass, nullptr); }

bool SendCopyData(HWND to, HWND from, TOp op, const std::vector<std::uint8_t>& bytes, LRESULT& result,
                  UINT timeoutMs) noexcept {
  // dwData carries the operation, so the receiver knows the layout before it reads any byte.
  COPYDATASTRUCT data{static_cast<ULONG_PTR>(op), static_cast<DWORD>(bytes.size()),
                      const_cast<std::uint8_t*>(bytes.data())};
  DWORD_PTR answer = 0;
  // SMTO_ABORTIFHUNG fails at once on a hung receiver instead of waiting out timeoutMs.
  if (!SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                           SMTO_ABORTIFHUNG, timeoutMs, &answer))
    return false;
  result = static_cast<LRESULT>(answer);
  return true;
}

TPacketWriter CallPiece(TOp op, const std::vector<std::uint8_t>& call, std::uint32_t offset, std::uint32_t threadId) {
  const auto total = static_cast<std::uint32_t>(call.size());
  TPacketWriter piece = CallPacket();
  // Each piece repeats the whole call's length and its own offset, so it names where it belongs in
  // the call.
  piece.Put(threadId).Put(op).Put(total).Put(offset);
  // offset must not exceed total, and the last piece takes only what is left: for a call one and a
  // half pieces long, the second piece carries half of kPieceBytes.
  piece.PutBytes(call.data() + offset, std::min(kPieceBytes, total - offset));
  return piece;
}

namespace {

HRESULT SendOne(HWND taskbar, HWND replyTo, TOp op, const std::vector<std::uint8_t>& bytes, UINT timeoutMs) noexcept {
  LRESULT result = 0;
  // A window that vanished between the look-up and the send is a taskbar that is not running.
  if (!SendCopyData(taskbar, replyTo, op, bytes, result, timeoutMs))
    return IsWindow(taskbar) ? kTaskbarTimedOut : kTaskbarNotRunning;
  return static_cast<HRESULT>(result);
}

}  // namespace

HRESULT SendToTaskbar(TOp op, const TPacketWriter& packet, HWND replyTo, UINT timeoutMs) noexcept {
  const HWND taskbar = FindTaskbarWindow();
  if (!taskbar) return kTaskbarNotRunning;
  const std::vector<std::uint8_t>& call = packet.Bytes();
  if (call.size() <= kPieceBytes) return SendOne(taskbar, replyTo, op, call, timeoutMs);
  try {
    // The taskbar answers each piece but the last at once; the first refused one ends the call.
    for (std::uint32_t offset = 0;; offset += kPieceBytes) {
      const HRESULT result = SendOne(taskbar, replyTo, TOp::CallPiece,
                                     CallPiece(op, call, offset, GetCurrentThreadId()).Bytes(), timeoutMs);
      // A failure at any piece ends the call with that HRESULT; otherwise the last piece's answer
      // is the call's answer.
      if (FAILED(result) || call.size() - offset <= kPieceBytes) return result;
    }
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

TPacketWriter CallPacket() {
  TPacketWriter packet;
  packet.Put(TCallHeader{GetCurrentProcessId()});
  return packet;
}

}  // namespace emu
