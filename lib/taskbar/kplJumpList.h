#pragma once
// The jump list of the program's taskbar button: tasks, custom categories and the shell's
// recent and frequent categories, built with the shell's destination list. Commit sends the
// whole list in one transaction: either the new list is shown or the old one stays. While
// Active, the list is committed once its form has been read and again after every change.
// Items the user removed from the list are taken out and never sent again. What the shell
// leaves out by its own rules (the user's privacy setting, files of a type not registered to
// the program) is reported, not raised: the rest of the list is committed.

#include "taskbar/kplJumpListItems.h"
#include "taskbar/kplTaskbarApi.h"

#include "core/Component.h"
#include "core/Event.h"

#include <cstdint>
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

// Why the shell left out a category or some of its files.
enum class TkplJumpRefusal : std::uint8_t {
  kpjrPrivacy,   // the user does not let the shell show recent items (or a policy): the whole category
  kpjrFileType,  // files of a type not registered to the program: those files
};
using enum TkplJumpRefusal;

// A category the shell refused while the rest of the list was committed.
struct TkplRefusedJumpCategory {
  std::wstring Title;  // the category's; "Recent" or "Frequent" for the shell's own
  TkplJumpRefusal Reason = kpjrPrivacy;
  std::vector<std::wstring> Files;  // kpjrFileType: the files left out

  bool operator==(const TkplRefusedJumpCategory&) const = default;
};

using TJumpCategoriesRefusedEvent =
    vcl::TEvent<void(vcl::TObject* Sender, const std::vector<TkplRefusedJumpCategory>& Categories)>;

// Raised for a list the shell would refuse, naming the item, before anything is sent.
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
  const TJumpCategoriesRefusedEvent& OnCategoriesRefused() const noexcept { return onCategoriesRefused_; }
  void SetOnCategoriesRefused(TJumpCategoriesRefusedEvent handler) { onCategoriesRefused_ = std::move(handler); }

  // Sends the whole list to the shell. Items the user removed are taken out first and reported
  // through OnItemsRemoved; categories the shell refused by its own rules through
  // OnCategoriesRefused; raising them is the last thing Commit does. A failing call aborts the
  // list and raises EOleSysError; the shell keeps the list it had. Does nothing while designing
  // or where the system offers no jump lists.
  void Commit();
  // Deletes the list: the button shows the shell's own categories only.
  void Clear();
  // Tells the shell the program opened a file: it shows in the recent and frequent categories.
  void AddToRecent(const std::wstring& path);

  // Changes in between, an activation among them, are committed once, at the outermost EndUpdate.
  void BeginUpdate() noexcept;
  void EndUpdate();

  // The id the list goes to: AppID, else the process's explicit id; empty for none.
  std::wstring EffectiveAppId() const;

  // Told by the collections: something of the list changed.
  void ListChanged();

protected:
  void Loaded() override;

private:
  // What a commit tells the program once the list is with the shell.
  struct TCommitReport {
    std::vector<TkplRemovedJumpItem> removed;
    std::vector<TkplRefusedJumpCategory> refused;
  };

  bool Live() const noexcept;
  // Checks the list and sends it; raises before anything is sent, or when the shell fails a call.
  TCommitReport Send();
  // One transaction with the shell; the removed items reported have left the collections.
  TCommitReport SendList(ICustomDestinationList* list, const std::wstring& appId);
  // Raises the events; the handlers may free this list, so nothing follows it.
  void Report(const TCommitReport& report);

  bool active_ = false;
  std::wstring appId_;
  bool showRecent_ = false;
  bool showFrequent_ = false;
  std::unique_ptr<TkplJumpListItems> tasks_;
  std::unique_ptr<TkplJumpListCategories> categories_;
  TJumpItemsRemovedEvent onItemsRemoved_;
  TJumpCategoriesRefusedEvent onCategoriesRefused_;
  int updateCount_ = 0;
  bool changedInUpdate_ = false;
  bool activatedInUpdate_ = false;
  bool committing_ = false;
  // Everything the user ever removed: never sent again, whoever adds it back.
  std::vector<TkplRemovedJumpItem> removed_;
};

}  // namespace kpl
