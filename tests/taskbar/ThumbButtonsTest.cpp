/*
 * Tests how a TkplButtonKeeper's thumbnail-toolbar buttons reach the taskbar, by reading the
 * THUMBBUTTON arrays that the KeeperTest fixture's fake shell records. The first activation that
 * finds buttons sends one ThumbBarAddButtons. After that, each change sends a
 * ThumbBarUpdateButtons, or one per batch inside BeginUpdate/EndUpdate. The fixture helpers
 * activate the keeper and wipe the record, so later checks see only updates, and they read the ids
 * of the latest call. Cases cover field mapping, the seven-button cap, batching, Assign, and
 * failures that raise or go to the application's handler.
 */
#include "KeeperFixture.h"

#include "graphics/ImageList.h"

using namespace kpl;
using kpltest::KeeperTest;
using kpltest::MakeIcon;

namespace {

using Strings = std::vector<std::string>;

class ThumbButtonsTest : public KeeperTest {
protected:
  // Activates the manager so that every later change of the buttons is sent.
  void AddToolbar() {
    // Activation with buttons present sends the ThumbBarAddButtons; clearing right after it leaves
    // the record holding only the updates a test provokes.
    keeper->SetActive(true);
    shell.ClearCalls();
  }
  // Empty when nothing was recorded, so tests that expect no call can still use it without
  // indexing an empty record.
  std::vector<THUMBBUTTON> LastButtonsSent() const {
    const auto& calls = shell.taskbar.Calls();
    if (calls.empty()) return {};
    return calls.back().buttons;
  }
  // Ids in the order they sit in the latest array, which follows collection order and stops at
  // seven.
  std::vector<UINT> IdsSent() const {
    std::vector<UINT> ids;
    for (const THUMBBUTTON& button : LastButtonsSent()) ids.push_back(button.iId);
    return ids;
  }
};

TEST_F(ThumbButtonsTest, FieldsOfTheButtonsSent) {
  vcl::TImageList images(nullptr);
  keeper->SetImages(&images);
  auto icon = MakeIcon();

  auto* plain = AddButton(10);
  auto* imaged = AddButton(11);
  imaged->SetImageIndex(2);
  auto* both = AddButton(12);
  both->SetImageIndex(0);
  both->SetIcon(icon.get());
  auto* hinted = AddButton(13);
  hinted->SetHint(L"abc");
  auto* shown = AddButton(14);
  shown->SetHint(std::wstring(300, L'h'));
  shown->SetShowHint(true);
  shown->SetFlags({kpttfDismissionClick, kpttfNoBackground, kpttfNonInteractive});
  plain->SetFlags({kpttfDisable});

  // The only send so far, so the first ThumbBarAddButtons carries all five buttons in collection
  // order.
  keeper->SetActive(true);
  const auto sent = shell.taskbar.CallsOf("ThumbBarAddButtons").at(0).buttons;
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0].dwMask, THB_FLAGS);
  // A button without an image index sends -1 in iBitmap and only THB_FLAGS in the mask, while its
  // own flags, here disabled, still go out.
  EXPECT_EQ(sent[0].iBitmap, static_cast<UINT>(-1));
  EXPECT_EQ(sent[0].dwFlags, THBF_DISABLED);
  // An image index with an image list set adds THB_BITMAP; an icon adds THB_ICON on top of that.
  EXPECT_EQ(sent[1].dwMask, THB_FLAGS | THB_BITMAP);
  EXPECT_EQ(sent[2].dwMask, THB_FLAGS | THB_BITMAP | THB_ICON);
  EXPECT_EQ(sent[2].hIcon, both->Icon()->Handle());
  // SetIcon copies the icon, so the handle sent is the button's own and not that of the icon
  // passed in.
  EXPECT_NE(sent[2].hIcon, icon->Handle()) << "the button holds its own copy";
  // A hint without ShowHint still fills szTip, but THB_TOOLTIP stays out of the mask, so the
  // taskbar shows no tip.
  EXPECT_EQ(sent[3].dwMask, THB_FLAGS) << "hint not shown";
  EXPECT_EQ(std::wstring(sent[3].szTip), L"abc");
  EXPECT_EQ(sent[4].dwMask, THB_FLAGS | THB_TOOLTIP);
  // szTip holds 260 wide characters, so the 300-character hint is cut to 259 plus the terminator.
  EXPECT_EQ(std::wstring(sent[4].szTip), std::wstring(259, L'h'));
  // The value expected for the three flags given to shown; only plain was given the disabled flag.
  EXPECT_EQ(sent[4].dwFlags, 0x16);
  EXPECT_EQ(sent[4].dwFlags & THBF_DISABLED, 0);

  // Without an image list no button shows an image, whatever its index.
  keeper->SetImages(nullptr);
  imaged->SetImageIndex(2);
  // With the list removed the index still travels in iBitmap, but THB_BITMAP is dropped.
  EXPECT_EQ(LastButtonsSent().at(1).dwMask, THB_FLAGS);
  EXPECT_EQ(LastButtonsSent().at(1).iBitmap, 2u);
}

