/*
 * Drives the jump list component: property setters and the collections' notifications reach
 * ListChanged, which either waits for the outermost EndUpdate or commits at once. A commit runs
 * Send, which checks the app id, every task and every category before anything reaches the shell,
 * then SendList, which runs one destination-list transaction that leaves out items the user
 * removed, appends the custom categories, the shell's known categories and the tasks, and commits
 * or aborts. Report raises the two events last, because a handler may free the component.
 * updateCount_, the two in-update flags, committing_ and the removed_ history are shared by these
 * calls.
 */
#include "taskbar/kplJumpList.h"

#include "taskbar/kplJumpListShell.h"

#include "core/ClassRegistry.h"
#include "core/ComPtr.h"
#include "core/CoTaskMem.h"
#include "core/Exceptions.h"
#include "core/Published.h"
#include "core/ScopeExit.h"

#include <algorithm>
#include <tuple>

namespace kpl {

namespace {

// Registers the component class only; the unit below runs this as its initialisation.
void InitJumpList() { vcl::RegisterClasses({TkplJumpList::StaticClass()}); }

// Builds the location named in an error, e.g. collection "Tasks", index 2 and a link titled "Open"
// give Tasks[2] ('Open'); an item without its text shows "link", "file" or "separator".
std::wstring Place(const std::wstring& collection, int index, const TkplJumpListItem& item) {
  return collection + L"[" + std::to_wstring(index) + L"] ('" + item.GetDisplayName() + L"')";
}

// One collection of the list about to be sent.
struct TObjects {
  // Filled by collect in SendList, which counts what it adds, so a zero count lets a category or
  // the tasks be skipped without asking the collection.
  vcl::TComPtr<IObjectCollection> collection;
  UINT count = 0;
};

}  // namespace

const vcl::TUnit& kplJumpListUnit() {
  // A function-local static, so the unit is built once, on first use, whatever the order in which
  // other units ask for it.
  static const vcl::TUnit unit{L"kplJumpList", {&kplTaskbarApiUnit}, &InitJumpList, nullptr};
  return unit;
}

void TkplJumpList::DeclarePublished(vcl::TPublishedTable& table) {
  table.Property(L"Active", &TkplJumpList::Active, &TkplJumpList::SetActive);
  // AppID alone declares a default, the empty string, which EffectiveAppId reads as "use the
  // process's id".
  table.Property(L"AppID", &TkplJumpList::AppID, &TkplJumpList::SetAppID).Default(std::wstring());
  table.Property(L"ShowRecent", &TkplJumpList::ShowRecent, &TkplJumpList::SetShowRecent);
  table.Property(L"ShowFrequent", &TkplJumpList::ShowFrequent, &TkplJumpList::SetShowFrequent);
  table.Property(L"Tasks", &TkplJumpList::Tasks, &TkplJumpList::SetTasks);
  table.Property(L"Categories", &TkplJumpList::Categories, &TkplJumpList::SetCategories);
  table.Property(L"OnItemsRemoved", &TkplJumpList::OnItemsRemoved, &TkplJumpList::SetOnItemsRemoved);
  table.Property(L"OnCategoriesRefused", &TkplJumpList::OnCategoriesRefused, &TkplJumpList::SetOnCategoriesRefused);
}

// Both collections get this list as owner, so their Update overrides reach ListChanged; they live
// as long as the component, so Tasks() and Categories() stay non-null.
TkplJumpList::TkplJumpList(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      tasks_(std::make_unique<TkplJumpListItems>(this)),
      categories_(std::make_unique<TkplJumpListCategories>(this)) {}

// The list stays with the shell: a jump list outlives the program that made it.
TkplJumpList::~TkplJumpList() {
  // Freed in reverse order of construction, before the base destructor runs.
  categories_.reset();
  tasks_.reset();
}

// Only a change from inactive to active, outside design time and loading, talks to the shell;
// deactivating leaves the shell's list as it was, and a component read with Active true is
// committed later by Loaded.
void TkplJumpList::SetActive(bool active) {
  if (active == active_) return;
  if (!active || IsDesigning() || IsLoading()) {
    active_ = active;
    return;
  }
  if (updateCount_ > 0) {
    // Committed once, at the outermost EndUpdate, with whatever else the block changes.
    active_ = true;
    activatedInUpdate_ = true;
    changedInUpdate_ = true;
    return;
  }
  // A list the shell failed leaves the list inactive; the events come after the flag is set.
  const TCommitReport report = Send();
  active_ = true;
  Report(report);
}

// No equality check: setting the same value again still recommits a live list.
void TkplJumpList::SetAppID(const std::wstring& appId) {
  appId_ = appId;
  ListChanged();
}

void TkplJumpList::SetShowRecent(bool show) {
  showRecent_ = show;
  ListChanged();
}

void TkplJumpList::SetShowFrequent(bool show) {
  showFrequent_ = show;
  ListChanged();
}

// Copies into the owned collection; the pointer passed in is not kept.
void TkplJumpList::SetTasks(const TkplJumpListItems* tasks) { tasks_->Assign(tasks); }

void TkplJumpList::SetCategories(const TkplJumpListCategories* categories) { categories_->Assign(categories); }

void TkplJumpList::Loaded() {
  vcl::TComponent::Loaded();
  // A list read from its form with Active true was only flagged by SetActive while loading; this
  // is its first commit.
  if (active_ && !IsDesigning()) Commit();
}

bool TkplJumpList::Live() const noexcept {
  // committing_ keeps edits made during a transaction, such as SendList deleting removed items,
  // from starting a second commit.
  return active_ && !IsDesigning() && !IsLoading() && !IsDestroying() && !committing_;
}

void TkplJumpList::ListChanged() {
  if (!Live()) return;
  if (updateCount_ > 0) {
    changedInUpdate_ = true;
    return;
  }
  Commit();
}

// Each call needs one EndUpdate; nesting only raises the count.
void TkplJumpList::BeginUpdate() noexcept { ++updateCount_; }

void TkplJumpList::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored; e.g. Begin, Begin, SetAppID, End leaves the
  // count at 1 and returns, and only the second End goes on to commit.
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  // Both flags are cleared before sending, so a failing Send does not leave them set for the next
  // block.
  const bool changed = std::exchange(changedInUpdate_, false);
  const bool activated = std::exchange(activatedInUpdate_, false);
  // A list made inactive inside the block drops its pending changes.
  if (!changed || !Live()) return;
  TCommitReport report;
  try {
    report = Send();
  } catch (...) {
    // As an activation outside a block: a list the shell failed leaves the list inactive.
    if (activated) active_ = false;
    throw;
  }
  Report(report);
}

std::wstring TkplJumpList::EffectiveAppId() const {
  if (!appId_.empty()) return appId_;
  // The entry point may be absent, and then there is no process id to read.
  const auto read = EntryPoints().GetCurrentProcessExplicitAppUserModelID;
  if (!read) return {};
  wchar_t* text = nullptr;
  const HRESULT result = read(&text);
  // Takes ownership of the shell's string so it is freed on every path, including a failing call.
  const vcl::TCoTaskMemString owned(text);
  // Only S_OK with a non-null string counts; any other result gives an empty id.
  return result == S_OK && text ? std::wstring(text) : std::wstring();
}

// No Live check: an explicit Commit sends even while inactive.
void TkplJumpList::Commit() { Report(Send()); }

TkplJumpList::TCommitReport TkplJumpList::Send() {
  // A Commit reached during a transaction returns an empty report instead of opening a second one.
  if (IsDesigning() || committing_) return {};

  // Everything the shell would refuse is named before anything is sent.
  const std::wstring appId = EffectiveAppId();
  if (appId.size() > kMaxAppIdLength)
    throw EkplTbrJumpListError(L"Jump list AppID is longer than " + std::to_wstring(kMaxAppIdLength) + L" characters");
  // Tasks are checked with inTasks true, so separators are allowed and files are refused there.
  for (int i = 0; i < tasks_->Count(); ++i) CheckJumpItem(*tasks_->Items(i), Place(L"Tasks", i, *tasks_->Items(i)), true);
  for (int c = 0; c < categories_->Count(); ++c) {
    const TkplJumpListCategory& category = *categories_->Items(c);
    const std::wstring where = L"Categories[" + std::to_wstring(c) + L"]";
    if (category.Title().empty()) throw EkplTbrJumpListError(L"Jump list category " + where + L" needs a Title");
    if (category.Title().size() > kMaxJumpTitle)
      throw EkplTbrJumpListError(L"Jump list category " + where + L": Title is longer than " +
                                 std::to_wstring(kMaxJumpTitle) + L" characters");
    // Category items are checked with inTasks false: no separators, and links need Arguments.
    for (int i = 0; i < category.Items()->Count(); ++i)
      CheckJumpItem(*category.Items()->Items(i), Place(where + L".Items", i, *category.Items()->Items(i)), false);
  }

  // A system without the destination list or its collections has no jump lists: nothing to do.
  vcl::TComPtr<ICustomDestinationList> list;
  // Failing to create the destination list is not an error: the report is empty and no event is
  // raised.
  if (FAILED(CreateShellObject(CLSID_DestinationList, IID_ICustomDestinationList, list.Put()))) return {};
  // Used as a probe only: the collection made here is released at once.
  if (!MakeObjectCollection()) return {};
  return SendList(list.Get(), appId);
}

void TkplJumpList::Report(const TCommitReport& report) {
  // The watch tells whether the first handler freed this list; e.g. an OnItemsRemoved handler that
  // deletes the component stops OnCategoriesRefused from running.
  const vcl::TAliveWatch alive = WatchAlive();
  if (!report.removed.empty()) onItemsRemoved_(this, report.removed);
  if (alive && !report.refused.empty()) onCategoriesRefused_(this, report.refused);
}

TkplJumpList::TCommitReport TkplJumpList::SendList(ICustomDestinationList* list, const std::wstring& appId) {
  // TScopeExit clears the flag on every exit, so a thrown error does not leave the list blocked
  // for good.
  committing_ = true;
  const vcl::TScopeExit endCommit([this] { committing_ = false; });

  // With an empty id nothing is set and the shell uses the process's own list.
  if (!appId.empty()) vcl::OleCheck(list->SetAppID(appId.c_str()));
  UINT slots = 0;
  vcl::TComPtr<IObjectArray> removedObjects;
  // BeginList hands back the objects the user removed, which the loop below records.
  vcl::OleCheck(list->BeginList(&slots, IID_IObjectArray, removedObjects.Put()));

  TCommitReport report;
  try {
    // The shell reports what the user removed at every BeginList, in every run: each is told
    // once per run, and left out of every list.
    for (TkplRemovedJumpItem& item : DescribeJumpObjects(removedObjects.Get())) {
      if (std::find(removed_.begin(), removed_.end(), item) != removed_.end()) continue;
      removed_.push_back(item);
      // Copied into removed_ first, then moved into the report, so both keep it.
      report.removed.push_back(std::move(item));
    }
    // Checks the whole history, not only this commit's removals, so an item added back after an
    // earlier removal is still left out.
    auto wasRemoved = [this](const TkplJumpListItem& item) {
      return std::any_of(removed_.begin(), removed_.end(),
                         [&](const TkplRemovedJumpItem& removed) { return SameJumpItem(removed, item); });
    };
    // The objects of the items the user kept; `withFiles` false leaves the files out.
    auto collect = [&](const TkplJumpListItems& items, bool withFiles) {
      TObjects objects{MakeObjectCollection()};
      // A missing collection raises here; the catch below aborts the list.
      if (!objects.collection) vcl::OleCheck(REGDB_E_CLASSNOTREG);
      for (int i = 0; i < items.Count(); ++i) {
        const TkplJumpListItem& item = *items.Items(i);
        // Separators never match a removed item, so they are never left out.
        if (wasRemoved(item) || (!withFiles && item.Kind() == kpjikFile)) continue;
        vcl::OleCheck(objects.collection->AddObject(MakeJumpObject(item).Get()));
        ++objects.count;
      }
      return objects;
    };
    auto asArray = [](const TObjects& objects) {
      vcl::TComPtr<IObjectArray> array;
      vcl::OleCheck(objects.collection->QueryInterface(IID_IObjectArray, array.Put()));
      return array;
    };
    // Returns the shell's result unchecked so the caller can handle the file-type and privacy
    // refusals before raising.
    auto append = [&](const std::wstring& title, const TObjects& objects) {
      return list->AppendCategory(title.c_str(), asArray(objects).Get());
    };
    // The user's privacy setting (or a policy) keeps the category out; the rest goes on.
    auto refusedForPrivacy = [&](HRESULT result, const std::wstring& title) {
      // Only E_ACCESSDENIED is taken as a privacy refusal; any other failure is raised by the
      // caller.
      if (result != E_ACCESSDENIED) return false;
      report.refused.push_back({title, kpjrPrivacy, {}});
      return true;
    };

    for (int c = 0; c < categories_->Count(); ++c) {
      const TkplJumpListCategory& category = *categories_->Items(c);
      const TObjects objects = collect(*category.Items(), true);
      // A category whose items were all removed is skipped instead of being sent empty.
      if (objects.count == 0) continue;
      HRESULT result = append(category.Title(), objects);
      if (result == kJumpFileTypeNotRegistered) {
        // Shown only to the program registered for their type: the files stay out, the links go.
        TkplRefusedJumpCategory refused{category.Title(), kpjrFileType, {}};
        // E.g. a category "Docs" with two files and one link reports both file paths, then is sent
        // again with the link alone.
        for (int i = 0; i < category.Items()->Count(); ++i)
          if (const TkplJumpListItem& item = *category.Items()->Items(i); item.Kind() == kpjikFile && !wasRemoved(item))
            refused.Files.push_back(item.FilePath());
        report.refused.push_back(std::move(refused));
        const TObjects links = collect(*category.Items(), false);
        // With only files, nothing is retried and the category is absent from the list.
        result = links.count > 0 ? append(category.Title(), links) : S_OK;
      }
      if (!refusedForPrivacy(result, category.Title())) vcl::OleCheck(result);
    }
    // Frequent is appended before Recent; the titles only name the category in a refusal.
    for (const auto& [show, known, title] : {std::tuple{showFrequent_, KDC_FREQUENT, L"Frequent"},
                                             std::tuple{showRecent_, KDC_RECENT, L"Recent"}}) {
      if (!show) continue;
      const HRESULT result = list->AppendKnownCategory(known);
      if (!refusedForPrivacy(result, title)) vcl::OleCheck(result);
    }
    const TObjects tasks = collect(*tasks_, true);
    // The tasks are sent only when at least one is left; Send has already refused files among
    // them.
    if (tasks.count > 0) vcl::OleCheck(list->AddUserTasks(asArray(tasks).Get()));
    vcl::OleCheck(list->CommitList());
  } catch (...) {
    // Any failure after BeginList, a refusal raised above included, ends the transaction without
    // changing the shell's list before rethrowing.
    list->AbortList();
    throw;
  }

  // The removed items leave the collections; the list just committed already lacks them.
  auto takeOut = [&](TkplJumpListItems& items) {
    // Walks backwards so a Delete does not shift the indexes still to be visited; only this
    // commit's new removals are deleted, earlier ones were taken out by earlier commits.
    for (int i = items.Count() - 1; i >= 0; --i)
      if (std::any_of(report.removed.begin(), report.removed.end(),
                      [&](const TkplRemovedJumpItem& removed) { return SameJumpItem(removed, *items.Items(i)); }))
        items.Delete(i);
  };
  takeOut(*tasks_);
  for (int c = 0; c < categories_->Count(); ++c) takeOut(*categories_->Items(c)->Items());
  return report;
}

void TkplJumpList::Clear() {
  // No Live check; Active and the collections are untouched, so a later commit sends the list
  // again.
  if (IsDesigning()) return;
  vcl::TComPtr<ICustomDestinationList> list;
  if (FAILED(CreateShellObject(CLSID_DestinationList, IID_ICustomDestinationList, list.Put()))) return;
  const std::wstring appId = EffectiveAppId();
  // An empty id passes null, which leaves the choice of list to the shell.
  vcl::OleCheck(list->DeleteList(appId.empty() ? nullptr : appId.c_str()));
}

void TkplJumpList::AddToRecent(const std::wstring& path) {
  const TShellEntryPoints& api = EntryPoints();
  // Without SHAddToRecentDocs nothing is recorded and no error is raised.
  if (IsDesigning() || !api.SHAddToRecentDocs) return;
  const std::wstring appId = EffectiveAppId();
  if (appId.empty() || !api.SHCreateItemFromParsingName) {
    // No app id, or no way to make a shell item: the path alone is recorded.
    api.SHAddToRecentDocs(SHARD_PATHW, path.c_str());
    return;
  }
  vcl::TComPtr<IShellItem> item;
  // A path the shell cannot parse raises here.
  vcl::OleCheck(api.SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem, item.Put()));
  SHARDAPPIDINFO info{item.Get(), appId.c_str()};
  // SHARD_APPIDINFO records the file under the given application id.
  api.SHAddToRecentDocs(SHARD_APPIDINFO, &info);
}

}  // namespace kpl
