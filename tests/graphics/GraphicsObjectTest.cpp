/*
 * Tests the colour helpers and the TFont, TPen and TBrush objects. Each attribute is set, then the
 * GDI handle built from it is read back with GetObjectW into a LOGFONTW, LOGPEN or LOGBRUSH. Font
 * tests count OnChange calls, convert between point size and pixel height, and copy attributes
 * through Assign or SetHandle. The last test replaces a font while a canvas still has the old one
 * selected.
 */
#include "graphics/Brush.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "graphics/Pen.h"
#include "TestSurface.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(Color, SystemColoursResolveThroughTheCurrentScheme) {
  const struct {
    TColor color;
    int index;
  } system[] = {{clBtnFace, COLOR_BTNFACE},   {clWindow, COLOR_WINDOW},       {clWindowText, COLOR_WINDOWTEXT},
                {clHighlight, COLOR_HIGHLIGHT}, {clBtnShadow, COLOR_BTNSHADOW}, {clInfoBk, COLOR_INFOBK}};
  for (const auto& c : system) {
    EXPECT_TRUE(IsSystemColor(c.color));
    // A system colour is 0x80000000 ORed with its GetSysColor index, and ColorToRGB resolves it
    // through GetSysColor.
    EXPECT_EQ(c.color, 0x80000000u | static_cast<unsigned>(c.index));
    EXPECT_EQ(ColorToRGB(c.color), ::GetSysColor(c.index)) << c.index;
  }
  EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
  EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
  // Both clNone and clDefault convert to 0.
  EXPECT_EQ(ColorToRGB(clNone), 0u);
  EXPECT_EQ(ColorToRGB(clDefault), 0u);
}

// Fields stay zero if GetObjectW fails, because the struct is value-initialised.
LOGFONTW FontInfo(HFONT font) {
  LOGFONTW info{};
  ::GetObjectW(font, sizeof info, &info);
  return info;
}

TEST(Font, EveryChangeIsReportedAndShowsInANewHandle) {
  TFont font;
  int changes = 0;
  font.SetOnChange([&](TObject*) { ++changes; });
  EXPECT_EQ(font.Name(), L"MS Sans Serif");
  EXPECT_EQ(font.Color(), clWindowText);

  font.SetName(L"Arial");
  font.SetHeight(-20);
  font.SetStyle({fsBold, fsItalic});
  font.SetCharset(ANSI_CHARSET);
  font.SetColor(clRed);
  // Each of the five setters changed a value, so each one fired OnChange once.
  EXPECT_EQ(changes, 5);
  font.SetHeight(-20);
  font.SetColor(clRed);
  EXPECT_EQ(changes, 5) << "setting the same value is no change";

  const LOGFONTW info = FontInfo(font.Handle());
  EXPECT_STREQ(info.lfFaceName, L"Arial");
  EXPECT_EQ(info.lfHeight, -20);
  EXPECT_EQ(info.lfWeight, FW_BOLD);
  EXPECT_TRUE(info.lfItalic);
  EXPECT_FALSE(info.lfUnderline);
  EXPECT_EQ(info.lfCharSet, ANSI_CHARSET);

  HFONT before = font.Handle();
  font.SetColor(clBlue);
  // The colour is kept outside the LOGFONT, so changing it does not rebuild the handle.
  EXPECT_EQ(font.Handle(), before) << "the colour is not part of the font handle";
  // SetStyle replaces the whole set, so bold and italic are dropped and the weight goes back to
  // FW_NORMAL.
  font.SetStyle({fsUnderline});
  EXPECT_TRUE(FontInfo(font.Handle()).lfUnderline);
  EXPECT_EQ(FontInfo(font.Handle()).lfWeight, FW_NORMAL);
}

TEST(Font, SizeAndHeightConvertThroughPixelsPerInch) {
  TFont font;
  font.SetPixelsPerInch(96);
  font.SetSize(8);
  // Size 8 at 96 pixels per inch gives 8 times 96 / 72, about 10.67 pixels, which rounds to a
  // height of -11. Height -16 gives 16 times 72 / 96 = 12 points, and at 120 pixels per inch it
  // gives 9.6, which rounds to 10.
  EXPECT_EQ(font.Height(), -11);
  font.SetHeight(-16);
  EXPECT_EQ(font.Size(), 12);
  font.SetPixelsPerInch(120);
  EXPECT_EQ(font.Size(), 10);
}

