#include "Pieces.h"

#include <iterator>

namespace emu {

namespace {

// A 4096 x 4096 picture; a program's live preview is the size of its window.
constexpr std::uint32_t kMaxCallBytes = 64u << 20;
constexpr std::uint64_t kMaxHeldBytes = 4ull * kMaxCallBytes;
// A caller sends its next piece as soon as the last is answered and waits kSendTimeoutMs for
// each: a call silent for twice that has been given up.
constexpr DWORD kStaleMs = 2 * kSendTimeoutMs;

}  // namespace

HRESULT TPieces::Take(TPacketReader& packet, std::optional<TWholeCall>& whole) {
  const TKey key{packet.Get<TCallHeader>().processId, packet.Get<std::uint32_t>()};
  const auto op = packet.Get<TOp>();
  const auto total = packet.Get<std::uint32_t>();
  const auto offset = packet.Get<std::uint32_t>();
  std::vector<std::uint8_t> piece = packet.GetBytes();
  if (!packet.AtEnd()) throw TBadPacket();
  DropStale();
  // A thread makes one call at a time: a new one ends any it left unfinished.
  if (offset == 0) {
    Drop(key);
    if (total == 0 || total > kMaxCallBytes || op == TOp::CallPiece) return E_INVALIDARG;
    if (held_ + total > kMaxHeldBytes) return E_OUTOFMEMORY;
    unfinished_.emplace(key, TUnfinished{op, total, {}, 0}).first->second.bytes.reserve(total);
    held_ += total;
  }
  const auto found = unfinished_.find(key);
  if (found == unfinished_.end()) return E_INVALIDARG;
  TUnfinished& call = found->second;
  if (op != call.op || total != call.total || offset != call.bytes.size() || piece.size() > total - offset) {
    Drop(key);
    return E_INVALIDARG;
  }
  call.bytes.insert(call.bytes.end(), piece.begin(), piece.end());
  call.lastTick = GetTickCount();
  if (call.bytes.size() == total) {
    whole = TWholeCall{op, std::move(call.bytes)};
    Drop(key);
  }
  return S_OK;
}

void TPieces::DropStale() {
  const DWORD now = GetTickCount();
  for (auto at = unfinished_.begin(); at != unfinished_.end();) {
    const auto next = std::next(at);
    if (now - at->second.lastTick > kStaleMs) Drop(at->first);
    at = next;
  }
}

void TPieces::Drop(TKey key) {
  const auto found = unfinished_.find(key);
  if (found == unfinished_.end()) return;
  held_ -= found->second.total;
  unfinished_.erase(found);
}

}  // namespace emu
