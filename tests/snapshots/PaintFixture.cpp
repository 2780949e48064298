/*
 * Helpers shared by the snapshot tests. ReadDib copies the pixels of a 32-bit DIB section into a
 * packed vector. PaintTest sets the fake shell's missing exports, turns exceptions raised in
 * window procedures into test failures, and creates a 700 by 500 form. RecordsOf and MessagesOf
 * pick one control's entries out of the paint log.
 */
#include "PaintFixture.h"

#include <cstring>

namespace snaptest {

DibPixels ReadDib(HBITMAP bitmap) {
  DibPixels result;
  DIBSECTION dib{};
  // Anything that is not a DIB section with mapped bits at 32 bits per pixel gives an empty result
  // with zero size.
  if (GetObjectW(bitmap, sizeof dib, &dib) != static_cast<int>(sizeof dib) || !dib.dsBm.bmBits ||
      dib.dsBm.bmBitsPixel != 32)
    return result;
  // Flushes pending GDI drawing so that the bits read below include it.
  GdiFlush();
  result.width = dib.dsBm.bmWidth;
  result.height = dib.dsBm.bmHeight;
  result.pixels.resize(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height));
  const auto* bytes = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
  // Rows are copied in memory order, stepping by the bitmap's stride; for a bottom-up DIB the
  // first row read is therefore the bottom one.
  for (int row = 0; row < result.height; ++row)
    std::memcpy(&result.pixels[static_cast<std::size_t>(row * result.width)], bytes + row * dib.dsBm.bmWidthBytes,
                static_cast<std::size_t>(result.width) * 4);
  return result;
}

bool DibPixels::AllAlphaZero() const {
  for (std::uint32_t pixel : pixels)
    if (pixel >> 24) return false;
  // No pixels gives false, so an empty read never passes as fully transparent.
  return !pixels.empty();
}

PaintTest::PaintTest(std::vector<std::string> missingExports)
    : shellConfigured_((shell.missingExports = std::move(missingExports), true)) {
  vcl::Application->SetOnException(
      [](vcl::TObject*, const vcl::Exception& e) { ADD_FAILURE() << "exception in a window procedure: " << e.what(); });
  form = vcl::Application->CreateForm<vcl::TForm>();
  form->SetBounds(0, 0, 700, 500);
}

std::vector<PaintRecord> PaintTest::RecordsOf(const vcl::TControl* control) const {
  std::vector<PaintRecord> found;
  for (const PaintRecord& record : log)
    if (record.control == control) found.push_back(record);
  return found;
}

std::vector<UINT> PaintTest::MessagesOf(const vcl::TControl* control) const {
  std::vector<UINT> messages;
  for (const PaintRecord& record : RecordsOf(control)) messages.push_back(record.message);
  return messages;
}

}  // namespace snaptest
