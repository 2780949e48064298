// DWM's rules as the emulator keeps them: a 0 x 0 window (a form library's application window)
// pictured as nothing, with no window of its own standing in and no clip applied elsewhere; a
// thumbnail larger than the last request, or a bitmap not of 32 bits, refused; a live preview
// placed from the frame of the window it stands for.

#include "EmulatorTest.h"

namespace emutest {
namespace {

// A bitmap of the given depth, for the refusals.
emu::TBitmapHandle DibOfDepth(int width, int height, WORD bitsPerPixel) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, bitsPerPixel, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return emu::TBitmapHandle(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

class DwmRules : public EmulatorTest {
protected:
  void MarkIconic(HWND target) {
    dwm.SetBool(target, DWMWA_FORCE_ICONIC_REPRESENTATION, TRUE);
    dwm.SetBool(target, DWMWA_HAS_ICONIC_BITMAP, TRUE);
  }
  std::wstring Id(HWND target) const { return std::to_wstring(Handle(target)); }

  TestWindow window{L"DWM rules"};
  Dwm dwm;
};

TEST_F(DwmRules, AThumbnailLargerThanAskedOrNotOf32BitsIsRefused) {
  MarkIconic(window.Handle());
  struct Case {
    const char* what;
    int extraWidth, extraHeight;
    WORD bits;
    bool taken;
  };
  const Case cases[] = {
      {"the size asked for", 0, 0, 32, true},
      {"one column wider", 1, 0, 32, false},
      {"one row taller", 0, 1, 32, false},
      {"24 bits", 0, 0, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HRESULT answered = S_FALSE;
    window.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
      if (message != WM_DWMSENDICONICTHUMBNAIL) return;
      const emu::TBitmapHandle bitmap =
          DibOfDepth(HIWORD(lParam) + c.extraWidth, LOWORD(lParam) + c.extraHeight, c.bits);
      answered = dwm.SetIconicThumbnail(window.Handle(), bitmap.get(), 0);
    };
    const JsonValue answer = Control(L"request " + Id(window.Handle()) + L" thumbnail 100 60");
    EXPECT_EQ(c.taken ? S_OK : E_INVALIDARG, answered);
    EXPECT_EQ(c.taken ? 1 : 0, answer["thumbnails"].number);
    EXPECT_EQ(c.taken ? 0 : 1, answer["refused"].number);
  }
  // The taken one stays: a refused bitmap replaces nothing.
  const JsonValue kept = Control(L"bitmap " + Id(window.Handle()) + L" thumbnail");
  EXPECT_EQ(100, kept["width"].number);
  EXPECT_EQ(60, kept["height"].number);

  // A live preview has no size in its request; its depth is held all the same.
  HRESULT live = S_FALSE;
  window.onMessage = [&](UINT message, WPARAM, LPARAM) {
    if (message != WM_DWMSENDICONICLIVEPREVIEWBITMAP) return;
    POINT origin{0, 0};
    live = dwm.SetIconicLivePreviewBitmap(window.Handle(), DibOfDepth(40, 30, 16).get(), &origin, 0);
  };
  Control(L"request " + Id(window.Handle()) + L" live");
  EXPECT_EQ(E_INVALIDARG, live);
}

TEST_F(DwmRules, ALivePreviewIsPlacedFromTheFrame) {
  MarkIconic(window.Handle());
  window.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_DWMSENDICONICTHUMBNAIL) {
      const emu::TBitmapHandle picture = MakeDib(Solid(HIWORD(lParam), LOWORD(lParam), 0xFF808080), true);
      dwm.SetIconicThumbnail(window.Handle(), picture.get(), 0);
    }
    if (message == WM_DWMSENDICONICLIVEPREVIEWBITMAP) {
      POINT origin{7, 9};
      dwm.SetIconicLivePreviewBitmap(window.Handle(), MakeDib(Solid(40, 30, 0xFF404040), true).get(), &origin, 0);
    }
  };
  Control(L"open " + Id(window.Handle()));
  ASSERT_TRUE(Control(L"hover 0")["popup"]["peekVisible"].boolean);
  RECT frame{}, peek{};
  GetWindowRect(window.Handle(), &frame);
  GetWindowRect(FindWindowW(L"KplTaskbarEmulatorPeek", nullptr), &peek);
  EXPECT_EQ(frame.left + 7, peek.left) << "not from the client area";
  EXPECT_EQ(frame.top + 9, peek.top);
  EXPECT_EQ(40, peek.right - peek.left);
}

// A form library's application window: visible, 0 x 0, with a visible form it owns. Windows
// pictures the window itself, and a clip selects part of its own (empty) client area.
TEST_F(DwmRules, AWindowOfNoSizeIsPicturedAsNothing) {
  const emu::TWindowHandle application(CreateWindowExW(0, L"STATIC", L"DWM rules application",
                                                       WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200, 0, 0, nullptr,
                                                       nullptr, GetModuleHandleW(nullptr), nullptr));
  const emu::TWindowHandle form(CreateWindowExW(0, L"STATIC", L"DWM rules form", WS_POPUP | WS_VISIBLE, 60, 60, 200,
                                                100, application.get(), nullptr, GetModuleHandleW(nullptr), nullptr));
  SetWindowAppId(application.get(), L"KplEmulatorTest.NoSize");
  ShowWindow(application.get(), SW_HIDE);
  ShowWindow(application.get(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] { return !ButtonOf(application.get()).IsNull(); }));
  EXPECT_TRUE(ButtonOf(form.get()).IsNull()) << "an owned form has no button";

  const TaskbarListPointer list = CreateTaskbarList();
  for (const bool clipped : {false, true}) {
    SCOPED_TRACE(clipped ? "clipped" : "whole");
    RECT clip{0, 0, 100, 50};
    if (clipped) {
      ASSERT_EQ(S_OK, list->SetThumbnailClip(application.get(), &clip));
    }
    const JsonValue opened = Control(L"open " + Id(application.get()));
    ASSERT_EQ(1u, opened["popup"]["thumbnails"].size());
    EXPECT_EQ(0, opened["popup"]["thumbnails"][0]["picture"]["width"].number) << "not the form it owns";
    EXPECT_FALSE(Control(L"hover 0")["popup"]["peekVisible"].boolean) << "no peek";
  }
}

}  // namespace
}  // namespace emutest
