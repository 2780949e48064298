/*
 * Reads step lines and carries them out against one remembered window. ReadStep splits a line into
 * words with SplitWords and strips a trailing "within SECONDS" into the step's own limit.
 * TDriver::Do builds the step's deadline and then runs the verb through the control and key
 * helpers. A window step must come before any step that works on controls or keys, because those
 * need window_; a timeout step changes the limit for the steps after it.
 */
#include "Steps.h"

#include "Controls.h"
#include "Keys.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace drive {

namespace {

// A window shows up as its program starts, which takes a while under load.
constexpr DWORD kWindowLimitMs = 30000;

// '\r' counts as space, so lines from a CRLF file lose their carriage return.
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

struct TWord {
  std::wstring text;
  bool quoted = false;
};

// An unquoted word runs to the next space, so a quote inside it is plain text. A closing quote
// ends its word even when text follows with no space: "ab"cd gives ab and cd. A '#' ends the line
// only where a word would begin.
std::vector<TWord> SplitWords(const std::wstring& line) {
  std::vector<TWord> words;
  for (std::size_t at = 0;;) {
    while (at < line.size() && IsSpace(line[at])) ++at;
    if (at == line.size() || line[at] == L'#') return words;
    TWord word;
    if (line[at] == L'"') {
      word.quoted = true;
      for (++at;; ++at) {
        if (at == line.size()) throw TStepError{L"a quote is not closed"};
        if (line[at] != L'"') {
          word.text += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == L'"') {
          word.text += L'"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      while (at < line.size() && !IsSpace(line[at])) word.text += line[at++];
    }
    words.push_back(std::move(word));
  }
}

}  // namespace

// The empty-string check is needed because wcstod leaves end at the terminator then, which would
// pass the *end test. NaN fails !(value > 0). The 86400-second cap keeps the milliseconds well
// inside a DWORD; "2.5" gives 2500.
std::optional<DWORD> Milliseconds(const std::wstring& seconds) {
  wchar_t* end = nullptr;
  const double value = std::wcstod(seconds.c_str(), &end);
  if (seconds.empty() || *end || !(value > 0) || value > 86400) return std::nullopt;
  return static_cast<DWORD>(value * 1000 + 0.5);
}

TStep ReadStep(const std::wstring& line) {
  std::vector<TWord> words = SplitWords(line);
  TStep step;
  // Taken only when "within" is unquoted and second to last among at least three words, so a verb
  // is left and a quoted "within" stays text.
  if (words.size() >= 3 && !words[words.size() - 2].quoted && words[words.size() - 2].text == L"within") {
    step.limitMs = Milliseconds(words.back().text);
    if (!step.limitMs) throw TStepError{L"within takes a number of seconds: " + words.back().text};
    words.resize(words.size() - 2);
  }
  for (TWord& word : words) step.words.push_back(std::move(word.text));
  return step;
}

HWND TDriver::Window() const {
  if (!window_) throw TStepError{L"no window yet: a window step comes first"};
  return window_;
}

// words holds the verb, class, text, then arguments values. The size check runs before slide or
// pick read words[3].
HWND TDriver::Control(const std::vector<std::wstring>& words, std::size_t arguments) const {
  if (words.size() != 3 + arguments)
    throw TStepError{words[0] + L" takes a class, a text" + (arguments ? L" and a value" : L"")};
  return FindControl(Window(), words[1], words[2]);
}

void TDriver::Do(const TStep& step) {
  const std::vector<std::wstring>& words = step.words;
  if (words.empty()) return;
  const std::wstring& verb = words[0];
  // An explicit within overrides everything, even for window steps. Otherwise a window step gets
  // at least 30 s: with a 10 s limit, max(10000, 30000) gives 30000 ms.
  const TDeadline deadline(step.limitMs.value_or(verb == L"window" ? std::max(limitMs_, kWindowLimitMs) : limitMs_));
  if (verb == L"window") {
    if (words.size() != 2) throw TStepError{L"window takes a title"};
    window_ = WaitForWindow(words[1], deadline);
  } else if (verb == L"check") {
    Check(Control(words, 0), deadline);
  } else if (verb == L"slide") {
    const HWND trackBar = Control(words, 1);
    wchar_t* end = nullptr;
    const long position = std::wcstol(words[3].c_str(), &end, 10);
    // For an empty word wcstol also leaves end at the terminator, hence the separate emptiness
    // check.
    if (words[3].empty() || *end) throw TStepError{L"slide takes a whole number: " + words[3]};
    Slide(trackBar, static_cast<int>(position), deadline);
  } else if (verb == L"pick") {
    Pick(Control(words, 1), words[3], deadline);
  } else if (verb == L"key" || verb == L"type") {
    if (words.size() != 2)
      throw TStepError{verb == L"key" ? L"key takes one chord: key Shift+Tab" : L"type takes one text: type \"a, b\""};
    SendToWindow(Window(), verb == L"key" ? ChordInput(words[1]) : TextInput(words[1]), deadline);
    // Typed text may not print in the console's code page: the verb names the step instead.
    const std::wstring& what = verb == L"key" ? words[1] : verb;
    // Printed after Settle, so it shows where the focus ended up once the program handled the
    // keys.
    std::fwprintf(stdout, L"%ls: focus %ls\n", what.c_str(), Describe(FocusOf(window_)).c_str());
    std::fflush(stdout);
  } else if (verb == L"focus") {
    if (words.size() != 3) throw TStepError{L"focus takes a class and a text"};
    const HWND focus = FocusOf(Window());
    if (!Matches(focus, words[1], words[2])) throw TStepError{L"the focus is on " + Describe(focus)};
  } else if (verb == L"timeout") {
    const std::optional<DWORD> limit = words.size() == 2 ? Milliseconds(words[1]) : std::nullopt;
    if (!limit) throw TStepError{L"timeout takes a number of seconds"};
    // This step's deadline is already built; only later steps see the new limit.
    limitMs_ = *limit;
  } else {
    throw TStepError{L"no such step: " + verb};
  }
}

}  // namespace drive
