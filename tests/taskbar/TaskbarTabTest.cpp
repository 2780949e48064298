/*
 * Checks the hidden proxy window each TkplTaskbarTab creates, using the SheetKeeperTest fixture.
 * It covers the window's styles and class, how failures during creation come out of AddTab, and
 * how the window turns the shell's messages into the manager's events and into DWM calls.
 * MakeBitmap supplies the bitmaps that handlers hand over, and BitmapExists then checks that the
 * tab deleted each one. The last test lets handlers free the tab, the manager or the form in every
 * event, and checks that the window is still destroyed and unregistered and that no bitmap is
 * left.
 */
#include "SheetKeeperFixture.h"

#include "controls/Panel.h"

#include <functional>

using namespace kpl;
using kpltest::SheetKeeperTest;

namespace {

using Strings = std::vector<std::string>;

// A 4x2 DIB section of one colour, as a request handler would return it.
HBITMAP MakeBitmap(std::uint32_t colour = 0x00336699) {
  // Height -2 makes a top-down DIB; at 32 bits per pixel with BI_RGB, the 4x2 pixels are 8 uint32
  // values.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Fills all 8 pixels; the thumbnail test reads pixel (3, 1) back as 0x336699.
  std::fill_n(static_cast<std::uint32_t*>(bits), 8, colour);
  return bitmap;
}

// GetObjectType returns 0 for a deleted handle, so this turns false once the tab has deleted the
// bitmap.
bool BitmapExists(HBITMAP bitmap) { return GetObjectType(bitmap) == OBJ_BITMAP; }

std::vector<HWND> ProxyWindows() {
  std::vector<HWND> windows;
  // Walks every top-level window of the proxy class, passing the last window found as the start of
  // the next search.
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, kTabWindowClassName, nullptr))) windows.push_back(window);
  return windows;
}

// --- the window ------------------------------------------------------------------------------

TEST_F(SheetKeeperTest, ProxyWindowIsHiddenCarriesItsCaptionAndAsksForIconicBitmaps) {
  // Includes a character outside the basic plane, held as a surrogate pair, to show the text is
  // kept as UTF-16.
  const std::wstring caption = L"Sheet \u65e5\u672c \u0416 \U0001F600";
  TkplTaskbarTab* tab = Add(caption);
  const HWND window = tab->Handle();
  ASSERT_TRUE(IsWindow(window));

  wchar_t text[64]{};
  GetWindowTextW(window, text, 64);
  EXPECT_EQ(std::wstring(text), caption) << "UTF-16 all the way";
  EXPECT_FALSE(IsWindowVisible(window));
  // Masks out the other style bits: popup, caption and system menu are set, visible is not.
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE),
            WS_POPUP | WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE),
            WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
  // No parent and no owner: the proxy is a top-level window of its own.
  EXPECT_EQ(GetParent(window), nullptr);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

  // Both attributes are set during creation, on the tab's window, with the value TRUE.
  const auto attributes = shell.CallsOf("DwmSetWindowAttribute");
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].attribute, static_cast<DWORD>(DWMWA_FORCE_ICONIC_REPRESENTATION));
  EXPECT_EQ(attributes[1].attribute, static_cast<DWORD>(DWMWA_HAS_ICONIC_BITMAP));
  for (const auto& attribute : attributes) {
    EXPECT_EQ(attribute.window, window);
    EXPECT_EQ(attribute.value, TRUE);
    // A size of 4 is sizeof(BOOL).
    EXPECT_EQ(attribute.size, 4u);
  }
  // Lets the two DWM bitmap requests through the message filter to this window.
  const auto filters = shell.CallsOf("ChangeWindowMessageFilterEx");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].message, static_cast<UINT>(WM_DWMSENDICONICTHUMBNAIL));
  EXPECT_EQ(filters[1].message, static_cast<UINT>(WM_DWMSENDICONICLIVEPREVIEWBITMAP));
  EXPECT_EQ(filters[0].window, window);
  EXPECT_TRUE(Calls().empty()) << "an inactive manager's tab is not registered";

  // Removing the tab destroys its window.
  keeper->RemoveTab(tab);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(Calls().empty()) << "nor unregistered";
}

