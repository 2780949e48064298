#include "core/Collection.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// An item whose fields are set only after the base constructor has put it in the collection.
class TNamedItem : public TCollectionItem {
  VCL_CLASS(TNamedItem, TCollectionItem)
public:
  TNamedItem(TCollection* collection, TItemCreation key)
      : TCollectionItem(collection, key), text_(L"new") {}

  const std::wstring& Text() const { return text_; }
  void SetText(const std::wstring& text) {
    text_ = text;
    Changed(false);
  }

  void Assign(const TPersistent* source) override {
    if (auto* other = dynamic_cast<const TNamedItem*>(source)) {
      SetText(other->text_);
      return;
    }
    TCollectionItem::Assign(source);
  }

private:
  std::wstring text_;
};

// Logs every update: the item's text, or "*" for a change of the whole collection, and the
// texts of all items as the update sees them. An update that ran inside an item's constructor
// would read a text that does not exist yet.
class TRecordingCollection : public TCollection {
  VCL_CLASS(TRecordingCollection, TCollection)
public:
  explicit TRecordingCollection(std::vector<std::wstring>* log)
      : TCollection(TNamedItem::StaticClass()), log_(log) {}

  TNamedItem* Item(int index) const { return static_cast<TNamedItem*>(Items(index)); }
  TNamedItem* AddItem(const std::wstring& text) {
    auto* item = static_cast<TNamedItem*>(Add());
    item->SetText(text);
    return item;
  }

protected:
  void Update(TCollectionItem* item) override {
    std::wstring entry = item ? static_cast<TNamedItem*>(item)->Text() : L"*";
    entry += L":";
    for (int i = 0; i < Count(); ++i) entry += L" " + Item(i)->Text();
    log_->push_back(entry);
  }

private:
  std::vector<std::wstring>* log_;
};

using Log = std::vector<std::wstring>;

TEST(Collection, EveryChangeIsAnnouncedOnceTheItemIsComplete) {
  Log log;
  TRecordingCollection c(&log);
  c.Add();                   // joins inside its constructor; announced once it is complete
  c.Item(0)->SetText(L"a");  // an item's own change names the item
  c.Insert(0);               // one announcement for insert-and-move
  c.Item(1)->SetIndex(0);    // a move is a change of the whole collection
  c.Delete(1);
  EXPECT_EQ(log, (Log{L"*: new", L"a: a", L"*: new a", L"*: a new", L"*: a"}));
}

TEST(Collection, BatchesSendOneUpdateAtTheOutermostEndUpdate) {
  Log log;
  TRecordingCollection c(&log);
  c.AddItem(L"a");
  log.clear();

  c.BeginUpdate();
  c.BeginUpdate();
  c.AddItem(L"b");
  c.Item(0)->SetText(L"x");
  c.EndUpdate();
  EXPECT_TRUE(log.empty());
  c.EndUpdate();
  EXPECT_EQ(log, (Log{L"*: x b"}));

  log.clear();
  c.BeginUpdate();
  c.EndUpdate();  // even with nothing changed in between
  EXPECT_EQ(log, (Log{L"*: x b"}));
}

TEST(Collection, ClearingAFilledCollectionAnnouncesOnce) {
  Log log;
  TRecordingCollection c(&log);
  for (const wchar_t* text : {L"a", L"b", L"c"}) c.AddItem(text);
  log.clear();
  c.Clear();
  EXPECT_EQ(log, (Log{L"*:"}));
  c.Clear();
  EXPECT_EQ(log, (Log{L"*:"})) << "nothing to clear, nothing to announce";
}

TEST(Collection, DestructionSendsNoUpdate) {
  Log log;
  {
    TRecordingCollection c(&log);
    c.AddItem(L"a");
    c.AddItem(L"b");
    log.clear();
  }
  EXPECT_TRUE(log.empty());
}

TEST(Collection, MovesKeepIndexAndOrderInStep) {
  Log log;
  TRecordingCollection c(&log);
  TNamedItem* a = c.AddItem(L"a");
  c.AddItem(L"b");
  c.AddItem(L"c");
  a->SetIndex(2);
  EXPECT_EQ(a->Index(), 2);
  EXPECT_EQ(c.Item(0)->Text(), L"b");
  EXPECT_EQ(c.Item(2), a);
  EXPECT_EQ(a->GetDisplayName(), L"TNamedItem");
  EXPECT_EQ(a->GetOwner(), &c);

  log.clear();
  a->SetIndex(2);  // the same place: no move, no update
  EXPECT_TRUE(log.empty());
  EXPECT_THROW(a->SetIndex(3), EListError);
  EXPECT_THROW(c.Items(-1), EListError);
  EXPECT_THROW(c.Insert(4), EListError);
  EXPECT_EQ(c.Count(), 3);
}

TEST(Collection, AssignCopiesEveryItemInOneBatch) {
  Log sourceLog, log;
  TRecordingCollection source(&sourceLog);
  source.AddItem(L"p");
  source.AddItem(L"q");
  TRecordingCollection target(&log);
  target.AddItem(L"old");
  log.clear();

  target.Assign(&source);
  EXPECT_EQ(log, (Log{L"*: p q"}));
  ASSERT_EQ(target.Count(), 2);
  EXPECT_NE(target.Item(0), source.Item(0));

  EXPECT_THROW(target.Assign(target.Item(0)), EConvertError);
}

TEST(Collection, RefusesAnItemClassItCannotConstruct) {
  EXPECT_THROW(TCollection(TObject::StaticClass()), EConvertError);
  EXPECT_THROW(TCollection(nullptr), EConvertError);
}

}  // namespace
