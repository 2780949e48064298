#pragma once
// The caller's side of the channel: one synchronous WM_COPYDATA to the taskbar process with a
// time limit, so a missing or hung taskbar process fails the call instead of hanging it; a call
// larger than one message carries crosses as CallPiece messages, each with the time limit.

#include "Packet.h"
#include "Protocol.h"

namespace emu {

// The taskbar process's window, or null when it is not running.
HWND FindTaskbarWindow() noexcept;

// Sends the packet and returns the taskbar process's HRESULT; kTaskbarNotRunning when there is
// no taskbar process, kTaskbarTimedOut when it does not answer in time. replyTo goes out as
// wParam (the window that sends, as WM_COPYDATA asks).
HRESULT SendToTaskbar(TOp op, const TPacketWriter& packet, HWND replyTo = nullptr,
                      UINT timeoutMs = kSendTimeoutMs) noexcept;

// Piece `offset` (at most kPieceBytes of `call`, the bytes of a call of operation op) as the
// CallPiece packet that carries it for the thread threadId.
TPacketWriter CallPiece(TOp op, const std::vector<std::uint8_t>& call, std::uint32_t offset, std::uint32_t threadId);

// Sends bytes to any window as WM_COPYDATA with the time limit; false when it did not arrive.
bool SendCopyData(HWND to, HWND from, TOp op, const std::vector<std::uint8_t>& bytes, LRESULT& result,
                  UINT timeoutMs = kSendTimeoutMs) noexcept;

// A packet that begins with this process's id, as every call does.
TPacketWriter CallPacket();

// One forwarded call: fill(packet) adds the arguments after the caller's id. No C++ exception
// leaves: the callers are COM methods and DLL exports.
template <class Fill>
HRESULT ForwardCall(TOp op, Fill fill) noexcept {
  try {
    TPacketWriter packet = CallPacket();
    fill(packet);
    return SendToTaskbar(op, packet);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace emu