TEST_F(SheetKeeperTest, WindowClassIsRegisteredByTheUnit) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), kTabWindowClassName, &windowClass));
  // The class procedure is the creation hook's, so the window is tied to its tab only while it is
  // being created.
  EXPECT_EQ(windowClass.lpfnWndProc, &vcl::CreationWindowProc) << "bound to its tab by the creation hook";
  EXPECT_EQ(windowClass.style, 0u);
  EXPECT_EQ(windowClass.cbWndExtra, 0);
  EXPECT_NE(windowClass.hIcon, nullptr) << "the application's icon";
  EXPECT_EQ(windowClass.hCursor, nullptr);
  EXPECT_EQ(windowClass.hbrBackground, nullptr);
}

// --- failed creation -------------------------------------------------------------------------

TEST_F(SheetKeeperTest, FailureInsideWmCreateReachesAddTabAndLeavesNoTab) {
  struct Case {
    const char* what;
    bool active;
    bool failDwm;
    const char* failingTaskbarCall;
  };
  // The DWM failure is set with the manager inactive; the two taskbar failures need an active
  // manager with a form button, since only then is the tab registered.
  const Case cases[] = {
      {"DWM attribute", false, true, nullptr},
      {"RegisterTab", true, false, "RegisterTab"},
      {"SetTabOrder", true, false, "SetTabOrder"},
  };
  // A tab that survives; every case must leave the count at 1 and one proxy window.
  Add(L"kept");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keeper->SetActive(c.active);
    if (c.active) MakeFormButton();
    if (c.failDwm) shell.SetResult("DwmSetWindowAttribute", E_ACCESSDENIED);
    if (c.failingTaskbarCall) shell.taskbar.SetResult(c.failingTaskbarCall, E_ACCESSDENIED);
    // Cleared after setup, so only the failing Add's calls are recorded.
    shell.ClearCalls();

    try {
      Add(L"failing");
      ADD_FAILURE() << "no exception";
    } catch (const vcl::EOleSysError& error) {
      EXPECT_EQ(error.ErrorCode(), E_ACCESSDENIED);
    }
    // The failing tab is not added.
    EXPECT_EQ(keeper->TabCount(), 1);
    EXPECT_EQ(ProxyWindows().size(), 1u) << "the failed tab's window is gone";

    // The results are reset so that the next case, and the final Add, succeed.
    shell.SetResult("DwmSetWindowAttribute", S_OK);
    if (c.failingTaskbarCall) shell.taskbar.SetResult(c.failingTaskbarCall, S_OK);
  }
  // Add works again after all three failures.
  EXPECT_NE(Add(L"works again"), nullptr);
}

// Fails every window creation of the proxy class with a chosen last error, as the system would.
class TCreationBlocker {
public:
  // The error lives in a static because the hook procedure has no context of its own, so only one
  // blocker should be alive at a time.
  explicit TCreationBlocker(DWORD error) {
    errorCode() = error;
    // A thread hook: only windows created on this thread are blocked.
    hook_ = SetWindowsHookExW(WH_CBT, &Block, nullptr, GetCurrentThreadId());
  }
  ~TCreationBlocker() { UnhookWindowsHookEx(hook_); }
  TCreationBlocker(const TCreationBlocker&) = delete;
  TCreationBlocker& operator=(const TCreationBlocker&) = delete;

private:
  static DWORD& errorCode() {
    static DWORD code = 0;
    return code;
  }
  static LRESULT CALLBACK Block(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
      // lpszClass may be an atom rather than a string, which IS_INTRESOURCE detects before the
      // text is read.
      if (!IS_INTRESOURCE(create->lpcs->lpszClass) &&
          std::wstring_view(create->lpcs->lpszClass) == kTabWindowClassName) {
        SetLastError(errorCode());
        // A nonzero return for HCBT_CREATEWND makes the window creation fail; the last error is
        // set just before it.
        return 1;
      }
    }
    // Every other window passes through unchanged.
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
};

