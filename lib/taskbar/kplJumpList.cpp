#include "taskbar/kplJumpList.h"

#include "taskbar/kplJumpListShell.h"

#include "core/ClassRegistry.h"
#include "core/ComPtr.h"
#include "core/CoTaskMem.h"
#include "core/Exceptions.h"
#include "core/Published.h"
#include "core/ScopeExit.h"

#include <algorithm>
#include <optional>

namespace kpl {

namespace {

void InitJumpList() { vcl::RegisterClasses({TkplJumpList::StaticClass()}); }

std::wstring Place(const std::wstring& collection, int index, const TkplJumpListItem& item) {
  return collection + L"[" + std::to_wstring(index) + L"] ('" + item.GetDisplayName() + L"')";
}

bool HasFiles(const TkplJumpListItems& items) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Items(i)->Kind() == kpjikFile) return true;
  return false;
}

// One collection of the list about to be sent.
struct TObjects {
  vcl::TComPtr<IObjectCollection> collection;
  UINT count = 0;
};

}  // namespace

const vcl::TUnit& kplJumpListUnit() {
  static const vcl::TUnit unit{L"kplJumpList", {&kplTaskbarApiUnit}, &InitJumpList, nullptr};
  return unit;
}

void TkplJumpList::DeclarePublished(vcl::TPublishedTable& table) {
  table.Property(L"Active", &TkplJumpList::Active, &TkplJumpList::SetActive);
  table.Property(L"AppID", &TkplJumpList::AppID, &TkplJumpList::SetAppID).Default(std::wstring());
  table.Property(L"ShowRecent", &TkplJumpList::ShowRecent, &TkplJumpList::SetShowRecent);
  table.Property(L"ShowFrequent", &TkplJumpList::ShowFrequent, &TkplJumpList::SetShowFrequent);
  table.Property(L"Tasks", &TkplJumpList::Tasks, &TkplJumpList::SetTasks);
  table.Property(L"Categories", &TkplJumpList::Categories, &TkplJumpList::SetCategories);
  table.Property(L"OnItemsRemoved", &TkplJumpList::OnItemsRemoved, &TkplJumpList::SetOnItemsRemoved);
}

