// Leak tests. Wine cannot count GDI objects (GetGuiResources answers 0), so leaks are caught
// by running out of handles instead: the fixture fills the process's GDI handle table until
// GDI refuses, then gives back only a few handles. A cycle that leaked even one object would
// use those up within the run, and then the graphics classes raise when they make an object.

#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/IconFile.h"
#include "graphics/ImageList.h"
#include "graphics/Picture.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;

namespace {

// Leaves only `spare` free GDI handles while it lives.
class TScarceGdiHandles {
public:
  explicit TScarceGdiHandles(int spare) {
    // The table holds 10000 handles per process on Windows and about 65500 under Wine.
    for (int i = 0; i < 1 << 20; ++i) {
      TOwnedBrush brush(::CreateSolidBrush(RGB(i & 0xFF, 0, 0)));
      if (!brush) break;
      filler_.push_back(std::move(brush));
    }
    filled_ = filler_.size();
    filler_.resize(filler_.size() > static_cast<std::size_t>(spare) ? filler_.size() - spare : 0);
  }
  std::size_t Filled() const noexcept { return filled_; }

private:
  std::vector<TOwnedBrush> filler_;
  std::size_t filled_ = 0;
};

constexpr int kSpare = 80;
constexpr int kCycles = 2 * kSpare;

TEST(Leaks, ExhaustedHandleTableMakesTheGraphicsClassesRaise) {
  std::vector<TOwnedBrush> leaked;
  TScarceGdiHandles scarce(kSpare);
  ASSERT_GT(scarce.Filled(), 5000u);
  EXPECT_THROW(
      for (int i = 0; i < kCycles; ++i) {
        leaked.emplace_back(::CreateSolidBrush(RGB(0, i & 0xFF, 0)));
        TBrush brush;
        brush.SetColor(static_cast<TColor>(i));
        (void)brush.Handle();
      },
      EOutOfResources);
}

struct TCycle {
  TTestSurface surface{32, 32};
  TIcon sourceIcon;
  TMemoryStream iconFile;
  TImageList images{nullptr};

  TCycle() {
    sourceIcon.SetHandle(MakeQuadrantIcon(16).Detach());
    sourceIcon.SaveToStream(iconFile);
    images.Handle();
  }

  void Run(int cycle) {
    TCanvas canvas;
    canvas.SetHandle(surface.Dc());
    canvas.Font()->SetHeight(-10 - cycle % 7);
    canvas.Pen()->SetColor(static_cast<TColor>(cycle & 0xFFFFFF));
    canvas.Brush()->SetColor(static_cast<TColor>((cycle * 3) & 0xFFFFFF));
    canvas.Rectangle(0, 0, 8, 8);
    canvas.TextOut(0, 0, L"x");
    RECT frame{0, 0, 10, 10};
    canvas.Frame3D(frame, clBtnHighlight, clBtnShadow, 1);

    TPicture picture;
    TBitmap* bitmap = picture.Bitmap();
    bitmap->SetSize(4, 4);
    bitmap->Canvas()->FillRect(RECT{0, 0, 4, 4});
    bitmap->SetSize(5, 5);
    bitmap->Canvas()->TextOut(0, 0, L"y");
    bitmap->SetPixelFormat(pf24bit);
    canvas.Draw(10, 10, bitmap);
    TBitmap bitmapCopy;
    bitmapCopy.Assign(bitmap);
    TMemoryStream bmp;
    bitmapCopy.SaveToStream(bmp);
    bmp.SetPosition(0);
    bitmapCopy.LoadFromStream(bmp);

    TIcon icon;
    iconFile.SetPosition(0);
    icon.LoadFromStream(iconFile);
    TIcon copy;
    copy.Assign(&icon);
    canvas.Draw(0, 0, &copy);
    TIcon fromHandle;
    fromHandle.SetHandle(DuplicateIcon(sourceIcon.Handle()).Detach());
    TMemoryStream written;
    fromHandle.SaveToStream(written);

    images.AddIcon(&copy);
    TIcon extracted;
    images.GetIcon(0, &extracted);
    images.Clear();
  }
};

TEST(Leaks, CreateUseAndFreeCyclesLeaveNoObjectBehind) {
  TCycle cycle;
  cycle.Run(0);  // first use may allocate lasting objects (stock fonts, caches)
  TScarceGdiHandles scarce(kSpare);
  for (int i = 1; i <= kCycles; ++i) ASSERT_NO_THROW(cycle.Run(i)) << "cycle " << i;
}

}  // namespace
