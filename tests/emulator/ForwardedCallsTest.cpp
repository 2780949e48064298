// Every taskbar list and DWM call reaches the taskbar process with its arguments and the shell's
// answer comes back; the rest of dwmapi is Wine's own; without a taskbar process calls fail at
// once.

#include "EmulatorTest.h"

#include "ControlClient.h"
#include "Protocol.h"

#include <functional>
#include <set>

namespace emutest {
namespace {

// Each test gets a fresh button window, a proxy tab window, a taskbar list and DWM entry points.
// The members are public because the case tables' lambdas take the fixture by reference and reach
// into it.
class ForwardedCalls : public EmulatorTest {
public:  // the case tables below reach the fixture's members
  TestWindow window{L"Forwarded calls"};
  TestWindow tab{L"Forwarded tab", TestWindow::Kind::Proxy};
  TaskbarListPointer list = CreateTaskbarList();
  Dwm dwm;

  // The one log entry of that call made since the mark.
  JsonValue OnlyCall(const std::string& op) {
    // Exactly one entry is expected since the last Mark. With several, the latest is returned;
    // with none, a null value is returned, whose fields then fail the checks.
    const std::vector<JsonValue> calls = log->Calls(op);
    EXPECT_EQ(1u, calls.size()) << op;
    return calls.empty() ? JsonValue{} : calls.back();
  }
};

// op names both the log entry to look for and the trace; call is made on the fixture and must
// return S_OK, and check inspects the logged entry.
struct CallCase {
  const char* op;
  std::function<HRESULT(ForwardedCalls&)> call;
  std::function<void(const JsonValue& entry, ForwardedCalls&)> check;
};

TEST_F(ForwardedCalls, EachCallArrivesWithItsArguments) {
  ASSERT_TRUE(list);
  // All four entry points are required, since the table would otherwise call through a null
  // pointer.
  ASSERT_TRUE(dwm.SetWindowAttribute && dwm.SetIconicThumbnail && dwm.SetIconicLivePreviewBitmap &&
              dwm.InvalidateIconicBitmaps);
  const emu::TIconHandle icon = SolidIcon(0xFF10C020);
  const emu::TBitmapHandle bitmap = MakeDib(Solid(30, 20, 0x80402010), true);
  // The image list holds the icon twice so that the logged count is 2 and bitmap index 1 in the
  // second button is valid.
  const ImageList images(ImageList_Create(16, 16, ILC_COLOR32, 2, 0));
  ImageList_AddIcon(images.get(), icon.get());
  ImageList_AddIcon(images.get(), icon.get());
  // The first button uses an icon, a tip and flags; the second names an image-list bitmap and is
  // disabled, covering both ways a button gets its picture.
  THUMBBUTTON buttons[2]{};
  buttons[0].dwMask = THB_ICON | THB_TOOLTIP | THB_FLAGS;
  buttons[0].iId = 7;
  buttons[0].hIcon = icon.get();
  lstrcpynW(buttons[0].szTip, L"Seven", ARRAYSIZE(buttons[0].szTip));
  buttons[0].dwFlags = THBF_DISMISSONCLICK | THBF_NOBACKGROUND;
  buttons[1].dwMask = THB_BITMAP | THB_FLAGS;
  buttons[1].iId = 8;
  buttons[1].iBitmap = 1;
  buttons[1].dwFlags = THBF_DISABLED;
  RECT clip{1, 2, 30, 40};
  POINT origin{5, 6};
  // The expected handle numbers are computed once; checks capture them to compare with the logged
  // "window", "tab" and "main".
  const std::int64_t w = Handle(window.Handle());
  const std::int64_t t = Handle(tab.Handle());

  // The cases run in table order. The tab calls come after RegisterTab and end with UnregisterTab,
  // because the refusals test shows that ordering or unregistering an unregistered tab is refused.
  const CallCase cases[] = {
      {"HrInit", [](auto& f) { return f.list->HrInit(); }, [](auto&, auto&) {}},
      {"SetProgressValue", [](auto& f) { return f.list->SetProgressValue(f.window.Handle(), 40, 100); },
       [&](const JsonValue& e, auto&) {
         // The button window's handle, 40 and 100 arrive as passed.
         EXPECT_EQ(w, e["window"].number);
         EXPECT_EQ(40, e["completed"].number);
         EXPECT_EQ(100, e["total"].number);
       }},
      {"SetProgressValue", [](auto& f) { return f.list->SetProgressValue(f.window.Handle(), ~0ull, 100); },
       [](const JsonValue& e, auto&) { EXPECT_EQ(-1, e["completed"].number) << "all 64 bits kept"; }},
      {"SetProgressState", [](auto& f) { return f.list->SetProgressState(f.window.Handle(), TBPF_PAUSED); },
       [](const JsonValue& e, auto&) { EXPECT_EQ(TBPF_PAUSED, e["state"].number); }},
      {"SetOverlayIcon", [&](auto& f) { return f.list->SetOverlayIcon(f.window.Handle(), icon.get(), L"Busy"); },
       [&](const JsonValue& e, auto&) {
         // The overlay icon's handle is logged as a number; casting it through HWND reuses
         // Handle()'s conversion. The pixel width of 16 shows the icon's pixels were sent too.
         EXPECT_EQ(Handle(reinterpret_cast<HWND>(icon.get())), e["icon"].number);
         EXPECT_EQ(16, e["pixels"]["width"].number);
         EXPECT_EQ("Busy", e["description"].text);
       }},
      {"SetOverlayIcon", [](auto& f) { return f.list->SetOverlayIcon(f.window.Handle(), nullptr, nullptr); },
       [](const JsonValue& e, auto&) {
         // A null icon and description, which clear the overlay, are logged as 0 and a JSON null.
         EXPECT_EQ(0, e["icon"].number);
         EXPECT_TRUE(e["description"].IsNull());
       }},
      {"ThumbBarSetImageList", [&](auto& f) { return f.list->ThumbBarSetImageList(f.window.Handle(), images.get()); },
       [](const JsonValue& e, auto&) { EXPECT_EQ(2, e["count"].number); }},
      {"ThumbBarAddButtons", [&](auto& f) { return f.list->ThumbBarAddButtons(f.window.Handle(), 2, buttons); },
       [](const JsonValue& e, auto&) {
         // This ASSERT only returns from the check lambda; the loop goes on with the next case.
         ASSERT_EQ(2u, e["buttons"].size());
         const JsonValue& first = e["buttons"][0];
         EXPECT_EQ(THB_ICON | THB_TOOLTIP | THB_FLAGS, first["mask"].number);
         EXPECT_EQ(7, first["id"].number);
         EXPECT_EQ("Seven", first["tip"].text);
         EXPECT_EQ(THBF_DISMISSONCLICK | THBF_NOBACKGROUND, first["flags"].number);
         // The first button's icon arrives as 16 x 16 pixels, the size SolidIcon makes.
         EXPECT_EQ(16, first["icon"]["height"].number);
         // The second button's bitmap index 1 points at the second image of the list set by
         // ThumbBarSetImageList.
         EXPECT_EQ(1, e["buttons"][1]["bitmap"].number);
         EXPECT_EQ(THBF_DISABLED, e["buttons"][1]["flags"].number);
       }},
      {"ThumbBarUpdateButtons", [&](auto& f) { return f.list->ThumbBarUpdateButtons(f.window.Handle(), 1, buttons + 1); },
       [](const JsonValue& e, auto&) { EXPECT_EQ(8, e["buttons"][0]["id"].number); }},
      {"RegisterTab", [](auto& f) { return f.list->RegisterTab(f.tab.Handle(), f.window.Handle()); },
       [&](const JsonValue& e, auto&) {
         EXPECT_EQ(t, e["tab"].number);
         EXPECT_EQ(w, e["main"].number);
       }},
      {"SetTabOrder", [](auto& f) { return f.list->SetTabOrder(f.tab.Handle(), nullptr); },
       [](const JsonValue& e, auto&) { EXPECT_EQ(0, e["insertBefore"].number); }},
      {"SetTabActive", [](auto& f) { return f.list->SetTabActive(f.tab.Handle(), f.window.Handle(), 0); },
       [&](const JsonValue& e, auto&) { EXPECT_EQ(w, e["main"].number); }},
      {"SetTabProperties", [](auto& f) { return f.list->SetTabProperties(f.tab.Handle(), STPF_USEAPPPEEKALWAYS); },
       [](const JsonValue& e, auto&) { EXPECT_EQ(STPF_USEAPPPEEKALWAYS, e["flags"].number); }},
      {"UnregisterTab", [](auto& f) { return f.list->UnregisterTab(f.tab.Handle()); },
       [&](const JsonValue& e, auto&) { EXPECT_EQ(t, e["tab"].number); }},
      {"SetThumbnailTooltip", [](auto& f) { return f.list->SetThumbnailTooltip(f.window.Handle(), L"Tip"); },
       [](const JsonValue& e, auto&) { EXPECT_EQ("Tip", e["tip"].text); }},
      {"SetThumbnailClip", [&](auto& f) { return f.list->SetThumbnailClip(f.window.Handle(), &clip); },
       [](const JsonValue& e, auto&) { EXPECT_EQ(40, e["clip"]["bottom"].number); }},
      {"MarkFullscreenWindow", [](auto& f) { return f.list->MarkFullscreenWindow(f.window.Handle(), TRUE); },
       [](const JsonValue& e, auto&) { EXPECT_TRUE(e["fullscreen"].boolean); }},
      {"AddTab", [](auto& f) { return f.list->AddTab(f.window.Handle()); },
       [&](const JsonValue& e, auto&) { EXPECT_EQ(w, e["window"].number); }},
      {"ActivateTab", [](auto& f) { return f.list->ActivateTab(f.window.Handle()); },
       [&](const JsonValue& e, auto&) { EXPECT_EQ(w, e["window"].number); }},
      {"SetActiveAlt", [](auto& f) { return f.list->SetActiveAlt(f.window.Handle()); },
       [&](const JsonValue& e, auto&) { EXPECT_EQ(w, e["window"].number); }},
      {"DeleteTab", [](auto& f) { return f.list->DeleteTab(f.window.Handle()); },
       [&](const JsonValue& e, auto&) { EXPECT_EQ(w, e["window"].number); }},
      {"DwmSetWindowAttribute",
       [](auto& f) { return f.dwm.SetBool(f.window.Handle(), DWMWA_FORCE_ICONIC_REPRESENTATION, TRUE); },
       [](const JsonValue& e, auto&) {
         EXPECT_EQ(DWMWA_FORCE_ICONIC_REPRESENTATION, e["attribute"].number);
         // SetBool passes a BOOL, so the logged size is 4 bytes and TRUE is logged as 1.
         EXPECT_EQ(4, e["size"].number);
         EXPECT_EQ(1, e["value"].number);
       }},
      {"DwmSetIconicThumbnail", [&](auto& f) { return f.dwm.SetIconicThumbnail(f.window.Handle(), bitmap.get(), 0); },
       [](const JsonValue& e, auto&) {
         // The bitmap made above is 30 x 20 and arrives at that size.
         EXPECT_EQ(30, e["pixels"]["width"].number);
         EXPECT_EQ(20, e["pixels"]["height"].number);
         EXPECT_EQ(0, e["flags"].number);
       }},
      {"DwmSetIconicLivePreviewBitmap",
       [&](auto& f) { return f.dwm.SetIconicLivePreviewBitmap(f.window.Handle(), bitmap.get(), &origin, 0); },
       [](const JsonValue& e, auto&) {
         // The live preview's origin {5, 6} arrives as the offset.
         EXPECT_EQ(5, e["offset"]["x"].number);
         EXPECT_EQ(6, e["offset"]["y"].number);
       }},
      {"DwmInvalidateIconicBitmaps", [](auto& f) { return f.dwm.InvalidateIconicBitmaps(f.window.Handle()); },
       [&](const JsonValue& e, auto&) { EXPECT_EQ(w, e["window"].number); }},
  };
  // The shell takes a button's calls once it has made the button.
  ASSERT_TRUE(WaitUntil([&] { return !ButtonOf(window.Handle()).IsNull(); }));
  // Marking before each call lets OnlyCall find just that call's entry. This is why the two
  // SetProgressValue and two SetOverlayIcon cases each find one entry.
  for (const CallCase& each : cases) {
    SCOPED_TRACE(each.op);
    log->Mark();
    EXPECT_EQ(S_OK, each.call(*this));
    const JsonValue entry = OnlyCall(each.op);
    // A result of 0 (S_OK) shows the shell's answer was logged; the pid shows the call came from
    // this test process.
    EXPECT_EQ(0, entry["result"].number);
    EXPECT_EQ(static_cast<std::int64_t>(GetCurrentProcessId()), entry["pid"].number);
    each.check(entry, *this);
  }
}

TEST_F(ForwardedCalls, TheShellsRefusalsComeBack) {
  // Eight zeroed buttons: adding all eight is more than the seven thumbnail buttons the shell
  // allows, and adding none is refused too.
  THUMBBUTTON buttons[8]{};
  const struct {
    const char* what;
    std::function<HRESULT(ForwardedCalls&)> call;
  } cases[] = {
      {"no buttons", [&](auto& f) { return f.list->ThumbBarAddButtons(f.window.Handle(), 0, buttons); }},
      {"eight buttons", [&](auto& f) { return f.list->ThumbBarAddButtons(f.window.Handle(), 8, buttons); }},
      {"no array", [](auto& f) { return f.list->ThumbBarUpdateButtons(f.window.Handle(), 2, nullptr); }},
      {"unknown progress flag", [](auto& f) { return f.list->SetProgressState(f.window.Handle(), TBPFLAG(3)); }},
      {"order of an unregistered tab", [](auto& f) { return f.list->SetTabOrder(f.tab.Handle(), nullptr); }},
      {"unregistering an unregistered tab", [](auto& f) { return f.list->UnregisterTab(f.tab.Handle()); }},
      {"a tab of a window that is none", [](auto& f) { return f.list->RegisterTab(f.tab.Handle(), HWND(0x7ffe)); }},
      {"a BOOL attribute of two bytes",
       [](auto& f) {
         // A two-byte value is passed where the attribute expects a four-byte BOOL.
         const WORD value = 1;
         return f.dwm.SetWindowAttribute(f.window.Handle(), DWMWA_DISALLOW_PEEK, &value, sizeof value);
       }},
      {"a bitmap that is none", [](auto& f) { return f.dwm.SetIconicThumbnail(f.window.Handle(), nullptr, 0); }},
  };
  // The table's lambdas only run in the loop below, so checking the list here still comes before
  // any call through it.
  ASSERT_TRUE(list);
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    EXPECT_EQ(E_INVALIDARG, each.call(*this));
  }
}

// Every export other than the four is Wine's own function: the forwarder resolves to the very
// address that Wine's dwmapi exports under that name.
TEST_F(ForwardedCalls, OtherExportsAreWinesOwn) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  // Wine's own dwmapi is loaded from the system folder under the name dwmapi_wine.dll, so the two
  // modules can be compared.
  const emu::TModuleHandle wine(LoadLibraryW((std::wstring(system) + L"\\dwmapi_wine.dll").c_str()));
  ASSERT_TRUE(dwm.module && wine);

