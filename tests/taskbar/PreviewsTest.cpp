/*
 * Drives the preview provider against the recording shell. It checks which window the provider
 * serves in each mode and the attribute and message-filter calls made on activation and
 * deactivation. It also checks how thumbnail and live-preview requests are answered and what
 * becomes of the bitmaps the handlers return. The fixture's recorder sits first on the application
 * window, so whatever a hook passes on shows up there, and TPreviewsForm logs what reaches the
 * form's own procedure; an answered request must reach neither. Later groups cover re-created
 * windows, a moving button, failing or missing DWM entry points, destruction order and design
 * mode.
 */
#include "PreviewsFixture.h"

#include "RecordingWindow.h"

#include "core/Exceptions.h"

#include <algorithm>

using namespace kpl;
using kpltest::Attribute;
using kpltest::EntryPointCall;
using kpltest::IsDeleted;
using kpltest::MakeBitmap;
using kpltest::PreviewsTest;

namespace {

// Shorthands for the two DWM requests the provider answers; these are also the two messages it
// lets through the filter of each hooked window.
constexpr UINT kThumbnail = WM_DWMSENDICONICTHUMBNAIL;
constexpr UINT kLivePreview = WM_DWMSENDICONICLIVEPREVIEWBITMAP;

using AttributeList = std::vector<Attribute>;

// --- modes and attributes ----------------------------------------------------------------------

class PreviewsModeTest : public PreviewsTest {
protected:
  // Activates and deactivates `provider` on `formWindow`, checking the windows it serves.
  void ExpectServes(TkplTaskbarPreviews* provider, HWND formWindow, bool applicationMode) {
    shell.ClearCalls();
    provider->SetActive(true);
    ASSERT_TRUE(provider->Active());
    EXPECT_EQ(provider->ApplicationWindowMode(), applicationMode);
    // In application-window mode the target is the application window. The form's window still
    // gets attributes and filters, because live previews are asked of it.
    const HWND target = applicationMode ? AppWindow() : formWindow;
    EXPECT_EQ(provider->TargetWindow(), target);

    // Expected order in application mode: 7 and 10 on the application window, 7 and 10 on the
    // form, then 11 set to 1 on the application window and then on the form. In form mode only the
    // target's three calls appear.
    AttributeList on{{target, 7, 1}, {target, 10, 1}};
    if (applicationMode) on.insert(on.end(), {{formWindow, 7, 1}, {formWindow, 10, 1}});
    on.push_back({target, 11, 1});
    if (applicationMode) on.push_back({formWindow, 11, 1});
    EXPECT_EQ(Attributes(), on);

    // The two requests are let in on each hooked window alone, never process-wide.
    std::vector<std::pair<HWND, UINT>> allowed;
    for (const EntryPointCall& call : shell.CallsOf("ChangeWindowMessageFilterEx")) {
      allowed.emplace_back(call.window, call.message);
      EXPECT_EQ(call.action, static_cast<DWORD>(MSGFLT_ALLOW));
      EXPECT_FALSE(call.hasFilterStruct);
    }
    // The form window's two filters come first, followed in application mode by the application
    // window's. Both the order and the content are compared.
    std::vector<std::pair<HWND, UINT>> expectedAllowed{{formWindow, kThumbnail}, {formWindow, kLivePreview}};
    if (applicationMode) expectedAllowed.insert(expectedAllowed.end(), {{target, kThumbnail}, {target, kLivePreview}});
    EXPECT_EQ(allowed, expectedAllowed);

    shell.ClearCalls();
    provider->SetActive(true);
    EXPECT_TRUE(shell.entryCalls.empty()) << "writing the current value does nothing";

    // Deactivation sets 7 and 10 back to 0 on the same windows in the same order. The count check
    // shows it makes no other entry-point call, so attribute 11 and the message filters stay as
    // activation left them.
    provider->SetActive(false);
    AttributeList off{{target, 7, 0}, {target, 10, 0}};
    if (applicationMode) off.insert(off.end(), {{formWindow, 7, 0}, {formWindow, 10, 0}});
    EXPECT_EQ(Attributes(), off) << "peek is left as it was";
    EXPECT_EQ(shell.entryCalls.size(), off.size());
    EXPECT_EQ(provider->TargetWindow(), target) << "kept after deactivation";
  }
};

TEST_F(PreviewsModeTest, FormReadBeforeAnyMainFormServesTheApplicationWindow) {
  ExpectServes(previews, FormWindow(), true);
}

// Making the form the main form does not change the mode: its own provider still serves the
// application window.
TEST_F(PreviewsModeTest, MainFormsOwnProviderServesTheApplicationWindow) {
  auto* mainForm = vcl::Application->CreateForm<vcl::TForm>();
  ExpectServes(vcl::Create<TkplTaskbarPreviews>(mainForm), mainForm->Handle(), true);
}

// With another form as main form, the provider's form has its own button, so only the form's
// window is served.
TEST_F(PreviewsModeTest, SecondaryFormServesItsOwnWindowWhileTheApplicationWindowCarriesTheButton) {
  MakeOtherMainForm();
  ASSERT_EQ(TaskbarWindow(), AppWindow());
  ExpectServes(previews, FormWindow(), false);
}

// The claim moves the button to elsewhereForm, which leaves the provider's form in form mode.
TEST_F(PreviewsModeTest, FormServesItsOwnWindowWhenTheButtonMovedElsewhere) {
  MoveButtonElsewhere(true);
  ExpectServes(previews, FormWindow(), false);
}

// Written while inactive, CustomLiveView is only stored. Activation then sends 11 as 0, where it
// sends 1 when CustomLiveView is false.
TEST_F(PreviewsTest, CustomLiveViewIsStoredWhileInactiveAndSentWhileActive) {
  previews->SetCustomLiveView(true);
  EXPECT_TRUE(shell.entryCalls.empty());

  previews->SetActive(true);
  const HWND app = AppWindow();
  const HWND own = FormWindow();
  EXPECT_EQ(Attributes(), (AttributeList{{app, 7, 1}, {app, 10, 1}, {own, 7, 1}, {own, 10, 1}, {app, 11, 0}, {own, 11, 0}}));

  shell.ClearCalls();
  // Two writes of false send 11 as 1 once per window; the second write matches the stored value
  // and sends nothing.
  previews->SetCustomLiveView(false);
  previews->SetCustomLiveView(false);
  EXPECT_EQ(Attributes(), (AttributeList{{app, 11, 1}, {own, 11, 1}})) << "an unchanged value sends nothing";

  previews->SetActive(false);
  shell.ClearCalls();
  previews->SetCustomLiveView(true);
  EXPECT_TRUE(shell.entryCalls.empty());
  EXPECT_TRUE(previews->CustomLiveView());
}

TEST_F(PreviewsTest, InvalidatePreviewsNamesTheLastServedWindow) {
  // Returns the one window DwmInvalidateIconicBitmaps was called for, or -1 cast to a handle when
  // the count is not one, and clears the log for the next check.
  auto invalidated = [&] {
    const auto calls = shell.CallsOf("DwmInvalidateIconicBitmaps");
    shell.ClearCalls();
    return calls.size() == 1 ? calls[0].window : reinterpret_cast<HWND>(-1);
  };
  // With no activation yet, the call is still made, naming a null window.
  previews->InvalidatePreviews();
  EXPECT_EQ(invalidated(), nullptr) << "before the first activation";

  previews->SetActive(true);
  previews->InvalidatePreviews();
  EXPECT_EQ(invalidated(), AppWindow()) << "the application window only, not the form";

  // Deactivation keeps the last target, so invalidation still names the application window.
  previews->SetActive(false);
  previews->InvalidatePreviews();
  EXPECT_EQ(invalidated(), AppWindow());

  // Another main form switches the next activation to form mode, and invalidation follows to the
  // form's window.
  MakeOtherMainForm();
  previews->SetActive(true);
  previews->InvalidatePreviews();
  EXPECT_EQ(invalidated(), FormWindow());
}

// --- requests ----------------------------------------------------------------------------------

struct RequestCase {
  const char* what;
  // When false, the button is claimed for elsewhereForm, so the form serves its own window.
  bool applicationMode;
  // Chooses which window the request is sent to.
  bool toApplicationWindow;
  UINT message;
  // Whether the handler should run. In application mode a thumbnail asked of the form, or a live
  // preview asked of the application window, does not run it.
  bool raises;
  bool returnsBitmap;
  // dwmResult is what the shell returns from the hand-over call. result is the expected
  // SendMessageW value: 0 when DWM took the bitmap, 1 when it refused, got no bitmap or the
  // request was not served.
  HRESULT dwmResult;
  LRESULT result;
};

TEST_F(PreviewsTest, EachWindowAnswersItsRequestsAndDeletesEveryBitmap) {
  const RequestCase cases[] = {
      {"form mode: thumbnail DWM takes", false, false, kThumbnail, true, true, S_OK, 0},
      {"form mode: thumbnail DWM refuses", false, false, kThumbnail, true, true, E_INVALIDARG, 1},
      {"form mode: no bitmap returned", false, false, kThumbnail, true, false, S_OK, 1},
      {"form mode: live preview DWM takes", false, false, kLivePreview, true, true, S_OK, 0},
      {"form mode: live preview DWM refuses", false, false, kLivePreview, true, true, E_FAIL, 1},
      {"application mode: thumbnail at the application window", true, true, kThumbnail, true, true, S_OK, 0},
      {"application mode: thumbnail at the form", true, false, kThumbnail, false, true, S_OK, 1},
      {"application mode: live preview at the form", true, false, kLivePreview, true, true, S_OK, 0},
      {"application mode: live preview at the application window", true, true, kLivePreview, false, true, S_OK, 1},
  };
  // Each case deactivates first, so the mode chosen by the claim takes effect on the fresh
  // activation.
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.what);
    previews->SetActive(false);
    MoveButtonElsewhere(!c.applicationMode);
    previews->SetActive(true);
    ASSERT_EQ(previews->ApplicationWindowMode(), c.applicationMode);

