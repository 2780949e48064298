/*
 * Tests of the global Application object, each with the fixture's fresh unit scope and its
 * recorded exception messages. They cover the application window and main form, the order of form
 * reading and OnCreate in CreateForm, and how exceptions from form events, hooked window
 * procedures and timers reach OnException. They also cover closing and window state for main and
 * secondary forms, and TApplicationEvents taking over exceptions. Each test drives the real
 * message queue through Run, ProcessMessages or the fixture's PumpUntil, then checks the result
 * with plain Win32 calls.
 */
#include "ApplicationFixture.h"
#include "forms/ApplicationEvents.h"
#include "forms/Timer.h"
#include "graphics/Icon.h"
#include "windows/WindowHook.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;

namespace {

using ApplicationTest = ApplicationFixture;

// The application window exists before any form. The first CreateForm sets MainForm, later ones
// leave it alone, and freeing the main form sets MainForm back to null.
TEST_F(ApplicationTest, WindowExistsBeforeAnyFormAndTheFirstFormBecomesMain) {
  ASSERT_NE(Application, nullptr);
  HWND window = Application->Handle();
  ASSERT_TRUE(IsWindow(window));
  wchar_t className[32]{};
  GetClassNameW(window, className, 32);
  EXPECT_STREQ(className, L"TApplication");
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_FALSE(Application->Icon()->Empty());

  TForm* first = Application->CreateForm<TForm>();
  EXPECT_EQ(Application->MainForm(), first);
  TForm* second = Application->CreateForm<TForm>();
  EXPECT_EQ(Application->MainForm(), first);
  EXPECT_EQ(second->Owner(), Application);
  EXPECT_EQ(GetWindow(first->Handle(), GW_OWNER), window) << "forms are owned by the application window";

  Free(first);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, TitleIsTheApplicationWindowText) {
  // A Cyrillic title checks that the text passes through the wide-character window API unchanged.
  // The 32-character buffer is ample for it.
  Application->SetTitle(L"Заголовок");
  wchar_t text[32]{};
  GetWindowTextW(Application->Handle(), text, 32);
  EXPECT_STREQ(text, L"Заголовок");
}

// A form that builds a child in its constructor and checks it in OnCreate.
class TBuiltForm : public TForm {
  VCL_CLASS(TBuiltForm, TForm)
public:
  explicit TBuiltForm(TComponent* owner) : TForm(owner) {
    // The child is made in the constructor, so OnCreate logging "create with child" shows that
    // OnCreate runs only after construction is complete.
    child = Create<TForm>(this);
    SetOnCreate([this](TObject*) {
      events.push_back(child ? L"create with child" : L"create without child");
      mainFormDuringCreate = Application->MainForm();
    });
  }
  TForm* child = nullptr;
  // Starts as this, so reading null afterwards proves two things: the handler ran, and it saw no
  // main form yet.
  TCustomForm* mainFormDuringCreate = this;
  // Static so that the form reader, which only receives the form, can append to the same log. The
  // test clears it first because it outlives each test.
  static inline std::vector<std::wstring> events;
};

TEST_F(ApplicationTest, CreateFormReadsTheFormThenRaisesOnCreateBeforeItBecomesMain) {
  TBuiltForm::events.clear();
  // The reader is global state. It is set back to null right after CreateForm so that later
  // CreateForm calls do not log.
  SetFormReader([](TCustomForm& form) {
    TBuiltForm::events.push_back(L"read " + form.ClassName());
  });
  auto* form = Application->CreateForm<TBuiltForm>();
  SetFormReader(nullptr);

  // Reading comes first and OnCreate second, then the form becomes main. Together with
  // mainFormDuringCreate being null, this fixes the order of the three steps.
  EXPECT_EQ(TBuiltForm::events, (std::vector<std::wstring>{L"read TBuiltForm", L"create with child"}));
  EXPECT_EQ(form->mainFormDuringCreate, nullptr);
  EXPECT_EQ(Application->MainForm(), form);
}

class TFailingForm : public TForm {
  VCL_CLASS(TFailingForm, TForm)
public:
  explicit TFailingForm(TComponent* owner) : TForm(owner) {
    SetOnCreate([](TObject*) { throw Exception(L"no create"); });
    SetOnShow([](TObject*) { throw Exception(L"no show"); });
    // OnActivate throws a standard exception rather than an Exception, and its what() text is
    // still expected in the recorded messages.
    SetOnActivate([](TObject*) { throw std::runtime_error("no activate"); });
  }
};

// As users of such a framework expect: the error is reported and the form works all the same.
TEST_F(ApplicationTest, ErrorsFromOnCreateOnShowAndOnActivateGoToTheHandlerAndTheFormIsShown) {
  auto* form = Application->CreateForm<TFailingForm>();
  ASSERT_NE(form, nullptr);
  // Only OnCreate has fired by now. Show and activation come later with Show, which must still
  // make the window visible and active.
  EXPECT_EQ(errors, std::vector<std::wstring>{L"no create"});
  EXPECT_EQ(Application->MainForm(), form);

  form->Show();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(errors, (std::vector<std::wstring>{L"no create", L"no show", L"no activate"}));
}

class TShortLivedForm : public TForm {
  VCL_CLASS(TShortLivedForm, TForm)
public:
  explicit TShortLivedForm(TComponent* owner) : TForm(owner) {
    // The form frees itself inside its own OnCreate. CreateForm must then return null, keep no
    // component and leave MainForm unset.
    SetOnCreate([this](TObject*) { Free(this); });
  }
};

TEST_F(ApplicationTest, OnCreateMayFreeItsForm) {
  EXPECT_EQ(Application->CreateForm<TShortLivedForm>(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, ExceptionInHookedWindowProcedureReachesOnExceptionAndTheLoopGoesOn) {
  TForm* form = Application->CreateForm<TForm>();
  // failing is captured by reference so that the lambda can pass every other message on through
  // its own hook with CallNext. The first two posted messages throw two different exception types,
  // and the third closes the main form, which is what ends Run.
  TWindowHook failing([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_APP) throw std::runtime_error("broken handler");
    if (message == WM_APP + 1) throw Exception(L"second failure");
    if (message == WM_APP + 2) form->Close();
    return failing.CallNext(message, wParam, lParam);
  });
  failing.Install(form->Handle());
  PostMessageW(form->Handle(), WM_APP, 0, 0);
  PostMessageW(form->Handle(), WM_APP + 1, 0, 0);
  PostMessageW(form->Handle(), WM_APP + 2, 0, 0);

  Application->Run();  // returns only if the loop got past both failures to the close

  EXPECT_EQ(errors, (std::vector<std::wstring>{L"broken handler", L"second failure"}));
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsRunAndOnCloseCanRefuse) {
  TForm* form = Application->CreateForm<TForm>();
  int asked = 0;
  // The first close is refused with caNone, so Run keeps looping. The second is accepted and ends
  // Run, which makes asked equal to 2.
  form->SetOnClose([&](TObject* sender, TCloseAction& action) {
    EXPECT_EQ(sender, form);
    if (++asked == 1) action = caNone;
  });
  PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(IsWindowVisible(form->Handle())) << "the main form's close ends the loop, it is not hidden";
}

// With the default action a secondary form is hidden. With caFree the freeing waits for a posted
// message, so the count stays at 3 (main, hidden, freed) until ProcessMessages handles it.
TEST_F(ApplicationTest, SecondaryFormHidesOrFreesItselfOnClose) {
  Application->CreateForm<TForm>();
  TForm* hidden = Application->CreateForm<TForm>();
  hidden->Show();
  hidden->Close();
  EXPECT_FALSE(hidden->Visible());
  EXPECT_FALSE(IsWindowVisible(hidden->Handle()));

  TForm* freed = Application->CreateForm<TForm>();
  freed->SetOnClose([](TObject*, TCloseAction& action) { action = caFree; });
  HWND window = freed->Handle();
  freed->Close();
  EXPECT_EQ(Application->ComponentCount(), 3) << "freed only when its message comes round";
  Application->ProcessMessages();
  EXPECT_EQ(Application->ComponentCount(), 2);
  EXPECT_FALSE(IsWindow(window));
}

// A secondary form minimises itself; the main form's minimising is the application's
// (ApplicationWindowTest).
TEST_F(ApplicationTest, WindowStateMinimisesMaximisesAndRestoresASecondaryForm) {
  // A shown main form is needed so that minimising the second form is the form's own act and not
  // the application's.
  Application->CreateForm<TForm>()->Show();
  TForm* form = Application->CreateForm<TForm>();
  form->Show();
  EXPECT_EQ(form->WindowState(), wsNormal);

  form->SetWindowState(wsMinimized);
  EXPECT_TRUE(IsIconic(form->Handle()));
  EXPECT_EQ(form->WindowState(), wsMinimized);
  EXPECT_FALSE(IsIconic(Application->Handle()));

  form->SetWindowState(wsNormal);
  EXPECT_FALSE(IsIconic(form->Handle()));
  EXPECT_EQ(form->WindowState(), wsNormal);

  form->SetWindowState(wsMaximized);
  EXPECT_TRUE(IsZoomed(form->Handle()));
  EXPECT_EQ(form->WindowState(), wsMaximized);

  // Minimising through ShowWindow rather than SetWindowState checks that WindowState reads the
  // window's actual state.
  ShowWindow(form->Handle(), SW_MINIMIZE);  // as the user would
  EXPECT_EQ(form->WindowState(), wsMinimized);
}

TEST_F(ApplicationTest, WindowStateSetBeforeShowingIsHowASecondaryFormAppears) {
  Application->CreateForm<TForm>();
  TForm* form = Application->CreateForm<TForm>();
  // Setting the state before the first Show must not show the window. Show then applies the state.
  form->SetWindowState(wsMinimized);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  form->Show();
  EXPECT_TRUE(IsIconic(form->Handle()));
}

TEST_F(ApplicationTest, OnActivateFiresOnEachActivation) {
  TForm* first = Application->CreateForm<TForm>();
  TForm* second = Application->CreateForm<TForm>();
  int firstActivations = 0;
  int secondActivations = 0;
  first->SetOnActivate([&](TObject* sender) {
    EXPECT_EQ(sender, first);
    ++firstActivations;
  });
  second->SetOnActivate([&](TObject*) { ++secondActivations; });

  // Traced counts: Show(first) gives 1/0, Show(second) gives 1/1, and reactivating first gives
  // 2/1. Every activation counts, not only the first one.
  first->Show();
  Application->ProcessMessages();
  EXPECT_EQ(firstActivations, 1);
  second->Show();
  Application->ProcessMessages();
  EXPECT_EQ(secondActivations, 1);
  SetActiveWindow(first->Handle());
  Application->ProcessMessages();
  EXPECT_EQ(firstActivations, 2);
  EXPECT_EQ(secondActivations, 1);
}

TEST_F(ApplicationTest, FormSizesAndScreenCentre) {
  TForm* form = Application->CreateForm<TForm>();
  form->SetCaption(L"Sized");
  // The client size is set before the window handle exists and must read back as stored. After
  // Show the client rect is 300 by 200, and the outer rect, which includes the frame, equals Width
  // by Height.
  form->SetClientWidth(300);
  form->SetClientHeight(200);
  EXPECT_EQ(form->ClientWidth(), 300) << "before the window exists";
  form->SetPosition(poScreenCenter);
  form->Show();

  RECT client{};
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  RECT outer{};
  GetWindowRect(form->Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, form->Width());
  EXPECT_EQ(outer.bottom - outer.top, form->Height());

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Halving with integers can differ by one between the two centres, hence the tolerance of 1.
  EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);
  wchar_t text[16]{};
  GetWindowTextW(form->Handle(), text, 16);
  EXPECT_STREQ(text, L"Sized");
}

TEST_F(ApplicationTest, TimerFiresOnTheGuiThreadWhileEnabled) {
  TForm* form = Application->CreateForm<TForm>();
  auto* timer = Create<TTimer>(form);
  // The handler disables the timer on its third tick. PumpUntil stops after 100 waits of 50 ms, so
  // a timer that never fires fails the count instead of hanging.
  timer->SetInterval(10);
  int ticks = 0;
  DWORD thread = 0;
  timer->SetOnTimer([&](TObject* sender) {
    EXPECT_EQ(sender, timer);
    thread = GetCurrentThreadId();
    if (++ticks == 3) timer->SetEnabled(false);
  });
  PumpUntil([&] { return ticks >= 3; });
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(thread, GetCurrentThreadId());

  // Disabled: no tick comes any more, however long the queue runs.
  Sleep(50);
  // The 50 ms sleep is longer than the 10 ms interval, so a timer that was still enabled would
  // have queued a tick by the time ProcessMessages runs.
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 3);
}