TEST_F(SheetKeeperTest, FailedWindowCreationReportsTheLastErrorInSignedDecimal) {
  struct Case {
    DWORD error;
    const wchar_t* message;
  };
  // 8 prints as it is; E_ACCESSDENIED as a DWORD has its high bit set, so it appears as a negative
  // signed number.
  const Case cases[] = {
      {ERROR_NOT_ENOUGH_MEMORY, L"Unable to create helper tab. Error code 8"},
      {static_cast<DWORD>(E_ACCESSDENIED), L"Unable to create helper tab. Error code -2147024891"},
  };
  for (const Case& c : cases) {
    // Made per case, so the hook is removed before the next one.
    TCreationBlocker blocker(c.error);
    try {
      Add(L"blocked");
      ADD_FAILURE() << "no exception";
    } catch (const EkplTbrHelperTabError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    // The count stays 0 because no tab exists before the loop.
    EXPECT_EQ(keeper->TabCount(), 0);
  }
}

// --- messages from the shell -----------------------------------------------------------------

TEST_F(SheetKeeperTest, ActivateRaisesTheEventOnlyForWaActive) {
  TkplTaskbarTab* tab = Add(L"A");
  std::vector<TkplTaskbarTab*> activated;
  keeper->SetOnActivateTab([&](vcl::TObject* sender, TkplTaskbarTab* which) {
    EXPECT_EQ(sender, keeper);
    activated.push_back(which);
  });
  struct Case {
    WPARAM wParam;
    std::size_t raised;
  };
  // Only the low word is compared: WA_ACTIVE with a nonzero high word still raises the event,
  // while WA_CLICKACTIVE and WA_INACTIVE do not.
  const Case cases[] = {{WA_ACTIVE, 1}, {WA_CLICKACTIVE, 0}, {WA_INACTIVE, 0}, {MAKEWPARAM(WA_ACTIVE, 1), 1}};
  for (const Case& c : cases) {
    activated.clear();
    EXPECT_EQ(SendMessageW(tab->Handle(), WM_ACTIVATE, c.wParam, 0), 0);
    EXPECT_EQ(activated.size(), c.raised) << c.wParam;
    if (c.raised) {
      EXPECT_EQ(activated[0], tab);
    }
  }
}

TEST_F(SheetKeeperTest, CloseAndScCloseRaiseOnCloseTabOnceAndDestroyNothing) {
  TkplTaskbarTab* tab = Add(L"A");
  const HWND window = tab->Handle();
  EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  // Without a handler both messages are consumed and the window stays.
  EXPECT_TRUE(IsWindow(window)) << "without a handler nothing happens";

  int closed = 0;
  keeper->SetOnCloseTab([&](vcl::TObject* sender, TkplTaskbarTab* which) {
    EXPECT_EQ(sender, keeper);
    EXPECT_EQ(which, tab);
    ++closed;
  });
  EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(closed, 1);
  // The low four bits of an SC_ value belong to the system, so SC_CLOSE | 3 still counts as a
  // close.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE | 3, 0);
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(IsWindow(window));
  // The handler is only told; removing the tab is left to it.
  EXPECT_EQ(keeper->TabCount(), 1);
}

TEST_F(SheetKeeperTest, CloseHandlerRemovesItsOwnTabAndFreesItsSheet) {
  // What a program does when the shell closes a tab thumbnail.
  auto* sheet = vcl::Create<vcl::TPanel>(form.get());
  // The sheet is owned by the form, which therefore holds two components until the handler frees
  // the sheet.
  TkplTaskbarTab* tab = keeper->AddTab(sheet, L"A");
  const HWND kept = Add(L"B")->Handle();
  ActivateWithButton();
  keeper->SetOnCloseTab([&](vcl::TObject*, TkplTaskbarTab* closing) {
    vcl::TWinControl* closingSheet = closing->Sheet();
    // The sheet is taken from the tab before RemoveTab, and the tab is not used after that.
    keeper->RemoveTab(closing);
    vcl::Free(closingSheet);
  });
  const HWND window = tab->Handle();
  shell.ClearCalls();

  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window));
  // The only shell call is the tab's unregistration, because the manager was active and had a
  // button.
  EXPECT_EQ(Calls(), Strings{"UnregisterTab"});
  EXPECT_EQ(form->ComponentCount(), 1) << "the sheet is gone, the manager stays";
  ASSERT_EQ(keeper->TabCount(), 1);
  EXPECT_EQ(keeper->Tabs(0)->Handle(), kept);
}

