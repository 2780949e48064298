#pragma once
// Tooltips for controls' hints. The application has one native tooltip window (TOOLTIPS_CLASS),
// made when the first control has a hint to show and destroyed when the last one stops; each
// control with a hint is a tool of it: a windowed control by its own window, a graphic control,
// which has none, by its rectangle on its parent's window.

#include <windows.h>

#include <string>

namespace vcl {

class TControl;

class THintTool {
public:
  explicit THintTool(TControl& control);
  ~THintTool();
  THintTool(const THintTool&) = delete;
  THintTool& operator=(const THintTool&) = delete;

  // Adds, changes or removes the control's tool as its hint, ShowHint, visibility, bounds and
  // windows now say. Makes no window of the control's.
  void Update();
  // Takes the tool away: the window it is on is going.
  void Remove() noexcept;

private:
  TControl& control_;
  // The tool's key in the tooltip window while it is registered; window is null otherwise.
  HWND window_ = nullptr;
  UINT_PTR id_ = 0;
};

// The application's switch (Application->ShowHint): while off, no control shows its hint and
// the tooltip window does not exist.
bool HintsEnabled() noexcept;
void SetHintsEnabled(bool enabled);

// The tooltip window; null while no control has a hint to show.
HWND HintWindow() noexcept;

// The part of a hint shown in its tooltip: what comes before the first '|'.
std::wstring GetShortHint(const std::wstring& hint);

}  // namespace vcl
