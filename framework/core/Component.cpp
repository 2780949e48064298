/*
 * Components form an ownership tree. InsertComponent and RemoveComponent keep owner_ and the
 * owner's components_ in step and announce each change through Notification, which the owner
 * passes down to the components it owns. FreeNotification links two components both ways, so
 * whichever is destroyed first tells the other. BeforeDestruction marks the component destroying,
 * tells the linked components, frees the owned ones last first and then leaves the owner. The
 * destructor runs it only if the component is not yet marked destroying.
 */
#include "core/Component.h"

#include "core/Exceptions.h"
#include "core/Published.h"

#include <algorithm>
#include <cwctype>

namespace vcl {

namespace {

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

bool IsIdentifier(std::wstring_view name) {
  // Only ASCII letters and underscore may start a name; the c < 128 test keeps iswalpha from
  // accepting other letters.
  auto isStart = [](wchar_t c) { return c == L'_' || (c < 128 && std::iswalpha(c)); };
  auto isPart = [&](wchar_t c) { return isStart(c) || (c >= L'0' && c <= L'9'); };
  // For example, "Button1" and "_x" pass, while "1Button", "" and "My Button" fail.
  return !name.empty() && isStart(name.front()) && std::all_of(name.begin() + 1, name.end(), isPart);
}

}  // namespace

void OwnerRequired() {
  throw EComponentError(L"A component made without an owner belongs to its maker: use std::make_unique");
}

void Free(TObject* object) { delete object; }

TComponent::TComponent(TComponent* owner) {
  if (owner) {
    // A component made by a designing owner starts in design mode too.
    if (owner->IsDesigning()) state_.Include(csDesigning);
    // At this point name_ is still empty, so the name-clash check in InsertComponent passes.
    owner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  // When the component was freed through delete, it is already marked destroying. One destroyed in
  // place runs the qualified TComponent version here.
  if (!IsDestroying()) TComponent::BeforeDestruction();
}

void TComponent::BeforeDestruction() noexcept {
  state_.Include(csDestroying);
  // Tell everyone who holds a reference to this component, then forget them.
  while (!freeNotifies_.empty()) {
    // Each link is popped and unlinked on both sides before Notification runs, so each linked
    // component is told once and the loop always shrinks.
    TComponent* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    std::erase(other->freeNotifies_, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  // The owner's RemoveComponent tells the owner and its other components with opRemove.
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // The last one first; each removes itself from this list as it goes.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // The component is removed before it is deleted, so owner_ is already null and its own
    // BeforeDestruction does not try to leave again.
    RemoveComponent(last);
    delete last;
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) ListIndexError(index);
  return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::wstring_view name) const {
  // An empty name never matches, so unnamed components never clash.
  if (name.empty()) return nullptr;
  for (TComponent* component : components_)
    if (SameName(component->name_, name)) return component;
  return nullptr;
}

void TComponent::ValidateName(const std::wstring& name) const {
  if (name.empty()) return;
  if (!IsIdentifier(name))
    throw EComponentError(L"\"" + name + L"\" is not a valid component name");
  if (owner_) {
    // SameName ignores letter case, so "button1" clashes with "Button1"; a component that keeps
    // its own name passes.
    TComponent* existing = owner_->FindComponent(name);
    if (existing && existing != this)
      throw EComponentError(L"A component named " + name + L" already exists");
  }
}

void TComponent::SetName(const std::wstring& name) {
  ValidateName(name);
  name_ = name;
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
  // This recurses through the whole owned tree.
  for (TComponent* component : components_) component->SetDesigning(designing);
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  // Each side is added at most once, so calling this twice still leaves one link.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
    freeNotifies_.push_back(component);
  if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
      component->freeNotifies_.end())
    component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  std::erase(freeNotifies_, component);
  std::erase(component->freeNotifies_, this);
}

void TComponent::InsertComponent(TComponent* component) {
  // The clash is refused before anything changes, so a failed insert leaves the component with its
  // old owner.
  if (!component->name_.empty() && FindComponent(component->name_))
    throw EComponentError(L"A component named " + component->name_ + L" already exists");
  // A component moved to a new owner leaves its old owner first.
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto found = std::find(components_.begin(), components_.end(), component);
  if (found == components_.end()) return;
  // Notification runs while the component is still listed and owned. The position is looked up
  // again afterwards, because Notification may change components_.
  Notification(component, opRemove);
  components_.erase(std::find(components_.begin(), components_.end(), component));
  component->owner_ = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // On removal, the link to that component is dropped both ways.
  if (operation == opRemove) RemoveFreeNotification(component);
  // Pass it on to the owned components, the last one first; a handler may free some.
  for (std::size_t i = components_.size(); i-- > 0;) {
    if (i >= components_.size()) continue;
    // A component is not told of its own insertion or removal.
    if (components_[i] != component) components_[i]->Notification(component, operation);
  }
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::DeclarePublished(TPublishedTable& table) {
  // NotStored keeps Name out of the stored properties.
  table.Property(L"Name", &TComponent::Name, &TComponent::SetName).NotStored();
}

}  // namespace vcl
