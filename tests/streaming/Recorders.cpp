/*
 * Implements the recorder test components. Each setter stores its value, then appends one line to
 * a journal shared by the whole process. The DeclarePublished functions give the reader and writer
 * each property's name, getter, setter, default and stored rule. TRecorderClasses registers the
 * three component classes and clears the journal when it is built, and unregisters the classes
 * when it is destroyed, so each test starts with an empty journal.
 */
#include "Recorders.h"

#include "core/ClassRegistry.h"

namespace recorders {

// A function-local static, so the journal exists on first use from any test. It lives for the
// whole process and is emptied only by TRecorderClasses.
std::vector<std::wstring>& Journal() {
  static std::vector<std::wstring> journal;
  return journal;
}

void Note(std::wstring entry) { Journal().push_back(std::move(entry)); }

// Names are listed in enum order, because SetMood and SetTraits index these vectors by the enum's
// underlying value.
const TEnumInfo moodNames{L"TMood", {L"mdCalm", L"mdBusy", L"mdAngry"}};
const TEnumInfo traitNames{L"TTrait", {L"trRed", L"trGreen", L"trBlue"}};

void TPart::DeclarePublished(TPublishedTable& table) {
  // Default(0) and Stored(HasData) let the writer leave out a Height of 0 and empty Data.
  table.Property(L"Height", &TPart::Height, &TPart::SetHeight).Default(0);
  table.Property(L"Data", &TPart::Data, &TPart::SetData).Stored(&TPart::HasData);
}

void TPart::SetHeight(int height) {
  height_ = height;
  Note(L"Part.Height=" + std::to_wstring(height));
}

void TRecItem::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Id", &TRecItem::Id, &TRecItem::SetId);
  table.Property(L"Hint", &TRecItem::Hint, &TRecItem::SetHint).Default(L"");
  // Part has no setter, so the reader fills the existing TPart in place through Part.Data. The
  // item stores it only when that data is non-empty.
  table.Property(L"Part", &TRecItem::Part, nullptr).Stored(&TRecItem::HasPart);
}

void TRecItem::SetId(int id) {
  id_ = id;
  Note(L"Item.Id=" + std::to_wstring(id));
}

// item is null for a whole-collection update, which is the single call the reader's batch load
// makes, logged without "(item)".
void TRecItems::Update(TCollectionItem* item) {
  Note(L"Items.Update" + std::wstring(item ? L"(item)" : L"") + L" count=" + std::to_wstring(Count()));
}

// Logs the name on destruction, so the cleanup tests can check the order in which a failed read
// frees components.
TRecorder::~TRecorder() { Note(L"free " + Name()); }

void TRecorder::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Active", &TRecorder::Active, &TRecorder::SetActive);
  // Count is a short, so a read of 40000 falls outside -32768 to 32767 and is refused.
  table.Property(L"Count", &TRecorder::Count, &TRecorder::SetCount).Default(0);
  table.Property(L"Mood", &TRecorder::Mood, &TRecorder::SetMood, moodNames).Default(TMood::mdCalm);
  table.Property(L"Traits", &TRecorder::Traits, &TRecorder::SetTraits, traitNames);
  table.Property(L"Caption", &TRecorder::Caption, &TRecorder::SetCaption).Default(L"");
  table.Property(L"Ratio", &TRecorder::Ratio, &TRecorder::SetRatio).Default(0.0);
  // Part, Lines and Items have no setter. Their contents are read into the objects the recorder
  // already owns.
  table.Property(L"Part", &TRecorder::Part, nullptr);
  table.Property(L"Lines", &TRecorder::Lines, nullptr);
  table.Property(L"Items", &TRecorder::Items, nullptr);
  table.Property(L"Buddy", &TRecorder::Buddy, &TRecorder::SetBuddy);
  table.Property(L"OnPing", &TRecorder::OnPing, &TRecorder::SetOnPing);
  table.Property(L"OnNotify", &TRecorder::OnNotify, &TRecorder::SetOnNotify);
}