    int raised = 0;
    HBITMAP returned = nullptr;
    previews->SetOnNeedIconicBitmap([&](vcl::TObject* sender, int, int, HBITMAP& bitmap) {
      EXPECT_EQ(sender, previews);
      EXPECT_EQ(bitmap, nullptr) << "starts empty";
      ++raised;
      if (c.returnsBitmap) bitmap = returned = MakeBitmap();
    });
    previews->SetOnNeedIconicLivePreview([&](vcl::TObject* sender, HBITMAP& bitmap, POINT& origin) {
      EXPECT_EQ(sender, previews);
      EXPECT_EQ(bitmap, nullptr) << "starts empty";
      EXPECT_EQ(origin.x, 0);
      EXPECT_EQ(origin.y, 0);
      ++raised;
      if (c.returnsBitmap) bitmap = returned = MakeBitmap();
      origin = {3, 4};
    });
    // Only this request's hand-over call gets the case's result; it goes back to S_OK at the end
    // of each case.
    const std::string function = c.message == kThumbnail ? "DwmSetIconicThumbnail" : "DwmSetIconicLivePreviewBitmap";
    shell.SetResult(function, c.dwmResult);
    shell.ClearCalls();
    form->received.clear();
    recorder->received.clear();

    const HWND window = c.toApplicationWindow ? AppWindow() : FormWindow();
    // MAKELPARAM(120, 200) asks for a thumbnail 200 wide and 120 high.
    EXPECT_EQ(Send(window, c.message, MAKELPARAM(120, 200)), c.result);
    EXPECT_EQ(raised, c.raises ? 1 : 0);
    EXPECT_EQ(form->ReceivedCount(c.message), 0) << "an answered request never reaches the form";
    EXPECT_EQ(recorder->ReceivedCount(c.message), 0) << "nor the application window's procedure";

