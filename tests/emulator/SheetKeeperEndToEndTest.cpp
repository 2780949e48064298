// The real SheetKeeper.exe under the emulator: its four pages as tabs of the form's button, in
// page order with the first one active; each thumbnail a picture of its own page; the
// commands that move and remove pages taking their tabs along; a tab closed or activated from
// the popup; minimise and restore through the taskbar, a maximised form kept maximised; the
// tabs back after the taskbar restarts; the overlay toggle and the timer's progress bar.

#include "EmulatorFixture.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace emutest {
namespace {

// The first descendant of parent of that window class whose text is `text` (any text when null).
HWND FindDescendant(HWND parent, const std::wstring& className, const wchar_t* text = nullptr) {
  struct TSearch {
    std::wstring className;
    const wchar_t* text;
    HWND found = nullptr;
  } search{className, text};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<TSearch*>(data);
        wchar_t name[64] = L"";
        GetClassNameW(window, name, ARRAYSIZE(name));
        wchar_t caption[128] = L"";
        GetWindowTextW(window, caption, ARRAYSIZE(caption));
        if (search.className == name && (!search.text || std::wstring(search.text) == caption)) {
          search.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The captions of a tab control of another process, read through memory lent in that process.
std::vector<std::string> RemoteTabCaptions(HWND tabControl) {
  std::vector<std::string> captions;
  DWORD processId = 0;
  GetWindowThreadProcessId(tabControl, &processId);
  const emu::TKernelHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (!process) return captions;
  constexpr SIZE_T textChars = 64;
  auto* remote = static_cast<std::byte*>(
      VirtualAllocEx(process.get(), nullptr, sizeof(TCITEMW) + textChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  if (!remote) return captions;
  const int count = static_cast<int>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TCITEMW));
    item.cchTextMax = textChars;
    WriteProcessMemory(process.get(), remote, &item, sizeof item, nullptr);
    SendMessageW(tabControl, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote));
    wchar_t text[textChars] = L"";
    ReadProcessMemory(process.get(), remote + sizeof(TCITEMW), text, sizeof text, nullptr);
    text[textChars - 1] = L'\0';
    captions.emplace_back(text, text + wcslen(text));
  }
  VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
  return captions;
}

// A picture reduced to the mean colour of each cell of a grid, taken along the row through the
// middle of each cell, to compare pictures of different sizes.
constexpr int kCells = 8;
std::vector<double> Signature(const emu::TPixels& picture) {
  std::vector<double> means;
  for (int cellRow = 0; cellRow < kCells; ++cellRow) {
    const int y = (2 * cellRow + 1) * picture.height / (2 * kCells);
    for (int cell = 0; cell < kCells; ++cell) {
      const int from = cell * picture.width / kCells, to = std::max(from + 1, (cell + 1) * picture.width / kCells);
      for (int channel = 0; channel < 3; ++channel) {
        double sum = 0;
        for (int x = from; x < to && x < picture.width; ++x) sum += (picture.At(x, y) >> (8 * channel)) & 0xFF;
        means.push_back(sum / (to - from));
      }
    }
  }
  return means;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

class SheetKeeperEndToEnd : public testing::Test {
protected:
  void SetUp() override {
    StopStrayTaskbar();
    taskbar.Start(log.Path());
    program.emplace(BuildFile(L"demos/SheetKeeper/SheetKeeper.exe"));
    ASSERT_TRUE(program->Started()) << "cannot start SheetKeeper";
    ASSERT_TRUE(WaitUntil([&] { return FormButton()["tabs"].size() == 4; }, 30000))
        << "SheetKeeper's form never showed its four tabs";
    form = reinterpret_cast<HWND>(FormButton()["window"].number);
    pages = FindDescendant(form, L"TPageControl");
    ASSERT_NE(pages, nullptr);
  }

  // The form's taskbar button as the emulator reports it; null while it has none.
  JsonValue FormButton() const { return ButtonTitled("Form1"); }
  std::vector<std::string> TabTitles() const {
    std::vector<std::string> titles;
    for (const JsonValue& tab : FormButton()["tabs"].items) titles.push_back(tab["title"].text);
    return titles;
  }
  std::string ActiveTab() const {
    for (const JsonValue& tab : FormButton()["tabs"].items)
      if (tab["active"].boolean) return tab["title"].text;
    return {};
  }
  std::vector<std::string> PageCaptions() const { return RemoteTabCaptions(pages); }
  int ActivePage() const { return static_cast<int>(SendMessageW(pages, TCM_GETCURSEL, 0, 0)); }
  // A click on one of the form's buttons, as the user makes it.
  void Click(const wchar_t* caption) {
    HWND button = FindDescendant(form, L"TButton", caption);
    ASSERT_NE(button, nullptr) << "no button " << testing::PrintToString(std::wstring(caption));
    SendMessageW(button, BM_CLICK, 0, 0);
  }
  // Opens the form's popup; the emulator then asks every tab for its thumbnail.
  JsonValue OpenPopup() { return Control(L"open " + std::to_wstring(Handle(form))); }
  // The popup index of the tab with that title.
  int PopupIndex(const std::string& title) {
    const JsonValue popup = OpenPopup()["popup"];
    for (std::size_t i = 0; i < popup["thumbnails"].size(); ++i)
      if (popup["thumbnails"][i]["title"].text == title) return static_cast<int>(i);
    return -1;
  }

  Log log;
  TaskbarProcess taskbar;
  std::optional<Program> program;
  HWND form = nullptr;
  HWND pages = nullptr;
};

using Titles = std::vector<std::string>;

TEST_F(SheetKeeperEndToEnd, FourTabsInPageOrderOnTheFormsButtonWithTheFirstActive) {
  EXPECT_EQ(TabTitles(), (Titles{"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"}));
  EXPECT_EQ(PageCaptions(), TabTitles());
  // The stored active page is TabSheet2; the start shows the first one, also in the taskbar.
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(ActiveTab(), "TabSheet1");
  const std::vector<JsonValue> registered = log.Calls("RegisterTab");
  EXPECT_EQ(registered.size(), 4u);
  for (const JsonValue& entry : registered) EXPECT_EQ(entry["main"].number, Handle(form));
}

TEST_F(SheetKeeperEndToEnd, EachThumbnailIsAPictureOfItsOwnPage) {
  const JsonValue popup = OpenPopup()["popup"];
  ASSERT_EQ(popup["thumbnails"].size(), 4u);
  std::vector<std::vector<double>> thumbnails, previews;
  std::set<std::vector<std::uint32_t>> distinct;
  for (std::size_t i = 0; i < 4; ++i) {
    const JsonValue& entry = popup["thumbnails"][i];
    EXPECT_TRUE(entry["tab"].boolean);
    const std::wstring tab = std::to_wstring(entry["window"].number);
    const emu::TPixels thumbnail = PixelsOf(Control(L"bitmap " + tab + L" thumbnail"));
    ASSERT_FALSE(thumbnail.Empty()) << "tab " << i;
    // The controls show: far more than the page's own colour.
    EXPECT_GT(std::set<std::uint32_t>(thumbnail.argb.begin(), thumbnail.argb.end()).size(), 20u) << "tab " << i;
    distinct.insert(thumbnail.argb);
    thumbnails.push_back(Signature(thumbnail));
    // Hovering a thumbnail asks for the tab's live preview, the snapshot of the page at its own
    // size, and shows it in the peek window.
    const JsonValue hovered = Control(L"hover " + std::to_wstring(i));
    ASSERT_TRUE(hovered["popup"]["peekVisible"].boolean) << "tab " << i;
    const emu::TPixels preview = PixelsOf(Control(L"bitmap " + tab + L" live"));
    ASSERT_FALSE(preview.Empty()) << "tab " << i;
    previews.push_back(Signature(preview));
  }
  EXPECT_EQ(distinct.size(), 4u);
  // Each thumbnail is nearer to the snapshot of its own page than to that of any other page.
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j) {
      if (j == i) continue;
      EXPECT_LT(Distance(thumbnails[i], previews[i]), Distance(thumbnails[i], previews[j])) << i << " " << j;
    }
}

TEST_F(SheetKeeperEndToEnd, TabToRightAndLeftMovePageAndTabTogetherAndStopAtTheEnds) {
  Click(L"Tab to &left");  // the first page
  EXPECT_EQ(TabTitles(), (Titles{"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"}));
  Click(L"Tab to ri&ght");
  EXPECT_EQ(TabTitles(), (Titles{"TabSheet2", "TabSheet1", "TabSheet3", "TabSheet4"}));
  EXPECT_EQ(PageCaptions(), TabTitles());
  EXPECT_EQ(ActivePage(), 1);
  Click(L"Tab to ri&ght");
  Click(L"Tab to ri&ght");
  Click(L"Tab to ri&ght");  // already the last page
  EXPECT_EQ(TabTitles(), (Titles{"TabSheet2", "TabSheet3", "TabSheet4", "TabSheet1"}));
  EXPECT_EQ(PageCaptions(), TabTitles());
  Click(L"Tab to &left");
  EXPECT_EQ(TabTitles(), (Titles{"TabSheet2", "TabSheet3", "TabSheet1", "TabSheet4"}));
  EXPECT_EQ(PageCaptions(), TabTitles());
  EXPECT_EQ(ActivePage(), 2);
}

TEST_F(SheetKeeperEndToEnd, ClosingATabThatIsNotActiveRemovesItsPageAndRemoveEndsWithNothing) {
  const int index = PopupIndex("TabSheet3");
  ASSERT_GE(index, 0);
  Control(L"close " + std::to_wstring(index));
  ASSERT_TRUE(WaitUntil([&] { return TabTitles().size() == 3; }));
  EXPECT_EQ(TabTitles(), (Titles{"TabSheet1", "TabSheet2", "TabSheet4"}));
  EXPECT_EQ(PageCaptions(), TabTitles());
  EXPECT_EQ(ActivePage(), 0);

  Click(L"&Remove tab");
  EXPECT_EQ(TabTitles(), (Titles{"TabSheet2", "TabSheet4"}));
  EXPECT_EQ(PageCaptions(), TabTitles());
  Click(L"&Remove tab");
  Click(L"&Remove tab");
  EXPECT_TRUE(TabTitles().empty());
  EXPECT_TRUE(PageCaptions().empty());
  // With no page left, the commands change nothing and the program runs on.
  Click(L"&Remove tab");
  Click(L"Tab to ri&ght");
  Click(L"Tab to &left");
  EXPECT_TRUE(IsWindow(form));
  EXPECT_FALSE(FormButton().IsNull());
}

TEST_F(SheetKeeperEndToEnd, TheTaskbarMinimisesAndRestoresTheFormAndAnActivatedTabShowsItsPage) {
  EXPECT_TRUE(Control(L"syscommand " + std::to_wstring(Handle(form)) + L" minimize")["ok"].boolean);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(form) != FALSE; }));
  EXPECT_TRUE(Control(L"syscommand " + std::to_wstring(Handle(form)) + L" restore")["ok"].boolean);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(form) == FALSE; }));

  Control(L"syscommand " + std::to_wstring(Handle(form)) + L" minimize");
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(form) != FALSE; }));
  const int index = PopupIndex("TabSheet3");
  ASSERT_GE(index, 0);
  Control(L"activate " + std::to_wstring(index));
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(form) == FALSE; }));
  EXPECT_EQ(ActivePage(), 2);
  EXPECT_EQ(ActiveTab(), "TabSheet3");
}

