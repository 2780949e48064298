// The taskbar window's own application id and relaunch properties, through its property store.

#include "KeeperFixture.h"

#include "forms/Form.h"

#include <memory>

using namespace kpl;
using kpltest::EntryPointCall;
using kpltest::KeeperTest;

namespace {

// The property ids of the application user model keys.
constexpr DWORD kRelaunchCommand = 2, kRelaunchIcon = 3, kRelaunchName = 4, kAppId = 5, kPreventPinning = 9;
// The format id that every recorded write must carry; Writes checks it on each call.
constexpr GUID kAppUserModelFormat = {0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}};

// One write into a window's store, as a test compares it.
struct Write {
  // The window the store belongs to, the property id, the variant type, and the value as text.
  HWND window;
  DWORD key;
  VARTYPE type;
  std::wstring text;
  // Equality covers all four fields, so comparing vectors checks the order, the type and the
  // window of every write.
  bool operator==(const Write&) const = default;
};

// Lets gtest print a mismatch; the text is left out of the output.
std::ostream& operator<<(std::ostream& out, const Write& write) {
  return out << "{window " << write.window << ", key " << write.key << ", type " << write.type << "}";
}

class WindowPropertiesTest : public KeeperTest {
protected:
  void SetUp() override {
    KeeperTest::SetUp();
    // A valid set of all five values, with the relaunch command and name given together.
    properties().SetAppID(L"Kpl.Test.Window");
    properties().SetRelaunchCommand(L"keeper.exe /again");
    properties().SetRelaunchDisplayNameResource(L"Keeper again");
    properties().SetRelaunchIconResource(L"keeper.exe,0");
    properties().SetPreventPinning(true);
  }
  TkplWindowProperties& properties() { return *keeper->WindowProperties(); }

  // Every write into a property store so far; each key of the application user model.
  std::vector<Write> Writes() const {
    std::vector<Write> writes;
    // Each recorded SetValue becomes a Write, with a VT_BOOL value turned into "true" or "false"
    // so one vector equality covers every write. On the way, each call's format id is checked and
    // so is whether its window still existed.
    for (const EntryPointCall& call : shell.CallsOf("IPropertyStore::SetValue")) {
      EXPECT_EQ(call.propertyKey.fmtid, kAppUserModelFormat);
      EXPECT_TRUE(call.windowAlive) << "written to a window that is gone";
      writes.push_back({call.window, call.propertyKey.pid, call.type,
                        call.type == VT_BOOL ? (*call.value ? L"true" : L"false") : call.text});
    }
    return writes;
  }
  static std::vector<Write> Written(HWND window) {
    // Activation order: the other four keys, with the application id written last.
    return {{window, kPreventPinning, VT_BOOL, L"true"},
            {window, kRelaunchCommand, VT_LPWSTR, L"keeper.exe /again"},
            {window, kRelaunchName, VT_LPWSTR, L"Keeper again"},
            {window, kRelaunchIcon, VT_LPWSTR, L"keeper.exe,0"},
            {window, kAppId, VT_LPWSTR, L"Kpl.Test.Window"}};
  }
  static std::vector<Write> Cleared(HWND window) {
    // Deactivation order: the application id cleared first, then the rest, each as VT_EMPTY.
    return {{window, kAppId, VT_EMPTY, L""},
            {window, kRelaunchCommand, VT_EMPTY, L""},
            {window, kRelaunchName, VT_EMPTY, L""},
            {window, kRelaunchIcon, VT_EMPTY, L""},
            {window, kPreventPinning, VT_EMPTY, L""}};
  }
};

TEST_F(WindowPropertiesTest, WrittenAtActivationIdLastAndClearedAtDeactivationIdFirst) {
  EXPECT_TRUE(shell.entryCalls.empty()) << "an inactive manager only stores";

  keeper->SetActive(true);
  const auto opened = shell.CallsOf("SHGetPropertyStoreForWindow");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].window, window.Handle());
  // The store is opened once, on the taskbar window, as an IPropertyStore.
  EXPECT_EQ(opened[0].interfaceId, __uuidof(IPropertyStore));
  EXPECT_EQ(Writes(), Written(window.Handle()));
  EXPECT_TRUE(shell.CallsOf("IPropertyStore::Commit").empty()) << "a window's store needs no commit";

  // The store keeps its values when the button is made again: they are not written twice.
  shell.ClearCalls();
  NewButton();
  EXPECT_TRUE(Writes().empty());

  keeper->SetActive(false);
  EXPECT_EQ(Writes(), Cleared(window.Handle()));
  shell.ClearCalls();
  // A second deactivation and the keeper's destruction find nothing left to clear.
  keeper->SetActive(false);
  keeper.reset();
  EXPECT_TRUE(shell.entryCalls.empty()) << "cleared once";
}