    const auto handedOver = shell.CallsOf(function);
    // A hand-over happens only when the handler ran and returned a bitmap. DWM's answer changes
    // the returned value, not whether the call was made.
    ASSERT_EQ(handedOver.size(), c.raises && c.returnsBitmap ? 1u : 0u);
    if (!handedOver.empty()) {
      EXPECT_EQ(handedOver[0].window, window);
      EXPECT_EQ(handedOver[0].flags, 0u);
      EXPECT_EQ(handedOver[0].bitmap->width, 8);
      EXPECT_EQ(handedOver[0].bitmap->Pixel(1, 1), 0xFF336699u);
      if (c.message == kLivePreview) {
        ASSERT_TRUE(handedOver[0].origin.has_value()) << "never a null origin";
        EXPECT_EQ(handedOver[0].origin->x, 3);
        EXPECT_EQ(handedOver[0].origin->y, 4);
      }
      EXPECT_TRUE(IsDeleted(returned)) << "deleted whatever DWM answered";
    }
    shell.SetResult(function, S_OK);
  }
}

TEST_F(PreviewsTest, WithoutHandlersRequestsAreAnsweredWithOneAndOtherMessagesPassOn) {
  MakeOtherMainForm();
  previews->SetActive(true);
  shell.ClearCalls();
  EXPECT_EQ(Send(FormWindow(), kThumbnail, MAKELPARAM(10, 10)), 1);
  EXPECT_EQ(Send(FormWindow(), kLivePreview), 1);
  EXPECT_TRUE(shell.entryCalls.empty());
  EXPECT_EQ(form->ReceivedCount(kThumbnail) + form->ReceivedCount(kLivePreview), 0);

  Send(FormWindow(), WM_USER + 7);
  EXPECT_EQ(form->ReceivedCount(WM_USER + 7), 1);
}

