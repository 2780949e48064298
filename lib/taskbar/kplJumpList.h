#pragma once
// The jump list of the program's taskbar button: tasks, custom categories and the shell's
// recent and frequent categories, built with the shell's destination list. Commit sends the
// whole list in one transaction: either the new list is shown or the old one stays. While
// Active, the list is committed once its form has been read and again after every change.
// Items the user removed from the list are taken out and never sent again.

#include "taskbar/kplJumpListItems.h"
#include "taskbar/kplTaskbarApi.h"

#include "core/Component.h"
#include "core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TPublishedTable;
}

namespace kpl {

// What the shell reported of an item the user removed from the list.
struct TkplRemovedJumpItem {
  TkplJumpItemKind Kind = kpjikLink;
  std::wstring Title;
  std::wstring Arguments;
  std::wstring Path;  // the link's program or the file

  bool operator==(const TkplRemovedJumpItem&) const = default;
};

using TJumpItemsRemovedEvent =
    vcl::TEvent<void(vcl::TObject* Sender, const std::vector<TkplRemovedJumpItem>& Items)>;

// Raised for a list the shell would refuse, naming the item, before anything is sent; and when
// the shell refused the files of a category while the rest of the list was committed.
class EkplTbrJumpListError : public vcl::Exception {
public:
  using vcl::Exception::Exception;
};

// Starts after the shell layer; registers the jump list's classes for the form reader.
const vcl::TUnit& kplJumpListUnit();

// The shell's limits on what a jump list holds.
inline constexpr std::size_t kMaxJumpTitle = MAX_PATH - 1;
inline constexpr std::size_t kMaxJumpArguments = INFOTIPSIZE - 1;
inline constexpr std::size_t kMaxJumpDescription = INFOTIPSIZE - 1;
inline constexpr std::size_t kMaxJumpPath = MAX_PATH - 1;

class TkplJumpList : public vcl::TComponent {
  VCL_CLASS(TkplJumpList, vcl::TComponent)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  explicit TkplJumpList(vcl::TComponent* owner);
  ~TkplJumpList() override;

  bool Active() const noexcept { return active_; }
  void SetActive(bool active);
  // The application id the list belongs to; empty: the process's explicit id, if one is set.
  const std::wstring& AppID() const noexcept { return appId_; }
  void SetAppID(const std::wstring& appId);
  bool ShowRecent() const noexcept { return showRecent_; }
  void SetShowRecent(bool show);
  bool ShowFrequent() const noexcept { return showFrequent_; }
  void SetShowFrequent(bool show);
  TkplJumpListItems* Tasks() const noexcept { return tasks_.get(); }
  void SetTasks(const TkplJumpListItems* tasks);
  TkplJumpListCategories* Categories() const noexcept { return categories_.get(); }
  void SetCategories(const TkplJumpListCategories* categories);
  const TJumpItemsRemovedEvent& OnItemsRemoved() const noexcept { return onItemsRemoved_; }
  void SetOnItemsRemoved(TJumpItemsRemovedEvent handler) { onItemsRemoved_ = std::move(handler); }

  // Sends the whole list to the shell. Items the user removed since are taken out first and
  // reported through OnItemsRemoved, the last thing Commit does. A failing call aborts the list
  // and raises EOleSysError; the shell keeps the list it had. Does nothing while designing or
  // where the system offers no jump lists.
  void Commit();
  // Deletes the list: the button shows the shell's own categories only.
  void Clear();
  // Tells the shell the program opened a file: it shows in the recent and frequent categories.
  void AddToRecent(const std::wstring& path);

  // Changes in between are committed once, at the outermost EndUpdate.
  void BeginUpdate() noexcept;
  void EndUpdate();

  // The id the list goes to: AppID, else the process's explicit id; empty for none.
  std::wstring EffectiveAppId() const;

  // Told by the collections: something of the list changed.
  void ListChanged();

protected:
  void Loaded() override;

private:
  bool Live() const noexcept;
  // One transaction with the shell; returns the items the user removed since the last one, which
  // have left the collections. refusedFiles names the categories whose files the shell refused.
  std::vector<TkplRemovedJumpItem> SendList(ICustomDestinationList* list, const std::wstring& appId,
                                            std::wstring& refusedFiles);

  bool active_ = false;
  std::wstring appId_;
  bool showRecent_ = false;
  bool showFrequent_ = false;
  std::unique_ptr<TkplJumpListItems> tasks_;
  std::unique_ptr<TkplJumpListCategories> categories_;
  TJumpItemsRemovedEvent onItemsRemoved_;
  int updateCount_ = 0;
  bool changedInUpdate_ = false;
  bool committing_ = false;
  // Everything the user ever removed: never sent again, whoever adds it back.
  std::vector<TkplRemovedJumpItem> removed_;
};

}  // namespace kpl
