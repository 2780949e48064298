// The driver works a real program's controls as a user would: ButtonKeeper's list, slider and
// check box reach its handlers, which the taskbar shows; a step it cannot do stops it with an
// error.

#include "DriverRun.h"
#include "EmulatorTest.h"

namespace emutest {
namespace {

class Driver : public EmulatorTest {
protected:
  static DWORD Drive(const std::string& steps) { return emutest::Drive(steps).exitCode; }
};

TEST_F(Driver, WorksAProgramsControlsThroughTheirOwnMessages) {
  Program program(BuildFile(L"demos/ButtonKeeper/ButtonKeeper.exe"));
  ASSERT_TRUE(program.Started());
  // Its button announced and its state sent, so that nothing the steps cause is sent again.
  ASSERT_TRUE(WaitUntil([] { return ButtonTitled("ButtonKeeper")["toolbar"]["buttons"].size() == 7; }));
  // On its way to "Paused" the list passes "NoProgress", which clears the value: the state first.
  ASSERT_EQ(0u, Drive("# ButtonKeeper\n"
                      "window \"Form1\"\n"
                      "\n"
                      "pick TComboBox \"\" \"Paused\"\n"
                      "slide TTrackBar \"\" 30\n"
                      "check TCheckBox \"Taskbar button overlay icon\"\n"
                      "check TCheckBox \"Taskbar button overlay icon\"\n"));
  const JsonValue button = ButtonTitled("ButtonKeeper");
  EXPECT_EQ("paused", button["progress"]["state"].text);
  EXPECT_EQ(30, button["progress"]["completed"].number);
  EXPECT_EQ(50, button["progress"]["total"].number);
  EXPECT_FALSE(button["overlay"].IsNull()) << "a checked box is left checked";
  EXPECT_EQ(1u, log->Calls("SetOverlayIcon").size());
  // Back down the list and the slider.
  ASSERT_EQ(0u, Drive("window \"Form1\"\npick TComboBox \"\" \"Indeterminate\"\nslide TTrackBar \"\" 0\n"));
  EXPECT_EQ(0, ButtonTitled("ButtonKeeper")["progress"]["completed"].number);

  const char* const failing[] = {
      "slide TTrackBar \"\" 25\n",  // no window step before it
      "window \"Form1\"\npick TComboBox \"\" \"Sideways\"\n",
      "window \"Form1\"\nslide TTrackBar \"\" 51\n",
      "window \"Form1\"\ncheck TCheckBox \"No such box\"\n",
      "window \"Form1\"\nwiggle TTrackBar \"\"\n",
      "window \"Form1\"\ncheck TCheckBox \"Taskbar button overlay icon\n",
  };
  for (const char* steps : failing) {
    SCOPED_TRACE(steps);
    EXPECT_EQ(1u, Drive(steps));
  }
}

// SheetKeeper from its start to "Remove tab" with nothing but keys, as real input to the
// program: the focus goes where Tab and the access keys say, and Enter and Alt+R remove pages
// and their taskbar tabs.
TEST_F(Driver, SheetKeeperWorksFromTheKeyboardAlone) {
  Program program(BuildFile(L"demos/SheetKeeper/SheetKeeper.exe"));
  ASSERT_TRUE(program.Started());
  const auto tabs = [] {
    std::vector<std::string> titles;
    for (const JsonValue& tab : ButtonTitled("Form1")["tabs"].items) titles.push_back(tab["title"].text);
    return titles;
  };
  using Titles = std::vector<std::string>;
  ASSERT_TRUE(WaitUntil([&] { return tabs().size() == 4; }));
  ASSERT_EQ(0u, Drive("window \"Form1\"\n"
                      "focus TPageControl \"\"\n"
                      "key Tab\n"
                      "focus TButton \"Button6\"\n"
                      "key Tab\n"
                      "focus TButton \"&Remove tab\"\n"
                      "key Shift+Tab\n"
                      "focus TButton \"Button6\"\n"
                      "key Tab\n"
                      "key Enter\n"));
  EXPECT_TRUE(WaitUntil([&] { return tabs() == Titles{"TabSheet2", "TabSheet3", "TabSheet4"}; }));
  // The focus stays on the button; the access key works from anywhere, Ctrl+Tab from the pages.
  ASSERT_EQ(0u, Drive("window \"Form1\"\n"
                      "focus TButton \"&Remove tab\"\n"
                      "key Tab\n"
                      "focus TButton \"Tab to ri&ght\"\n"
                      "key Alt+R\n"
                      "focus TButton \"Tab to ri&ght\"\n"));
  EXPECT_TRUE(WaitUntil([&] { return tabs() == Titles{"TabSheet3", "TabSheet4"}; }));
  EXPECT_EQ(1u, Drive("window \"Form1\"\nkey Nonsense\n"));
  EXPECT_EQ(1u, Drive("window \"Form1\"\nfocus TButton \"&Remove tab\"\n"));
}

}  // namespace
}  // namespace emutest
