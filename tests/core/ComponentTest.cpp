/*
 * Tests component ownership and freeing. An owner frees what it owns starting with the last one
 * created, and tells every still-owned component and itself about each removal before that
 * component is destroyed. The tests also cover free notifications between unowned components, name
 * rules, and the designing and loading flags. TRecorder logs each opRemove notification as "X told
 * Y" and its own destruction as "free X", so the tests compare the order of these entries.
 * TContainer and TContained check that owned components are all gone before a derived destructor
 * body runs.
 */
#include "core/Component.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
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
    // The name is set after the base constructor has registered the component with its owner, so
    // the owner's uniqueness check applies here and can throw out of the constructor.
    SetName(name);
  }
  ~TRecorder() override { log_->push_back(L"free " + Name()); }

protected:
  // The base notification runs first; only removals are logged, insertions are ignored.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) log_->push_back(Name() + L" told " + component->Name());
  }

private:
  std::vector<std::wstring>* log_;
};

TEST(Component, OwnerFreesOwnedComponentsLastFirstWhileItIsWhole) {
  std::vector<std::wstring> log;
  auto owner = std::make_unique<TRecorder>(nullptr, &log, L"Owner");
  Create<TRecorder>(owner.get(), &log, L"A");
  Create<TRecorder>(owner.get(), &log, L"B");
  Create<TRecorder>(owner.get(), &log, L"C");
  EXPECT_EQ(owner->ComponentCount(), 3);
  // FindComponent ignores case: "b" finds the component named "B".
  EXPECT_EQ(owner->FindComponent(L"b")->Name(), L"B");
  log.clear();
  // C goes first and is announced to B, then A, then the owner. B, and after it A, follow the same
  // way, and the owner's own destructor logs last.
  owner.reset();
  // Each component is taken out, and the ones still owned and the owner itself are told,
  // before it is freed; the owner's own destructor runs last.
  EXPECT_EQ(log, (std::vector<std::wstring>{L"B told C", L"A told C", L"Owner told C", L"free C", L"A told B",
                                            L"Owner told B", L"free B", L"Owner told A", L"free A",
                                            L"free Owner"}));
}

// A container whose children report to it as they go, the way pages tell their page control.
// Its destructor makes no first call of any kind.
class TContainer : public TComponent {
  VCL_CLASS(TContainer, TComponent)
public:
  using TComponent::TComponent;
  // Records whether the destroying state is already set and how many components are still owned
  // when this body runs. The test expects true and 0, so the owned ones were freed before it.
  ~TContainer() override {
    destroyingInDestructor = IsDestroying();
    ownedInDestructor = ComponentCount();
    whole_ = false;
  }
  // Fails the test if a child's destructor calls in after the container's own destructor body has
  // started.
  void ChildGone(TComponent* child) {
    EXPECT_TRUE(whole_) << "a child reached the destroyed part of its container";
    if (whole_) std::erase(children_, child);
  }
  void ChildMade(TComponent* child) { children_.push_back(child); }

  // Static, so the values can still be read after the container itself is gone.
  static inline bool destroyingInDestructor = false;
  static inline int ownedInDestructor = -1;

private:
  bool whole_ = true;
  std::vector<TComponent*> children_;
};

class TContained : public TComponent {
  VCL_CLASS(TContained, TComponent)
public:
  // Registers with the container on construction and reports back from its destructor, so each
  // child calls into the container while being freed.
  TContained(TComponent* owner, TContainer* container) : TComponent(owner), container_(container) {
    container_->ChildMade(this);
  }
  ~TContained() override { container_->ChildGone(this); }

private:
  TContainer* container_;
};

TEST(Component, DerivedPartsOutliveTheOwnedComponentsWithoutAFirstCall) {
  auto container = std::make_unique<TContainer>(nullptr);
  Create<TContained>(container.get(), container.get());
  Create<TContained>(container.get(), container.get());
  container.reset();
  EXPECT_TRUE(TContainer::destroyingInDestructor);
  EXPECT_EQ(TContainer::ownedInDestructor, 0);
}