TkplJumpList::TkplJumpList(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      tasks_(std::make_unique<TkplJumpListItems>(this)),
      categories_(std::make_unique<TkplJumpListCategories>(this)) {}

// The list stays with the shell: a jump list outlives the program that made it.
TkplJumpList::~TkplJumpList() {
  categories_.reset();
  tasks_.reset();
}

void TkplJumpList::SetActive(bool active) {
  if (active == active_) return;
  // Written last: a commit that failed leaves the list inactive.
  if (active && !IsDesigning() && !IsLoading()) Commit();
  active_ = active;
}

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

void TkplJumpList::SetTasks(const TkplJumpListItems* tasks) { tasks_->Assign(tasks); }

void TkplJumpList::SetCategories(const TkplJumpListCategories* categories) { categories_->Assign(categories); }

void TkplJumpList::Loaded() {
  vcl::TComponent::Loaded();
  if (active_ && !IsDesigning()) Commit();
}

bool TkplJumpList::Live() const noexcept {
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

void TkplJumpList::BeginUpdate() noexcept { ++updateCount_; }

void TkplJumpList::EndUpdate() {
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  const bool changed = std::exchange(changedInUpdate_, false);
  if (changed && Live()) Commit();
}

std::wstring TkplJumpList::EffectiveAppId() const {
  if (!appId_.empty()) return appId_;
  const auto read = EntryPoints().GetCurrentProcessExplicitAppUserModelID;
  if (!read) return {};
  wchar_t* text = nullptr;
  const HRESULT result = read(&text);
  const vcl::TCoTaskMemString owned(text);
  return result == S_OK && text ? std::wstring(text) : std::wstring();
}

void TkplJumpList::Commit() {
  if (IsDesigning() || committing_) return;

  // Everything the shell would refuse is named before anything is sent.
  const std::wstring appId = EffectiveAppId();
  if (appId.size() > kMaxAppIdLength)
    throw EkplTbrJumpListError(L"Jump list AppID is longer than " + std::to_wstring(kMaxAppIdLength) + L" characters");
  for (int i = 0; i < tasks_->Count(); ++i) CheckJumpItem(*tasks_->Items(i), Place(L"Tasks", i, *tasks_->Items(i)), true);
  for (int c = 0; c < categories_->Count(); ++c) {
    const TkplJumpListCategory& category = *categories_->Items(c);
    const std::wstring where = L"Categories[" + std::to_wstring(c) + L"]";
    if (category.Title().empty()) throw EkplTbrJumpListError(L"Jump list category " + where + L" needs a Title");
    if (category.Title().size() > kMaxJumpTitle)
      throw EkplTbrJumpListError(L"Jump list category " + where + L": Title is longer than " +
                                 std::to_wstring(kMaxJumpTitle) + L" characters");
    for (int i = 0; i < category.Items()->Count(); ++i)
      CheckJumpItem(*category.Items()->Items(i), Place(where + L".Items", i, *category.Items()->Items(i)), false);
  }

  // A system without the destination list or its collections has no jump lists: nothing to do.
  vcl::TComPtr<ICustomDestinationList> list;
  if (FAILED(CreateShellObject(CLSID_DestinationList, IID_ICustomDestinationList, list.Put()))) return;
  if (!MakeObjectCollection()) return;

  std::wstring refusedFiles;
  const std::vector<TkplRemovedJumpItem> newlyRemoved = SendList(list.Get(), appId, refusedFiles);

  std::optional<EkplTbrJumpListError> refusal;
  if (!refusedFiles.empty())
    refusal.emplace(L"Jump list: the shell refused the files of " + refusedFiles +
                    L" (the program is not registered for their type); the rest of the list was committed");
  // The handler may free this list: nothing of it is touched afterwards.
  if (!newlyRemoved.empty()) onItemsRemoved_(this, newlyRemoved);
  if (refusal) throw *refusal;
}

std::vector<TkplRemovedJumpItem> TkplJumpList::SendList(ICustomDestinationList* list, const std::wstring& appId,
                                                        std::wstring& refusedFiles) {
  committing_ = true;
  const vcl::TScopeExit endCommit([this] { committing_ = false; });

  if (!appId.empty()) vcl::OleCheck(list->SetAppID(appId.c_str()));
  UINT slots = 0;
  vcl::TComPtr<IObjectArray> removedObjects;
  vcl::OleCheck(list->BeginList(&slots, IID_IObjectArray, removedObjects.Put()));

  std::vector<TkplRemovedJumpItem> newlyRemoved;
  try {
    for (TkplRemovedJumpItem& item : DescribeJumpObjects(removedObjects.Get())) {
      if (std::find(removed_.begin(), removed_.end(), item) != removed_.end()) continue;
      removed_.push_back(item);
      newlyRemoved.push_back(std::move(item));
    }
    auto wasRemoved = [this](const TkplJumpListItem& item) {
      return std::any_of(removed_.begin(), removed_.end(),
                         [&](const TkplRemovedJumpItem& removed) { return SameJumpItem(removed, item); });
    };
    // The objects of the items the user kept; `withFiles` false leaves the files out.
    auto collect = [&](const TkplJumpListItems& items, bool withFiles) {
      TObjects objects{MakeObjectCollection()};
      if (!objects.collection) vcl::OleCheck(REGDB_E_CLASSNOTREG);
      for (int i = 0; i < items.Count(); ++i) {
        const TkplJumpListItem& item = *items.Items(i);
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

    for (int c = 0; c < categories_->Count(); ++c) {
      const TkplJumpListCategory& category = *categories_->Items(c);
      const TObjects objects = collect(*category.Items(), true);
      if (objects.count == 0) continue;
      const HRESULT result = list->AppendCategory(category.Title().c_str(), asArray(objects).Get());
      if (SUCCEEDED(result) || !HasFiles(*category.Items())) {
        vcl::OleCheck(result);
        continue;
      }
      // The shell shows files only to the program registered for their type: the rest stays.
      if (!refusedFiles.empty()) refusedFiles += L", ";
      refusedFiles += L"'" + category.Title() + L"'";
      const TObjects links = collect(*category.Items(), false);
      if (links.count > 0) vcl::OleCheck(list->AppendCategory(category.Title().c_str(), asArray(links).Get()));
    }
    if (showFrequent_) vcl::OleCheck(list->AppendKnownCategory(KDC_FREQUENT));
    if (showRecent_) vcl::OleCheck(list->AppendKnownCategory(KDC_RECENT));
    const TObjects tasks = collect(*tasks_, true);
    if (tasks.count > 0) vcl::OleCheck(list->AddUserTasks(asArray(tasks).Get()));
    vcl::OleCheck(list->CommitList());
  } catch (...) {
    list->AbortList();
    throw;
  }

  // The removed items leave the collections; the list just committed already lacks them.
  auto takeOut = [&](TkplJumpListItems& items) {
    for (int i = items.Count() - 1; i >= 0; --i)
      if (std::any_of(newlyRemoved.begin(), newlyRemoved.end(),
                      [&](const TkplRemovedJumpItem& removed) { return SameJumpItem(removed, *items.Items(i)); }))
        items.Delete(i);
  };
  takeOut(*tasks_);
  for (int c = 0; c < categories_->Count(); ++c) takeOut(*categories_->Items(c)->Items());
  return newlyRemoved;
}

void TkplJumpList::Clear() {
  if (IsDesigning()) return;
  vcl::TComPtr<ICustomDestinationList> list;
  if (FAILED(CreateShellObject(CLSID_DestinationList, IID_ICustomDestinationList, list.Put()))) return;
  const std::wstring appId = EffectiveAppId();
  vcl::OleCheck(list->DeleteList(appId.empty() ? nullptr : appId.c_str()));
}

void TkplJumpList::AddToRecent(const std::wstring& path) {
  const TShellEntryPoints& api = EntryPoints();
  if (IsDesigning() || !api.SHAddToRecentDocs) return;
  const std::wstring appId = EffectiveAppId();
  if (appId.empty() || !api.SHCreateItemFromParsingName) {
    api.SHAddToRecentDocs(SHARD_PATHW, path.c_str());
    return;
  }
  vcl::TComPtr<IShellItem> item;
  vcl::OleCheck(api.SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem, item.Put()));
  SHARDAPPIDINFO info{item.Get(), appId.c_str()};
  api.SHAddToRecentDocs(SHARD_APPIDINFO, &info);
}

}  // namespace kpl