  // Reads the loaded image's PE export directory. AddressOfNames holds the RVAs of the exported
  // names' strings.
  const auto* base = reinterpret_cast<const BYTE*>(wine.get());
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  const std::set<std::string> ours{"DwmSetWindowAttribute", "DwmSetIconicThumbnail", "DwmSetIconicLivePreviewBitmap",
                                   "DwmInvalidateIconicBitmaps"};
  // More than 30 names shows the export table was found rather than read as empty.
  EXPECT_GT(exports->NumberOfNames, 30u) << "Wine's export table read";
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    const std::string name = reinterpret_cast<const char*>(base + names[i]);
    const FARPROC theirs = GetProcAddress(wine.get(), name.c_str());
    const FARPROC forwarded = GetProcAddress(dwm.module.get(), name.c_str());
    // The four forwarded calls must resolve to addresses of their own. Every other name must
    // resolve to the very address Wine's module exports.
    if (ours.count(name))
      EXPECT_NE(theirs, forwarded) << name;
    else
      EXPECT_EQ(theirs, forwarded) << name;
  }
  // Exports by ordinal only forward too.
  EXPECT_EQ(GetProcAddress(wine.get(), MAKEINTRESOURCEA(120)), GetProcAddress(dwm.module.get(), MAKEINTRESOURCEA(120)));

  // 7 is neither TRUE nor FALSE, so FALSE afterwards shows the call did write its answer.
  BOOL enabled = 7;
  using IsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
  const auto call = reinterpret_cast<IsCompositionEnabled>(
      reinterpret_cast<void*>(GetProcAddress(dwm.module.get(), "DwmIsCompositionEnabled")));
  ASSERT_TRUE(call);
  EXPECT_EQ(S_OK, call(&enabled));
  EXPECT_FALSE(enabled) << "Wine's answer: no composition";
}

