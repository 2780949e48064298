#pragma once
// The driver's steps: what a user does to the controls of a program's window, each done with
// the messages the user's keys and clicks would cause, so that the program's own handlers run
// as they would for the user. One step a line:
//   window "TITLE"                  the top-level window the next steps work in (waited for)
//   check CLASS "TEXT"              clicks a check box unless it is checked already
//   slide CLASS "TEXT" POSITION     arrow keys on a track bar until it stands at POSITION
//   pick CLASS "TEXT" "ITEM"        arrow keys on a drop-down list until ITEM is selected
//   key CHORD                       presses keys as the keyboard does (Keys.h names them) and
//                                   prints which control has the focus then
//   type "TEXT"                     types the text, any characters, into the focused control
//   focus CLASS "TEXT"              fails unless the focused control is of that class and text
//   timeout SECONDS                 the time limit of each step after it
// CLASS is the control's window class and TEXT its window text ("" for any, and & as the
// caption has it); the first control that matches, at any depth, is the one. Any step may end
// in "within SECONDS", its own time limit. Words are separated by spaces; double quotes keep a
// word together ("" inside them is a quote). A # that begins a word begins a comment, to the
// end of the line; inside a word or quotes it is text.

#include "Wait.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace drive {

// A step that cannot be done: what went wrong, for the user.
struct TStepError {
  std::wstring message;
};

// A line read: its words and, when it ends in "within SECONDS", that limit.
struct TStep {
  std::vector<std::wstring> words;
  std::optional<DWORD> limitMs;
};

// Splits a line into its words; no words for an empty line or a comment. Throws TStepError for
// a quote left open or a "within" that is no number of seconds.
TStep ReadStep(const std::wstring& line);

// Seconds as a step or option gives them ("10", "2.5"), in milliseconds; nothing when the text
// is no positive number.
std::optional<DWORD> Milliseconds(const std::wstring& seconds);

class TDriver {
public:
  // limitMs: each step's time limit unless it names its own or a timeout step changes it.
  explicit TDriver(DWORD limitMs) : limitMs_(limitMs) {}
  // Does one step; throws TStepError when it cannot.
  void Do(const TStep& step);

private:
  HWND Control(const std::vector<std::wstring>& words, std::size_t arguments) const;
  HWND Window() const;
  DWORD limitMs_;
  HWND window_ = nullptr;
};

}  // namespace drive
