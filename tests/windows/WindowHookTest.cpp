/*
 * Tests TWindowHook chains on a window: each hook installed on a window runs before those
 * installed earlier and passes a message on with CallNext or PassOn, while the window's own
 * procedure answers the probe message with 100 and counts it. The tests remove hooks in every
 * order, from inside handlers, by destroying them, beneath a foreign subclass and by destroying
 * the window, checking per-hook counts and that the window's own procedure comes back. The last
 * tests cover exceptions: TRecordedBoundary swaps in a recording handler, and a TExceptionCapture
 * takes only errors from the window being created. The globals originalSaw and lastProbed are
 * shared by every test, and TPlainWindow zeroes originalSaw when it is built.
 */
#include "core/Exceptions.h"
#include "windows/ExceptionBoundary.h"
#include "windows/WindowClass.h"
#include "windows/WindowHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace vcl;

namespace {

// An application-range message that the system does not send, so each count below comes only from
// the tests' own SendMessageW calls.
constexpr UINT kProbe = WM_APP + 7;
int originalSaw = 0;
HWND lastProbed = nullptr;

// Answers the probe with 100, so a SendMessageW result of 100 shows that the probe got down to the
// window unless some hook consumed it.
LRESULT CALLBACK OriginalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    ++originalSaw;
    lastProbed = window;
    return 100;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A plain window of a class of its own, with a procedure that counts the probe message.
class TPlainWindow {
public:
  TPlainWindow() {
    RegisterWindowClass({.name = L"HookTestPlain", .procedure = &OriginalProc});
    window_ = CreateWindowExW(0, L"HookTestPlain", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // The counter is global and outlives each test, so it is zeroed once the window exists and
    // before any probe is sent.
    originalSaw = 0;
  }
  ~TPlainWindow() {
    // A test may destroy the window itself, as DestroyingTheWindowRemovesItsHooks does, so the
    // handle is checked first.
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HWND Handle() const { return window_; }
  // Reads the window's current procedure, which the tests compare before hooking and after
  // unhooking.
  WNDPROC Proc() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC)); }

private:
  HWND window_;
};

// Puts a handler in place of the message box for exceptions no capture takes, for one test,
// and keeps their messages.
class TRecordedBoundary {
public:
  TRecordedBoundary() {
    // The vector is a function static shared by all tests, so it is cleared to hold only this
    // test's messages.
    Messages().clear();
    SetBoundaryExceptionHandler(&Record);
  }
  // Resets the handler with nullptr when the test ends, so later tests stop recording into the
  // shared vector.
  ~TRecordedBoundary() { SetBoundaryExceptionHandler(nullptr); }
  TRecordedBoundary(const TRecordedBoundary&) = delete;
  TRecordedBoundary& operator=(const TRecordedBoundary&) = delete;

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

private:
  static void Record(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Messages().push_back(e.what());
    }
  }
};

// Gives the what() text of the captured exception, or "nothing" when Rethrow returns without
// throwing.
std::string MessageOfRethrow(TExceptionCapture& capture) {
  try {
    capture.Rethrow();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "nothing";
}

// A hook that counts the probe message and passes it on.
struct TCountingHook {
  TWindowHook hook;
  int saw = 0;
  TCountingHook() {
    // The handler captures this, so the struct must stay where it was built; std::array constructs
    // its elements in place.
    hook.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == kProbe) ++saw;
      return hook.CallNext(message, wParam, lParam);
    });
  }
};

