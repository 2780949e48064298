// Where a fresh snapshot bitmap's cost goes on this machine: writing every pixel of a bitmap
// the size of the bench sheet once, with the memory made new for each bitmap in the ways the
// platform offers, against the same writes to memory already in use. Prints milliseconds a
// bitmap, medians of many rounds.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 519;
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 4;
constexpr int kRounds = 200;

double Milliseconds() {
  LARGE_INTEGER frequency, count;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) * 1e3 / static_cast<double>(frequency.QuadPart);
}

double Median(const std::function<void()>& round) {
  std::vector<double> times;
  for (int i = 0; i < kRounds; ++i) {
    const double start = Milliseconds();
    round();
    times.push_back(Milliseconds() - start);
  }
  std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
  return times[kRounds / 2];
}

BITMAPINFO SheetInfo() {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

// A DIB section, written whole or not at all, then deleted; with a section, its memory comes
// from the section's view.
void DibRound(bool write, HANDLE section) {
  const BITMAPINFO info = SheetInfo();
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, section, 0);
  if (bitmap && write) std::memset(bits, 1, kBytes);
  if (bitmap) DeleteObject(bitmap);
}

}  // namespace

int main() {
  const double untouched = Median([] { DibRound(false, nullptr); });
  const double fresh = Median([] { DibRound(true, nullptr); });
  const double virtualMemory = Median([] {
    void* memory = VirtualAlloc(nullptr, kBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!memory) return;
    std::memset(memory, 1, kBytes);
    VirtualFree(memory, 0, MEM_RELEASE);
  });
  HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(kBytes), nullptr);
  DibRound(true, section);
  const double sectionReused = Median([&] { DibRound(true, section); });
  if (section) CloseHandle(section);
  std::vector<char> warm(kBytes);
  const double warmWrites = Median([&] { std::memset(warm.data(), 1, kBytes); });

  const double pages = static_cast<double>(kBytes) / 4096.0;
  std::printf("a %d x %d 32-bit bitmap (%.0f pages of 4 KiB), ms a bitmap (median of %d):\n", kWidth, kHeight, pages, kRounds);
  std::printf("  DIB section made and deleted, pixels untouched  %7.3f\n", untouched);
  std::printf("  DIB section made, every pixel written, deleted  %7.3f\n", fresh);
  std::printf("  VirtualAlloc, every byte written, freed         %7.3f\n", virtualMemory);
  std::printf("  DIB section over one section kept, written      %7.3f\n", sectionReused);
  std::printf("  the same writes to memory in use                %7.3f\n", warmWrites);
  std::printf("  first touch of a fresh page                     %7.1f us\n", (fresh - untouched - warmWrites) * 1e3 / pages);
}
