/*
 * Checks how RunProgram turns its body's outcome into an exit code: a clean run gives 0 and shows
 * nothing, while a framework or standard exception gives 1 and its text is shown afterwards in a
 * box captioned with the program name, with a standard error's narrow text compared with its wide
 * form.
 */
#include "MessageBoxCloser.h"

#include "core/Exceptions.h"
#include "forms/Program.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(RunProgram, AnErrorThatEndsTheProgramIsShownAfterwardsAndGivesExitCode1) {
  struct Case {
    const char* what;
    std::function<void()> body;
    int exitCode;
    std::wstring shown;
  };
  const Case cases[] = {
      {"a clean run", [] {}, 0, L""},
      {"a framework error", [] { throw vcl::Exception(L"Cannot read Form1"); }, 1, L"Cannot read Form1"},
      {"a standard error", [] { throw std::runtime_error("out of range \xC3\xA9"); }, 1, L"out of range \u00E9"},
  };
  for (const Case& c : cases) {
    // A fresh closer for each case, so the text and caption checked come from this run's box only.
    const kpltest::MessageBoxCloser closer;
    EXPECT_EQ(vcl::RunProgram(L"Demo", c.body), c.exitCode) << c.what;
    EXPECT_EQ(closer.Text(), c.shown) << c.what;
    EXPECT_EQ(closer.Caption(), c.shown.empty() ? L"" : L"Demo") << c.what;
  }
}

}  // namespace
