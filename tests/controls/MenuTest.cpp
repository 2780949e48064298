// Menus: the native menu mirrors the items at once, radio groups, ownership, and the menu bar
// of a form that follows its window.

#include "ControlsFixture.h"

#include "controls/Button.h"
#include "controls/Menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

class MenuTest : public ControlsTest {
protected:
  TMenuItem* Item(TMenuItem* parent, const std::wstring& caption) {
    auto* item = Create<TMenuItem>(form);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
  }

  struct TNative {
    std::wstring text;
    UINT type = 0;
    UINT state = 0;
    HMENU submenu = nullptr;
    UINT id = 0;
  };

  static TNative Native(HMENU menu, int position) {
    wchar_t text[128]{};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
    info.dwTypeData = text;
    info.cch = 128;
    EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) << position;
    return {text, info.fType, info.fState, info.hSubMenu, info.wID};
  }

  static std::vector<std::wstring> Texts(HMENU menu) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) texts.push_back(Native(menu, i).text);
    return texts;
  }
};

TEST_F(MenuTest, TheNativeMenuShowsEveryKindOfItem) {
  auto* menu = Create<TPopupMenu>(form);
  TMenuItem* open = Item(menu->Items(), L"&Open");
  open->SetShortCut(ShortCut('O', scCtrl));
  open->SetDefault(true);
  Item(menu->Items(), L"-");
  Item(menu->Items(), L"&Wrap")->SetChecked(true);
  TMenuItem* large = Item(menu->Items(), L"&Large");
  large->SetRadioItem(true);
  large->SetChecked(true);
  Item(menu->Items(), L"&Gone")->SetVisible(false);
  Item(menu->Items(), L"&Print")->SetEnabled(false);
  TMenuItem* recent = Item(menu->Items(), L"&Recent");
  Item(recent, L"one.txt");
  Item(recent, L"two.txt");

  const HMENU native = menu->Handle();
  ASSERT_EQ(GetMenuItemCount(native), 6);  // the invisible item is left out
  const TNative first = Native(native, 0);
  EXPECT_EQ(first.text, L"&Open\tCtrl+O");
  EXPECT_EQ(first.id, open->Command());
  EXPECT_TRUE(first.state & MFS_DEFAULT);
  EXPECT_TRUE(Native(native, 1).type & MFT_SEPARATOR);
  EXPECT_TRUE(Native(native, 2).state & MFS_CHECKED);
  EXPECT_FALSE(Native(native, 2).type & MFT_RADIOCHECK);
  EXPECT_TRUE(Native(native, 3).type & MFT_RADIOCHECK);
  EXPECT_TRUE(Native(native, 3).state & MFS_CHECKED);
  EXPECT_EQ(Native(native, 4).text, L"&Print");
  EXPECT_TRUE(Native(native, 4).state & MFS_GRAYED);
  const HMENU submenu = Native(native, 5).submenu;
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(Texts(submenu), (std::vector<std::wstring>{L"one.txt", L"two.txt"}));
}

TEST_F(MenuTest, ChangesToItemsShowInTheNativeMenuAtOnce) {
  auto* menu = Create<TPopupMenu>(form);
  TMenuItem* file = Item(menu->Items(), L"&File");
  TMenuItem* open = Item(file, L"&Open");
  TMenuItem* save = Item(file, L"&Save");
  const HMENU native = menu->Handle();

  open->SetCaption(L"&Open...");
  save->SetEnabled(false);
  open->SetChecked(true);
  TMenuItem* close = Item(file, L"&Close");
  EXPECT_EQ(Texts(Native(native, 0).submenu), (std::vector<std::wstring>{L"&Open...", L"&Save", L"&Close"}));
  EXPECT_TRUE(Native(Native(native, 0).submenu, 0).state & MFS_CHECKED);
  EXPECT_TRUE(Native(Native(native, 0).submenu, 1).state & MFS_GRAYED);

  Free(save);
  close->SetShortCut(ShortCut(VK_F4, scAlt));
  EXPECT_EQ(Texts(Native(native, 0).submenu), (std::vector<std::wstring>{L"&Open...", L"&Close\tAlt+F4"}));
  // The last sub-item gone, the item is a plain command.
  Free(open);
  Free(close);
  EXPECT_EQ(Native(native, 0).submenu, nullptr);
  EXPECT_EQ(menu->Handle(), native);
}

