/*
 * Reads a stored form that holds an active button manager and an active preview provider, then
 * checks which windows the provider serves and the order of the attribute calls it makes. The host
 * form publishes its three handlers by name, so the reader can bind the stored event names to
 * them. SetUp registers the host class before any read. A running read hooks windows and reaches
 * the recording shell. A designing read only stores the properties, and the text it writes back
 * must not change.
 */
#include "PreviewsFixture.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

using namespace kpl;
using kpltest::Attribute;
using kpltest::MakeBitmap;
using kpltest::PreviewsTest;

namespace {

// A form that stores a button manager and a provider, both active, as the demo's form does,
// with the handlers their stored events name.
class TPreviewsHost : public vcl::TForm {
  VCL_CLASS(TPreviewsHost, vcl::TForm)
public:
  using vcl::TForm::TForm;
  // These strings must match the OnThumbButtonClick, OnNeedIconicBitmap and
  // OnNeedIconicLivePreview values in kStoredForm, because the stored names are how those events
  // find these members.
  static void DeclarePublished(vcl::TPublishedTable& table) {
    table.Method(L"kplButtonKeeper1ThumbButtonClick", &TPreviewsHost::kplButtonKeeper1ThumbButtonClick);
    table.Method(L"kplTaskbarPreviews1NeedIconicBitmap", &TPreviewsHost::kplTaskbarPreviews1NeedIconicBitmap);
    table.Method(L"kplTaskbarPreviews1NeedIconicLivePreview",
                 &TPreviewsHost::kplTaskbarPreviews1NeedIconicLivePreview);
  }
  void kplButtonKeeper1ThumbButtonClick(vcl::TObject*, int buttonId) { events.push_back(L"click " + std::to_wstring(buttonId)); }
  // Logs the requested size as width x height, notes the sender and hands back a fresh bitmap.
  // PreviewsTest checks that the provider deletes such a bitmap once it has answered.
  void kplTaskbarPreviews1NeedIconicBitmap(vcl::TObject* Sender, int Width, int Height, HBITMAP& Bitmap) {
    events.push_back(L"thumbnail " + std::to_wstring(Width) + L"x" + std::to_wstring(Height));
    sender = Sender;
    Bitmap = MakeBitmap();
  }
  void kplTaskbarPreviews1NeedIconicLivePreview(vcl::TObject* Sender, HBITMAP& Bitmap, POINT&) {
    events.push_back(L"live preview");
    sender = Sender;
    Bitmap = MakeBitmap();
  }
  std::vector<std::wstring> events;
  vcl::TObject* sender = nullptr;
};

const wchar_t kStoredForm[] = LR"(object PreviewsHost: TPreviewsHost
  Caption = 'Previews'
  object kplButtonKeeper1: TkplButtonKeeper
    Active = True
    ProgressValue = 0
    ProgressValueMax = 100
    ProgressState = kptpsNoProgress
    ThumbButtons = <
      item
        ImageIndex = -1
        Id = 4
        ShowHint = False
        Flags = []
      end>
    OnThumbButtonClick = kplButtonKeeper1ThumbButtonClick
  end
  object kplTaskbarPreviews1: TkplTaskbarPreviews
    Active = True
    CustomLiveView = True
    OnNeedIconicBitmap = kplTaskbarPreviews1NeedIconicBitmap
    OnNeedIconicLivePreview = kplTaskbarPreviews1NeedIconicLivePreview
  end
end
)";

class PreviewsLoadingTest : public PreviewsTest {
protected:
  void SetUp() override {
    PreviewsTest::SetUp();
    // This runs after the fixture's Start, so the fixture's own form and provider already exist.
    // The reader finds TPreviewsHost by the class name in the stored text.
    vcl::RegisterClasses({TPreviewsHost::StaticClass()});
  }
  std::unique_ptr<TPreviewsHost> Read(vcl::TReadMode mode) {
    auto host = std::make_unique<TPreviewsHost>(nullptr);
    vcl::ReadRootComponent(*host, kStoredForm, L"stored form", mode);
    return host;
  }
  static TkplTaskbarPreviews* ProviderOf(const TPreviewsHost& host) {
    return dynamic_cast<TkplTaskbarPreviews*>(host.FindComponent(L"kplTaskbarPreviews1"));
  }
  // Sends a thumbnail toolbar click for button `id` to the application window, which carries the
  // taskbar button in these tests.
  LRESULT Click(UINT id) { return SendMessageW(AppWindow(), WM_COMMAND, MAKEWPARAM(id, THBN_CLICKED), 0); }
};

using AttributeList = std::vector<Attribute>;