TEST_F(SheetKeeperTest, OtherSystemCommandsGoToTheFormWithTheirResult) {
  TkplTaskbarTab* tab = Add(L"A");
  // Passed on to the form, and the form's result comes back as SendMessage's.
  EXPECT_EQ(SendMessageW(tab->Handle(), WM_SYSCOMMAND, SC_TASKLIST, 1234), kpltest::TRecordingForm::kTaskListResult);
  ASSERT_EQ(form->sysCommands.size(), 1u);
  EXPECT_EQ(form->sysCommands[0].wParam, static_cast<WPARAM>(SC_TASKLIST));
  EXPECT_EQ(form->sysCommands[0].lParam, 1234);

  // While active the form's hook minimises and restores the form itself.
  int minimized = 0;
  keeper->SetOnMinimize([&](vcl::TObject*) { ++minimized; });
  // While active, SC_MINIMIZE is handled by the manager's hook and raises OnMinimize instead of
  // reaching the form.
  keeper->SetActive(true);
  form->sysCommands.clear();
  SendMessageW(tab->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(minimized, 1);
  EXPECT_TRUE(form->sysCommands.empty());
  // Inactive again, a system command reaches the form along with its lParam.
  keeper->SetActive(false);
  SendMessageW(tab->Handle(), WM_SYSCOMMAND, SC_RESTORE, 5);
  ASSERT_EQ(form->sysCommands.size(), 1u);
  EXPECT_EQ(form->sysCommands[0].wParam, static_cast<WPARAM>(SC_RESTORE));
  EXPECT_EQ(form->sysCommands[0].lParam, 5);
}

TEST_F(SheetKeeperTest, ThumbnailRequestPassesTheSizeAndHandsTheBitmapToDwm) {
  TkplTaskbarTab* tab = Add(L"A");
  struct Case {
    LPARAM lParam;
    int width;
    int height;
  };
  // The low word carries the height and the high word the width: 150 and 200 give width 200,
  // height 150. The second case checks that both halves are read unsigned, with 0x8000 as 32768
  // and not as a negative number.
  const Case cases[] = {{MAKELPARAM(150, 200), 200, 150}, {MAKELPARAM(0xFFFF, 0x8000), 0x8000, 0xFFFF}};
  HBITMAP handed = nullptr;
  std::vector<std::pair<int, int>> sizes;
  keeper->SetOnNeedIconicBitmap([&](vcl::TObject* sender, TkplTaskbarTab* which, int width, int height, HBITMAP& bitmap) {
    EXPECT_EQ(sender, keeper);
    EXPECT_EQ(which, tab);
    EXPECT_EQ(bitmap, nullptr) << "starts empty";
    sizes.emplace_back(width, height);
    bitmap = handed = MakeBitmap();
  });
  for (const Case& c : cases) {
    shell.ClearCalls();
    EXPECT_EQ(SendMessageW(tab->Handle(), WM_DWMSENDICONICTHUMBNAIL, 0, c.lParam), 0);
    EXPECT_EQ(sizes.back(), std::make_pair(c.width, c.height)) << "unsigned 16-bit";
    const auto sent = shell.CallsOf("DwmSetIconicThumbnail");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, tab->Handle());
    EXPECT_EQ(sent[0].flags, 0u);
    ASSERT_TRUE(sent[0].bitmap.has_value());
    EXPECT_EQ(sent[0].bitmap->width, 4);
    EXPECT_EQ(sent[0].bitmap->Rgb(3, 1), 0x336699u);
    // The tab deletes the bitmap once it has been handed to DWM.
    EXPECT_FALSE(BitmapExists(handed)) << "deleted after DWM took it";
  }

  shell.SetResult("DwmSetIconicThumbnail", E_FAIL);
  // Called directly, SendIconicThumbnail returns DWM's result as it is, and the bitmap is deleted
  // even on failure.
  EXPECT_EQ(tab->SendIconicThumbnail(10, 10), E_FAIL) << "DWM's result, unchecked";
  EXPECT_FALSE(BitmapExists(handed));
}