TEST_F(SheetKeeperEndToEnd, AMaximisedFormMinimisesAwayAndComesBackMaximised) {
  PostMessageW(form, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(form) != FALSE; }));
  Control(L"syscommand " + std::to_wstring(Handle(form)) + L" minimize");
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(form) != FALSE; }));
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info));
  EXPECT_NE(info.hwndActive, form) << "the activation passed on";
  Control(L"syscommand " + std::to_wstring(Handle(form)) + L" restore");
  EXPECT_TRUE(WaitUntil([&] { return !IsIconic(form) && IsZoomed(form); })) << "not back maximised";
}

TEST_F(SheetKeeperEndToEnd, TheTabsComeBackAfterTheTaskbarRestarts) {
  Click(L"Tab to ri&ght");
  const Titles moved{"TabSheet2", "TabSheet1", "TabSheet3", "TabSheet4"};
  ASSERT_EQ(TabTitles(), moved);
  taskbar.Stop();
  taskbar.Start(log.Path());
  ASSERT_TRUE(WaitUntil([&] { return FormButton()["tabs"].size() == 4; })) << "the tabs never came back";
  EXPECT_EQ(TabTitles(), moved);
  EXPECT_EQ(ActiveTab(), "TabSheet1");
}

TEST_F(SheetKeeperEndToEnd, OverlayTogglesOnTheFormsButtonAndTheTimerRunsTheProgressBar) {
  Click(L"&OverlayIcon");
  EXPECT_FALSE(FormButton()["overlay"].IsNull());
  const std::vector<JsonValue> overlays = log.Calls("SetOverlayIcon");
  ASSERT_FALSE(overlays.empty());
  EXPECT_EQ(overlays.back()["window"].number, Handle(form));
  Click(L"&OverlayIcon");
  EXPECT_TRUE(FormButton()["overlay"].IsNull());

  HWND bar = FindDescendant(form, L"TProgressBar");
  ASSERT_NE(bar, nullptr);
  std::set<int> seen;
  int previous = -1;
  bool wrapped = false;
  WaitUntil([&] {
    const int position = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
    if (previous == 90 && position == 0) wrapped = true;
    if (position != previous) seen.insert(position);
    previous = position;
    return wrapped && seen.size() == 10;
  }, 8000);
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(seen, (std::set<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

}  // namespace
}  // namespace emutest