TEST(WindowHook, ThreeHooksRemovedInEveryOrderKeepTheChain) {
  // Starting from the sorted order lets next_permutation visit all 6 removal orders before it
  // returns false.
  std::array<int, 3> order{0, 1, 2};
  do {
    TPlainWindow window;
    const WNDPROC original = window.Proc();
    std::array<TCountingHook, 3> hooks;
    for (auto& h : hooks) h.hook.Install(window.Handle());
    std::array<int, 3> expected{};
    int expectedOriginal = 0;
    std::array<bool, 3> removed{};

    // Each probe expects the original procedure and every hook not yet removed to have seen
    // exactly one more probe.
    auto probe = [&] {
      EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
      ++expectedOriginal;
      for (int i = 0; i < 3; ++i)
        if (!removed[i]) ++expected[i];
      for (int i = 0; i < 3; ++i) EXPECT_EQ(hooks[i].saw, expected[i]) << "hook " << i;
      EXPECT_EQ(originalSaw, expectedOriginal);
    };

    probe();
    for (int index : order) {
      hooks[index].hook.Remove();
      removed[index] = true;
      EXPECT_FALSE(hooks[index].hook.Installed());
      probe();
    }
    // With all three hooks gone, no trace of the chain may be left in the window's procedure slot.
    EXPECT_EQ(window.Proc(), original) << "the window's own procedure is back";
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(WindowHook, LastInstalledSeesFirstAndCanConsume) {
  TPlainWindow window;
  std::vector<int> seen;
  TWindowHook first([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kProbe) seen.push_back(1);
    return first.CallNext(message, wParam, lParam);
  });
  TWindowHook second([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kProbe) {
      seen.push_back(2);
      if (wParam == 1) return 7;  // consumed
    }
    return second.CallNext(message, wParam, lParam);
  });
  first.Install(window.Handle());
  second.Install(window.Handle());

  // wParam 0: second records 2 and passes on, first records 1, and the original answers 100;
  // wParam 1: second records 2 and returns 7, so neither first nor the original sees it, which
  // gives {2, 1, 2} and originalSaw 1.
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 1, 0), 7);
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 2}));
  EXPECT_EQ(originalSaw, 1);
}

TEST(WindowHook, HookRemovingItselfInsideItsHandlerStillPassesTheMessageOn) {
  TPlainWindow window;
  TCountingHook below;
  below.hook.Install(window.Handle());
  int selfSaw = 0;
  TWindowHook self([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kProbe) {
      ++selfSaw;
      self.Remove();
    }
    // CallNext after Remove must still reach the hook below and the window on this message, even
    // though later messages skip this hook.
    return self.CallNext(message, wParam, lParam);
  });
  self.Install(window.Handle());

  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(selfSaw, 1);
  EXPECT_EQ(below.saw, 2);
  EXPECT_EQ(originalSaw, 2);
}

TEST(WindowHook, SoleHookRemovingItselfStillReachesTheWindowAndTheWindowKeepsWorking) {
  TPlainWindow window;
  const WNDPROC original = window.Proc();
  TPlainWindow elsewhere;
  TCountingHook elsewhereHook;
  int selfSaw = 0;
  TWindowHook self([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kProbe) {
      ++selfSaw;
      self.Remove();
      // Hooking another window in the middle of the message must not change where this message is
      // passed on; lastProbed confirms the original saw this window.
      elsewhereHook.hook.Install(elsewhere.Handle());  // a component hooking another window meanwhile
    }
    return self.CallNext(message, wParam, lParam);
  });
  self.Install(window.Handle());

  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(lastProbed, window.Handle());
  EXPECT_EQ(elsewhereHook.saw, 0);
  EXPECT_EQ(originalSaw, 1);
  EXPECT_EQ(window.Proc(), original) << "the chain is gone once the message is over";
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(originalSaw, 2);
  EXPECT_EQ(selfSaw, 1);
}

TEST(WindowHook, HookRemovedByAnotherHandlerMissesTheRestOfThatMessage) {
  TPlainWindow window;
  TCountingHook below;
  below.hook.Install(window.Handle());
  TWindowHook remover([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // The hook below is removed before the message reaches it, so it sees none of this message
    // while the window still does.
    if (message == kProbe) below.hook.Remove();
    return remover.CallNext(message, wParam, lParam);
  });
  remover.Install(window.Handle());

  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(below.saw, 0);
  EXPECT_EQ(originalSaw, 1);
}

