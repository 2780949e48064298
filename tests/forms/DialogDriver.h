#pragma once
// Plays the user of a modal system dialog from inside its own loop: a timer of this thread
// finds the dialog window while it shows and hands it to the test's action at every tick. A
// dialog the action does not close within about three seconds is closed by a click on its
// first button, and the driver says so (GaveUp), so a test fails instead of hanging.

#include <windows.h>

#include <functional>
#include <string>

class DialogDriver {
public:
  explicit DialogDriver(std::function<void(HWND dialog)> action) {
    State() = {std::move(action), 0, false};
    timer_ = SetTimer(nullptr, 0, 50, &Tick);
  }
  ~DialogDriver() {
    KillTimer(nullptr, timer_);
    State() = {};
  }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  bool GaveUp() const { return State().gaveUp; }

  static std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
  }
  // A key as the keyboard gives it to the dialog's focused control (or to the dialog).
  static void PressKey(HWND dialog, UINT key) {
    HWND focus = GetFocus();
    HWND target = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
  }

private:
  struct TState {
    std::function<void(HWND)> action;
    int ticks = 0;
    bool gaveUp = false;
  };
  static TState& State() {
    static TState state;
    return state;
  }
  static BOOL CALLBACK Find(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &Find, reinterpret_cast<LPARAM>(&dialog));
    TState& state = State();
    if (!dialog || !state.action) return;
    if (++state.ticks > 60) {
      state.gaveUp = true;
      HWND button = FindWindowExW(dialog, nullptr, L"Button", nullptr);
      if (button) PostMessageW(button, BM_CLICK, 0, 0);
      return;
    }
    state.action(dialog);
  }

  UINT_PTR timer_ = 0;
};