TEST_F(PreviewsTest, ThumbnailSizeComesFromTheWordsOfLParamAsUnsignedValues) {
  struct Case {
    LPARAM lParam;
    int width;
    int height;
  };
  // Width is the high word and height the low word, each read unsigned, with bits above 32
  // dropped. For example, MAKELPARAM(0x8000, 1) gives width 1 and height 32768, and
  // 0xFFFFFFFF00010002 gives width 1 and height 2.
  const Case cases[] = {
      {MAKELPARAM(120, 200), 200, 120},
      {MAKELPARAM(0xFFFF, 0xFFFF), 65535, 65535},
      {MAKELPARAM(0x8000, 1), 1, 32768},
      {static_cast<LPARAM>(0xFFFFFFFF00010002ull), 1, 2},
  };
  for (const bool applicationMode : {false, true}) {
    previews->SetActive(false);
    MoveButtonElsewhere(!applicationMode);
    previews->SetActive(true);
    std::vector<std::pair<int, int>> sizes;
    previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int width, int height, HBITMAP&) {
      sizes.emplace_back(width, height);
    });
    // TargetWindow is the application window in one pass and the form's window in the other.
    for (const Case& c : cases) Send(previews->TargetWindow(), kThumbnail, c.lParam);
    std::vector<std::pair<int, int>> expected;
    for (const Case& c : cases) expected.emplace_back(c.width, c.height);
    EXPECT_EQ(sizes, expected) << (applicationMode ? "application window" : "form window");
  }
}

TEST_F(PreviewsTest, HandlerExceptionGoesToTheApplicationAndTheBitmapIsStillDeleted) {
  std::vector<std::wstring> reported;
  // A throwing handler's exception does not escape SendMessageW; it reaches OnException, and both
  // a vcl::Exception and a std::runtime_error arrive with their text.
  vcl::Application->SetOnException([&](vcl::TObject*, const vcl::Exception& error) {
    reported.push_back(error.Message());
  });
  HBITMAP returned = nullptr;
  previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int, int, HBITMAP& bitmap) {
    bitmap = returned = MakeBitmap();
    throw vcl::Exception(L"thumbnail failed");
  });
  previews->SetOnNeedIconicLivePreview([&](vcl::TObject*, HBITMAP& bitmap, POINT&) {
    bitmap = returned = MakeBitmap();
    throw std::runtime_error("preview failed");
  });
  previews->SetActive(true);
  shell.ClearCalls();

  EXPECT_EQ(Send(AppWindow(), kThumbnail, MAKELPARAM(100, 100)), 1) << "not 0: nothing was delivered";
  EXPECT_TRUE(IsDeleted(returned));
  EXPECT_EQ(Send(FormWindow(), kLivePreview), 1);
  EXPECT_TRUE(IsDeleted(returned));

  EXPECT_EQ(reported, (std::vector<std::wstring>{L"thumbnail failed", L"preview failed"}));
  EXPECT_TRUE(shell.CallsOf("DwmSetIconicThumbnail").empty());
  EXPECT_TRUE(shell.CallsOf("DwmSetIconicLivePreviewBitmap").empty());
  // A failed request is still consumed: neither the application window's procedure nor the form's
  // sees it.
  EXPECT_EQ(recorder->ReceivedCount(kThumbnail), 0);
  EXPECT_EQ(form->ReceivedCount(kLivePreview), 0);
}

