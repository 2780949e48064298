// How long snapshots of a tab sheet full of controls take, against the same bitmaps made through
// PrintWindow and against a plain BitBlt of the sheet on screen (the floor); and how close the
// alpha pass comes to memset's bandwidth. Prints ratios measured in this one run.

#include "kplControlsExt.h"
#include "kplSnapshotBits.h"
#include "kplTaskbarApi.h"

#include "controls/Button.h"
#include "controls/Edit.h"
#include "controls/Grid.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "forms/Forms.h"
#include "graphics/GdiHandles.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Mean seconds per call over enough calls to fill about half a second.
double SecondsPerCall(const std::function<void()>& call) {
  call();  // warm-up: windows, fonts and caches made once
  int calls = 0;
  const Clock::time_point start = Clock::now();
  Clock::duration spent{};
  do {
    call();
    ++calls;
    spent = Clock::now() - start;
  } while (spent < std::chrono::milliseconds(500) || calls < 5);
  return std::chrono::duration<double>(spent).count() / calls;
}

void Fill(vcl::TTabSheet* sheet, vcl::TComponent* owner) {
  auto place = [&](auto* control, vcl::TWinControl* parent, int left, int top, int width, int height) {
    control->SetBounds(left, top, width, height);
    control->SetParent(parent);
    return control;
  };
  for (int row = 0; row < 6; ++row) {
    const int top = 10 + row * 34;
    place(vcl::Create<vcl::TLabel>(owner), sheet, 10, top + 4, 80, 20)->SetCaption(L"Field " + std::to_wstring(row));
    place(vcl::Create<vcl::TEdit>(owner), sheet, 100, top, 180, 24)->SetText(L"Some text " + std::to_wstring(row));
    place(vcl::Create<vcl::TButton>(owner), sheet, 290, top, 90, 26)->SetCaption(L"Button");
    place(vcl::Create<vcl::TCheckBox>(owner), sheet, 390, top, 120, 24)->SetCaption(L"Option");
  }
  auto* list = place(vcl::Create<vcl::TListBox>(owner), sheet, 10, 220, 200, 140);
  for (int i = 0; i < 40; ++i) list->Items()->Add(L"Item " + std::to_wstring(i));
  auto* memo = place(vcl::Create<vcl::TMemo>(owner), sheet, 220, 220, 200, 140);
  for (int i = 0; i < 20; ++i) memo->Lines()->Add(L"Line of the memo " + std::to_wstring(i));
  auto* box = place(vcl::Create<vcl::TGroupBox>(owner), sheet, 430, 210, 230, 150);
  box->SetCaption(L"Group");
  for (int i = 0; i < 3; ++i) place(vcl::Create<vcl::TRadioButton>(owner), box, 10, 20 + i * 30, 150, 24)->SetCaption(L"Choice");
  auto* panel = place(vcl::Create<vcl::TPanel>(owner), sheet, 10, 370, 650, 130);
  place(vcl::Create<vcl::TStringGrid>(owner), panel, 8, 8, 400, 110);
  place(vcl::Create<vcl::TButton>(owner), panel, 420, 8, 100, 30)->SetCaption(L"OK");
}

struct TTimings {
  double snapshot, scaled, printSnapshot, printScaled, floor;
};