TEST_F(SheetKeeperTest, BitmapRequestsWithoutABitmapSendNothing) {
  TkplTaskbarTab* tab = Add(L"A");
  // -1 means no bitmap was sent; with no handler there is nothing to ask.
  EXPECT_EQ(tab->SendIconicThumbnail(10, 10), -1) << "no handler";
  EXPECT_EQ(tab->SendIconicLivePreview(), -1);
  int asked = 0;
  keeper->SetOnNeedIconicBitmap([&](vcl::TObject*, TkplTaskbarTab*, int, int, HBITMAP&) { ++asked; });
  keeper->SetOnNeedIconicLivePreview([&](vcl::TObject*, TkplTaskbarTab*, HBITMAP&, POINT&) { ++asked; });
  EXPECT_EQ(SendMessageW(tab->Handle(), WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(10, 10)), 0);
  EXPECT_EQ(tab->SendIconicThumbnail(10, 10), -1);
  EXPECT_EQ(tab->SendIconicLivePreview(), -1);
  // One message plus two direct calls; handlers that leave the bitmap null send nothing.
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(shell.CallsOf("DwmSetIconicThumbnail").empty());
  EXPECT_TRUE(shell.CallsOf("DwmSetIconicLivePreviewBitmap").empty());
}

TEST_F(SheetKeeperTest, LivePreviewOriginIsZeroUnlessTheHandlerMovesIt) {
  TkplTaskbarTab* tab = Add(L"A");
  // Empty for the first request, so the handler leaves the origin at (0, 0).
  std::optional<POINT> moveTo;
  HBITMAP handed = nullptr;
  keeper->SetOnNeedIconicLivePreview([&](vcl::TObject*, TkplTaskbarTab* which, HBITMAP& bitmap, POINT& origin) {
    EXPECT_EQ(which, tab);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    if (moveTo) origin = *moveTo;
    bitmap = handed = MakeBitmap();
  });
  EXPECT_EQ(SendMessageW(tab->Handle(), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0), 0);
  moveTo = POINT{-8, 30};
  EXPECT_EQ(tab->SendIconicLivePreview(), S_OK);

  const auto sent = shell.CallsOf("DwmSetIconicLivePreviewBitmap");
  ASSERT_EQ(sent.size(), 2u);
  // Both calls pass an origin point, even when it stays at zero.
  ASSERT_TRUE(sent[0].origin && sent[1].origin) << "never a null point";
  EXPECT_EQ(sent[0].origin->x, 0);
  EXPECT_EQ(sent[0].origin->y, 0);
  EXPECT_EQ(sent[1].origin->x, -8);
  EXPECT_EQ(sent[1].origin->y, 30);
  EXPECT_EQ(sent[1].window, tab->Handle());
  EXPECT_EQ(sent[1].flags, 0u);
  EXPECT_FALSE(BitmapExists(handed));
}