TEST(Font, AssignAndSetHandleCopyEveryAttribute) {
  TFont source;
  source.SetName(L"Courier New");
  source.SetHeight(-15);
  source.SetStyle({fsStrikeOut});
  source.SetColor(clTeal);
  TFont copy;
  int changes = 0;
  copy.SetOnChange([&](TObject*) { ++changes; });
  copy.Assign(&source);
  // Assign copies every attribute but reports a single change.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Name(), L"Courier New");
  EXPECT_EQ(copy.Height(), -15);
  EXPECT_EQ(copy.Style(), TFontStyles{fsStrikeOut});
  EXPECT_EQ(copy.Color(), clTeal);

  TFont fromHandle;
  // SetHandle reads the attributes from the given handle and then builds a handle of its own.
  fromHandle.SetHandle(source.Handle());
  EXPECT_EQ(fromHandle.Name(), L"Courier New");
  EXPECT_EQ(fromHandle.Height(), -15);
  EXPECT_EQ(fromHandle.Style(), TFontStyles{fsStrikeOut});
  EXPECT_NE(fromHandle.Handle(), source.Handle()) << "the font makes a handle of its own";

  TPen pen;
  // Assign accepts only another font. A pen raises EConvertError.
  EXPECT_THROW(copy.Assign(&pen), EConvertError);
}

TEST(PenAndBrush, HandlesFollowTheAttributes) {
  TPen pen;
  pen.SetColor(clRed);
  pen.SetWidth(3);
  pen.SetStyle(psDash);
  LOGPEN penInfo{};
  ::GetObjectW(pen.Handle(), sizeof penInfo, &penInfo);
  EXPECT_EQ(penInfo.lopnColor, RGB(255, 0, 0));
  EXPECT_EQ(penInfo.lopnWidth.x, 3);
  EXPECT_EQ(penInfo.lopnStyle, static_cast<UINT>(PS_DASH));
  pen.SetStyle(psClear);
  ::GetObjectW(pen.Handle(), sizeof penInfo, &penInfo);
  // psClear maps to the GDI null pen style.
  EXPECT_EQ(penInfo.lopnStyle, static_cast<UINT>(PS_NULL));

  TBrush brush;
  brush.SetColor(clBtnFace);
  LOGBRUSH brushInfo{};
  ::GetObjectW(brush.Handle(), sizeof brushInfo, &brushInfo);
  // A system colour is resolved to its current RGB value before the brush is created.
  EXPECT_EQ(brushInfo.lbColor, ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(brushInfo.lbStyle, static_cast<UINT>(BS_SOLID));

  brush.SetStyle(bsClear);
  ::GetObjectW(brush.Handle(), sizeof brushInfo, &brushInfo);
  // bsClear maps to the GDI hollow brush style.
  EXPECT_EQ(brushInfo.lbStyle, static_cast<UINT>(BS_HOLLOW));
  brush.SetColor(clRed);
  EXPECT_EQ(brush.Style(), bsSolid) << "giving a clear brush a colour makes it solid";

  TPen copy;
  copy.Assign(&pen);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Style(), psClear);
}

TEST(Font, ChangingAFontWhileACanvasHasItSelectedIsSafe) {
  TTestSurface surface(10, 10);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Font()->SetHeight(-12);
  canvas.TextWidth(L"x");
  // TextWidth selects the canvas font into the DC, so its handle is now the current font.
  HGDIOBJ selected = ::GetCurrentObject(surface.Dc(), OBJ_FONT);
  canvas.Font()->SetHeight(-30);
  // The old font is still selected, so it must still be alive.
  EXPECT_EQ(FontInfo(static_cast<HFONT>(selected)).lfHeight, -12);
  // The next text call selects the new font, the one with height -30.
  canvas.TextWidth(L"x");
  EXPECT_EQ(FontInfo(static_cast<HFONT>(::GetCurrentObject(surface.Dc(), OBJ_FONT))).lfHeight, -30);
}

}  // namespace
