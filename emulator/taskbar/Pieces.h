#pragma once
// Calls that cross in pieces (TOp::CallPiece), put back together per calling thread, so that two
// programs, or two threads of one, sending at once never mix their pieces.

#include "Packet.h"
#include "Protocol.h"

#include <map>
#include <optional>
#include <utility>

namespace emu {

struct TWholeCall {
  TOp op;
  std::vector<std::uint8_t> bytes;
};

class TPieces {
public:
  // Takes one CallPiece packet; whole gets the call when this piece completes it. S_OK when
  // taken; E_INVALIDARG for a piece out of turn (what its thread had sent so far is dropped) or
  // a call larger than any picture needs; E_OUTOFMEMORY while unfinished calls hold too much.
  // Throws TBadPacket for a malformed piece.
  HRESULT Take(TPacketReader& packet, std::optional<TWholeCall>& whole);
  // Drops the calls whose caller has given up: silent for longer than it waits for a piece.
  void DropStale();

private:
  using TKey = std::pair<std::uint32_t, std::uint32_t>;  // process and thread
  struct TUnfinished {
    TOp op;
    std::uint32_t total;
    std::vector<std::uint8_t> bytes;
    DWORD lastTick;
  };
  void Drop(TKey key);

  std::map<TKey, TUnfinished> unfinished_;
  std::uint64_t held_ = 0;  // the whole lengths of the unfinished calls
};

}  // namespace emu