TEST_F(ThumbButtonsTest, OnlyTheFirstSevenEverReachTheTaskbar) {
  // Eight buttons, but at most seven ever go out: ids 1 to 7 at activation.
  for (int id = 1; id <= 8; ++id) AddButton(id);
  keeper->SetActive(true);
  EXPECT_EQ(IdsSent(), (std::vector<UINT>{1, 2, 3, 4, 5, 6, 7}));

  shell.ClearCalls();
  // Items(7) is the eighth button. Changing it still sends an update, which again holds only the
  // first seven.
  keeper->ThumbButtons()->Items(7)->SetHint(L"eighth");
  EXPECT_EQ(Calls(), Strings{"ThumbBarUpdateButtons"});
  EXPECT_EQ(IdsSent(), (std::vector<UINT>{1, 2, 3, 4, 5, 6, 7}));

  shell.ClearCalls();
  // Moving the eighth button to index 0 brings id 8 in and pushes id 7 out, since the first seven
  // in collection order are sent.
  keeper->ThumbButtons()->Items(7)->SetIndex(0);
  EXPECT_EQ(IdsSent(), (std::vector<UINT>{8, 1, 2, 3, 4, 5, 6})) << "collection order";
}

TEST_F(ThumbButtonsTest, ChangesBeforeTheFirstActivationSendNothing) {
  auto* button = AddButton(1);
  // Nothing is sent yet; the stored flag and hint appear only in the first add at activation.
  button->SetFlags({kpttfHidden});
  button->SetHint(L"later");
  EXPECT_TRUE(Calls().empty());
  keeper->SetActive(true);
  EXPECT_EQ(Calls(), Strings{"ThumbBarAddButtons"});
  EXPECT_EQ(LastButtonsSent().at(0).dwFlags, THBF_HIDDEN);
}

TEST_F(ThumbButtonsTest, EveryChangeIsSentOnceAddedAlsoAfterDeactivation) {
  auto* button = AddButton(1);
  AddToolbar();
  // The toolbar was added once, so from here on each change is sent even though the keeper is
  // inactive.
  keeper->SetActive(false);
  shell.ClearCalls();

  button->SetImageIndex(1);
  // The same index a second time is still sent: seven calls for the seven statements, with no skip
  // for an unchanged value.
  button->SetImageIndex(1);
  button->SetId(2);
  button->SetShowHint(true);
  button->SetFlags({});
  button->SetIcon(MakeIcon().get());
  keeper->ThumbButtons()->Add();
  EXPECT_EQ(Calls(), Strings(7, "ThumbBarUpdateButtons"));
  // The button made by Add has id -1 as a UINT and is sent with all its fields.
  EXPECT_EQ(IdsSent(), (std::vector<UINT>{2, static_cast<UINT>(-1)})) << "a new button goes out complete";
  for (const auto& call : shell.taskbar.Calls()) EXPECT_EQ(call.window, window.Handle());
}

TEST_F(ThumbButtonsTest, UpdatesBatchUntilTheOutermostEndUpdate) {
  auto* button = AddButton(1);
  AddToolbar();

  keeper->BeginUpdate();
  // i % 5 runs through the first five flag values, seven changes in all, none of them sent inside
  // the batch.
  for (int i = 0; i < 7; ++i) button->SetFlags({static_cast<TkplTaskThumbFlag>(i % 5)});
  keeper->BeginUpdate();
  button->SetHint(L"nested");
  // Batches nest by count: the inner EndUpdate only lowers the depth.
  keeper->EndUpdate();
  EXPECT_TRUE(Calls().empty()) << "the inner EndUpdate sends nothing";
  keeper->EndUpdate();
  EXPECT_EQ(Calls(), Strings{"ThumbBarUpdateButtons"});
  EXPECT_EQ(std::wstring(LastButtonsSent().at(0).szTip), L"nested");

  shell.ClearCalls();
  keeper->BeginUpdate();
  keeper->EndUpdate();
  // Closing a batch sends even when nothing changed inside it.
  EXPECT_EQ(Calls(), Strings{"ThumbBarUpdateButtons"}) << "an empty batch still sends";
}

