#pragma once
// Components: owned by another component, which frees them; named; told of each other's
// removal so that no reference outlives its object.

#include "core/AliveToken.h"
#include "core/Persistent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

enum class TComponentStateFlag : std::uint8_t { csLoading, csDesigning, csDestroying };

class TComponentState {
public:
  bool Contains(TComponentStateFlag flag) const noexcept { return bits_ & Bit(flag); }
  void Include(TComponentStateFlag flag) noexcept { bits_ |= Bit(flag); }
  void Exclude(TComponentStateFlag flag) noexcept { bits_ &= ~Bit(flag); }

private:
  static constexpr unsigned Bit(TComponentStateFlag flag) noexcept {
    return 1u << static_cast<unsigned>(flag);
  }
  unsigned bits_ = 0;
};

using enum TComponentStateFlag;

enum class TOperation { opInsert, opRemove };
using enum TOperation;

// A component lives on the heap (vcl::Create, std::make_unique): freed through delete, it is
// taken apart by BeforeDestruction before any destructor runs. One destroyed in place (a local,
// a member) is taken apart only by its TComponent destructor, after its derived parts.
class TComponent : public TPersistent {
  VCL_CLASS(TComponent, TPersistent)
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const noexcept { return owner_; }
  TPersistent* GetOwner() const override { return owner_; }

  int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;
  // The owned component of that name, letter case aside; null when there is none.
  TComponent* FindComponent(std::wstring_view name) const;

  const std::wstring& Name() const noexcept { return name_; }
  // A valid identifier (or empty), unique among the owner's components.
  virtual void SetName(const std::wstring& name);

  TComponentState ComponentState() const noexcept { return state_; }
  bool IsLoading() const noexcept { return state_.Contains(csLoading); }
  bool IsDesigning() const noexcept { return state_.Contains(csDesigning); }
  bool IsDestroying() const noexcept { return state_.Contains(csDestroying); }
  // Taken before raising an event whose handler may free this component.
  TAliveWatch WatchAlive() const { return alive_.Watch(); }

  // Design mode, set on this component and everything it owns.
  void SetDesigning(bool designing);

  // Asks to be told through Notification(this, opRemove) when `component` is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  // Loading: the form reader marks a component, sets its properties, then calls Loaded.
  void BeginLoading() { state_.Include(csLoading); }
  virtual void Loaded();
  // Clears the mark without Loaded: after Loaded, and when a read fails.
  void EndLoading() noexcept { state_.Exclude(csLoading); }

  // The component this one is shown in (a control's parent); null for plain components.
  // The form reader sets it from the nesting of the stored blocks, the writer nests by it.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* /*parent*/) {}

  // Published: Name (stored in the block header, not as a property).
  static void DeclarePublished(TPublishedTable& table);

protected:
  // Told of components inserted into or removed from the owner, and of the destruction of
  // components this one asked to hear about. Overrides call the base.
  virtual void Notification(TComponent* component, TOperation operation);
  // Before any destructor runs: marks the component destroying, tells the components that
  // asked, frees the owned ones and leaves the owner, all while this one is whole.
  void BeforeDestruction() noexcept override;

private:
  void DestroyComponents();
  void ValidateName(const std::wstring& name) const;

  TComponent* owner_ = nullptr;
  std::wstring name_;
  TComponentState state_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  TAliveToken alive_;
};

// Frees a component (or any framework object) that its owner would otherwise free later.
void Free(TObject* object);

[[noreturn]] void OwnerRequired();

// Creates a component owned by `owner`, which frees it. A component without an owner
// belongs to whoever made it: hold it in a std::unique_ptr instead.
template <class T, class... Args>
T* Create(TComponent* owner, Args&&... args) {
  if (!owner) OwnerRequired();
  return new T(owner, std::forward<Args>(args)...);
}

}  // namespace vcl
