/*
 * Exercises the platform helpers. It covers OleCheck's mapping of HRESULTs to EOleSysError,
 * TUnitScope starting units in dependency order and finishing them in reverse, the nesting
 * TWindowsVersionOverride, and TEvent bound to member functions and lambdas. The unit tests share
 * one static log filled by templated start and finish callbacks, so each test clears the log first
 * and compares whole sequences. Each unit is a function-local static that names its dependencies
 * through functions returning other units.
 */
#include "core/Event.h"
#include "core/Exceptions.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

TEST(OleCheck, SuccessCodesPassFailuresCarryTheirCodeAndText) {
  // Non-negative HRESULTs count as success, up to the largest, 0x7FFFFFFF, as SUCCEEDED treats
  // them.
  for (HRESULT ok : {S_OK, S_FALSE, static_cast<HRESULT>(0x7FFFFFFF)}) EXPECT_NO_THROW(OleCheck(ok));

  try {
    OleCheck(E_OUTOFMEMORY);
    FAIL();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_OUTOFMEMORY);
    // The message is the system's text for the code with its trailing line break dropped.
    EXPECT_EQ(e.Message(), SysErrorMessage(static_cast<DWORD>(E_OUTOFMEMORY)));
    EXPECT_FALSE(e.Message().empty());
    EXPECT_NE(e.Message().back(), L'\n');
  }

  // For an HRESULT the system has no text for, the message falls back to 'OLE error' and the code
  // in lowercase hex.
  const HRESULT unknown = static_cast<HRESULT>(0xA0F1DEADu);
  try {
    OleCheck(unknown);
    FAIL();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), unknown);
    EXPECT_EQ(e.Message(), L"OLE error a0f1dead");
  }
}

struct TUnitLog {
  // A function-local static gives one log that every Start and Finish instantiation reaches on
  // first use.
  static std::vector<std::wstring>& Entries() {
    static std::vector<std::wstring> entries;
    return entries;
  }
};

// Each name array is a template argument, so every unit gets its own plain function pointer; this
// is why the names are constexpr arrays with static storage.
template <const wchar_t* Name>
void Start() { TUnitLog::Entries().push_back(std::wstring(L"start ") + Name); }
template <const wchar_t* Name>
void Finish() { TUnitLog::Entries().push_back(std::wstring(L"finish ") + Name); }

constexpr wchar_t kForms[] = L"Forms";
constexpr wchar_t kApi[] = L"Api";
constexpr wchar_t kCommon[] = L"Common";
constexpr wchar_t kKeeper[] = L"Keeper";
constexpr wchar_t kPainter[] = L"Painter";

const TUnit& FormsUnit() {
  static const TUnit unit{kForms, {}, &Start<kForms>, &Finish<kForms>};
  return unit;
}
const TUnit& ApiUnit() {
  static const TUnit unit{kApi, {&FormsUnit}, &Start<kApi>, &Finish<kApi>};
  return unit;
}
const TUnit& CommonUnit() {
  static const TUnit unit{kCommon, {&ApiUnit}, &Start<kCommon>, &Finish<kCommon>};
  return unit;
}
const TUnit& KeeperUnit() {
  // Keeper needs Common and Forms, Common needs Api, and Api needs Forms, so Forms must start
  // first whatever the listed order.
  static const TUnit unit{kKeeper, {&CommonUnit, &FormsUnit}, &Start<kKeeper>, &Finish<kKeeper>};
  return unit;
}
// Throws from a start callback to exercise rollback.
void FailingStart() { throw Exception(L"no"); }
const TUnit& PainterUnit() {
  static const TUnit unit{kPainter, {&FormsUnit}, &FailingStart, &Finish<kPainter>};
  return unit;
}

TEST(Units, StartInDependencyOrderWhateverTheListedOrderAndFinishInReverse) {
  TUnitLog::Entries().clear();
  {
    // Listed out of order, with Api and Forms already implied by Keeper; each unit starts once,
    // giving Forms, Api, Common, Keeper.
    TUnitScope scope({&KeeperUnit, &ApiUnit, &FormsUnit});
    // Common is running although never listed, as a dependency.
    EXPECT_TRUE(UnitRunning(&CommonUnit));
    EXPECT_EQ(TUnitLog::Entries(),
              (std::vector<std::wstring>{L"start Forms", L"start Api", L"start Common", L"start Keeper"}));
    TUnitLog::Entries().clear();
    {
      TUnitScope inner({&CommonUnit});  // already running: left to the outer scope
    }
    EXPECT_TRUE(TUnitLog::Entries().empty());
  }
  EXPECT_EQ(TUnitLog::Entries(),
            (std::vector<std::wstring>{L"finish Keeper", L"finish Common", L"finish Api", L"finish Forms"}));
  EXPECT_FALSE(UnitRunning(&FormsUnit));
}