TTimings MeasureSnapshots(vcl::TTabSheet* sheet) {
  const RECT client = sheet->ClientRect();
  TTimings t{};
  t.snapshot = SecondsPerCall([&] { vcl::TOwnedBitmap b(kpl::CreateSnapshot(sheet, false)); });
  t.scaled = SecondsPerCall([&] { vcl::TOwnedBitmap b(kpl::CreateScaledSnapshot(sheet, client, 200, 150, true, false)); });
  t.printSnapshot = SecondsPerCall([&] { vcl::TOwnedBitmap b(kpl::CreateSnapshot(sheet, true)); });
  t.printScaled = SecondsPerCall([&] { vcl::TOwnedBitmap b(kpl::CreateScaledSnapshot(sheet, client, 200, 150, true, true)); });
  // The floor: the same bitmap filled from the window's pixels on screen, nothing painted.
  t.floor = SecondsPerCall([&] {
    HWND window = sheet->Handle();
    HDC screen = GetDC(window);
    vcl::TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    kpl::TTopDownBitmap bitmap = kpl::CreateTopDownBitmap(client.right, client.bottom);
    HGDIOBJ previous = SelectObject(dc.Get(), bitmap.bitmap.Get());
    BitBlt(dc.Get(), 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    SelectObject(dc.Get(), previous);
    ReleaseDC(window, screen);
  });
  return t;
}

void MeasureAlphaPass(int width, int height) {
  kpl::TTopDownBitmap bitmap = kpl::CreateTopDownBitmap(width, height);
  const std::size_t bytes = bitmap.pixelCount * 4;
  volatile std::uint32_t sink = 0;
  const double memsetSeconds = SecondsPerCall([&] {
    std::memset(bitmap.pixels, 0x7F, bytes);
    sink = sink + bitmap.pixels[bitmap.pixelCount / 2];
  });
  const double alphaSeconds = SecondsPerCall([&] {
    kpl::ClearAlpha(bitmap.pixels, bitmap.pixelCount);
    sink = sink + bitmap.pixels[bitmap.pixelCount / 2];
  });
  const double gb = static_cast<double>(bytes) / 1e9;
  std::printf("alpha pass over %d x %d (%.2f MB): %.2f GB/s, memset %.2f GB/s, alpha/memset bandwidth %.2f (aim >= 0.80)\n",
              width, height, static_cast<double>(bytes) / 1e6, gb / alphaSeconds, gb / memsetSeconds,
              memsetSeconds / alphaSeconds);
}

// The share of pixels in which the painter's snapshot and the PrintWindow one differ: how much
// of the same picture the two routes actually produce here.
double DifferingShare(vcl::TTabSheet* sheet) {
  vcl::TOwnedBitmap painted(kpl::CreateSnapshot(sheet, false));
  vcl::TOwnedBitmap printed(kpl::CreateSnapshot(sheet, true));
  DIBSECTION a{};
  DIBSECTION b{};
  if (!GetObjectW(painted.Get(), sizeof a, &a) || !GetObjectW(printed.Get(), sizeof b, &b)) return 1.0;
  const auto* p = static_cast<const std::uint32_t*>(a.dsBm.bmBits);
  const auto* q = static_cast<const std::uint32_t*>(b.dsBm.bmBits);
  const std::size_t count = static_cast<std::size_t>(a.dsBm.bmWidth) * static_cast<std::size_t>(a.dsBm.bmHeight);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < count; ++i) differing += p[i] != q[i];
  return static_cast<double>(differing) / static_cast<double>(count);
}

void Run() {
  vcl::TUnitScope units{&kpl::kplControlsExtUnit};
  auto* form = vcl::Application->CreateForm<vcl::TForm>();
  form->SetBounds(20, 20, 696, 572);  // the sheet's client area comes to about 680 x 520
  auto* pages = vcl::Create<vcl::TPageControl>(form);
  pages->SetParent(form);
  pages->SetAlign(vcl::alClient);
  auto* sheet = vcl::Create<vcl::TTabSheet>(form);
  sheet->SetPageControl(pages);
  sheet->SetCaption(L"Sheet");
  Fill(sheet, form);
  form->Show();
  vcl::Application->ProcessMessages();

  std::printf("tab sheet client area %ld x %ld, PrintWindow %s\n", sheet->ClientRect().right, sheet->ClientRect().bottom,
              kpl::EntryPoints().PrintWindow ? "loaded" : "absent");
  const TTimings t = MeasureSnapshots(sheet);
  std::printf("per call (ms): CreateSnapshot %.3f, CreateScaledSnapshot 200x150 %.3f, "
              "PrintWindow snapshot %.3f, PrintWindow scaled %.3f, BitBlt floor %.3f\n",
              t.snapshot * 1e3, t.scaled * 1e3, t.printSnapshot * 1e3, t.printScaled * 1e3, t.floor * 1e3);
  std::printf("CreateSnapshot / PrintWindow route %.2f, CreateSnapshot / floor %.2f\n", t.snapshot / t.printSnapshot,
              t.snapshot / t.floor);
  std::printf("CreateScaledSnapshot / PrintWindow route %.2f (aim <= 1.00), CreateScaledSnapshot / floor %.2f\n",
              t.scaled / t.printScaled, t.scaled / t.floor);
  std::printf("pixels that differ between the painter's and PrintWindow's snapshot: %.1f %%\n",
              DifferingShare(sheet) * 100.0);
  MeasureAlphaPass(sheet->ClientRect().right, sheet->ClientRect().bottom);
}

}  // namespace

int main() {
  try {
    Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    return 1;
  }
}
