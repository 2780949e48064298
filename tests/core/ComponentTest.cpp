#include "core/Component.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Records its own destruction and every notification it receives.
class TRecorder : public TComponent {
  VCL_CLASS(TRecorder, TComponent)
public:
  TRecorder(TComponent* owner, std::vector<std::wstring>* log, const wchar_t* name)
      : TComponent(owner), log_(log) {
    SetName(name);
  }
  ~TRecorder() override { log_->push_back(L"free " + Name()); }

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) log_->push_back(Name() + L" told " + component->Name());
  }

private:
  std::vector<std::wstring>* log_;
};

TEST(Component, OwnerFreesOwnedComponentsLastFirst) {
  std::vector<std::wstring> log;
  {
    TRecorder owner(nullptr, &log, L"Owner");
    Create<TRecorder>(&owner, &log, L"A");
    Create<TRecorder>(&owner, &log, L"B");
    Create<TRecorder>(&owner, &log, L"C");
    EXPECT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.FindComponent(L"b")->Name(), L"B");
    log.clear();
  }
  // Each component is taken out, and the ones still owned are told, before it is freed.
  EXPECT_EQ(log, (std::vector<std::wstring>{L"free Owner", L"B told C", L"A told C", L"free C",
                                            L"A told B", L"free B", L"free A"}));
}

TEST(Component, FreeingEarlyLeavesTheOwnerConsistent) {
  std::vector<std::wstring> log;
  TRecorder owner(nullptr, &log, L"Owner");
  auto* a = Create<TRecorder>(&owner, &log, L"A");
  Create<TRecorder>(&owner, &log, L"B");
  Free(a);
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0)->Name(), L"B");
  EXPECT_EQ(owner.FindComponent(L"A"), nullptr);
  EXPECT_THROW(owner.Components(1), EListError);
}

TEST(Component, FreeNotificationIsSentOnceAndForgotten) {
  std::vector<std::wstring> log;
  auto watcher = std::make_unique<TRecorder>(nullptr, &log, L"Watcher");
  auto watched = std::make_unique<TRecorder>(nullptr, &log, L"Watched");
  auto other = std::make_unique<TRecorder>(nullptr, &log, L"Other");
  watcher->FreeNotification(watched.get());
  watcher->FreeNotification(watched.get());  // asking twice still tells once
  watcher->FreeNotification(other.get());
  watcher->RemoveFreeNotification(other.get());

  watched.reset();
  other.reset();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"free Watched", L"Watcher told Watched", L"free Other"}));

  // The watcher forgot the freed component: freeing the watcher touches nothing that is gone.
  log.clear();
  watcher.reset();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"free Watcher"}));
}

TEST(Component, NotificationReachesAWatcherBeingToldAboutItsWatcher) {
  // Both sides asked: whichever goes first tells the other, and the other forgets it.
  std::vector<std::wstring> log;
  auto left = std::make_unique<TRecorder>(nullptr, &log, L"Left");
  auto right = std::make_unique<TRecorder>(nullptr, &log, L"Right");
  left->FreeNotification(right.get());
  right->FreeNotification(left.get());
  left.reset();
  right.reset();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"free Left", L"Right told Left", L"free Right"}));
}

TEST(Component, NamesAreIdentifiersUniqueUnderOneOwner) {
  std::vector<std::wstring> log;
  TRecorder owner(nullptr, &log, L"Owner");
  auto* a = Create<TRecorder>(&owner, &log, L"Button1");
  EXPECT_THROW(Create<TRecorder>(&owner, &log, L"BUTTON1"), EComponentError);
  EXPECT_EQ(owner.ComponentCount(), 1);  // the refused one did not stay registered
  EXPECT_THROW(a->SetName(L"1Button"), EComponentError);
  EXPECT_THROW(a->SetName(L"has space"), EComponentError);
  a->SetName(L"Button1");  // its own name again is fine
  a->SetName(L"");
  EXPECT_EQ(a->Name(), L"");
}

TEST(Component, DesigningPassesToOwnedAndNewComponents) {
  std::vector<std::wstring> log;
  TRecorder owner(nullptr, &log, L"Owner");
  auto* before = Create<TRecorder>(&owner, &log, L"Before");
  owner.SetDesigning(true);
  auto* after = Create<TRecorder>(&owner, &log, L"After");
  EXPECT_TRUE(before->IsDesigning());
  EXPECT_TRUE(after->IsDesigning());
  EXPECT_FALSE(after->IsLoading());
  after->BeginLoading();
  EXPECT_TRUE(after->IsLoading());
  after->Loaded();
  EXPECT_FALSE(after->IsLoading());
}

TEST(Component, CreateRefusesANullOwner) {
  std::vector<std::wstring> log;
  EXPECT_THROW(Create<TRecorder>(nullptr, &log, L"Orphan"), EComponentError);
  EXPECT_TRUE(log.empty());
}

}  // namespace