// A handler may free the provider or the form it sits on; the request is still answered and
// the hooks that stay behind never call into the freed provider.
TEST_F(PreviewsTest, HandlerMayFreeTheProviderOrItsForm) {
  struct Case {
    const char* what;
    bool freesForm;
    bool applicationMode;
    UINT message;
  };
  const Case cases[] = {
      {"provider, thumbnail at the application window", false, true, kThumbnail},
      {"provider, live preview at the form", false, true, kLivePreview},
      {"provider, thumbnail at its own form", false, false, kThumbnail},
      {"form, thumbnail at the application window", true, true, kThumbnail},
      {"form, live preview at the form", true, true, kLivePreview},
      {"form, thumbnail at the form", true, false, kThumbnail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that freed the form leaves the pointer empty, so a new form is made. Otherwise the
    // old form is reused with a new provider, the previous one having been freed.
    if (!form) form = std::make_unique<kpltest::TPreviewsForm>(nullptr);
    auto* provider = vcl::Create<TkplTaskbarPreviews>(form.get());
    MoveButtonElsewhere(!c.applicationMode);
    provider->SetActive(true);
    const HWND formWindow = FormWindow();

    HBITMAP returned = nullptr;
    // The bitmap is assigned before the free, so the hand-over and the deletion after the handler
    // returns still have it.
    auto freeAndReturn = [&](HBITMAP& bitmap) {
      bitmap = returned = MakeBitmap();
      if (c.freesForm)
        form.reset();
      else
        vcl::Free(provider);
    };
    // Copies of freeAndReturn, which refers to this iteration's locals, so the handlers can reach
    // the form and the provider that they free.
    provider->SetOnNeedIconicBitmap([=](vcl::TObject*, int, int, HBITMAP& bitmap) { freeAndReturn(bitmap); });
    provider->SetOnNeedIconicLivePreview([=](vcl::TObject*, HBITMAP& bitmap, POINT&) { freeAndReturn(bitmap); });
    shell.ClearCalls();

    // Thumbnails in application mode go to the application window; every other case sends to the
    // form's window. That window is saved beforehand because the form may be gone after the send.
    const HWND window = c.message == kThumbnail && c.applicationMode ? AppWindow() : formWindow;
    EXPECT_EQ(Send(window, c.message, MAKELPARAM(50, 50)), 0);
    EXPECT_TRUE(IsDeleted(returned));
    const auto handedOver =
        shell.CallsOf(c.message == kThumbnail ? "DwmSetIconicThumbnail" : "DwmSetIconicLivePreviewBitmap");
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].window, window);
    // form is null only in the cases that freed it.
    EXPECT_EQ(form == nullptr, c.freesForm);

    // What is left of the chains passes every message on.
    recorder->received.clear();
    EXPECT_EQ(Send(AppWindow(), kThumbnail, MAKELPARAM(50, 50)), 0);
    EXPECT_EQ(Send(AppWindow(), kLivePreview), 0);
    EXPECT_EQ(recorder->received, (std::vector<UINT>{kThumbnail, kLivePreview}));
    if (form) {
      form->received.clear();
      // Sent only while the form still exists; its own procedure then receives the thumbnail
      // request.
      Send(formWindow, kThumbnail, MAKELPARAM(50, 50));
      EXPECT_EQ(form->ReceivedCount(kThumbnail), 1);
    }
  }
}

// --- re-created windows ------------------------------------------------------------------------

TEST_F(PreviewsTest, FormWindowMadeAgainIsServedLikeTheOldOne) {
  // Each pass destroys the form's window and makes it again while the provider stays active. The
  // new window must get the same three attributes and both message filters in either mode.
  for (const bool applicationMode : {true, false}) {
    SCOPED_TRACE(applicationMode ? "application-window mode" : "the form's own button");
    previews->SetActive(false);
    MoveButtonElsewhere(!applicationMode);
    previews->SetActive(true);
    int thumbnails = 0;
    int livePreviews = 0;
    previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int, int, HBITMAP& bitmap) {
      ++thumbnails;
      bitmap = MakeBitmap();
    });
    previews->SetOnNeedIconicLivePreview([&](vcl::TObject*, HBITMAP& bitmap, POINT&) {
      ++livePreviews;
      bitmap = MakeBitmap();
    });
    const HWND old = FormWindow();
    form->DestroyHandle();
    shell.ClearCalls();
    // HandleNeeded makes the new window, and the set-up for it is what the calls logged after
    // ClearCalls show.
    form->HandleNeeded();
    const HWND renewed = FormWindow();
    ASSERT_NE(renewed, old);

    const HWND target = applicationMode ? AppWindow() : renewed;
    EXPECT_EQ(previews->TargetWindow(), target);
    EXPECT_EQ(previews->ApplicationWindowMode(), applicationMode);
    AttributeList on{{renewed, 7, 1}, {renewed, 10, 1}, {renewed, 11, 1}};
    // Checked for presence, not as an exact list, so other calls logged while the window was
    // re-created do not fail it.
    for (const Attribute& attribute : on) {
      const auto attributes = Attributes();
      EXPECT_NE(std::find(attributes.begin(), attributes.end(), attribute), attributes.end()) << attribute;
    }
    std::vector<UINT> allowed;
    for (const EntryPointCall& call : shell.CallsOf("ChangeWindowMessageFilterEx"))
      if (call.window == renewed) allowed.push_back(call.message);
    EXPECT_EQ(allowed, (std::vector<UINT>{kThumbnail, kLivePreview}));

    shell.ClearCalls();
    // In both passes the thumbnail goes to the target, while the live preview goes to the renewed
    // form window.
    EXPECT_EQ(Send(target, kThumbnail, MAKELPARAM(50, 50)), 0);
    EXPECT_EQ(Send(renewed, kLivePreview), 0);
    EXPECT_EQ(thumbnails, 1);
    EXPECT_EQ(livePreviews, 1);
    ASSERT_EQ(shell.CallsOf("DwmSetIconicThumbnail").size(), 1u);
    EXPECT_EQ(shell.CallsOf("DwmSetIconicThumbnail")[0].window, target);
    ASSERT_EQ(shell.CallsOf("DwmSetIconicLivePreviewBitmap").size(), 1u);
    EXPECT_EQ(shell.CallsOf("DwmSetIconicLivePreviewBitmap")[0].window, renewed);
    // A click (a plain command) still reaches the new window's own procedure.
    form->received.clear();
    SendMessageW(renewed, WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED), 0);
    EXPECT_EQ(form->ReceivedCount(WM_COMMAND), 1);
  }
}