TEST(Component, FreeingEarlyLeavesTheOwnerConsistent) {
  std::vector<std::wstring> log;
  TRecorder owner(nullptr, &log, L"Owner");
  auto* a = Create<TRecorder>(&owner, &log, L"A");
  Create<TRecorder>(&owner, &log, L"B");
  // Free takes the component out of its owner. The remaining one moves to index 0, lookup by the
  // old name fails, and index 1 is out of range.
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
  // Registering the same pair twice still produces a single notification, and
  // RemoveFreeNotification cancels the one for Other, so only "free Other" is logged for it.
  watcher->FreeNotification(watched.get());
  watcher->FreeNotification(watched.get());  // asking twice still tells once
  watcher->FreeNotification(other.get());
  watcher->RemoveFreeNotification(other.get());

  watched.reset();
  other.reset();
  // The watcher is told while the freed component is still whole.
  EXPECT_EQ(log, (std::vector<std::wstring>{L"Watcher told Watched", L"free Watched", L"free Other"}));

  // The watcher forgot the freed component: freeing the watcher touches nothing that is gone.
  log.clear();
  // The watcher dropped Watched when it was told, so its own destruction logs nothing but itself.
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
  // Left goes first and Right is told. Right then forgets Left, so freeing Right tells no one.
  left.reset();
  right.reset();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"Right told Left", L"free Left", L"free Right"}));
}

TEST(Component, NamesAreIdentifiersUniqueUnderOneOwner) {
  std::vector<std::wstring> log;
  TRecorder owner(nullptr, &log, L"Owner");
  auto* a = Create<TRecorder>(&owner, &log, L"Button1");
  // Names are unique ignoring case, so BUTTON1 clashes with Button1. The refused component does
  // not stay among the owner's components.
  EXPECT_THROW(Create<TRecorder>(&owner, &log, L"BUTTON1"), EComponentError);
  EXPECT_EQ(owner.ComponentCount(), 1);  // the refused one did not stay registered
  // A name must be an identifier: a leading digit or a space is refused. Setting a component's own
  // name again is allowed, and so is the empty name.
  EXPECT_THROW(a->SetName(L"1Button"), EComponentError);
  EXPECT_THROW(a->SetName(L"has space"), EComponentError);
  a->SetName(L"Button1");  // its own name again is fine
  a->SetName(L"");
  EXPECT_EQ(a->Name(), L"");
}

TEST(Component, InsertingASameNamedComponentIsRefusedAndLeavesItWithItsOwner) {
  std::vector<std::wstring> log;
  auto first = std::make_unique<TRecorder>(nullptr, &log, L"First");
  auto second = std::make_unique<TRecorder>(nullptr, &log, L"Second");
  Create<TRecorder>(first.get(), &log, L"Button1");
  auto* other = Create<TRecorder>(second.get(), &log, L"BUTTON1");

  // The refusal leaves other with its old owner, still findable there, and first keeps its single
  // component.
  EXPECT_THROW(first->InsertComponent(other), EComponentError);
  EXPECT_EQ(other->Owner(), second.get());
  EXPECT_EQ(second->FindComponent(L"button1"), other);
  EXPECT_EQ(first->ComponentCount(), 1);
}

TEST(Component, DesigningPassesToOwnedAndNewComponents) {
  std::vector<std::wstring> log;
  TRecorder owner(nullptr, &log, L"Owner");
  auto* before = Create<TRecorder>(&owner, &log, L"Before");
  // Turning designing on reaches components already owned and also ones created afterwards.
  // Loading is a separate flag, set by BeginLoading and cleared by Loaded.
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
  // The log stays empty, so no TRecorder destructor ran for the refused call.
  EXPECT_TRUE(log.empty());
}

}  // namespace
