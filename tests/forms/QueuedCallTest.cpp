// Application->Queue: calls run after the current message, in order, from the application's own
// loop only, and not at all once their object is gone.

#include "ApplicationFixture.h"

#include "core/Exceptions.h"
#include "forms/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

class QueuedCallTest : public ApplicationFixture {};

TEST_F(QueuedCallTest, CallsRunAfterTheCurrentMessageInOrder) {
  std::vector<int> ran;
  auto* form = Create<TForm>(Application);
  Application->Queue(form->WatchAlive(), [&] {
    ran.push_back(1);
    // Queued by a queued call: after the others already waiting.
    Application->Queue(form->WatchAlive(), [&] { ran.push_back(4); });
  });
  Application->Queue(form->WatchAlive(), [&] { ran.push_back(2); });
  Application->Queue(form->WatchAlive(), [&] { ran.push_back(3); });
  EXPECT_TRUE(ran.empty()) << "nothing runs inside Queue";
  Application->ProcessMessages();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(QueuedCallTest, ACallWhoseObjectWasFreedIsDropped) {
  std::vector<std::wstring> ran;
  auto* kept = Create<TForm>(Application);
  auto* freed = Create<TForm>(Application);
  Application->Queue(freed->WatchAlive(), [&] { ran.push_back(L"freed"); });
  Application->Queue(kept->WatchAlive(), [&] {
    ran.push_back(L"kept");
    Free(kept);  // a call may free its own object
  });
  Application->Queue(kept->WatchAlive(), [&] { ran.push_back(L"after kept was freed"); });
  Free(freed);
  Application->ProcessMessages();
  EXPECT_EQ(ran, std::vector<std::wstring>{L"kept"});
}

// A loop that is not the application's (as a shell call's wait, or a message box) dispatches
// the request: the calls wait for the application's own loop.
TEST_F(QueuedCallTest, AnotherLoopDoesNotRunTheCalls) {
  auto* form = Create<TForm>(Application);
  int ran = 0;
  Application->Queue(form->WatchAlive(), [&] { ++ran; });
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(ran, 0);
  Application->ProcessMessages();
  EXPECT_EQ(ran, 1);
}

TEST_F(QueuedCallTest, AnErrorGoesToTheHandlerAndTheNextCallsStillRun) {
  auto* form = Create<TForm>(Application);
  int ran = 0;
  Application->Queue(form->WatchAlive(), [] { throw Exception(L"queued failure"); });
  Application->Queue(form->WatchAlive(), [&] { ++ran; });
  Application->ProcessMessages();
  EXPECT_EQ(errors, std::vector<std::wstring>{L"queued failure"});
  EXPECT_EQ(ran, 1);
}

}  // namespace