TEST(Units, AFailedStartFinishesWhatHadStarted) {
  TUnitLog::Entries().clear();
  // Painter needs only Forms, already started through Api, so its throwing start runs after Forms
  // and Api. Only those two are finished, in reverse, and Painter's finish never runs.
  EXPECT_THROW(TUnitScope({&ApiUnit, &PainterUnit}), Exception);
  EXPECT_EQ(TUnitLog::Entries(),
            (std::vector<std::wstring>{L"start Forms", L"start Api", L"finish Api", L"finish Forms"}));
  EXPECT_FALSE(UnitRunning(&ApiUnit));
}

TEST(WindowsVersion, RecordedAtStartAndReplaceableForAScope) {
  const TWindowsVersion real = WindowsVersion();
  EXPECT_GE(real.major, 5u);
  {
    // Overrides nest: an inner one applies only until it is destroyed, and then the outer one is
    // back.
    TWindowsVersionOverride vista({6, 0});
    EXPECT_FALSE(WindowsVersion().AtLeast(6, 1));
    {
      TWindowsVersionOverride ten({10, 0});
      EXPECT_TRUE(WindowsVersion().AtLeast(6, 1));
    }
    EXPECT_EQ(WindowsVersion().minor, 0u);
  }
  EXPECT_EQ(WindowsVersion().major, real.major);
  EXPECT_EQ(WindowsVersion().minor, real.minor);

  struct Case { TWindowsVersion version; bool atLeast61; };
  // AtLeast compares major first and minor only on an equal major: 7.0 and 10.0 pass despite minor
  // 0, while 6.0 fails on its minor.
  for (const Case& c : {Case{{5, 1}, false}, Case{{6, 0}, false}, Case{{6, 1}, true}, Case{{6, 2}, true},
                        Case{{7, 0}, true}, Case{{10, 0}, true}})
    EXPECT_EQ(c.version.AtLeast(6, 1), c.atLeast61) << c.version.major << "." << c.version.minor;
}

class TClicker {
public:
  void Clicked(TObject*) { ++clicks; }
  int clicks = 0;
};

TEST(Event, AssignedOnlyWhileBound) {
  TNotifyEvent event;
  EXPECT_FALSE(event.Assigned());
  event(nullptr);  // raising an unassigned event does nothing

  TClicker clicker;
  event = TNotifyEvent(&clicker, &TClicker::Clicked);
  EXPECT_TRUE(event.Assigned());
  event(nullptr);
  EXPECT_EQ(clicker.clicks, 1);

  int seen = 0;
  // TEvent takes any signature; here the handler reads the caller's int and writes back through
  // the reference.
  TEvent<void(TObject*, int&)> withResult = [&seen](TObject*, int& value) { seen = value; value = 7; };
  int value = 3;
  withResult(nullptr, value);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(value, 7);

  event = nullptr;
  EXPECT_FALSE(event.Assigned());
}

TEST(Event, HandlerThatReplacesItsOwnEventRunsToItsEnd) {
  int othersRun = 0;
  const TNotifyEvent other = [&othersRun](TObject*) { ++othersRun; };
  for (const TNotifyEvent& replacement : {TNotifyEvent(nullptr), other}) {
    SCOPED_TRACE(replacement.Assigned() ? "replaced by another handler" : "cleared");
    TNotifyEvent event;
    // text is moved into the lambda, so only the handler's captures keep the string alive; watch
    // shows when they are destroyed.
    auto text = std::make_shared<std::wstring>(64, L'e');
    const std::weak_ptr<std::wstring> watch = text;
    bool capturesAlive = false;
    std::wstring seen;
    event = [&event, &replacement, &watch, &capturesAlive, &seen, text = std::move(text)](TObject*) {
      // The handler overwrites its own event first. The running handler and its captures must stay
      // alive until it returns.
      event = replacement;
      capturesAlive = !watch.expired();
      if (capturesAlive) seen = *text;
    };
    ASSERT_EQ(watch.use_count(), 1);
    event(nullptr);
    EXPECT_TRUE(capturesAlive);
    EXPECT_EQ(seen, std::wstring(64, L'e'));
    EXPECT_TRUE(watch.expired()) << "the replaced handler is freed once it has returned";
    EXPECT_EQ(event.Assigned(), replacement.Assigned());
  }
  // Replacing the event during a raise never calls the new handler in that same raise.
  EXPECT_EQ(othersRun, 0);
}

}  // namespace
