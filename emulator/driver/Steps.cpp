#include "Steps.h"

#include "Controls.h"
#include "Keys.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace drive {

std::vector<std::wstring> Words(const std::wstring& line) {
  std::vector<std::wstring> words;
  std::size_t at = line.find_first_not_of(L" \t\r");
  if (at == std::wstring::npos || line[at] == L'#') return words;
  while (at < line.size()) {
    if (line[at] == L'"') {
      const std::size_t end = line.find(L'"', at + 1);
      if (end == std::wstring::npos) throw TStepError{L"a quote is not closed"};
      words.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      const std::size_t end = std::min(line.find_first_of(L" \t\r", at), line.size());
      words.push_back(line.substr(at, end - at));
      at = end;
    }
    at = std::min(line.find_first_not_of(L" \t\r", at), line.size());
  }
  return words;
}

HWND TDriver::Control(const std::vector<std::wstring>& words, std::size_t arguments) const {
  if (words.size() != 3 + arguments)
    throw TStepError{words[0] + L" takes a class, a text" + (arguments ? L" and a value" : L"")};
  if (!window_) throw TStepError{L"no window yet: a window step comes first"};
  return FindControl(window_, words[1], words[2]);
}

void TDriver::Do(const std::vector<std::wstring>& words) {
  if (words.empty()) return;
  const std::wstring& verb = words[0];
  if (verb == L"window") {
    if (words.size() != 2) throw TStepError{L"window takes a title"};
    window_ = WaitForWindow(words[1]);
  } else if (verb == L"check") {
    Check(Control(words, 0));
  } else if (verb == L"slide") {
    const HWND trackBar = Control(words, 1);
    wchar_t* end = nullptr;
    const long position = std::wcstol(words[3].c_str(), &end, 10);
    if (words[3].empty() || *end) throw TStepError{L"slide takes a whole number: " + words[3]};
    Slide(trackBar, static_cast<int>(position));
  } else if (verb == L"pick") {
    Pick(Control(words, 1), words[3]);
  } else if (verb == L"key") {
    if (words.size() != 2) throw TStepError{L"key takes one chord: key Shift+Tab"};
    if (!window_) throw TStepError{L"no window yet: a window step comes first"};
    PressChord(window_, words[1]);
    std::fwprintf(stdout, L"%ls: focus %ls\n", words[1].c_str(), Describe(FocusOf(window_)).c_str());
    std::fflush(stdout);
  } else if (verb == L"focus") {
    if (words.size() != 3) throw TStepError{L"focus takes a class and a text"};
    if (!window_) throw TStepError{L"no window yet: a window step comes first"};
    const HWND focus = FocusOf(window_);
    if (!Matches(focus, words[1], words[2])) throw TStepError{L"the focus is on " + Describe(focus)};
  } else {
    throw TStepError{L"no such step: " + verb};
  }
}

}  // namespace drive
