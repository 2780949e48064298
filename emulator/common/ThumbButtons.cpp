#include "ThumbButtons.h"

namespace emu {

void PutThumbButton(TPacketWriter& packet, const THUMBBUTTON& button) {
  packet.Put(static_cast<std::uint32_t>(button.dwMask));
  packet.Put(static_cast<std::uint32_t>(button.iId));
  packet.Put(static_cast<std::uint32_t>(button.iBitmap));
  packet.PutPixels((button.dwMask & THB_ICON) ? PixelsOfIcon(button.hIcon) : TPixels{});
  // szTip is a fixed buffer that the caller need not terminate: read no further than its end.
  packet.PutString(std::wstring(button.szTip, wcsnlen(button.szTip, ARRAYSIZE(button.szTip))));
  packet.Put(static_cast<std::uint32_t>(button.dwFlags));
}

TThumbButtonData GetThumbButton(TPacketReader& packet) {
  TThumbButtonData button;
  button.mask = packet.Get<std::uint32_t>();
  button.id = packet.Get<std::uint32_t>();
  button.bitmap = packet.Get<std::uint32_t>();
  button.icon = packet.GetPixels();
  button.tip = packet.GetString();
  button.flags = packet.Get<std::uint32_t>();
  return button;
}

}  // namespace emu