TEST_F(PreviewsTest, ProviderFollowsTheButtonWhenItMoves) {
  previews->SetActive(true);
  ASSERT_TRUE(previews->ApplicationWindowMode());
  shell.ClearCalls();

  MoveButtonElsewhere(true);
  EXPECT_FALSE(previews->ApplicationWindowMode()) << "the form shows its own button now";
  EXPECT_EQ(previews->TargetWindow(), FormWindow());
  // Moving the button switches the active provider to form mode at once. 7 and 10 are set to 0 on
  // the application window, then 7, 10 and 11 to 1 on the form, with no new activation.
  EXPECT_EQ(Attributes(), (AttributeList{{AppWindow(), 7, 0}, {AppWindow(), 10, 0}, {FormWindow(), 7, 1},
                                         {FormWindow(), 10, 1}, {FormWindow(), 11, 1}}))
      << "the application window is left, the form served";
  int thumbnails = 0;
  previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int, int, HBITMAP&) { ++thumbnails; });
  // Sent without lParam, since only whether a handler runs matters here.
  Send(AppWindow(), kThumbnail);
  EXPECT_EQ(recorder->ReceivedCount(kThumbnail), 1) << "no longer hooked";
  Send(FormWindow(), kThumbnail);
  EXPECT_EQ(thumbnails, 1);

  // Releasing the claim brings the button back, and the provider again serves the application
  // window.
  MoveButtonElsewhere(false);
  EXPECT_TRUE(previews->ApplicationWindowMode());
  Send(AppWindow(), kThumbnail);
  EXPECT_EQ(thumbnails, 2);
}

// --- failures and life cycle -------------------------------------------------------------------