TEST_F(PreviewsLoadingTest, MainFormReadBeforeItIsMainServesTheApplicationWindowBesideTheButtonManager) {
  auto host = Read(vcl::rmRunning);
  TkplTaskbarPreviews* provider = ProviderOf(*host);
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->Active());
  ASSERT_TRUE(provider->ApplicationWindowMode());

  // Active arrives before CustomLiveView: peek is first disallowed, then allowed again.
  const HWND app = AppWindow();
  const HWND own = host->Handle();
  // Activation sets 7 and 10 on the application window, then on the host's own window, then 11 to
  // 1 on both. Reading CustomLiveView = True then writes 11 as 0 on both, which makes eight calls
  // in all.
  EXPECT_EQ(Attributes(), (AttributeList{{app, 7, 1}, {app, 10, 1}, {own, 7, 1}, {own, 10, 1}, {app, 11, 1},
                                         {own, 11, 1}, {app, 11, 0}, {own, 11, 0}}));

  // MAKELPARAM(90, 160) puts 90 in the low word and 160 in the high word. The handler logs 160x90,
  // so the high word is the width. In this mode the thumbnail is asked of the application window
  // and the live preview of the host's own window.
  EXPECT_EQ(Send(app, WM_DWMSENDICONICTHUMBNAIL, MAKELPARAM(90, 160)), 0);
  EXPECT_EQ(Send(own, WM_DWMSENDICONICLIVEPREVIEWBITMAP), 0);
  Click(4);
  EXPECT_EQ(host->events, (std::vector<std::wstring>{L"thumbnail 160x90", L"live preview", L"click 4"}));
  EXPECT_EQ(host->sender, provider);
  EXPECT_EQ(shell.CallsOf("DwmSetIconicThumbnail").at(0).window, app);
  EXPECT_EQ(shell.CallsOf("DwmSetIconicLivePreviewBitmap").at(0).window, own);
  EXPECT_EQ(recorder->received.back(), static_cast<UINT>(WM_COMMAND)) << "the click went on to the window";
}

TEST_F(PreviewsLoadingTest, SecondaryFormReadLaterServesItsOwnWindow) {
  MakeOtherMainForm();
  auto host = Read(vcl::rmRunning);
  TkplTaskbarPreviews* provider = ProviderOf(*host);
  ASSERT_TRUE(provider->Active());
  EXPECT_FALSE(provider->ApplicationWindowMode());
  const HWND own = host->Handle();
  // With another main form, the provider serves only the host's window: the same sequence as
  // above, without the application window's calls.
  EXPECT_EQ(Attributes(), (AttributeList{{own, 7, 1}, {own, 10, 1}, {own, 11, 1}, {own, 11, 0}}));

  EXPECT_EQ(Send(own, WM_DWMSENDICONICTHUMBNAIL, MAKELPARAM(90, 160)), 0);
  // The same request sent to the unhooked application window runs no handler, so only one
  // thumbnail event appears below.
  EXPECT_EQ(Send(AppWindow(), WM_DWMSENDICONICTHUMBNAIL, MAKELPARAM(90, 160)), 0);
  Click(4);
  EXPECT_EQ(host->events, (std::vector<std::wstring>{L"thumbnail 160x90", L"click 4"}));
  EXPECT_EQ(recorder->ReceivedCount(WM_DWMSENDICONICTHUMBNAIL), 1) << "the application window is not served";
}

TEST_F(PreviewsLoadingTest, DesignModeReadStoresEverythingAndTouchesNoWindow) {
  auto host = Read(vcl::rmDesigning);
  TkplTaskbarPreviews* provider = ProviderOf(*host);
  EXPECT_TRUE(provider->Active());
  EXPECT_TRUE(provider->CustomLiveView());
  // The handler keeps its stored method name at design time, which lets the write below put it
  // back.
  EXPECT_EQ(provider->OnNeedIconicBitmap().HandlerName(), L"kplTaskbarPreviews1NeedIconicBitmap");
  EXPECT_TRUE(shell.entryCalls.empty());
  EXPECT_FALSE(host->HandleAllocated());

  // Round trip: writing, reading back in design mode and writing again must give identical text,
  // so nothing read at design time is lost or changed.
  const std::wstring written = vcl::WriteComponent(*host);
  EXPECT_NE(written.find(L"OnNeedIconicLivePreview = kplTaskbarPreviews1NeedIconicLivePreview"), std::wstring::npos);
  auto again = std::make_unique<TPreviewsHost>(nullptr);
  vcl::ReadRootComponent(*again, written, L"written form", vcl::rmDesigning);
  EXPECT_EQ(vcl::WriteComponent(*again), written);
}

}  // namespace