TEST_F(ThumbButtonsTest, AnEmptyToolbarSendsNothing) {
  // With no buttons, neither activation nor a closed batch sends anything.
  keeper->SetActive(true);
  EXPECT_TRUE(Calls().empty());
  keeper->BeginUpdate();
  keeper->EndUpdate();
  EXPECT_TRUE(Calls().empty());

  // The first button adds the toolbar: an update of one never added would show nothing.
  keeper->ThumbButtons()->Add();
  EXPECT_EQ(Calls(), Strings{"ThumbBarAddButtons"});
  shell.ClearCalls();
  // Deleting the only button sends nothing, so the button already on the taskbar stays there.
  keeper->ThumbButtons()->Delete(0);
  EXPECT_TRUE(Calls().empty()) << "the buttons sent before are not withdrawn";
}

TEST_F(ThumbButtonsTest, AssignFromAnotherButton) {
  auto* target = AddButton(1);
  auto* source = AddButton(2);
  source->SetImageIndex(4);
  source->SetHint(L"copied");
  source->SetShowHint(true);
  source->SetFlags({kpttfNoBackground});
  auto icon = MakeIcon();
  source->SetIcon(icon.get());
  AddToolbar();

  // Assign copies property by property, each setter sending its own update: five calls in all, and
  // the icon is copied after the last of them.
  target->Assign(source);
  EXPECT_EQ(Calls(), Strings(5, "ThumbBarUpdateButtons")) << "one per copied property";
  EXPECT_EQ(shell.taskbar.Calls().back().buttons.at(0).hIcon, nullptr) << "the last one comes before the icon";
  EXPECT_FALSE(target->Icon()->Empty());
  // Assign copies the id too, so the target now has id 2 like the source.
  EXPECT_EQ(target->Id(), 2);
  EXPECT_EQ(target->Hint(), L"copied");
  EXPECT_EQ(target->Flags(), (TkplTaskThumbFlags{kpttfNoBackground}));

  shell.ClearCalls();
  auto* other = AddButton(3);
  shell.ClearCalls();
  // Inside a batch the same Assign yields one update, taken after the icon is set.
  keeper->BeginUpdate();
  other->Assign(source);
  keeper->EndUpdate();
  EXPECT_EQ(Calls(), Strings{"ThumbBarUpdateButtons"});
  // Index 2 is other, the third button, and its icon reaches the taskbar this time.
  EXPECT_EQ(LastButtonsSent().at(2).dwMask & THB_ICON, THB_ICON) << "the batch's update carries the icon";
}

TEST_F(ThumbButtonsTest, AssigningACollectionSendsOneUpdate) {
  AddButton(1);
  AddToolbar();
  // A keeper with no owner, used only to hold a collection to copy from.
  TkplButtonKeeper source(nullptr);
  for (int id : {7, 8, 9}) source.ThumbButtons()->Add()->SetId(id);

  // Replacing the whole collection is sent as one update, and the three new ids take the place of
  // the single old button.
  keeper->SetThumbButtons(source.ThumbButtons());
  EXPECT_EQ(Calls(), Strings{"ThumbBarUpdateButtons"});
  EXPECT_EQ(IdsSent(), (std::vector<UINT>{7, 8, 9}));
}

TEST_F(ThumbButtonsTest, FailedUpdateRaisesOutOfTheChangeAndKeepsTheValue) {
  auto* button = AddButton(1);
  auto* second = AddButton(2);
  AddToolbar();
  // From here every ThumbBarUpdateButtons returns E_FAIL, and the keeper turns that into an
  // EOleSysError.
  shell.taskbar.SetResult("ThumbBarUpdateButtons", E_FAIL);

  EXPECT_THROW(button->SetHint(L"kept"), vcl::EOleSysError);
  // The setter stores the value before the failed send, so the new hint stays.
  EXPECT_EQ(button->Hint(), L"kept");
  keeper->BeginUpdate();
  button->SetId(5);
  // Inside a batch the change itself does not raise; the failure comes out of the EndUpdate that
  // sends.
  EXPECT_THROW(keeper->EndUpdate(), vcl::EOleSysError);

  // A removal's update runs while the button is freed: its failure goes to the application.
  RecordHandledErrors();
  // Freeing the button cannot raise, so its update's failure goes to the handled-error record and
  // the button is still removed.
  vcl::Free(second);
  EXPECT_EQ(handled, std::vector<HRESULT>{E_FAIL});
  EXPECT_EQ(keeper->ThumbButtons()->Count(), 1);
}

TEST_F(ThumbButtonsTest, DisplayNameFollowsTheIndex) {
  auto* first = AddButton(1);
  AddButton(2);
  AddButton(3);
  EXPECT_EQ(first->GetDisplayName(), L"ThumbButton0");
  // The display name is built from the current index, so moving the button to 2 renames it.
  first->SetIndex(2);
  EXPECT_EQ(first->GetDisplayName(), L"ThumbButton2");
  EXPECT_EQ(keeper->ThumbButtons()->GetOwner(), keeper.get());
}

}  // namespace
