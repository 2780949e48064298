#pragma once
// Controls for painter and snapshot tests: they log the painting messages that reach their
// window procedure (with the DC's origin and their paint-copy state at that moment), and some
// bear the class names the painter looks for. The fixture runs the snapshot unit on a recording
// shell, so a test sees whether PrintWindow was called.

#include "FakeShell.h"
#include "TestSurface.h"

#include "snapshots/kplControlsExt.h"

#include "controls/CustomControl.h"
#include "core/WindowsVersion.h"
#include "forms/Forms.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace snaptest {

// Stands for a call of the control's PaintWindow in the log.
inline constexpr UINT kPaintWindowCall = WM_APP + 1;

struct PaintRecord {
  const vcl::TControl* control;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  POINT origin;     // the DC's window origin when the message came
  bool paintCopy;   // the control carried csPaintCopy
  std::optional<FORMATRANGE> range{};  // EM_FORMATRANGE's record, when one came
};

inline bool IsPaintMessage(UINT message) {
  return message == WM_ERASEBKGND || message == WM_PAINT || message == WM_PRINT || message == EM_FORMATRANGE;
}

template <class Base>
class TRecording : public Base {
public:
  explicit TRecording(vcl::TComponent* owner) : Base(owner) {}

  std::vector<PaintRecord>* log = nullptr;
  DWORD extraStyle = 0;
  DWORD extraExStyle = 0;
  bool throwOnPaintWindow = false;

  void WndProc(vcl::TMessage& message) override {
    if (IsPaintMessage(message.Msg)) Record(message.Msg, message.WParam, message.LParam);
    Base::WndProc(message);
  }
  void PaintWindow(HDC dc) override {
    Record(kPaintWindowCall, reinterpret_cast<WPARAM>(dc), 0);
    if (throwOnPaintWindow) throw std::runtime_error("paint failed");
    Base::PaintWindow(dc);
  }

protected:
  void CreateParams(vcl::TCreateParams& params) override {
    Base::CreateParams(params);
    params.Style |= extraStyle;
    params.ExStyle |= extraExStyle;
  }

private:
  void Record(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!log) return;
    PaintRecord record{this, message, wParam, lParam, {}, this->ControlState().Contains(vcl::csPaintCopy)};
    if (message != EM_FORMATRANGE) {
      GetWindowOrgEx(reinterpret_cast<HDC>(wParam), &record.origin);
    } else if (wParam && lParam) {
      record.range = *reinterpret_cast<const FORMATRANGE*>(lParam);
      GetWindowOrgEx(record.range->hdc, &record.origin);
    }
    log->push_back(record);
  }
};

// Of no listed class.
class TPlainControl : public TRecording<vcl::TWinControl> {
  VCL_CLASS(TPlainControl, TRecording<vcl::TWinControl>)
public:
  using TRecording::TRecording;
};
// Named as the painter looks for it, under a window class of its own: the framework's rich edit
// registers the class "TRichEdit" as a copy of the native control, this double is a plain window.
class TRichEdit : public TRecording<vcl::TWinControl> {
  VCL_CLASS(TRichEdit, TRecording<vcl::TWinControl>)
public:
  using TRecording::TRecording;

protected:
  void CreateParams(vcl::TCreateParams& params) override {
    TRecording::CreateParams(params);
    params.WinClassName = L"TRichEditRecording";
  }
};
class TVirtualStringTree : public TRecording<vcl::TWinControl> {
  VCL_CLASS(TVirtualStringTree, TRecording<vcl::TWinControl>)
public:
  using TRecording::TRecording;
};
class TCustomGrid : public TRecording<vcl::TCustomControl> {
  VCL_CLASS(TCustomGrid, TRecording<vcl::TCustomControl>)
public:
  using TRecording::TRecording;
};
class TCustomPanel : public TRecording<vcl::TCustomControl> {
  VCL_CLASS(TCustomPanel, TRecording<vcl::TCustomControl>)
public:
  using TRecording::TRecording;
};
// A panel-derived class a test may add to another list.
class TToolPanel : public TCustomPanel {
  VCL_CLASS(TToolPanel, TCustomPanel)
public:
  using TCustomPanel::TCustomPanel;
};
// Paints a blue square at (2, 2)-(6, 6) of its client area on its canvas.
class TCustomGroupBox : public TRecording<vcl::TCustomControl> {
  VCL_CLASS(TCustomGroupBox, TRecording<vcl::TCustomControl>)
public:
  using TRecording::TRecording;

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(vcl::clBlue);
    Canvas()->FillRect({2, 2, 6, 6});
  }
};

// A framework colour as a pixel of a 32-bit DIB reads without its alpha byte: 0x00RRGGBB.
constexpr std::uint32_t PixelOf(vcl::TColor color) { return vcl::DibPixelOf(color); }

// A 32-bit DIB section's pixels as they lie in its memory, the first row in memory first.
// (GetObject reports a top-down DIB's height without its sign, so the memory order is taken as
// it is rather than guessed from the header.)
struct DibPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t Rgb(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)) & 0x00FFFFFFu; }
  bool AllAlphaZero() const;
};
DibPixels ReadDib(HBITMAP bitmap);

class PaintTest : public testing::Test {
protected:
  explicit PaintTest(std::vector<std::string> missingExports = {});

  // A control on the form at the given bounds, logging into log.
  template <class T>
  T* Place(vcl::TWinControl* parent, int left, int top, int width, int height, vcl::TColor color,
           DWORD style = 0, DWORD exStyle = 0) {
    T* control = vcl::Create<T>(form);
    control->extraStyle = style;
    control->extraExStyle = exStyle;
    control->SetBounds(left, top, width, height);
    control->SetColor(color);
    control->SetParent(parent);
    control->log = &log;
    return control;
  }
  // The painting messages the control got, in order (its PaintWindow calls included).
  std::vector<UINT> MessagesOf(const vcl::TControl* control) const;
  std::vector<PaintRecord> RecordsOf(const vcl::TControl* control) const;

  kpltest::FakeShell shell;  // before the units: the start-up loads its recording entry points
  vcl::TWindowsVersionOverride version{{6, 1}};
  bool shellConfigured_;
  vcl::TUnitScope units{&kpl::kplControlsExtUnit};
  vcl::TForm* form = nullptr;
  std::vector<PaintRecord> log;
};

}  // namespace snaptest
