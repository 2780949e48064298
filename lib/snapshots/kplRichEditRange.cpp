#include "snapshots/kplRichEditRange.h"

#include <cstdint>

namespace kpl {

namespace {

constexpr LONG kMargin = 4;  // pixels between the client edge and the text
constexpr std::int64_t kTwipsPerInch = 1440;
constexpr int kDpiWhenUnknown = 120;

// Truncates toward zero; computed wide so a huge client area cannot overflow.
LONG Twips(LONG pixels, int dpi) {
  return static_cast<LONG>(pixels * kTwipsPerInch / (dpi == 0 ? kDpiWhenUnknown : dpi));
}

}  // namespace

RECT RichEditTextRect(const RECT& client, int dpiX, int dpiY) {
  return {Twips(client.left + kMargin, dpiX), Twips(client.top + kMargin, dpiY), Twips(client.right - kMargin, dpiX),
          Twips(client.bottom - kMargin, dpiY)};
}

}  // namespace kpl
