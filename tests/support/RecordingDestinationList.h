#pragma once
// The shell's jump-list objects, replaced for a test: a destination list that records every call
// with what the collections it was given held, keeps the last committed list and hands out the
// items a test says the user removed; and the link, file item and collection objects a jump list
// is made of, which keep what they are told (a link keeps its title, as on Windows). FakeShell
// makes them when the library asks for their class ids.
//
// It refuses what Windows refuses: a category or tasks holding an item the user removed
// (E_INVALIDARG), any custom category while the user's privacy setting keeps recent items
// (E_ACCESSDENIED), and a category holding a file of a type not registered to the program
// (kFileTypeNotRegistered).

#include <windows.h>
#include <objectarray.h>
#include <propsys.h>
#include <shobjidl.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kpltest {

// One object of a collection, as the shell would read it.
struct JumpObject {
  enum class Kind { Link, Separator, File, Other } kind = Kind::Other;
  std::wstring title{};
  std::wstring path{};       // the link's program or the file
  std::wstring arguments{};
  std::wstring description{};
  std::wstring iconPath{};
  int iconIndex = 0;
  std::wstring workingDirectory{};
  bool operator==(const JumpObject&) const = default;
};

struct JumpCategory {
  std::wstring title{};  // custom categories; empty for the tasks and the known categories
  int knownCategory = -1;  // KDC_FREQUENT, KDC_RECENT
  std::vector<JumpObject> objects{};
  bool operator==(const JumpCategory&) const = default;
};

// AppendCategory's answer for a file whose type is not registered to the program.
inline constexpr HRESULT kFileTypeNotRegistered = static_cast<HRESULT>(0x80040F03);

struct DestinationCall {
  std::string method{};
  std::wstring text{};  // SetAppID's id, AppendCategory's title, DeleteList's id
  bool hasText = false;  // DeleteList: whether an id was given
  JumpCategory category{};  // AppendCategory, AppendKnownCategory, AddUserTasks
};

// Makes the link and file objects a test puts in the removed array.
IUnknown* MakeJumpObject(const JumpObject& object);

class RecordingDestinationList final : public ICustomDestinationList {
public:
  RecordingDestinationList() = default;
  ~RecordingDestinationList();
  RecordingDestinationList(const RecordingDestinationList&) = delete;
  RecordingDestinationList& operator=(const RecordingDestinationList&) = delete;

  void SetResult(const std::string& method, HRESULT result) { results_[method] = result; }
  void FailCall(const std::string& method, int nth, HRESULT result) { failures_[method] = {nth, result}; }
  // What the user removed from the list: every BeginList reports it, in any process, as the
  // shell keeps it; a list holding one of them is refused.
  std::vector<JumpObject> removed{};
  // The user's setting "Store and display recently opened items" (or its policy): false refuses
  // every custom category with E_ACCESSDENIED, and Recent and Frequent show nothing.
  bool trackRecentItems = true;
  // The file types registered to the program, by extension with its dot (".txt"); a file of
  // any other type in a category is refused.
  std::vector<std::wstring> registeredTypes{};
  // What BeginList reports: the number of destinations the jump list shows.
  UINT slots = 10;

  const std::vector<DestinationCall>& Calls() const noexcept { return calls_; }
  std::vector<std::string> Methods() const;
  void ClearCalls() { calls_.clear(); }
  // The list the shell shows: what the last CommitList committed, in order; empty after DeleteList.
  const std::vector<JumpCategory>& Committed() const noexcept { return committed_; }
  const std::wstring& CommittedAppId() const noexcept { return committedAppId_; }
  ULONG RefCount() const noexcept { return references_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE SetAppID(LPCWSTR appId) override;
  HRESULT STDMETHODCALLTYPE BeginList(UINT* minSlots, REFIID interfaceId, void** removedObjects) override;
  HRESULT STDMETHODCALLTYPE AppendCategory(LPCWSTR title, IObjectArray* objects) override;
  HRESULT STDMETHODCALLTYPE AppendKnownCategory(KNOWNDESTCATEGORY category) override;
  HRESULT STDMETHODCALLTYPE AddUserTasks(IObjectArray* objects) override;
  HRESULT STDMETHODCALLTYPE CommitList() override;
  HRESULT STDMETHODCALLTYPE GetRemovedDestinations(REFIID interfaceId, void** objects) override;
  HRESULT STDMETHODCALLTYPE DeleteList(LPCWSTR appId) override;
  HRESULT STDMETHODCALLTYPE AbortList() override;

private:
  HRESULT Record(DestinationCall call);
  HRESULT Building(const char* method);
  // The shell's rules for the objects of a category or the tasks.
  HRESULT Admit(const JumpCategory& category, bool custom) const;

  std::vector<DestinationCall> calls_{};
  std::map<std::string, HRESULT> results_;
  std::map<std::string, std::pair<int, HRESULT>> failures_;
  std::wstring appId_;
  bool building_ = false;
  std::vector<JumpCategory> pending_;
  std::vector<JumpCategory> committed_;
  std::wstring committedAppId_;
  ULONG references_ = 0;
};

// The objects FakeShell hands out for these class ids; null for any other.
IUnknown* CreateJumpListObject(REFCLSID classId);

}  // namespace kpltest
