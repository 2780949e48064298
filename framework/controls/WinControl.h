#pragma once
// TWinControl: a control with a window of its own. The window is made on the first read of
// Handle (the parent's first), and the control's WndProc takes its messages through a window
// hook. It parents other controls: windowed ones get child windows, the others it paints itself.

#include "controls/Control.h"
#include "graphics/Brush.h"
#include "windows/WindowHandle.h"
#include "windows/WindowHook.h"

#include <functional>
#include <vector>

namespace vcl {

// What CreateWindowEx is called with. WinClassName is the framework's window class; with a
// BaseClassName (a system class such as L"BUTTON") it is registered as a copy of that class
// (windows/WindowClass.h).
struct TCreateParams {
  std::wstring Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  std::wstring WinClassName;
  std::wstring BaseClassName;
  UINT ClassStyle = CS_DBLCLKS;
};

class TWinControl;

// Follows a control's window for code that set something up on it (hooks, window attributes):
// told when the window has been destroyed (DestroyHandle, the control's end) and each time it
// has been made again, so the set-up can move to the new one. The control's first window is
// not announced. Either handler may be empty. The watch stops by itself when the control goes.
class TWindowWatch {
public:
  TWindowWatch(std::function<void()> destroyed, std::function<void()> recreated)
      : destroyed_(std::move(destroyed)), recreated_(std::move(recreated)) {}
  ~TWindowWatch() { Stop(); }
  TWindowWatch(const TWindowWatch&) = delete;
  TWindowWatch& operator=(const TWindowWatch&) = delete;

  void Start(TWinControl& control);
  void Stop() noexcept;
  // The control watched; null when stopped.
  TWinControl* Control() const noexcept { return control_; }

private:
  friend class TWinControl;
  std::function<void()> destroyed_;
  std::function<void()> recreated_;
  TWinControl* control_ = nullptr;
};

class TWinControl : public TControl {
  VCL_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The window, made now if it does not exist yet.
  HWND Handle();
  bool HandleAllocated() const noexcept { return static_cast<bool>(window_); }
  void HandleNeeded() { Handle(); }
  void DestroyHandle();

  int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const;
  // The windowed child whose window that is, or null.
  TControl* FindChildControl(HWND window) const;

  RECT ClientRect() const override;
  void SetClientWidth(int width) override;
  void SetClientHeight(int height) override;
  POINT ClientToScreen(POINT point) const override;
  POINT ScreenToClient(POINT point) const override;

  void SetParent(TWinControl* parent) override;
  void Invalidate() override;
  void Repaint() override;

  // Places the aligned children inside the client area: top, bottom, left, right, then client.
  void AlignControls();

  // Whether Tab stops at the control. The controls that take input set it; containers do not.
  bool TabStop() const noexcept { return tabStop_; }
  void SetTabStop(bool tabStop);
  // The control's place among its windowed siblings when Tab moves the focus; by default the
  // order in which they were put on their parent. While a form is read the stored numbers are
  // kept as they come, so that a later sibling may take an earlier place.
  int TabOrder() const;
  void SetTabOrder(int order);
  // The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;

  // Whether the focus can go to the control now: its window exists, shows and takes input.
  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

  void WndProc(TMessage& message) override;

  // Paints the window's own content into a DC (the window's original painting).
  virtual void PaintWindow(HDC dc);
  // Paints the non-windowed children into a DC, each at its place.
  void PaintControls(HDC dc);

protected:
  friend class TControl;
  friend class TWindowWatch;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  // Called once the window exists (and its windowed children are being made).
  virtual void CreateHandleDone() {}
  // Told, on the outermost windowed parent (the form), that a control under it took the focus.
  virtual void ControlFocused(TWinControl* /*control*/) {}
  // Told, on the outermost windowed parent, that a control holding the focus (itself or a
  // control under it) is being disabled: the focus has to go elsewhere.
  virtual void FocusedControlDisabled(TWinControl* /*control*/) {}

  void DefaultHandler(TMessage& message) override;
  std::wstring GetText() const override;
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void BoundsChanged(const RECT& previous) override;
  // The DC a WM_PAINT without one paints into: the paint of the window on screen.
  void PaintHandler(TMessage& message);
  TBrush* Brush() const noexcept { return brush_.get(); }
  // The children go in the before-destruction step too, while every part of this control lives.
  void BeforeDestruction() noexcept override;

private:
  void FreeControls() noexcept;
  void HandleWindowPosChanged(const WINDOWPOS& position);
  bool RouteMouseToChild(TMessage& message);
  void EraseBackground(TMessage& message);
  void ReflectCommand(TMessage& message);
  void UpdateHintTools();
  // Tells the window watches through `handler` (destroyed_ or recreated_).
  void TellWindowWatches(std::function<void()> TWindowWatch::*handler) noexcept;

  TOwnedWindow window_;
  TWindowHook hook_;
  std::vector<TControl*> controls_;
  std::unique_ptr<TBrush> brush_;
  TControl* mouseControl_ = nullptr;
  bool aligning_ = false;
  bool tabStop_ = false;
  // The sort key of the control in its parent's tab list; TabOrder is its place there.
  int tabOrder_ = 0;
  bool hadWindow_ = false;
  std::vector<TWindowWatch*> windowWatches_;
};

// A command a child's window sends its parent, handed back to the child: a button's click
// comes to the button object as CN_COMMAND with the parent's WM_COMMAND arguments.
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;

}  // namespace vcl
