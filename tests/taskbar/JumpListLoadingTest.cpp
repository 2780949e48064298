// A jump list stored with its form: read, it commits once the whole form is there and its stored
// handlers hear what the shell reports; in design mode it sends nothing; the writer stores what
// the reader restores, nested categories included.

#include "FakeShell.h"

#include "taskbar/kplJumpList.h"
#include "taskbar/kplJumpListShell.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kpl;
using kpltest::JumpObject;

namespace {

// Root of the stored form. The reader resolves the handler names in the form through this class's
// published methods, and each method appends every report it receives, so the lists grow over
// successive commits.
class TJumpHost : public vcl::TComponent {
  VCL_CLASS(TJumpHost, vcl::TComponent)
public:
  using vcl::TComponent::TComponent;
  // The names registered here must match the handler names written in kStoredForm exactly, or the
  // form's OnItemsRemoved and OnCategoriesRefused lines cannot be bound.
  static void DeclarePublished(vcl::TPublishedTable& table) {
    table.Method(L"kplJumpList1ItemsRemoved", &TJumpHost::kplJumpList1ItemsRemoved);
    table.Method(L"kplJumpList1CategoriesRefused", &TJumpHost::kplJumpList1CategoriesRefused);
  }
  void kplJumpList1ItemsRemoved(vcl::TObject*, const std::vector<TkplRemovedJumpItem>& items) {
    removed.insert(removed.end(), items.begin(), items.end());
  }
  void kplJumpList1CategoriesRefused(vcl::TObject*, const std::vector<TkplRefusedJumpCategory>& categories) {
    refused.insert(refused.end(), categories.begin(), categories.end());
  }
  std::vector<TkplRemovedJumpItem> removed;
  std::vector<TkplRefusedJumpCategory> refused;
};

// WriteComponent must reproduce this text character for character, so property order, indentation,
// quoting and the trailing newline are all part of what the round-trip test checks.
const wchar_t kStoredForm[] = LR"(object Host: TJumpHost
  object kplJumpList1: TkplJumpList
    Active = True
    AppID = 'Kpl.Stored'
    ShowRecent = True
    ShowFrequent = False
    Tasks = <
      item
        Kind = kpjikLink
        Title = 'New window'
        Arguments = '/new'
        Description = 'Opens another window'
        IconIndex = 2
      end
      item
        Kind = kpjikSeparator
      end>
    Categories = <
      item
        Title = 'Recent actions'
        Items = <
          item
            Kind = kpjikLink
            Title = 'Repeat'
            Arguments = '/repeat'
          end
          item
            Kind = kpjikFile
            FilePath = 'C:\Docs\Report.txt'
          end>
      end>
    OnItemsRemoved = kplJumpList1ItemsRemoved
    OnCategoriesRefused = kplJumpList1CategoriesRefused
  end
end
)";

class JumpListLoadingTest : public testing::Test {
protected:
  void SetUp() override {
    // Registering TJumpHost lets the reader create the root object from the class name written in
    // the form. Registering .txt keeps the stored file item from being left out as an unregistered
    // type.
    vcl::RegisterClasses({TJumpHost::StaticClass()});
    shell.destinationList.registeredTypes = {L".txt"};
  }
  // The reader hands back its root as a generic component; it is released into a TJumpHost owner
  // so each test can reach the handler lists.
  std::unique_ptr<TJumpHost> Read(vcl::TReadMode mode) {
    auto root = vcl::ReadComponent(kStoredForm, L"stored form", mode);
    return std::unique_ptr<TJumpHost>(dynamic_cast<TJumpHost*>(root.release()));
  }

  kpltest::FakeShell shell;
  // Windows 6.1, so the jump list actually talks to the shell; under 6.0 it sends nothing.
  vcl::TWindowsVersionOverride version{{6, 1}};
  vcl::TUnitScope units{&kplJumpListUnit};
};

TEST_F(JumpListLoadingTest, StoredActiveListCommitsOnceItsFormIsRead) {
  auto host = Read(vcl::rmRunning);
  auto* list = dynamic_cast<TkplJumpList*>(host->FindComponent(L"kplJumpList1"));
  ASSERT_NE(list, nullptr);
  // Active = True is read before the other properties, yet there is exactly one transaction,
  // issued after the whole form is read. ShowFrequent is False, so only Recent is appended as a
  // known category.
  EXPECT_EQ(shell.destinationList.Methods(), (std::vector<std::string>{"SetAppID", "BeginList", "AppendCategory",
                                                                        "AppendKnownCategory", "AddUserTasks",
                                                                        "CommitList"}));
  // Three entries in commit order: the custom category, the known Recent category, then the tasks.
  const auto& shown = shell.destinationList.Committed();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, L"Recent actions");
  ASSERT_EQ(shown[0].objects.size(), 2u);
  EXPECT_EQ(shown[0].objects[1], (JumpObject{.kind = JumpObject::Kind::File, .path = L"C:\\Docs\\Report.txt"}));
  EXPECT_EQ(shown[1].knownCategory, KDC_RECENT);
  ASSERT_EQ(shown[2].objects.size(), 2u);
  EXPECT_EQ(shown[2].objects[0].description, L"Opens another window");
  EXPECT_EQ(shown[2].objects[0].iconIndex, 2);
  EXPECT_EQ(shown[2].objects[1].kind, JumpObject::Kind::Separator);

  // The stored handler hears of what the user removed.
  shell.destinationList.removed = {{.kind = JumpObject::Kind::Link, .title = L"Repeat", .arguments = L"/repeat"}};
  // The shell reports removed items at BeginList, so the stored handler fires during this commit.
  list->Commit();
  ASSERT_EQ(host->removed.size(), 1u);
  EXPECT_EQ(host->removed[0].Title, L"Repeat");

  // And of a category the user's privacy setting kept out.
  shell.destinationList.trackRecentItems = false;
  // With recent-item tracking off, the custom category is refused and reported with kpjrPrivacy
  // and an empty file list.
  list->Commit();
  EXPECT_EQ(host->refused, (std::vector<TkplRefusedJumpCategory>{{L"Recent actions", kpjrPrivacy, {}}}));
}

TEST_F(JumpListLoadingTest, WriterStoresWhatTheReaderRestoresAndDesignModeSendsNothing) {
  // Design mode: the stored Active = True is restored, but nothing reaches the shell.
  auto host = Read(vcl::rmDesigning);
  EXPECT_TRUE(shell.destinationList.Calls().empty());
  auto* list = dynamic_cast<TkplJumpList*>(host->FindComponent(L"kplJumpList1"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Active());
  // Commit and AddToRecent are both silent in design mode; neither the destination list nor
  // SHAddToRecentDocs sees a call.
  list->Commit();
  list->AddToRecent(L"C:\\Docs\\a.txt");
  EXPECT_TRUE(shell.destinationList.Calls().empty());
  EXPECT_TRUE(shell.CallsOf("SHAddToRecentDocs").empty());

  const std::wstring written = vcl::WriteComponent(*host);
  EXPECT_EQ(written, kStoredForm);
  // Reading the written text and writing it again gives the same text, which also checks the
  // nested category items.
  auto again = vcl::ReadComponent(written, L"written form", vcl::rmDesigning);
  EXPECT_EQ(vcl::WriteComponent(*again), written);
}

}  // namespace
