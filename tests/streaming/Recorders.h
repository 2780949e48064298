/*
 * Declares the components the streaming tests read and write. TPart is a nested persistent object,
 * TRecItems is a collection of TRecItem, TRecorder is a component with a published property of
 * each kind, TRecForm is the root with handler methods and a rectangle, and TPlain is registered
 * but logs nothing. TRecorderClasses registers them for the life of a test, and Journal and Note
 * give all of them one list of entries in call order.
 */
#pragma once
// Small components that record every setter call (with the component's state at that moment),
// Loaded and destruction into one journal, so tests see the order in which the reader works.

#include "core/Collection.h"
#include "core/Component.h"
#include "core/EnumSet.h"
#include "core/Event.h"
#include "core/Published.h"
#include "core/StringList.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace recorders {

using namespace vcl;

// Returns the one journal shared by all recorders, which tests compare whole against expected
// lists.
std::vector<std::wstring>& Journal();
void Note(std::wstring entry);

// The order of the enumerators fixes their indexes into moodNames and traitNames.
enum class TMood { mdCalm, mdBusy, mdAngry };
enum class TTrait { trRed, trGreen, trBlue };
extern const TEnumInfo moodNames;
extern const TEnumInfo traitNames;

// A nested persistent object, as a font or an icon is.
class TPart : public TPersistent {
  VCL_CLASS(TPart, TPersistent)
public:
  static void DeclarePublished(TPublishedTable& table);
  int Height() const { return height_; }
  void SetHeight(int height);
  TBytes Data() const { return data_; }
  void SetData(TBytes data) { data_ = std::move(data); }
  // Serves as the stored rule for Data, so empty data is not written.
  bool HasData() const { return !data_.empty(); }

private:
  int height_ = 0;
  TBytes data_;
};

class TRecItem : public TCollectionItem {
  VCL_CLASS(TRecItem, TCollectionItem)
public:
  TRecItem(TCollection* collection, TItemCreation key) : TCollectionItem(collection, key) {}
  static void DeclarePublished(TPublishedTable& table);
  int Id() const { return id_; }
  void SetId(int id);
  std::wstring Hint() const { return hint_; }
  void SetHint(std::wstring hint) { hint_ = std::move(hint); }
  TPart* Part() const { return part_.get(); }
  // part_ is made with the item and never reset, so dereferencing it here does not meet a null
  // pointer.
  bool HasPart() const { return part_->HasData(); }

private:
  int id_ = -1;
  std::wstring hint_;
  std::unique_ptr<TPart> part_ = std::make_unique<TPart>();
};

class TRecItems : public TCollection {
  VCL_CLASS(TRecItems, TCollection)
public:
  // Tells the base collection to make its items as TRecItem, which Items(index) relies on for its
  // cast.
  TRecItems() : TCollection(TRecItem::StaticClass()) {}
  TRecItem* Items(int index) const { return static_cast<TRecItem*>(TCollection::Items(index)); }

protected:
  void Update(TCollectionItem* item) override;
};

class TRecorder : public TComponent {
  VCL_CLASS(TRecorder, TComponent)
public:
  using TPingEvent = TEvent<void(TObject* sender, int value)>;

  explicit TRecorder(TComponent* owner) : TComponent(owner) {}
  ~TRecorder() override;
  static void DeclarePublished(TPublishedTable& table);

  bool Active() const { return active_; }
  void SetActive(bool active);
  // Being a short bounds the readable range of Count to -32768 through 32767.
  short Count() const { return count_; }
  void SetCount(short count);
  TMood Mood() const { return mood_; }
  void SetMood(TMood mood);
  TEnumSet<TTrait> Traits() const { return traits_; }
  void SetTraits(TEnumSet<TTrait> traits);
  std::wstring Caption() const { return caption_; }
  void SetCaption(std::wstring caption);
  double Ratio() const { return ratio_; }
  void SetRatio(double ratio);
  // The recorder owns Part, Lines and Items for its whole life, and these getters hand out raw
  // pointers that stay valid until it is destroyed.
  TPart* Part() const { return part_.get(); }
  TStringList* Lines() const { return lines_.get(); }
  TRecItems* Items() const { return items_.get(); }
  TRecorder* Buddy() const { return buddy_; }
  void SetBuddy(TRecorder* buddy);
  const TPingEvent& OnPing() const { return onPing_; }
  void SetOnPing(TPingEvent handler);
  const TNotifyEvent& OnNotify() const { return onNotify_; }
  void SetOnNotify(TNotifyEvent handler);

  // The parent is kept apart from the owner. The reader sets it from nesting, so a component
  // written inside A gets A here while the root still owns it.
  TComponent* GetParentComponent() const override { return parent_; }
  void SetParentComponent(TComponent* parent) override { parent_ = parent; }
  void Loaded() override;

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  void Record(const std::wstring& what);

  bool active_ = false;
  short count_ = 0;
  TMood mood_ = TMood::mdCalm;
  TEnumSet<TTrait> traits_;
  std::wstring caption_;
  double ratio_ = 0;
  std::unique_ptr<TPart> part_ = std::make_unique<TPart>();
  std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
  std::unique_ptr<TRecItems> items_ = std::make_unique<TRecItems>();
  // Not owned. Notification clears it when the buddy is removed.
  TRecorder* buddy_ = nullptr;
  TPingEvent onPing_;
  TNotifyEvent onNotify_;
  TComponent* parent_ = nullptr;
};

// A form-like root that publishes handler methods.
class TRecForm : public TRecorder {
  VCL_CLASS(TRecForm, TRecorder)
public:
  using TRecorder::TRecorder;
  static void DeclarePublished(TPublishedTable& table);
  void Ping(TObject* sender, int value);
  void Notified(TObject* sender);
  // A rectangle, stored as one value.
  RECT Area() const noexcept { return area_; }
  void SetArea(const RECT& area) { area_ = area; }
  // Ping and Notified append here, so tests see which handler ran and with which sender.
  std::vector<std::wstring> calls;

private:
  RECT area_{};
};

// A registered component that is no recorder.
class TPlain : public TComponent {
  VCL_CLASS(TPlain, TComponent)
public:
  using TComponent::TComponent;
};

// Registers the recorder classes for the life of a test.
class TRecorderClasses {
public:
  // Registers TRecorder, TRecForm and TPlain and clears the journal. The destructor unregisters
  // the same three classes.
  TRecorderClasses();
  ~TRecorderClasses();
};

}  // namespace recorders
