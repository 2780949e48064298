/*
 * Tests the string and object list classes through their public calls. For TStringList it covers
 * case-insensitive sorted insertion, binary search, duplicate handling, splitting and joining
 * lines, and per-string objects that follow their strings through replacement, copying and
 * sorting. For TObjectList it covers ownership: deleting or removing an item frees it, while
 * extracting hands it back to the caller. Out-of-range indexes and edits that would break sorted
 * order are expected to raise EListError. Each test builds its own lists, so no test depends on
 * another's state.
 */
#include "core/Exceptions.h"
#include "core/Object.h"
#include "core/ObjectList.h"
#include "core/StringList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Copies the strings in index order so a whole list can be compared with one EXPECT_EQ.
std::vector<std::wstring> Contents(const TStrings& list) {
  std::vector<std::wstring> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list.Strings(i));
  return result;
}

TEST(StringList, SortedListInsertsAtItsPlaceIgnoringCase) {
  TStringList list;
  list.Add(L"TTabSheet");
  list.Add(L"TCustomForm");
  list.Add(L"TCustomPanel");
  EXPECT_EQ(Contents(list), (std::vector<std::wstring>{L"TTabSheet", L"TCustomForm", L"TCustomPanel"}));

  // Turning sorting on reorders the existing entries; before this, Add kept call order.
  list.SetSorted(true);
  EXPECT_EQ(Contents(list), (std::vector<std::wstring>{L"TCustomForm", L"TCustomPanel", L"TTabSheet"}));

  // Trace: ignoring case, 'tadvofficepager' sorts before 'TCustomForm' and takes index 0.
  // 'TAdvOfficePage' is its prefix, so it sorts before it and takes 0 in turn. 'TTBXPanelObject'
  // follows 'TTabSheet' because 'b' > 'a', so it lands last at index 5.
  EXPECT_EQ(list.Add(L"tadvofficepager"), 0);
  EXPECT_EQ(list.Add(L"TAdvOfficePage"), 0);
  EXPECT_EQ(list.Add(L"TTBXPanelObject"), 5);
  EXPECT_EQ(Contents(list), (std::vector<std::wstring>{L"TAdvOfficePage", L"tadvofficepager", L"TCustomForm",
                                                       L"TCustomPanel", L"TTabSheet", L"TTBXPanelObject"}));

  // A duplicate in other letter case is ignored and reports where the existing one is.
  EXPECT_EQ(list.Add(L"TCUSTOMPANEL"), 3);
  EXPECT_EQ(list.Count(), 6);
  // A sorted list rejects an Insert at a chosen index; here 'X' at 0 would also be out of order.
  EXPECT_THROW(list.Insert(0, L"X"), EListError);
}

TEST(StringList, FindIsABinarySearchThatIgnoresCase) {
  TStringList list;
  list.SetSorted(true);
  for (const wchar_t* name : {L"TCustomGrid", L"TCustomGridEh", L"TCustomGroupBox", L"TObject"}) list.Add(name);

  struct Case { const wchar_t* text; bool found; int index; };
  // A miss reports the insertion point. 'TCustom' is a prefix of every entry, so it goes at 0.
  // 'TCustomGridE' falls between 'TCustomGrid' and 'TCustomGridEh', giving 1. 'Zebra' passes all
  // four, giving Count. The empty string sorts first.
  const Case cases[] = {
      {L"tcustomgrid", true, 0},  {L"TCUSTOMGRIDEH", true, 1}, {L"TCustomGroupBox", true, 2},
      {L"tobject", true, 3},      {L"TCustom", false, 0},      {L"TCustomGridE", false, 1},
      {L"Zebra", false, 4},       {L"", false, 0},
  };
  for (const Case& c : cases) {
    int index = -1;
    EXPECT_EQ(list.Find(c.text, index), c.found) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
    // IndexOf must agree with Find on a hit but gives -1 on a miss instead of the insertion point.
    EXPECT_EQ(list.IndexOf(c.text), c.found ? c.index : -1) << c.text;
  }
}

TEST(StringList, DuplicatesAcceptedOrRefusedWhenAsked) {
  TStringList list;
  list.SetSorted(true);
  // With dupAccept, 'a' and 'A' both stay although they compare equal ignoring case.
  list.SetDuplicates(dupAccept);
  list.Add(L"a");
  list.Add(L"A");
  EXPECT_EQ(list.Count(), 2);
  // Under dupError an equal string throws, where the default in the first test quietly returned
  // the existing index.
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add(L"a"), EListError);
}

