// How long snapshots of a tab sheet full of controls take, against the paint floor (painting the
// same sheet into a warm, reused bitmap, plus the StretchBlt to the thumbnail's size) and against
// the PrintWindow route; where the time of CreateScaledSnapshot goes, stage by stage; and how
// the alpha pass compares with a plain read-modify-write pass over the same buffer. Every figure
// is a median with its quartiles, from routes measured interleaved in this one run.

#include "Fidelity.h"
#include "Sampling.h"
#include "Sheet.h"
#include "StandardControls.h"

#include "Unit1.h"

#include "snapshots/kplControlsExt.h"
#include "snapshots/kplPaintSurface.h"
#include "snapshots/kplSnapshotBits.h"
#include "taskbar/kplButtonKeeper.h"
#include "taskbar/kplSheetKeeper.h"
#include "taskbar/kplTaskbarApi.h"

#include "controls/PageControl.h"
#include "controls/StdControls.h"
#include "forms/Timer.h"
#include "streaming/FormFiles.h"

#include "forms/Forms.h"

#include "graphics/DibSurface.h"
#include "graphics/GdiHandles.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr int kRounds = 200;
constexpr int kThumbWidth = 200;
constexpr int kThumbHeight = 150;

void StretchToThumb(HDC target, HDC source, const RECT& client) {
  SetStretchBltMode(target, HALFTONE);
  SetBrushOrgEx(target, 0, 0, nullptr);
  StretchBlt(target, 0, 0, kThumbWidth, kThumbHeight, source, 0, 0, client.right, client.bottom, SRCCOPY);
}

// The distinct colours of a bitmap: what a route really draws here.
std::size_t ColoursOf(HBITMAP bitmap) {
  DIBSECTION dib{};
  if (!GetObjectW(bitmap, sizeof dib, &dib) || !dib.dsBm.bmBits) return 0;
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  const std::size_t count = static_cast<std::size_t>(dib.dsBm.bmWidth) * static_cast<std::size_t>(dib.dsBm.bmHeight);
  return std::set<std::uint32_t>(pixels, pixels + count).size();
}

// The stages of CreateScaledSnapshot, taken one by one with the library's own pieces.
enum TStage : std::size_t { kTarget, kSource, kPaint, kStretch, kAlpha, kRelease, kStageCount };
const char* const kStageNames[kStageCount] = {
    "target surface (memory DC and bitmap)", "kept source surface, cleared", "paint", "StretchBlt",
    "alpha pass and hand-over", "release"};

void ScaledSnapshotInStages(vcl::TWinControl* sheet, const RECT& client, bench::TLapTimer& laps) {
  laps.Start();
  vcl::TDibSurface target(kThumbWidth, kThumbHeight);
  laps.Lap(kTarget);
  vcl::TOwnedBitmap handedOver;
  {
    const kpl::TSurfaceCache::TLease source = kpl::SnapshotSourceSurfaces().Acquire(client.right, client.bottom);
    laps.Lap(kSource);
    kpl::PaintControlTree(sheet, source.Dc(), 0, 0);
    laps.Lap(kPaint);
    StretchToThumb(target.Dc(), source.Dc(), client);
    laps.Lap(kStretch);
    handedOver.Reset(kpl::HandOver(target));
    laps.Lap(kAlpha);
  }
  handedOver.Reset();
  laps.Lap(kRelease);
}