// Appends " loading" and " designing" from the component's state at the moment of the call, for
// example "A.Count=3 loading" while the reader is still filling A.
void TRecorder::Record(const std::wstring& what) {
  std::wstring flags;
  if (IsLoading()) flags += L" loading";
  if (IsDesigning()) flags += L" designing";
  Note(Name() + L"." + what + flags);
}

void TRecorder::SetActive(bool active) {
  active_ = active;
  // What an activating component would find at this moment.
  Record(std::wstring(L"Active=") + (active ? L"True" : L"False") + L" (Count " + std::to_wstring(count_) + L")");
}

void TRecorder::SetCount(short count) {
  count_ = count;
  Record(L"Count=" + std::to_wstring(count));
}

void TRecorder::SetMood(TMood mood) {
  mood_ = mood;
  // Casting the enum to size_t gives its position in moodNames, so mdAngry logs "Mood=mdAngry".
  Record(L"Mood=" + moodNames.names[static_cast<std::size_t>(mood)]);
}

void TRecorder::SetTraits(TEnumSet<TTrait> traits) {
  traits_ = traits;
  std::wstring names;
  for (std::size_t i = 0; i < traitNames.names.size(); ++i)
    if (traits.Contains(static_cast<TTrait>(i))) names += L"," + traitNames.names[i];
  Record(L"Traits=" + names);
}

void TRecorder::SetCaption(std::wstring caption) {
  caption_ = std::move(caption);
  Record(L"Caption=" + caption_);
}

void TRecorder::SetRatio(double ratio) {
  ratio_ = ratio;
  Record(L"Ratio=" + std::to_wstring(ratio));
}

// Moves the free notification from the old buddy to the new one, so that Notification can clear
// buddy_ if the buddy is destroyed first.
void TRecorder::SetBuddy(TRecorder* buddy) {
  if (buddy_) buddy_->RemoveFreeNotification(this);
  buddy_ = buddy;
  if (buddy_) buddy_->FreeNotification(this);
  Record(L"Buddy=" + (buddy ? buddy->Name() : std::wstring(L"nil")));
}

void TRecorder::SetOnPing(TPingEvent handler) {
  onPing_ = std::move(handler);
  Record(L"OnPing=" + onPing_.HandlerName());
}

void TRecorder::SetOnNotify(TNotifyEvent handler) {
  onNotify_ = std::move(handler);
  Record(L"OnNotify=" + onNotify_.HandlerName());
}

// The reader calls this once per component after the whole tree's properties are set, and the log
// line lets tests check that order.
void TRecorder::Loaded() {
  TComponent::Loaded();
  Note(L"Loaded " + Name());
}

void TRecorder::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // An opRemove for the current buddy means it is going away, so the pointer is dropped rather
  // than left dangling.
  if (operation == opRemove && component == buddy_) buddy_ = nullptr;
}

// Declares only what the form adds. Area is left out when it equals a value-initialised RECT, and
// Ping and Notified become methods that event properties can name.
void TRecForm::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Area", &TRecForm::Area, &TRecForm::SetArea).Default(RECT{});
  table.Method(L"Ping", &TRecForm::Ping);
  table.Method(L"Notified", &TRecForm::Notified);
}

void TRecForm::Ping(TObject* sender, int value) {
  // The sender is cast to TComponent to read its name, and the tests fire these events only with
  // components as sender.
  calls.push_back(L"Ping " + static_cast<TComponent*>(sender)->Name() + L" " + std::to_wstring(value));
}

void TRecForm::Notified(TObject* sender) { calls.push_back(L"Notified " + static_cast<TComponent*>(sender)->Name()); }

// Clearing after registration hides entries left by earlier tests.
TRecorderClasses::TRecorderClasses() {
  RegisterClasses({TRecorder::StaticClass(), TRecForm::StaticClass(), TPlain::StaticClass()});
  Journal().clear();
}

TRecorderClasses::~TRecorderClasses() { UnregisterClasses({TRecorder::StaticClass(), TRecForm::StaticClass(), TPlain::StaticClass()}); }

}  // namespace recorders
