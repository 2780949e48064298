/*
 * Reads a stored form holding an image list and a button manager, in running and in design mode,
 * and checks the taskbar and property-store calls the reading makes. It then checks what the
 * manager sends once the shell reports the button, that its click event reaches the handler named
 * in the form, and that the writer stores what the reader restores. The fake shell, the recording
 * window and the helpers Calls, NewButton, SendClick and StartTaskbarWindow come from KeeperTest.
 */
#include "KeeperFixture.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "graphics/ImageList.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

using namespace kpl;
using kpltest::KeeperTest;

namespace {

using Strings = std::vector<std::string>;

// The form a manager is stored on, with the handler its stored event names.
class TKeeperHost : public vcl::TComponent {
  VCL_CLASS(TKeeperHost, vcl::TComponent)
public:
  using vcl::TComponent::TComponent;
  // The published table lets the reader bind the stored OnThumbButtonClick value to this member by
  // its name.
  static void DeclarePublished(vcl::TPublishedTable& table) {
    table.Method(L"kplButtonKeeper1ThumbButtonClick", &TKeeperHost::kplButtonKeeper1ThumbButtonClick);
  }
  void kplButtonKeeper1ThumbButtonClick(vcl::TObject* sender, int buttonId) {
    clicks.emplace_back(sender, buttonId);
  }
  std::vector<std::pair<vcl::TObject*, int>> clicks;
};

// Active = True is stored before the other properties, so the manager is active while the rest is
// read.
const wchar_t kStoredForm[] = LR"(object Host: TKeeperHost
  object ImageList1: TImageList
  end
  object kplButtonKeeper1: TkplButtonKeeper
    Active = True
    ProgressValue = 40
    ProgressValueMax = 100
    ProgressState = kptpsNormal
    OverlayDescription = 'Two new'
    ThumbnailTooltip = 'Playing'
    ThumbnailClip = (10 5 110 45)
    WindowProperties.AppID = 'Kpl.Stored.Window'
    WindowProperties.RelaunchCommand = 'keeper.exe /again'
    WindowProperties.RelaunchDisplayNameResource = 'Keeper again'
    Images = ImageList1
    ThumbButtons = <
      item
        ImageIndex = 0
        Id = 7
        Hint = 'Play'
        ShowHint = True
        Flags = [kpttfDismissionClick, kpttfNoBackground]
      end
      item
        ImageIndex = -1
        Id = 8
        ShowHint = False
        Flags = []
      end>
    OnThumbButtonClick = kplButtonKeeper1ThumbButtonClick
  end
end
)";

class ButtonKeeperLoadingTest : public KeeperTest {
protected:
  void SetUp() override {
    KeeperTest::SetUp();
    // The reader creates components from their stored class names, which must be registered first.
    vcl::RegisterClasses({TKeeperHost::StaticClass(), vcl::TImageList::StaticClass()});
  }
  std::unique_ptr<TKeeperHost> Read(vcl::TReadMode mode) {
    // The reader returns the root as a generic component; the cast gives the host type, or null
    // for another class.
    auto root = vcl::ReadComponent(kStoredForm, L"stored form", mode);
    return std::unique_ptr<TKeeperHost>(dynamic_cast<TKeeperHost*>(root.release()));
  }
};

TEST_F(ButtonKeeperLoadingTest, StoredActiveManagerActivatesWhileItsFormIsRead) {
  auto host = Read(vcl::rmRunning);
  auto* manager = dynamic_cast<TkplButtonKeeper*>(host->FindComponent(L"kplButtonKeeper1"));
  ASSERT_NE(manager, nullptr);

  // Active comes first: an empty state sends nothing, and the buttons read afterwards add the
  // toolbar in one call.
  EXPECT_EQ(Calls(), (Strings{"SetProgressValue", "SetProgressValue", "SetProgressState", "SetThumbnailTooltip",
                              "SetThumbnailClip", "ThumbBarAddButtons"}));
  EXPECT_EQ(shell.taskbar.CallsOf("SetThumbnailTooltip").at(0).text, L"Playing");
  const RECT clip = shell.taskbar.CallsOf("SetThumbnailClip").at(0).clip.value();
  EXPECT_EQ((std::vector<LONG>{clip.left, clip.top, clip.right, clip.bottom}), (std::vector<LONG>{10, 5, 110, 45}));
  // The window's values are written once, with the whole form read.
  const auto writes = shell.CallsOf("IPropertyStore::SetValue");
  // Five property-store writes in all, of which the relaunch command is the second and the AppID
  // the fifth.
  ASSERT_EQ(writes.size(), 5u);
  EXPECT_EQ(writes[1].text, L"keeper.exe /again");
  EXPECT_EQ(writes[4].text, L"Kpl.Stored.Window");
  EXPECT_EQ(manager->OverlayDescription(), L"Two new") << "kept, not sent without an icon";
  const auto update = shell.taskbar.CallsOf("ThumbBarAddButtons").at(0);
  ASSERT_EQ(update.buttons.size(), 2u);
  EXPECT_EQ(update.buttons[0].iId, 7u);
  EXPECT_EQ(std::wstring(update.buttons[0].szTip), L"Play");
  EXPECT_EQ(update.buttons[0].dwFlags, THBF_DISMISSONCLICK | THBF_NOBACKGROUND);
  EXPECT_TRUE(manager->Active());
  EXPECT_EQ(manager->Images(), host->FindComponent(L"ImageList1"));

  // The shell reports the button: the complete state, the toolbar added with its images.
  shell.ClearCalls();
  // A report of the button makes the manager send its whole state again, now starting with the
  // image list.
  NewButton();
  EXPECT_EQ(Calls(), (Strings{"ThumbBarSetImageList", "ThumbBarAddButtons", "SetThumbnailTooltip", "SetThumbnailClip",
                              "SetProgressState", "SetProgressValue"}));
  // The first button has an image index and a hint, so its mask carries the bitmap and tooltip
  // bits along with the flags.
  EXPECT_EQ(shell.taskbar.Calls()[1].buttons[0].dwMask, THB_FLAGS | THB_BITMAP | THB_TOOLTIP);

  // Button 8 reaches the host's published handler, with the manager as the sender.
  SendClick(8);
  EXPECT_EQ(host->clicks, (std::vector<std::pair<vcl::TObject*, int>>{{manager, 8}}));
}