void MeasureSnapshots(vcl::TWinControl* sheet) {
  const RECT client = sheet->ClientRect();
  const vcl::TDibSurface warmSource(client.right, client.bottom);
  const vcl::TDibSurface warmTarget(kThumbWidth, kThumbHeight);
  bench::TLapTimer laps(kStageCount);

  std::vector<bench::TRoute> routes = {
      {"CreateSnapshot", [&] { vcl::TOwnedBitmap b(kpl::CreateSnapshot(sheet, false)); }},
      {"CreateScaledSnapshot", [&] {
         vcl::TOwnedBitmap b(kpl::CreateScaledSnapshot(sheet, client, kThumbWidth, kThumbHeight, true, false));
       }},
      {"paint floor", [&] { kpl::PaintControlTree(sheet, warmSource.Dc(), 0, 0); }},
      {"paint floor + StretchBlt", [&] {
         kpl::PaintControlTree(sheet, warmSource.Dc(), 0, 0);
         StretchToThumb(warmTarget.Dc(), warmSource.Dc(), client);
       }},
      {"PrintWindow CreateSnapshot", [&] { vcl::TOwnedBitmap b(kpl::CreateSnapshot(sheet, true)); }},
      {"PrintWindow CreateScaledSnapshot", [&] {
         vcl::TOwnedBitmap b(kpl::CreateScaledSnapshot(sheet, client, kThumbWidth, kThumbHeight, true, true));
       }},
      {"CreateScaledSnapshot in stages", [&] { ScaledSnapshotInStages(sheet, client, laps); }},
  };
  bench::RunInterleaved(routes, kRounds);
  const bench::TRoute& snapshot = routes[0];
  const bench::TRoute& scaled = routes[1];
  const bench::TRoute& paintFloor = routes[2];
  const bench::TRoute& scaledFloor = routes[3];
  const bench::TRoute& printSnapshot = routes[4];
  const bench::TRoute& printScaled = routes[5];

  std::printf("per call, median [quartiles] over %d interleaved rounds:\n", kRounds);
  for (const bench::TRoute& route : routes)
    std::printf("  %-34s %s\n", route.name.c_str(), bench::Milliseconds(bench::SpreadOf(route.seconds)).c_str());

  std::printf("CreateScaledSnapshot %dx%d stage by stage:\n", kThumbWidth, kThumbHeight);
  for (std::size_t stage = 0; stage < kStageCount; ++stage)
    std::printf("  %-46s %s\n", kStageNames[stage], bench::Milliseconds(laps.Stage(stage)).c_str());

  vcl::TOwnedBitmap painted(kpl::CreateSnapshot(sheet, false));
  vcl::TOwnedBitmap printed(kpl::CreateSnapshot(sheet, true));
  std::printf("colours drawn: painter %zu, PrintWindow route %zu\n", ColoursOf(painted.Get()), ColoursOf(printed.Get()));

  std::printf("ratios, median of per-round ratios [quartiles]:\n");
  std::printf("  CreateScaledSnapshot / (paint floor + StretchBlt)   %s (aim <= 1.10)\n",
              bench::Ratio(bench::RatioSpread(scaled, scaledFloor)).c_str());
  std::printf("  CreateSnapshot / paint floor                        %s (aim <= 1.30; fresh_memory_probe: what a fresh bitmap's pages cost here)\n",
              bench::Ratio(bench::RatioSpread(snapshot, paintFloor)).c_str());
  std::printf("  CreateScaledSnapshot / PrintWindow route (%zu colours) %s\n", ColoursOf(printed.Get()),
              bench::Ratio(bench::RatioSpread(scaled, printScaled)).c_str());
  std::printf("  CreateSnapshot / PrintWindow route (%zu colours)       %s\n", ColoursOf(printed.Get()),
              bench::Ratio(bench::RatioSpread(snapshot, printSnapshot)).c_str());
}

// The alpha pass against the plainest read-modify-write pass over the same buffer.
void MeasureAlphaPass(int width, int height) {
  const vcl::TDibSurface bitmap(width, height);
  std::uint32_t* pixels = bitmap.Pixels();
  const std::size_t count = bitmap.PixelCount();
  std::vector<bench::TRoute> routes = {
      {"alpha pass", [&] { kpl::ClearAlpha(pixels, count); }},
      {"read-modify-write pass", [&] {
         for (std::size_t i = 0; i < count; ++i) pixels[i] ^= 0x01000000u;
       }},
  };
  bench::RunInterleaved(routes, kRounds * 5);
  const double megabytes = static_cast<double>(count) * 4 / 1e6;
  std::printf("alpha pass over %d x %d (%.2f MB): %s; read-modify-write %s\n", width, height, megabytes,
              bench::Milliseconds(bench::SpreadOf(routes[0].seconds)).c_str(),
              bench::Milliseconds(bench::SpreadOf(routes[1].seconds)).c_str());
  std::printf("  alpha pass / read-modify-write pass                 %s\n",
              bench::Ratio(bench::RatioSpread(routes[0], routes[1])).c_str());
}