TEST_F(ApplicationTest, TimerExceptionGoesToOnException) {
  auto* timer = Create<TTimer>(Application);
  timer->SetInterval(5);
  timer->SetOnTimer([&](TObject*) {
    // Disabling before throwing lets exactly one message be recorded, because no second tick can
    // come before PumpUntil sees the error.
    timer->SetEnabled(false);
    throw Exception(L"tick failed");
  });
  PumpUntil([&] { return !errors.empty(); });
  EXPECT_EQ(errors, (std::vector<std::wstring>{L"tick failed"}));
}

TEST_F(ApplicationTest, ApplicationEventsTakeTheApplicationsExceptionsWhileTheyLive) {
  std::vector<std::wstring> byComponent;
  auto raise = [](const wchar_t* message) {
    Application->HandleException(std::make_exception_ptr(EInvalidOperation(message)));
  };

  // The component takes exceptions only while it exists and has a handler set. "unhandled" comes
  // before the handler is set and "later" comes after the component is freed, so both reach the
  // fixture's recorder.
  auto* events = Create<TApplicationEvents>(Application);
  raise(L"unhandled");  // no handler on the component: the application's own one
  events->SetOnException([&](TObject*, const Exception& e) { byComponent.push_back(e.Message()); });
  raise(L"boom");
  Free(events);
  raise(L"later");

  EXPECT_EQ(byComponent, (std::vector<std::wstring>{L"boom"}));
  EXPECT_EQ(errors, (std::vector<std::wstring>{L"unhandled", L"later"}));
}

}  // namespace
