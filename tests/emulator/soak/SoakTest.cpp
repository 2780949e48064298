// A long run of thumbnail and live-preview requests, sent through the emulator as the shell
// sends them, to the demos that answer them: once warm, what each program and the taskbar
// process hold must stay flat. KPL_SOAK_REQUESTS sets the requests per program (scripts/soak
// runs 100000); without it the run is short. Bad requests go in the same run: sizes 0 x 0,
// 1 x 1 and 65535 x 65535, requests at a tab's proxy closed a moment before, and requests
// while the form is being destroyed. Each sample is printed as a line for the curves: "soak",
// the program, requests so far, its GDI objects and private bytes, the taskbar process's.

#include "EmulatorTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace emutest {
namespace {

// The requests of one control command, well inside its time limit even on a loaded machine
// (a live preview of a large form crosses in several pieces).
constexpr long long kThumbnailBatch = 10;
constexpr long long kLiveBatch = 1;
constexpr int kLiveBatchesPerRound = 2;
constexpr long long kShortRun = 600;
constexpr long long kWarmUpRequests = 300;
// What "flat" allows once warm: GDI objects exactly as many, give or take a cached one or two;
// memory within what the heap keeps back. A leak of a bitmap per request, or of a hundred
// bytes per request over the long run, is far outside it.
constexpr std::int64_t kGdiNoise = 4;
constexpr std::int64_t kProgramBytesNoise = 2 << 20;
constexpr std::int64_t kTaskbarBytesNoise = 6 << 20;

long long RequestsPerProgram() {
  const char* value = std::getenv("KPL_SOAK_REQUESTS");
  const long long requests = value ? std::atoll(value) : 0;
  return requests > 0 ? requests : kShortRun;
}

struct Figures {
  std::int64_t gdiObjects = 0;
  std::int64_t privateBytes = 0;
};

Figures FiguresOf(const JsonValue& answer) {
  EXPECT_TRUE(answer["ok"].boolean) << answer["error"].text;
  return {answer["gdiObjects"].number, answer["privateBytes"].number};
}

struct Sample {
  long long requests = 0;
  Figures program;
  Figures taskbar;
};

struct Demo {
  const char* name;
  const wchar_t* path;
  const char* buttonTitle;
  bool hasTabs;      // its targets are the tabs' proxies, else its own button's window
  bool answersLive;  // it draws its own live preview (else the shell shows the window)
};

class Soak : public EmulatorTest, public testing::WithParamInterface<Demo> {
protected:
  void SetUp() override {
    EmulatorTest::SetUp();
    program.emplace(BuildFile(GetParam().path));
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(WaitUntil([&] { return Targets().size() == (GetParam().hasTabs ? 4u : 1u); }))
        << "the program's button never showed";
    processId = static_cast<DWORD>(Button()["pid"].number);
    form = FindWindowW(nullptr, L"Form1");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override { program.reset(); }

  JsonValue Button() const { return ButtonTitled(GetParam().buttonTitle); }
  std::vector<HWND> Targets() const {
    const JsonValue button = Button();
    std::vector<HWND> targets;
    if (!GetParam().hasTabs) {
      if (!button.IsNull()) targets.push_back(reinterpret_cast<HWND>(button["window"].number));
      return targets;
    }
    for (const JsonValue& tab : button["tabs"].items) targets.push_back(reinterpret_cast<HWND>(tab["window"].number));
    return targets;
  }

  JsonValue Request(HWND target, const std::wstring& what) {
    const JsonValue answer = Control(L"request " + std::to_wstring(Handle(target)) + L" " + what);
    EXPECT_TRUE(answer["ok"].boolean) << answer["error"].text;
    requests += answer["sent"].number;
    return answer;
  }

  // A round as the shell would make it with the popup open and the pointer moving over it, and
  // the bad requests among them. Every good request gets its bitmap.
  void Round(const std::vector<HWND>& targets, std::size_t roundIndex) {
    for (HWND target : targets) {
      const JsonValue answer = Request(target, L"thumbnail 200 120 " + std::to_wstring(kThumbnailBatch));
      EXPECT_EQ(answer["thumbnails"].number, kThumbnailBatch) << "unanswered: " << answer["unanswered"].number;
    }
    for (int batch = 0; batch < kLiveBatchesPerRound; ++batch) {
      const JsonValue live = Request(targets[roundIndex % targets.size()], L"live " + std::to_wstring(kLiveBatch));
      EXPECT_EQ(live["unanswered"].number, 0);
      EXPECT_EQ(live["livePreviews"].number, GetParam().answersLive ? kLiveBatch : 0);
    }

    // Bad sizes: the program answers each (with a bitmap that fits, or none where none can) and
    // never sends one the shell refuses.
    for (const wchar_t* size : {L"0 0", L"1 1", L"65535 65535"}) {
      const JsonValue bad = Request(targets.front(), L"thumbnail " + std::wstring(size) + L" 1");
      EXPECT_EQ(bad["unanswered"].number, 0) << "size " << testing::PrintToString(std::wstring(size));
      EXPECT_EQ(bad["refused"].number, 0) << "size " << testing::PrintToString(std::wstring(size));
      EXPECT_LE(bad["thumbnails"].number, size[0] == L'0' ? 0 : 1);
    }
  }

  Sample Take() const {
    return {requests, FiguresOf(Control(L"resources " + std::to_wstring(processId))), FiguresOf(Control(L"resources"))};
  }
  static void Print(const Sample& sample) {
    std::printf("soak,%s,%lld,%lld,%lld,%lld,%lld\n", GetParam().name, sample.requests, static_cast<long long>(sample.program.gdiObjects),
                static_cast<long long>(sample.program.privateBytes), static_cast<long long>(sample.taskbar.gdiObjects),
                static_cast<long long>(sample.taskbar.privateBytes));
    std::fflush(stdout);
  }

  std::optional<Program> program;
  DWORD processId = 0;
  HWND form = nullptr;
  long long requests = 0;
};

TEST_P(Soak, WhatTheProgramAndTheTaskbarHoldStaysFlat) {
  const std::vector<HWND> targets = Targets();
  const long long total = RequestsPerProgram();
  std::size_t round = 0;
  while (requests < kWarmUpRequests) Round(targets, round++);
  const Sample warm = Take();
  Print(warm);

  std::vector<Sample> samples;
  const long long sampleEvery = std::max<long long>(total / 20, 1);
  long long nextSample = requests + sampleEvery;
  while (requests < kWarmUpRequests + total && !HasFailure()) {
    Round(targets, round++);
    if (requests >= nextSample) {
      samples.push_back(Take());
      Print(samples.back());
      nextSample += sampleEvery;
    }
  }
  samples.push_back(Take());
  Print(samples.back());

  for (const Sample& sample : samples) {
    EXPECT_LE(sample.program.gdiObjects, warm.program.gdiObjects + kGdiNoise) << "after " << sample.requests;
    EXPECT_LE(sample.program.privateBytes, warm.program.privateBytes + kProgramBytesNoise) << "after " << sample.requests;
    EXPECT_LE(sample.taskbar.gdiObjects, warm.taskbar.gdiObjects + kGdiNoise) << "after " << sample.requests;
    EXPECT_LE(sample.taskbar.privateBytes, warm.taskbar.privateBytes + kTaskbarBytesNoise) << "after " << sample.requests;
  }
}

// A tab closed from its thumbnail takes its proxy with it; the shell may still ask the proxy
// for a moment. The program answers nothing there and goes on.
TEST_P(Soak, ARequestAtAProxyClosedAMomentBeforeIsLostQuietly) {
  if (!GetParam().hasTabs) GTEST_SKIP() << "no tabs";
  const std::vector<HWND> targets = Targets();
  ASSERT_TRUE(Control(L"open " + std::to_wstring(Button()["window"].number))["ok"].boolean);
  ASSERT_TRUE(Control(L"close 3")["ok"].boolean);
  const JsonValue gone = Request(targets[3], L"thumbnail 200 120 5");
  EXPECT_EQ(gone["thumbnails"].number, 0);
  ASSERT_TRUE(WaitUntil([&] { return Targets().size() == 3; })) << "the tab was not removed";
  EXPECT_EQ(Request(targets[3], L"live 5")["unanswered"].number, 5) << "the proxy should be gone";
  const JsonValue still = Request(targets[0], L"thumbnail 200 120 5");
  EXPECT_EQ(still["thumbnails"].number, 5) << "the other tabs answer as before";
}

// Requests that arrive while the main form is being destroyed: the program ends cleanly.
TEST_P(Soak, RequestsWhileTheFormIsDestroyedEndCleanly) {
  const std::vector<HWND> targets = Targets();
  ASSERT_TRUE(PostMessageW(form, WM_CLOSE, 0, 0));
  for (int i = 0; i < 20 && program->WaitForExit(0) == STILL_ACTIVE; ++i)
    for (HWND target : targets) {
      Request(target, L"thumbnail 200 120 2");
      Request(target, L"live 1");
    }
  EXPECT_EQ(program->WaitForExit(30000), 0u) << "the program crashed or did not end";
}

INSTANTIATE_TEST_SUITE_P(Demos, Soak,
                         testing::Values(Demo{"SheetKeeper", L"demos/SheetKeeper/SheetKeeper.exe", "Form1", true, true},
                                         Demo{"ButtonKeeper", L"demos/ButtonKeeper/ButtonKeeper.exe", "ButtonKeeper",
                                              false, false}),
                         [](const testing::TestParamInfo<Demo>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace emutest