TEST_F(MenuTest, CheckingARadioItemUnchecksItsGroupOnly) {
  auto* menu = Create<TPopupMenu>(form);
  std::vector<TMenuItem*> items;
  for (const wchar_t* caption : {L"Small", L"Large", L"Red", L"Plain"}) items.push_back(Item(menu->Items(), caption));
  for (int i = 0; i < 3; ++i) items[i]->SetRadioItem(true);
  items[2]->SetGroupIndex(1);  // Red is in a group of its own
  for (TMenuItem* item : items) item->SetChecked(true);

  items[0]->SetChecked(true);
  EXPECT_TRUE(items[0]->Checked());
  EXPECT_FALSE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());
  EXPECT_TRUE(items[3]->Checked());  // not a radio item
  // A click on an AutoCheck radio item checks it; on a plain one it toggles.
  items[1]->SetAutoCheck(true);
  items[3]->SetAutoCheck(true);
  items[1]->Click();
  items[3]->Click();
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_FALSE(items[3]->Checked());
  EXPECT_FALSE(Native(menu->Handle(), 0).state & MFS_CHECKED);
  EXPECT_TRUE(Native(menu->Handle(), 1).state & MFS_CHECKED);
}

TEST_F(MenuTest, ShortCutsReadAsAMenuShowsThem) {
  struct Case {
    TShortCut shortCut;
    const wchar_t* text;
  };
  for (const Case& c : {Case{16463, L"Ctrl+O"}, Case{ShortCut(VK_F5, scCtrl | scShift), L"Ctrl+Shift+F5"},
                        Case{ShortCut(VK_DELETE), L"Del"}, Case{ShortCut('X', scAlt), L"Alt+X"},
                        Case{ShortCut(VK_F10, scShift), L"Shift+F10"}, Case{scNone, L""}})
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text) << c.shortCut;
}

TEST_F(MenuTest, AnItemTakesItsSubItemsWithItAndLeavesItsParent) {
  auto* menu = Create<TMainMenu>(form);
  TMenuItem* file = Item(menu->Items(), L"&File");
  TMenuItem* recent = Item(file, L"&Recent");
  TMenuItem* one = Item(recent, L"one");
  const TAliveWatch oneAlive = one->WatchAlive();
  const int components = form->ComponentCount();

  Free(recent);
  EXPECT_FALSE(oneAlive);
  EXPECT_EQ(file->Count(), 0);
  EXPECT_EQ(form->ComponentCount(), components - 2);

  const TAliveWatch fileAlive = file->WatchAlive();
  Free(menu);
  EXPECT_FALSE(fileAlive);
}

TEST_F(MenuTest, AddRefusesAnItemThatIsElsewhereOrAboveItself) {
  auto* menu = Create<TPopupMenu>(form);
  TMenuItem* file = Item(menu->Items(), L"&File");
  TMenuItem* open = Item(file, L"&Open");
  EXPECT_THROW(menu->Items()->Add(open), EMenuError);
  EXPECT_THROW(open->Add(file), EMenuError);
  file->Remove(open);
  EXPECT_THROW(open->Add(open), EMenuError);
  EXPECT_EQ(open->Parent(), nullptr);
  EXPECT_EQ(open->GetParentMenu(), nullptr);
  menu->Items()->Add(open);
  EXPECT_EQ(open->GetParentMenu(), menu);
  EXPECT_EQ(Texts(menu->Handle()), (std::vector<std::wstring>{L"&File", L"&Open"}));
}

TEST_F(MenuTest, TheMenuBarFollowsTheFormsWindow) {
  auto* menu = Create<TMainMenu>(form);
  TMenuItem* file = Item(menu->Items(), L"&File");
  Item(file, L"&Open");
  form->SetMenu(menu);
  ASSERT_EQ(GetMenu(form->Handle()), menu->Handle());

  form->DestroyHandle();
  // Destroying the window would have destroyed a menu still on it.
  ASSERT_TRUE(IsMenu(menu->Handle()));
  EXPECT_EQ(GetMenu(form->Handle()), menu->Handle());
  file->SetCaption(L"&Document");
  EXPECT_EQ(Texts(GetMenu(form->Handle())), std::vector<std::wstring>{L"&Document"});

  Free(menu);
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(GetMenu(form->Handle()), nullptr);
}

TEST_F(MenuTest, AControlForgetsItsFreedPopupMenu) {
  auto* menu = Create<TPopupMenu>(form);
  auto* button = Create<TButton>(form);
  button->SetPopupMenu(menu);
  form->SetPopupMenu(menu);
  Free(menu);
  EXPECT_EQ(button->PopupMenu(), nullptr);
  EXPECT_EQ(form->PopupMenu(), nullptr);
}

TEST_F(MenuTest, ADisabledItemIsNotClicked) {
  auto* menu = Create<TMainMenu>(form);
  TMenuItem* file = Item(menu->Items(), L"&File");
  TMenuItem* open = Item(file, L"&Open");
  form->SetMenu(menu);
  int clicks = 0;
  open->SetOnClick([&](TObject*) { ++clicks; });
  file->SetEnabled(false);
  SendMessageW(form->Handle(), WM_COMMAND, open->Command(), 0);
  file->SetEnabled(true);
  SendMessageW(form->Handle(), WM_COMMAND, open->Command(), 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