// What painting the control alone into a warm bitmap costs: where a sheet's paint time goes.
bench::TSpread PaintCost(vcl::TWinControl* control) {
  const vcl::TDibSurface warm(control->Width(), control->Height());
  std::vector<bench::TRoute> routes = {{"paint", [&] { kpl::PaintControlTree(control, warm.Dc(), 0, 0); }}};
  bench::RunInterleaved(routes, kRounds / 10);
  return bench::SpreadOf(routes[0].seconds);
}

bench::TSpread PaintCost(const bench::TStandardControl& c, vcl::TComponent* owner, vcl::TWinControl* stage) {
  vcl::TWinControl* made = c.make(owner, stage, 8, 8);
  vcl::Application->ProcessMessages();
  const bench::TSpread cost = PaintCost(made);
  vcl::Free(made);
  return cost;
}

// Each standard control shown on its own, unobscured: the share of its pixels in which the
// snapshot differs from the screen, and what painting it costs.
void MeasureFidelity() {
  auto* form = vcl::Application->CreateForm<vcl::TForm>();
  form->SetBounds(0, 0, 440, 360);
  vcl::TWinControl* stage = bench::ShowFidelityStage(form);
  std::printf("snapshot against screen, pixels differing (a channel off by more than %d); painting it alone:\n",
              bench::kChannelTolerance);
  for (const bench::TStandardControl& c : bench::StandardControls()) {
    const bench::TFidelity fidelity = bench::MeasureStandardControl(c, form, stage);
    std::printf("  %-30s %6.2f %%  (%5d of %5d)  %s\n", c.name.c_str(), 100 * fidelity.Fraction(), fidelity.differing,
                fidelity.pixels, bench::Milliseconds(PaintCost(c, form, stage)).c_str());
  }
  vcl::Free(form);
}

// The SheetKeeper demo's form, read from its stored form as the program reads it, each of its
// pages shown in turn. Its timer is stopped so that the progress bar holds still while measured.
// Plain Wine refuses tab thumbnails: the form then works without them, as the program does.
void MeasureDemoPages() {
  const vcl::TUnitScope units{&vcl::FormsUnit, &vcl::FormFilesUnit, &vcl::StdControlsUnit,
                              &kpl::kplButtonKeeperUnit, &kpl::kplSheetKeeperUnit};
  vcl::Application->SetOnException([](vcl::TObject*, const vcl::Exception& error) {
    std::printf("  (the SheetKeeper form reports: %ls)\n", error.Message().c_str());
  });
  auto* form = vcl::Application->CreateForm<sheetkeeper::TForm1>();
  if (auto* timer = dynamic_cast<vcl::TTimer*>(form->FindComponent(L"Timer1"))) timer->SetEnabled(false);
  form->Show();
  std::printf("the SheetKeeper demo's pages, snapshot against screen; painting the page:\n");
  for (int i = 0; i < form->PageControl1->PageCount(); ++i) {
    const bench::TFidelity fidelity = bench::MeasurePage(form->PageControl1, i);
    vcl::TTabSheet* page = form->PageControl1->Pages(i);
    std::printf("  %-30ls %6.2f %%  (%6d of %6d)  %s\n", page->Caption().c_str(), 100 * fidelity.Fraction(),
                fidelity.differing, fidelity.pixels, bench::Milliseconds(PaintCost(page)).c_str());
  }
  vcl::Free(form);
}

void Run(bool fidelityOnly) {
  vcl::TUnitScope units{&kpl::kplControlsExtUnit};
  if (fidelityOnly) {
    MeasureFidelity();
    MeasureDemoPages();
    return;
  }
  vcl::TTabSheet* sheet = bench::ShowSheetOfControls();
  std::printf("tab sheet client area %ld x %ld with %d windowed controls, PrintWindow %s\n", sheet->ClientRect().right,
              sheet->ClientRect().bottom, bench::WindowedControlsIn(sheet),
              kpl::EntryPoints().PrintWindow ? "loaded" : "absent");
  MeasureSnapshots(sheet);
  MeasureAlphaPass(sheet->ClientRect().right, sheet->ClientRect().bottom);
  MeasureFidelity();
  MeasureDemoPages();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Run(argc > 1 && std::string(argv[1]) == "fidelity");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    return 1;
  }
}
