#pragma once
// The driver's steps: what a user does to the controls of a program's window, each done with
// the messages the user's keys and clicks would cause, so that the program's own handlers run
// as they would for the user. One step a line:
//   window "TITLE"                  the top-level window the next steps work in (waited for)
//   check CLASS "TEXT"              clicks a check box unless it is checked already
//   slide CLASS "TEXT" POSITION     arrow keys on a track bar until it stands at POSITION
//   pick CLASS "TEXT" "ITEM"        arrow keys on a drop-down list until ITEM is selected
//   key CHORD                       presses keys as the keyboard does (Tab, Shift+Tab, Alt+R,
//                                   Ctrl+Tab, Enter, Esc, Space, the arrows, a letter) and
//                                   prints which control has the focus then
//   focus CLASS "TEXT"              fails unless the focused control is of that class and text
// CLASS is the control's window class and TEXT its window text ("" for any, and & as the
// caption has it); the first control that matches, at any depth, is the one. Empty lines and lines that begin with # do nothing.

#include <windows.h>

#include <string>
#include <vector>

namespace drive {

// A step that cannot be done: what went wrong, for the user.
struct TStepError {
  std::wstring message;
};

// A line split into words: spaces separate them, double quotes keep a word with spaces together
// ("" is an empty word). No words for an empty line or a comment.
std::vector<std::wstring> Words(const std::wstring& line);

class TDriver {
public:
  // Does one step, given as its words; throws TStepError when it cannot.
  void Do(const std::vector<std::wstring>& words);

private:
  HWND Control(const std::vector<std::wstring>& words, std::size_t arguments) const;
  HWND window_ = nullptr;
};

}  // namespace drive
