// The driver after its program has been idle: 200 cycles of an idle spell longer than Wine's
// mark of a hung thread (5 s without asking for a message), then a key step, each of which must
// be done and reach the program. Several probes take turns, so each idles while the others are
// driven.

#include "DriverRun.h"
#include "EmulatorTest.h"

#include <memory>
#include <string>
#include <vector>

namespace emutest {
namespace {

constexpr int kCycles = 200;
constexpr int kProbes = 8;
constexpr ULONGLONG kIdleMs = 7000;

class IdleSteps : public EmulatorTest {};

TEST_F(IdleSteps, EveryStepAfterAnIdleSpellIsDoneAndReachesTheProgram) {
  struct TProbe {
    std::wstring title;
    std::unique_ptr<Program> program;
    HWND window = nullptr;
    ULONGLONG lastStep = 0;
    int keys = 0;
  };
  std::vector<TProbe> probes(kProbes);
  for (int i = 0; i < kProbes; ++i) {
    TProbe& probe = probes[i];
    probe.title = L"Idle probe " + std::to_wstring(i);
    probe.program = std::make_unique<Program>(BuildFile(L"tests/emulator/key_probe.exe"), probe.title);
    ASSERT_TRUE(probe.program->Started());
    ASSERT_TRUE(WaitUntil([&] { return (probe.window = FindWindowW(L"KeyProbe", probe.title.c_str())) != nullptr; }));
    probe.lastStep = GetTickCount64();
  }
  // The keys edit's lines: one per key that arrived.
  const auto keysSeen = [](HWND window) {
    wchar_t text[8192] = L"";
    SendMessageTimeoutW(GetDlgItem(window, 2), WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text),
                        SMTO_NORMAL, 10000, nullptr);
    return static_cast<int>(std::wstring(text).size() / std::wstring(L"58 0 0 0 0\r\n").size());
  };
  int done = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    TProbe& probe = probes[cycle % kProbes];
    const ULONGLONG idle = GetTickCount64() - probe.lastStep;
    if (idle < kIdleMs) Sleep(static_cast<DWORD>(kIdleMs - idle));
    const TRun run = Drive("window \"" + std::string(probe.title.begin(), probe.title.end()) + "\"\nkey X\n");
    probe.lastStep = GetTickCount64();
    ++probe.keys;
    const bool arrived = keysSeen(probe.window) == probe.keys;
    EXPECT_EQ(0u, run.exitCode) << "cycle " << cycle << ": " << run.output;
    EXPECT_TRUE(arrived) << "cycle " << cycle << ": the key did not arrive";
    done += run.exitCode == 0 && arrived;
  }
  EXPECT_EQ(kCycles, done);
}

}  // namespace
}  // namespace emutest
