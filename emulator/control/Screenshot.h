#pragma once
// The screenshot command of the control client, done in the client itself: the file is named as
// its user names it, from the client's folder, and the screen is read as any program reads it.
//   screenshot [FILE] [popup | jumplist | window W]
// FILE (default screenshot.png; .bmp for a bitmap) gets the whole screen, the open thumbnail
// popup, the open jump list, or the top-level window W: its handle (decimal or 0x hex) or the
// beginning of its title.

#include <string>

namespace ctl {

// Whether the command is a screenshot command.
bool IsScreenshot(const std::wstring& command);

// Takes the screenshot; its JSON answer: ok, file, rect (left, top, right, bottom), or ok false
// and error.
std::string Screenshot(const std::wstring& command);

}  // namespace ctl