// No taskbar process: every call fails at once with the emulator's clear result; HrInit, which
// initialises the object itself, succeeds (a taskbar may start later).
TEST(NoTaskbarProcess, CallsFailAtOnceWithAClearResult) {
  // This test has no fixture, so nothing starts a taskbar for it. Any taskbar left running is
  // stopped before the calls are made.
  StopStrayTaskbar();
  ASSERT_EQ(nullptr, FindWindowW(emu::kTaskbarWindowClass, nullptr));
  TestWindow window{L"No taskbar"};
  TaskbarListPointer list = CreateTaskbarList();
  Dwm dwm;
  ASSERT_TRUE(list && dwm.SetWindowAttribute);
  EXPECT_EQ(S_OK, list->HrInit());
  EXPECT_EQ(emu::kTaskbarNotRunning, list->SetProgressValue(window.Handle(), 1, 2));
  // With a taskbar, zero buttons is refused with E_INVALIDARG. Here the not-running result comes
  // instead, so that result is given before any argument check.
  EXPECT_EQ(emu::kTaskbarNotRunning, list->ThumbBarAddButtons(window.Handle(), 0, nullptr));
  EXPECT_EQ(emu::kTaskbarNotRunning, dwm.SetBool(window.Handle(), DWMWA_HAS_ICONIC_BITMAP, TRUE));
  EXPECT_EQ(emu::kTaskbarNotRunning, dwm.InvalidateIconicBitmaps(window.Handle()));
  HRESULT result = S_OK;
  // The control channel gives the same result as the forwarded calls when no taskbar runs.
  emu::ControlCommand(L"state", result);
  EXPECT_EQ(emu::kTaskbarNotRunning, result);
}

}  // namespace
}  // namespace emutest