TEST_F(WindowPropertiesTest, ChangesWhileActiveAreWrittenAtOnceAndNoIdClearsThem) {
  properties().SetAppID(L"");
  keeper->SetActive(true);
  // Without an id the store is never even opened.
  EXPECT_TRUE(shell.CallsOf("SHGetPropertyStoreForWindow").empty()) << "without an id nothing is written";

  // Setting the id while active writes all five values at once.
  properties().SetAppID(L"Kpl.Test.Window");
  EXPECT_EQ(Writes(), Written(window.Handle()));
  shell.ClearCalls();
  properties().SetRelaunchIconResource(L"");
  std::vector<Write> rewritten = Written(window.Handle());
  rewritten[3] = {window.Handle(), kRelaunchIcon, VT_EMPTY, L""};
  // Windows reads the other keys when the id is set: the id is cleared, and set again after them.
  rewritten.insert(rewritten.begin(), {window.Handle(), kAppId, VT_EMPTY, L""});
  EXPECT_EQ(Writes(), rewritten) << "an emptied value goes as VT_EMPTY";
  shell.ClearCalls();
  properties().SetPreventPinning(false);
  ASSERT_EQ(Writes().size(), 6u);
  EXPECT_EQ(Writes().front(), (Write{window.Handle(), kAppId, VT_EMPTY, L""}));
  // A false flag goes out as VT_EMPTY, not as a false VT_BOOL.
  EXPECT_EQ(Writes()[1], (Write{window.Handle(), kPreventPinning, VT_EMPTY, L""}));
  EXPECT_EQ(Writes().back(), (Write{window.Handle(), kAppId, VT_LPWSTR, L"Kpl.Test.Window"}));
  shell.ClearCalls();
  // Emptying the id while active clears every value.
  properties().SetAppID(L"");
  EXPECT_EQ(Writes(), Cleared(window.Handle()));
}

// Windows uses neither relaunch key without the other: one alone is an error of the program's.
TEST_F(WindowPropertiesTest, ARelaunchKeyWithoutItsPairIsRefusedBeforeAnyWrite) {
  for (const bool commandAlone : {true, false}) {
    SCOPED_TRACE(commandAlone ? "command alone" : "display name alone");
    // Each pass starts inactive so that only the activation checks the pair.
    keeper->SetActive(false);
    properties().SetRelaunchCommand(commandAlone ? L"keeper.exe /again" : L"");
    properties().SetRelaunchDisplayNameResource(commandAlone ? L"" : L"Keeper again");
    shell.ClearCalls();
    try {
      keeper->SetActive(true);
      ADD_FAILURE() << "no error raised";
    } catch (const EkplTbrInvalidValue& error) {
      EXPECT_NE(std::wstring(error.Message()).find(L"go together"), std::wstring::npos) << error.what();
    }
    // The refused activation leaves the keeper inactive with nothing written.
    EXPECT_FALSE(keeper->Active());
    EXPECT_TRUE(Writes().empty());
  }
  // Neither is fine; so are both.
  properties().SetRelaunchDisplayNameResource(L"");
  keeper->SetActive(true);
  EXPECT_TRUE(keeper->Active());
  EXPECT_EQ(Writes().back(), (Write{window.Handle(), kAppId, VT_LPWSTR, L"Kpl.Test.Window"}));

  // While the values are applied, a change that leaves one alone is refused and not kept; the
  // two change together through a whole set.
  shell.ClearCalls();
  // A single setter while active is checked at once, refused and not stored.
  EXPECT_THROW(properties().SetRelaunchCommand(L"keeper.exe /again"), EkplTbrInvalidValue);
  EXPECT_EQ(properties().RelaunchCommand(), L"");
  EXPECT_TRUE(Writes().empty());
  // A separate TkplWindowProperties is not applied, so it can hold one key alone between the two
  // setters. SetWindowProperties then applies both together.
  TkplWindowProperties pair;
  pair.Assign(&properties());
  pair.SetRelaunchCommand(L"keeper.exe /again");
  pair.SetRelaunchDisplayNameResource(L"Keeper again");
  keeper->SetWindowProperties(&pair);
  EXPECT_EQ(properties().RelaunchDisplayNameResource(), L"Keeper again");
  EXPECT_EQ(Writes().back(), (Write{window.Handle(), kAppId, VT_LPWSTR, L"Kpl.Test.Window"}));
}

TEST_F(WindowPropertiesTest, IdsThePlatformRefusesAreRefusedBeforeAnyCall) {
  struct Case {
    const char* name;
    std::wstring id;
    const wchar_t* message;
  };
  // An id of 129 characters and an id with a space, each refused with a message naming the reason.
  const Case cases[] = {
      {"129 characters", std::wstring(129, L'k'), L"is 129 characters long; at most 128 are allowed"},
      {"a space", L"Kpl Test", L"'Kpl Test' holds a space"},
  };
  for (const bool active : {false, true}) {
    keeper->SetActive(active);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (active ? " active" : " inactive"));
      shell.ClearCalls();
      try {
        properties().SetAppID(c.id);
        ADD_FAILURE() << "no error raised";
      } catch (const EkplTbrInvalidValue& error) {
        EXPECT_NE(std::wstring(error.Message()).find(c.message), std::wstring::npos) << error.what();
      }
      // Refused before any shell entry point is called, active or not.
      EXPECT_TRUE(shell.entryCalls.empty());
      EXPECT_EQ(properties().AppID(), L"Kpl.Test.Window") << "the old id stays";
    }
  }
  shell.ClearCalls();
  // Exactly 128 characters passes and is written.
  properties().SetAppID(std::wstring(128, L'k'));
  EXPECT_EQ(Writes().back().text, std::wstring(128, L'k')) << "128 characters are allowed";
}