TEST(WindowHook, HookDestroyedInsideItsHandlerIsNeverCalledAgain) {
  TPlainWindow window;
  TCountingHook below;
  below.hook.Install(window.Handle());
  int doomedSaw = 0;
  auto doomed = std::make_unique<TWindowHook>();
  doomed->SetHandler([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // After doomed.reset() the pointer is null and the hook object is freed, so the handler passes
    // messages on through the static PassOn instead of doomed->CallNext.
    if (message != kProbe) return TWindowHook::PassOn(message, wParam, lParam);
    ++doomedSaw;
    doomed.reset();
    return TWindowHook::PassOn(message, wParam, lParam);
  });
  doomed->Install(window.Handle());
  TCountingHook above;
  above.hook.Install(window.Handle());

  // Each probe goes above, then doomed (only on the first), then below, then the original, giving
  // counts 2, 1, 2 and 2.
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(doomedSaw, 1);
  EXPECT_EQ(above.saw, 2);
  EXPECT_EQ(below.saw, 2) << "passed on once per message, also after its hook was freed";
  EXPECT_EQ(originalSaw, 2);
}

TEST(WindowHook, ForeignSubclassOnTopSurvivesRemovalOfOurHooks) {
  TPlainWindow window;
  TCountingHook ours;
  ours.hook.Install(window.Handle());
  // Statics, because the unary + turns a lambda without captures into a plain window procedure,
  // and such a lambda can still use variables of static storage.
  static WNDPROC belowForeign;
  static int foreignSaw;
  foreignSaw = 0;
  // SetWindowLongPtrW returns the procedure it replaces, our hook's, which the foreign procedure
  // then calls for every message.
  belowForeign = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      window.Handle(), GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == kProbe) ++foreignSaw;
        return CallWindowProcW(belowForeign, w, m, wp, lp);
      })));

  // Removing our hook while a foreign procedure sits above it must leave the path foreign
  // procedure, then window procedure, intact.
  ours.hook.Remove();
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(foreignSaw, 1);
  EXPECT_EQ(ours.saw, 0);
  EXPECT_EQ(originalSaw, 1);

  TCountingHook again;  // a new hook goes in front of the foreign procedure
  again.hook.Install(window.Handle());
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 100);
  EXPECT_EQ(again.saw, 1);
  EXPECT_EQ(foreignSaw, 2);
  EXPECT_EQ(originalSaw, 2);
}

TEST(WindowHook, DestroyingTheWindowRemovesItsHooks) {
  TPlainWindow window;
  TCountingHook hook;
  hook.hook.Install(window.Handle());
  EXPECT_EQ(hook.hook.Window(), window.Handle());
  // Destroyed directly, so the TPlainWindow destructor later finds no window and skips
  // DestroyWindow.
  DestroyWindow(window.Handle());
  EXPECT_FALSE(hook.hook.Installed());
  EXPECT_EQ(hook.hook.Window(), nullptr);
}

TEST(WindowHook, InstallingTwiceOnOneWindowAddsNoSecondHook) {
  TPlainWindow window;
  TCountingHook hook;
  hook.hook.Install(window.Handle());
  // A second Install on the same window adds nothing, so one probe is counted once.
  hook.hook.Install(window.Handle());
  SendMessageW(window.Handle(), kProbe, 0, 0);
  EXPECT_EQ(hook.saw, 1);
}

TEST(WindowHook, ExceptionInsideTheHookGoesToTheHandlerNotToTheCaptureOfACreation) {
  TPlainWindow window;
  // Returns 0 for other messages without calling on, which is enough for a window that only
  // receives the probe here.
  TWindowHook throwing([](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == kProbe) throw std::runtime_error("boom");
    return 0;
  });
  throwing.Install(window.Handle());
  TRecordedBoundary boundary;
  // No window is being created, so the error thrown by the hook reaches the recording handler and
  // the capture stays empty.
  TExceptionCapture capture;  // waits for a window being created: this one is not
  EXPECT_EQ(SendMessageW(window.Handle(), kProbe, 0, 0), 0);
  EXPECT_FALSE(capture.Captured());
  EXPECT_EQ(TRecordedBoundary::Messages(), std::vector<std::string>{"boom"});
}