TEST_F(SheetKeeperTest, BitmapIsDeletedAlsoWhenDwmLacksTheEntryPoint) {
  // Restarts the fixture so that the unit starts up with the two DWM exports missing.
  TearDown();
  shell.missingExports = {"DwmSetIconicThumbnail", "DwmSetIconicLivePreviewBitmap"};
  Start();
  TkplTaskbarTab* tab = Add(L"A");
  std::vector<HBITMAP> handed;
  keeper->SetOnNeedIconicBitmap([&](vcl::TObject*, TkplTaskbarTab*, int, int, HBITMAP& bitmap) {
    handed.push_back(bitmap = MakeBitmap());
  });
  keeper->SetOnNeedIconicLivePreview([&](vcl::TObject*, TkplTaskbarTab*, HBITMAP& bitmap, POINT&) {
    handed.push_back(bitmap = MakeBitmap());
  });
  // -1 when the entry point is missing, and both bitmaps are still deleted.
  EXPECT_EQ(tab->SendIconicThumbnail(20, 20), -1);
  EXPECT_EQ(tab->SendIconicLivePreview(), -1);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_FALSE(BitmapExists(handed[0]));
  EXPECT_FALSE(BitmapExists(handed[1]));
}

TEST_F(SheetKeeperTest, ExceptionsFromHandlersGoToTheApplication) {
  TkplTaskbarTab* tab = Add(L"A");
  std::vector<std::wstring> handled;
  // Exceptions from handlers are caught and passed to the application's handler, in the order they
  // were raised.
  vcl::Application->SetOnException([&](vcl::TObject*, const vcl::Exception& error) { handled.push_back(error.Message()); });
  HBITMAP handed = nullptr;
  keeper->SetOnCloseTab([](vcl::TObject*, TkplTaskbarTab*) { throw vcl::Exception(L"close"); });
  keeper->SetOnNeedIconicBitmap([&](vcl::TObject*, TkplTaskbarTab*, int, int, HBITMAP& bitmap) {
    bitmap = handed = MakeBitmap();
    throw vcl::Exception(L"thumbnail");
  });
  SendMessageW(tab->Handle(), WM_CLOSE, 0, 0);
  SendMessageW(tab->Handle(), WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(handled, (std::vector<std::wstring>{L"close", L"thumbnail"}));
  // The thumbnail handler throws after it has set the bitmap; the bitmap is deleted and not sent.
  EXPECT_FALSE(BitmapExists(handed)) << "a bitmap handed over before the throw is not leaked";
  EXPECT_TRUE(shell.CallsOf("DwmSetIconicThumbnail").empty());
}

// --- handlers that free what raised the event ------------------------------------------------

TEST_F(SheetKeeperTest, HandlersMayFreeTheTabTheManagerOrTheFormInEveryEvent) {
  // Every event is tried with every victim, each run on a fresh manager and, after the form case,
  // on a fresh form.
  enum class TVictim { vTab, vManager, vForm };
  struct TEventCase {
    const char* name;
    std::function<void(TkplSheetKeeper*, std::function<void()>)> assign;
    std::function<void(HWND)> raise;
  };
  std::vector<HBITMAP> handed;
  // Both bitmap events hand over a bitmap before freeing, so its deletion is checked even when the
  // tab is gone.
  const auto freeOnBitmap = [&handed](std::function<void()> free) {
    return [free, &handed](vcl::TObject*, TkplTaskbarTab*, int, int, HBITMAP& bitmap) {
      handed.push_back(bitmap = MakeBitmap());
      free();
    };
  };
  const TEventCase events[] = {
      {"OnActivateTab",
       [](TkplSheetKeeper* k, std::function<void()> free) {
         k->SetOnActivateTab([free](vcl::TObject*, TkplTaskbarTab*) { free(); });
       },
       [](HWND w) { SendMessageW(w, WM_ACTIVATE, WA_ACTIVE, 0); }},
      {"OnCloseTab by WM_CLOSE",
       [](TkplSheetKeeper* k, std::function<void()> free) {
         k->SetOnCloseTab([free](vcl::TObject*, TkplTaskbarTab*) { free(); });
       },
       [](HWND w) { SendMessageW(w, WM_CLOSE, 0, 0); }},
      {"OnCloseTab by SC_CLOSE",
       [](TkplSheetKeeper* k, std::function<void()> free) {
         k->SetOnCloseTab([free](vcl::TObject*, TkplTaskbarTab*) { free(); });
       },
       [](HWND w) { SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"OnNeedIconicBitmap",
       [freeOnBitmap](TkplSheetKeeper* k, std::function<void()> free) { k->SetOnNeedIconicBitmap(freeOnBitmap(free)); },
       [](HWND w) { SendMessageW(w, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(10, 10)); }},
      {"OnNeedIconicLivePreview",
       [&handed](TkplSheetKeeper* k, std::function<void()> free) {
         k->SetOnNeedIconicLivePreview([free, &handed](vcl::TObject*, TkplTaskbarTab*, HBITMAP& bitmap, POINT&) {
           handed.push_back(bitmap = MakeBitmap());
           free();
         });
       },
       [](HWND w) { SendMessageW(w, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0); }},
  };
  for (const TEventCase& event : events) {
    for (TVictim victim : {TVictim::vTab, TVictim::vManager, TVictim::vForm}) {
      const char* const victimNames[] = {"tab", "manager", "form"};
      SCOPED_TRACE(testing::Message() << event.name << " frees the " << victimNames[static_cast<int>(victim)]);
      // The form case reset the fixture's form, so a new one is made for the next run.
      if (!form) form = std::make_unique<kpltest::TRecordingForm>(nullptr);
      auto* manager = vcl::Create<TkplSheetKeeper>(form.get());
      manager->SetActive(true);
      // Active with a button, so the tabs are registered and freeing them sends UnregisterTab.
      MakeFormButton();
      TkplTaskbarTab* tab = manager->AddTab(nullptr, L"victim");
      const HWND other = manager->AddTab(nullptr, L"other")->Handle();
      const HWND window = tab->Handle();
      int raised = 0;
      // manager, tab and victim are copied in, while raised is captured by reference to count the
      // calls.
      event.assign(manager, [&, manager, tab, victim] {
        ++raised;
        switch (victim) {
          case TVictim::vTab: manager->RemoveTab(tab); break;
          case TVictim::vManager: vcl::Free(manager); break;
          case TVictim::vForm: form.reset(); break;
        }
      });
      shell.ClearCalls();

      event.raise(window);
      EXPECT_EQ(raised, 1);
      EXPECT_FALSE(IsWindow(window));
      // The other tab survives only when the victim is the tab; freeing the manager or the form
      // removes both tabs.
      EXPECT_EQ(IsWindow(other) != FALSE, victim == TVictim::vTab);
      // In every case UnregisterTab is the first call made.
      EXPECT_EQ(Calls().at(0), "UnregisterTab");
      EXPECT_TRUE(shell.CallsOf("DwmSetIconicThumbnail").empty()) << "nothing sent for a freed tab";
      EXPECT_TRUE(shell.CallsOf("DwmSetIconicLivePreviewBitmap").empty());
      for (HBITMAP bitmap : handed) EXPECT_FALSE(BitmapExists(bitmap)) << "the handed-over bitmap is still deleted";
      handed.clear();
      // Only in the tab case is the manager still alive, so it is freed here.
      if (victim == TVictim::vTab) {
        EXPECT_EQ(manager->TabCount(), 1);
        vcl::Free(manager);
      }
    }
  }
}

}  // namespace