TEST_F(PreviewsTest, FailingAttributeCallLeavesTheFlagAndNothingHooked) {
  int thumbnails = 0;
  previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int, int, HBITMAP&) { ++thumbnails; });
  shell.SetResult("DwmSetWindowAttribute", E_ACCESSDENIED);

  // Every DwmSetWindowAttribute call fails, so activation stops after its first call and reports
  // the HRESULT as an EOleSysError.
  try {
    previews->SetActive(true);
    ADD_FAILURE() << "activation did not fail";
  } catch (const vcl::EOleSysError& error) {
    EXPECT_EQ(error.ErrorCode(), E_ACCESSDENIED);
  }
  EXPECT_FALSE(previews->Active());
  EXPECT_EQ(Attributes().size(), 1u) << "nothing after the failing call";
  Send(AppWindow(), kThumbnail);
  EXPECT_EQ(thumbnails, 0) << "the hooks are taken back";
  EXPECT_EQ(previews->TargetWindow(), nullptr) << "as before the activation";

  // The button moved away meanwhile: the next activation serves the form alone.
  MoveButtonElsewhere(true);
  shell.SetResult("DwmSetWindowAttribute", S_OK);
  previews->SetActive(true);
  EXPECT_TRUE(previews->Active());
  Send(AppWindow(), kThumbnail);
  Send(FormWindow(), kThumbnail);
  // Only the form's request runs the handler. The application window's request reaches the
  // recorder, as did the one sent after the failed activation, which makes two.
  EXPECT_EQ(thumbnails, 1);
  EXPECT_EQ(recorder->ReceivedCount(kThumbnail), 2);

  // Deactivation: the hooks are gone before the failing call, the flag stays.
  shell.SetResult("DwmSetWindowAttribute", E_FAIL);
  EXPECT_THROW(previews->SetActive(false), vcl::EOleSysError);
  EXPECT_TRUE(previews->Active());
  // The form's procedure gets the request, so the hook is already gone while Active still reads
  // true.
  Send(FormWindow(), kThumbnail);
  EXPECT_EQ(thumbnails, 1);
  EXPECT_EQ(form->ReceivedCount(kThumbnail), 1);

  shell.SetResult("DwmSetWindowAttribute", S_OK);
  shell.ClearCalls();
  previews->SetActive(false);
  EXPECT_FALSE(previews->Active());
  // Once the call succeeds again, deactivation touches only the form's window and sets 7 and 10 to
  // 0.
  EXPECT_EQ(Attributes(), (AttributeList{{FormWindow(), 7, 0}, {FormWindow(), 10, 0}}));
}

TEST_F(PreviewsTest, EachWindowGetsItsOwnProcedureBackWhicheverComponentGoesFirst) {
  // Each pass takes one component off the shared application window first. It checks that the
  // other still handles its own messages, and that once both are off every message reaches the
  // recorder and the form.
  for (const bool previewsFirst : {true, false}) {
    SCOPED_TRACE(previewsFirst ? "provider deactivated first" : "button manager deactivated first");
    auto keeper = std::make_unique<TkplButtonKeeper>(nullptr);
    // Id 5 matches the button id in the WM_COMMAND click sent below.
    keeper->ThumbButtons()->Add()->SetId(5);
    int clicks = 0;
    keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
    int thumbnails = 0;
    previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int, int, HBITMAP&) { ++thumbnails; });
    // As the stored demo form does: the manager first, so the provider's hook sits in front.
    keeper->SetActive(true);
    previews->SetActive(true);
    recorder->received.clear();

    auto click = [&] { return SendMessageW(AppWindow(), WM_COMMAND, MAKEWPARAM(5, THBN_CLICKED), 0); };
    click();
    Send(AppWindow(), kThumbnail);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(thumbnails, 1);
    EXPECT_EQ(recorder->received, std::vector<UINT>{WM_COMMAND}) << "clicks pass on, answered requests do not";

    if (previewsFirst) {
      previews->SetActive(false);
      click();
      EXPECT_EQ(clicks, 2) << "the manager keeps its clicks";
      keeper->SetActive(false);
    } else {
      keeper->SetActive(false);
      Send(AppWindow(), kThumbnail);
      EXPECT_EQ(thumbnails, 2) << "the provider keeps its requests";
      previews->SetActive(false);
    }

    recorder->received.clear();
    form->received.clear();
    const int clicksBefore = clicks;
    const int thumbnailsBefore = thumbnails;
    click();
    Send(AppWindow(), kThumbnail);
    Send(FormWindow(), kLivePreview);
    EXPECT_EQ(clicks, clicksBefore);
    EXPECT_EQ(thumbnails, thumbnailsBefore);
    // With both off, the click and the thumbnail request reach the recorder in the order sent, and
    // the live preview reaches the form's procedure.
    EXPECT_EQ(recorder->received, (std::vector<UINT>{WM_COMMAND, kThumbnail}));
    EXPECT_EQ(form->ReceivedCount(kLivePreview), 1);
  }
}

TEST_F(PreviewsTest, DestroyingAnActiveProviderTakesItsHooksBackAndMakesNoCall) {
  int requests = 0;
  previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int, int, HBITMAP&) { ++requests; });
  previews->SetActive(true);
  const HWND formWindow = FormWindow();
  shell.ClearCalls();

  // The form's window goes first, as when a form is closed and freed.
  form->DestroyHandle();
  EXPECT_FALSE(IsWindow(formWindow));
  // Freeing the provider after its form's window is gone makes no shell call at all, not even for
  // the application window it served.
  vcl::Free(previews);
  EXPECT_TRUE(shell.entryCalls.empty());
  Send(AppWindow(), kThumbnail);
  EXPECT_EQ(requests, 0);
  // The application window's hook was taken back, so the request goes on to the recorder and the
  // handler does not run.
  EXPECT_EQ(recorder->ReceivedCount(kThumbnail), 1);
}