TEST(StringList, TextSplitsAndJoinsLines) {
  TStringList list;
  // CR LF, lone LF and lone CR all split lines; Text rejoins them with CR LF after every line, the
  // last included.
  list.SetText(L"one\r\ntwo\nthree\rfour");
  EXPECT_EQ(Contents(list), (std::vector<std::wstring>{L"one", L"two", L"three", L"four"}));
  EXPECT_EQ(list.Text(), L"one\r\ntwo\r\nthree\r\nfour\r\n");
  TStringList copy;
  copy.Assign(&list);
  EXPECT_EQ(Contents(copy), Contents(list));
}

TEST(StringList, AStringIsReplacedInPlaceWithItsObjectWhichCopiesCarry) {
  TStringList list;
  TStringList marker;
  list.SetText(L"one\ntwo\nthree");
  // The marker serves only as a distinct address to follow through the list.
  list.SetObjects(1, &marker);
  list.SetStrings(1, L"deux");
  EXPECT_EQ(Contents(list), (std::vector<std::wstring>{L"one", L"deux", L"three"}));
  EXPECT_EQ(list.Objects(1), &marker);
  EXPECT_EQ(list.Objects(0), nullptr);
  // Both -1 and Count (3) fall outside the valid range 0..2.
  for (int outside : {-1, 3}) {
    EXPECT_THROW(list.SetStrings(outside, L"x"), EListError);
    EXPECT_THROW(list.Objects(outside), EListError);
  }

  TStringList copy;
  copy.Assign(&list);
  EXPECT_EQ(copy.Objects(1), &marker);

  // Sorting gives 'deux', 'one', 'three', so the marker's slot becomes 0.
  list.SetSorted(true);
  EXPECT_THROW(list.SetStrings(0, L"zzz"), EListError) << "it would leave its sorted place";
  EXPECT_EQ(list.IndexOf(L"deux"), 0);
  EXPECT_EQ(list.Objects(0), &marker) << "objects move with their strings when sorted";
}

// Appends its id to a shared vector when destroyed, so a test can see which items a list freed and
// in what order.
class TCounted : public TObject {
public:
  TCounted(int id, std::vector<int>* freed) : id_(id), freed_(freed) {}
  ~TCounted() override { freed_->push_back(id_); }
  int Id() const { return id_; }

private:
  int id_;
  std::vector<int>* freed_;
};

TEST(ObjectList, OwnsItsObjectsUntilExtracted) {
  std::vector<int> freed;
  {
    TObjectList<TCounted> list;
    for (int id = 0; id < 4; ++id) list.Add(std::make_unique<TCounted>(id, &freed));
    TCounted* two = list.Items(2);

    list.Move(0, 3);  // 1 2 3 0
    EXPECT_EQ(list.IndexOf(two), 1);
    list.Delete(0);  // frees 1
    EXPECT_EQ(freed, (std::vector<int>{1}));

    // Extract removes the item without freeing it and passes ownership to the unique_ptr; a second
    // Extract of a pointer no longer listed gives nullptr.
    std::unique_ptr<TCounted> taken = list.Extract(two);
    EXPECT_EQ(taken.get(), two);
    EXPECT_EQ(list.IndexOf(two), -1);
    EXPECT_EQ(list.Extract(two), nullptr);

    // The list is now 3 0; Remove returns the index the item had, 1.
    EXPECT_EQ(list.Remove(list.Items(1)), 1);  // frees 0
    EXPECT_EQ(freed, (std::vector<int>{1, 0}));
    list.Insert(0, std::make_unique<TCounted>(9, &freed));
    // Now 9 then 3.
    EXPECT_EQ(list.Count(), 2);
  }
  // Locals are destroyed in reverse declaration order, so taken goes before list; the list then
  // frees index 1 (3) before index 0 (9).
  EXPECT_EQ(freed, (std::vector<int>{1, 0, 2, 3, 9}));  // the extracted one, then the last first
}

TEST(ObjectList, IndexOutOfRangeRaisesListError) {
  TObjectList<TObject> list;
  list.Add(std::make_unique<TObject>());
  // -1, Count and a value far past it all fail, and the message carries the bad index in
  // parentheses.
  for (int bad : {-1, 1, 5}) {
    try {
      list.Items(bad);
      FAIL() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), L"List index out of bounds (" + std::to_wstring(bad) + L")");
    }
  }
  EXPECT_THROW(list.Delete(1), EListError);
  // Move's target must be in range too: with one item only 0 is valid.
  EXPECT_THROW(list.Move(0, 1), EListError);
  EXPECT_THROW(list.Insert(2, std::make_unique<TObject>()), EListError);
}

}  // namespace
