#pragma once
// A thumbnail toolbar button as it crosses the channel: the THUMBBUTTON record with its icon
// copied as pixels.

#include "Packet.h"

#include <shobjidl.h>

namespace emu {

struct TThumbButtonData {
  std::uint32_t mask = 0;
  std::uint32_t id = 0;
  std::uint32_t bitmap = 0;
  TPixels icon;
  std::wstring tip;
  std::uint32_t flags = 0;
};

void PutThumbButton(TPacketWriter& packet, const THUMBBUTTON& button);
TThumbButtonData GetThumbButton(TPacketReader& packet);

}  // namespace emu