TEST_F(PreviewsTest, OnlyAFormMayOwnTheProvider) {
  // make is called only for its exception, and the message text is compared in full.
  auto expectRefused = [](const char* what, auto make) {
    try {
      make();
      ADD_FAILURE() << what << " was accepted as the owner";
    } catch (const EkplTbrInvalidOwner& error) {
      EXPECT_EQ(error.Message(), L"This component must be placed on TCustomForm or its descendant");
    }
  };
  vcl::TComponent plain(nullptr);
  expectRefused("no owner", [] { (void)std::make_unique<TkplTaskbarPreviews>(nullptr); });
  expectRefused("a plain component", [&] { vcl::Create<TkplTaskbarPreviews>(&plain); });
  EXPECT_EQ(plain.ComponentCount(), 0) << "refused before joining the owner";
}

TEST_F(PreviewsTest, DesignModeOnlyStoresAndTouchesNoWindow) {
  form->SetDesigning(true);
  previews->SetActive(true);
  previews->SetCustomLiveView(true);
  EXPECT_TRUE(previews->Active());
  EXPECT_TRUE(previews->CustomLiveView());
  EXPECT_TRUE(shell.entryCalls.empty());
  EXPECT_FALSE(form->HandleAllocated()) << "the form's window is not even made";
  // No target is set at design time, unlike a run-time activation.
  EXPECT_EQ(previews->TargetWindow(), nullptr);
  Send(AppWindow(), kThumbnail);
  EXPECT_EQ(recorder->ReceivedCount(kThumbnail), 1) << "no hook";
  previews->SetActive(false);
  EXPECT_TRUE(shell.entryCalls.empty());
}

class PreviewsWithoutDwmTest : public PreviewsTest {
protected:
  void SetUp() override {
    // The configure step of Start runs before the units start, so the provider starts without this
    // entry point.
    Start([](kpltest::FakeShell& shell) { shell.missingExports = {"DwmSetWindowAttribute"}; });
  }
};

TEST_F(PreviewsWithoutDwmTest, ActiveStaysFalseAtRunAndDesignTime) {
  for (const bool designing : {false, true}) {
    form->SetDesigning(designing);
    // The write is dropped in both modes: Active reads false, no shell call is made and the form's
    // window is not made.
    previews->SetActive(true);
    EXPECT_FALSE(previews->Active()) << (designing ? "designing" : "running");
  }
  EXPECT_TRUE(shell.entryCalls.empty());
  EXPECT_FALSE(form->HandleAllocated());
  Send(AppWindow(), kThumbnail);
  EXPECT_EQ(recorder->ReceivedCount(kThumbnail), 1) << "no hook";
}

// A dwmapi that lacks the bitmap calls: the requests are answered as unserved, never by a call
// through a null entry point, and the returned bitmaps are still deleted.
class PreviewsWithoutBitmapCallsTest : public PreviewsTest {
protected:
  void SetUp() override {
    Start([](kpltest::FakeShell& shell) {
      // Only the two hand-over calls are missing. The attribute calls still succeed, so activation
      // works and the requests reach the handlers.
      shell.missingExports = {"DwmSetIconicThumbnail", "DwmSetIconicLivePreviewBitmap"};
    });
  }
};

TEST_F(PreviewsWithoutBitmapCallsTest, RequestsAreAnsweredWithOneAndTheBitmapsDeleted) {
  std::vector<HBITMAP> returned;
  previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int, int, HBITMAP& bitmap) {
    returned.push_back(bitmap = MakeBitmap());
  });
  previews->SetOnNeedIconicLivePreview([&](vcl::TObject*, HBITMAP& bitmap, POINT&) {
    returned.push_back(bitmap = MakeBitmap());
  });
  previews->SetActive(true);
  // 1 is the same answer as when DWM refuses a bitmap: nothing was delivered.
  EXPECT_EQ(Send(AppWindow(), kThumbnail, MAKELPARAM(10, 10)), 1);
  EXPECT_EQ(Send(FormWindow(), kLivePreview), 1);
  ASSERT_EQ(returned.size(), 2u);
  for (HBITMAP bitmap : returned) EXPECT_TRUE(IsDeleted(bitmap));
}

}  // namespace