TEST_F(WindowPropertiesTest, ValuesAreClearedBeforeTheWindowIsDestroyed) {
  auto doomed = std::make_unique<kpltest::RecordingWindow>();
  const HWND handle = doomed->Handle();
  // The doomed window becomes the taskbar window the keeper writes to.
  StartTaskbarWindow(handle);
  keeper->SetActive(true);
  shell.ClearCalls();
  // Destroying it must clear the values first, which Writes confirms through windowAlive.
  doomed.reset();
  // Writes() checks that the window still existed at each call.
  EXPECT_EQ(Writes(), Cleared(handle));
  shell.ClearCalls();
  // The window is gone, so deactivation writes nothing.
  keeper->SetActive(false);
  EXPECT_TRUE(Writes().empty()) << "nothing left to clear";
}

TEST_F(WindowPropertiesTest, ValuesMoveWithTheButton) {
  keeper->SetActive(true);
  vcl::TForm form(nullptr);
  kpl::TTaskbarButtonClaim claim;
  shell.ClearCalls();
  // Taking the claim moves the values: the test window is cleared, then the form is written.
  claim.Take(form);
  std::vector<Write> moved = Cleared(window.Handle());
  for (const Write& write : Written(form.Handle())) moved.push_back(write);
  EXPECT_EQ(Writes(), moved) << "the window left keeps no id of ours";

  shell.ClearCalls();
  // Releasing it moves them back the other way.
  claim.Release();
  moved = Cleared(form.Handle());
  for (const Write& write : Written(window.Handle())) moved.push_back(write);
  EXPECT_EQ(Writes(), moved);
}

TEST_F(WindowPropertiesTest, AFailedWriteFailsTheActivationAndTakesBackWhatWasWritten) {
  // SetValue is set to fail with E_ACCESSDENIED; the expected record below keeps three writes of
  // the activation, followed by the full clear.
  shell.FailCall("IPropertyStore::SetValue", 3, E_ACCESSDENIED);
  try {
    keeper->SetActive(true);
    ADD_FAILURE() << "no error raised";
  } catch (const vcl::EOleSysError& error) {
    EXPECT_EQ(error.ErrorCode(), E_ACCESSDENIED);
  }
  // The failed activation leaves the keeper inactive and takes back every key it wrote.
  EXPECT_FALSE(keeper->Active());
  std::vector<Write> expected = Written(window.Handle());
  expected.resize(3);
  for (const Write& write : Cleared(window.Handle())) expected.push_back(write);
  EXPECT_EQ(Writes(), expected);
  // The failure stops the activation before any taskbar state is sent.
  EXPECT_TRUE(Calls().empty()) << "no other state sent";
}

TEST_F(WindowPropertiesTest, TheUnitsFinishClearsTheValuesWhileTheShellLayerIsThere) {
  keeper->SetActive(true);
  shell.ClearCalls();
  // Finishing the units clears the values; destroying the keeper afterwards writes nothing more.
  FinishUnits();
  EXPECT_EQ(Writes(), Cleared(window.Handle()));
  shell.ClearCalls();
  keeper.reset();
  EXPECT_TRUE(shell.entryCalls.empty());
}

class WindowPropertiesWithoutStoreTest : public KeeperTest {
protected:
  void SetUp() override {
    // Set before the base SetUp, so the fake shell lacks that export from the start.
    shell.missingExports = {"SHGetPropertyStoreForWindow"};
    KeeperTest::SetUp();
  }
};

TEST_F(WindowPropertiesWithoutStoreTest, ValuesAreOnlyStored) {
  keeper->WindowProperties()->SetAppID(L"Kpl.Test.Window");
  keeper->SetActive(true);
  TkplWindowProperties changed;
  changed.Assign(keeper->WindowProperties());
  changed.SetRelaunchCommand(L"keeper.exe");
  changed.SetRelaunchDisplayNameResource(L"Keeper");
  keeper->SetWindowProperties(&changed);
  keeper->SetActive(false);
  // The values are kept and changed as usual, but without the export none is ever written.
  EXPECT_TRUE(shell.CallsOf("IPropertyStore::SetValue").empty());
  EXPECT_EQ(keeper->WindowProperties()->AppID(), L"Kpl.Test.Window");
}

}  // namespace