TEST_F(ButtonKeeperLoadingTest, StoredActiveManagerWithoutATaskbarWindowStillReadsItsForm) {
  // A handle that is destroyed at once is not a valid window, so the loop covers both no taskbar
  // window and a dead one.
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  for (HWND taskbarWindow : {static_cast<HWND>(nullptr), gone}) {
    StartTaskbarWindow(taskbarWindow);
    std::unique_ptr<TKeeperHost> host;
    ASSERT_NO_THROW(host = Read(vcl::rmRunning));
    auto* manager = dynamic_cast<TkplButtonKeeper*>(host->FindComponent(L"kplButtonKeeper1"));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Active());
    EXPECT_EQ(manager->ThumbButtons()->Count(), 2);
    // The recording window still has its own procedure: reading did not throw and installed no
    // hook.
    EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(kpltest::RecordingWindow::OwnProcedure()))
        << "nothing hooked";
  }
}

TEST_F(ButtonKeeperLoadingTest, FormReadInDesignModeMakesNoCall) {
  auto host = Read(vcl::rmDesigning);
  auto* manager = dynamic_cast<TkplButtonKeeper*>(host->FindComponent(L"kplButtonKeeper1"));
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->Active());
  EXPECT_EQ(manager->ThumbButtons()->Count(), 2);
  EXPECT_TRUE(Calls().empty());
  // No entry point was called either, in addition to no taskbar call.
  EXPECT_TRUE(shell.entryCalls.empty());
  SendClick(8);
  // A click raises nothing, since design mode installs no hook.
  EXPECT_TRUE(host->clicks.empty()) << "no hook in design mode";
}

TEST_F(ButtonKeeperLoadingTest, WriterStoresWhatTheReaderRestores) {
  auto host = Read(vcl::rmDesigning);
  const std::wstring written = vcl::WriteComponent(*host);
  // Ordinal properties are written even at their default value, unlike the string, icon and flag
  // properties checked below.
  EXPECT_NE(written.find(L"ProgressValueMax = 100"), std::wstring::npos) << "ordinal properties are always stored";
  EXPECT_EQ(written.find(L"OverlayIcon"), std::wstring::npos) << "an empty icon is not stored";
  EXPECT_EQ(written.find(L"Hint = ''"), std::wstring::npos) << "an empty hint is not stored";

  EXPECT_NE(written.find(L"OverlayDescription = 'Two new'"), std::wstring::npos);
  EXPECT_NE(written.find(L"ThumbnailTooltip = 'Playing'"), std::wstring::npos);
  EXPECT_NE(written.find(L"ThumbnailClip = (10 5 110 45)"), std::wstring::npos);
  EXPECT_NE(written.find(L"WindowProperties.AppID = 'Kpl.Stored.Window'"), std::wstring::npos);
  EXPECT_EQ(written.find(L"PreventPinning"), std::wstring::npos) << "defaults are not stored";

  // Written, read back and written again, the text is unchanged.
  auto again = vcl::ReadComponent(written, L"written form", vcl::rmDesigning);
  EXPECT_EQ(vcl::WriteComponent(*again), written);

  auto* manager = dynamic_cast<TkplButtonKeeper*>(host->FindComponent(L"kplButtonKeeper1"));
  ASSERT_NE(manager, nullptr);
  manager->SetOverlayDescription(L"");
  manager->SetThumbnailTooltip(L"");
  // An empty RECT stands for no clip, which the writer omits.
  manager->SetThumbnailClip({});
  manager->WindowProperties()->SetAppID(L"");
  manager->WindowProperties()->SetRelaunchCommand(L"");
  manager->WindowProperties()->SetRelaunchDisplayNameResource(L"");
  const std::wstring emptied = vcl::WriteComponent(*host);
  EXPECT_EQ(emptied.find(L"ThumbnailClip"), std::wstring::npos) << "no clip is not stored";
  EXPECT_EQ(emptied.find(L"WindowProperties"), std::wstring::npos) << "no window values, nothing stored";
  EXPECT_EQ(emptied.find(L"OverlayDescription"), std::wstring::npos) << "an empty description is not stored";
  EXPECT_EQ(emptied.find(L"ThumbnailTooltip"), std::wstring::npos) << "an empty tooltip is not stored";
}

}  // namespace