TEST(WindowHook, CreationHookSeesCreateAndTheCallerGetsTheFirstErrorOfAFailedCreation) {
  RegisterWindowClass({.name = L"HookTestCreation", .procedure = &CreationWindowProc});
  std::vector<UINT> firstMessages;
  bool fail = false;
  TWindowHook hook([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // Only the first 8 messages are kept, enough to see WM_NCCREATE and WM_CREATE among them.
    if (firstMessages.size() < 8) firstMessages.push_back(message);
    if (fail && message == WM_CREATE) throw Exception(L"cannot create");
    if (fail && message == WM_NCDESTROY) throw Exception(L"cannot clean up");  // a follow-on error
    return hook.CallNext(message, wParam, lParam);
  });
  auto create = [&] {
    // The creation hook and the capture live only for one call, so each creation starts with its
    // own chain and its own capture.
    TCreationHook creation(hook, &DefWindowProcW);
    TExceptionCapture capture;
    HWND window = CreateWindowExW(0, L"HookTestCreation", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // Rethrows the first error captured during the creation; after a successful creation it
    // returns and the handle is given back.
    capture.Rethrow();
    return window;
  };

  HWND window = create();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(hook.Window(), window);
  EXPECT_NE(std::find(firstMessages.begin(), firstMessages.end(), WM_NCCREATE), firstMessages.end());
  EXPECT_NE(std::find(firstMessages.begin(), firstMessages.end(), WM_CREATE), firstMessages.end());
  DestroyWindow(window);

  fail = true;
  TRecordedBoundary boundary;
  try {
    create();
    ADD_FAILURE() << "the creation succeeded";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), L"cannot create");
  }
  // A failed creation leaves the hook uninstalled, and the follow-on WM_NCDESTROY error reaches
  // neither the caller nor the recording handler.
  EXPECT_FALSE(hook.Installed());
  EXPECT_TRUE(TRecordedBoundary::Messages().empty());
}

// A window procedure of its own, as a component may register for windows it makes: it claims
// its creation and carries its WM_CREATE failure out; on the way it sends a message to
// another window, whose failure is not the creation's.
HWND neighbour = nullptr;

LRESULT CALLBACK OwnCreationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Claiming the window at its first message ties the waiting capture to this window's errors.
  if (message == WM_NCCREATE) TExceptionCapture::ClaimCreation(window);
  try {
    if (message == WM_CREATE) {
      // The neighbour's hook throws on this probe; that error belongs to the neighbour and goes to
      // the boundary handler.
      SendMessageW(neighbour, kProbe, 0, 0);
      throw Exception(L"own procedure cannot create");
    }
  } catch (...) {
    // Handed over together with the window being created, so the capture keeps this error, and the
    // failed result makes CreateWindowExW return null.
    HandleBoundaryException(std::current_exception(), window);
    return FailedMessageResult(message);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ExceptionCapture, TakesOnlyTheErrorsOfTheWindowBeingCreated) {
  RegisterWindowClass({.name = L"CaptureTestOwnProc", .procedure = &OwnCreationProc});
  TPlainWindow other;
  neighbour = other.Handle();
  TWindowHook throwing([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kProbe) throw std::runtime_error("the neighbour failed");
    return throwing.CallNext(message, wParam, lParam);
  });
  throwing.Install(other.Handle());
  TRecordedBoundary boundary;

  TExceptionCapture capture;
  HWND window = CreateWindowExW(0, L"CaptureTestOwnProc", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  EXPECT_EQ(window, nullptr);
  // The capture holds only the creating window's own error, while the neighbour's error was
  // recorded by the boundary handler.
  EXPECT_EQ(MessageOfRethrow(capture), "own procedure cannot create");
  EXPECT_EQ(TRecordedBoundary::Messages(), std::vector<std::string>{"the neighbour failed"});
}

}  // namespace
