// Menus worked from the keyboard, as a Windows user works them: Alt, Alt+letter and F10 open
// the menu bar, Shift+F10 and the Menu key the popup menu of the focused control, and the
// shortcuts of items click them while the form is active. Keys pressed while a menu is open
// are fed in by a timer, which the menu's own message loop runs.

#include "KeyboardFixture.h"

#include "controls/Menus.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// What the timer presses next; once it is empty, the timer closes any menu still open, so a
// test that expected no menu does not hang in one.
std::deque<Key> menuKeys;

void CALLBACK FeedMenuKey(HWND, UINT, UINT_PTR, DWORD) {
  if (menuKeys.empty()) {
    EndMenu();
    return;
  }
  const Key key = menuKeys.front();
  menuKeys.pop_front();
  std::array<BYTE, 256> state{};
  GetKeyboardState(state.data());
  for (BYTE modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) state[modifier] = 0;
  SetKeyboardState(state.data());
  const HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  PostMessageW(target, WM_KEYDOWN, key.vk, 1);
  PostMessageW(target, WM_KEYUP, key.vk, static_cast<LPARAM>(0xC0000001u));
}

class MenuKeysTest : public KeyboardTest {
protected:
  MenuKeysTest() {
    mainMenu = Create<TMainMenu>(form);
    mainMenu->SetName(L"MainMenu");
    TMenuItem* file = Item(mainMenu->Items(), L"File", L"&File");
    Item(file, L"Open", L"&Open")->SetShortCut(ShortCut('O', scCtrl));
    Item(file, L"Save", L"&Save")->SetShortCut(ShortCut('S', scCtrl));
    Item(file, L"Line", L"-");
    Item(file, L"Exit", L"E&xit")->SetShortCut(ShortCut('X', scAlt));
    TMenuItem* view = Item(mainMenu->Items(), L"View", L"&View");
    Item(view, L"Wrap", L"&Wrap")->SetAutoCheck(true);
    form->SetMenu(mainMenu);

    namePopup = Create<TPopupMenu>(form);
    namePopup->SetName(L"NamePopup");
    Item(namePopup->Items(), L"PopupCopy", L"&Copy")->SetShortCut(ShortCut('O', scCtrl));
    Item(namePopup->Items(), L"PopupPaste", L"&Paste");
    Control(L"Name")->SetPopupMenu(namePopup);
    dynamic_cast<TControl*>(form->FindComponent(L"NameLabel"))->SetPopupMenu(namePopup);

    formPopup = Create<TPopupMenu>(form);
    Item(formPopup->Items(), L"Refresh", L"&Refresh");
    form->SetPopupMenu(formPopup);
    Application->ProcessMessages();
  }

  TMenuItem* Item(TMenuItem* parent, const wchar_t* name, const wchar_t* caption) {
    auto* item = Create<TMenuItem>(form);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetOnClick([this, item](TObject*) { clicks.push_back(item->Name()); });
    parent->Add(item);
    return item;
  }
  TMenuItem* MenuItem(const wchar_t* name) const { return dynamic_cast<TMenuItem*>(form->FindComponent(name)); }

  // Presses `first`, then `then` one by one while the menu it opened is open.
  void PressInMenu(const Key& first, const std::vector<Key>& then) {
    menuKeys.assign(then.begin(), then.end());
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, FeedMenuKey);
    Press(first);
    KillTimer(nullptr, timer);
    menuKeys.clear();
  }

  TMainMenu* mainMenu = nullptr;
  TPopupMenu* namePopup = nullptr;
  TPopupMenu* formPopup = nullptr;
};

const Key down{VK_DOWN}, enter{VK_RETURN}, esc{VK_ESCAPE};

struct MenuKeyCase {
  const char* name;
  const wchar_t* start;  // the control focused first
  Key first;             // opens a menu, or is a shortcut
  std::vector<Key> then;
  std::vector<std::wstring> clicks;
};

class MenuKeyTable : public MenuKeysTest, public testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTable, KeysOpenMenusAndChooseItems) {
  const MenuKeyCase& c = GetParam();
  Control(c.start)->SetFocus();
  PressInMenu(c.first, c.then);
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuKeyTable,
    testing::Values(
        MenuKeyCase{"AltLetterOpensItsMenu", L"Memo", {'F', {VK_MENU}}, {down, enter}, {L"Save"}},
        MenuKeyCase{"AltLetterOfTheSecondMenu", L"Name", {'V', {VK_MENU}}, {enter}, {L"Wrap"}},
        MenuKeyCase{"AltAloneSelectsTheMenuBar", L"Alpha", {VK_MENU, {VK_MENU}}, {down, enter}, {L"Open"}},
        MenuKeyCase{"F10SelectsTheMenuBar", L"Alpha", {VK_F10}, {down, down, enter}, {L"Save"}},
        MenuKeyCase{"EscClosesTheMenuWithoutAClick", L"Name", {'F', {VK_MENU}}, {esc, esc}, {}},
        MenuKeyCase{"ShiftF10OpensThePopupMenuOfTheFocusedControl", L"Name", {VK_F10, {VK_SHIFT}}, {down, enter},
                    {L"PopupCopy"}},
        MenuKeyCase{"TheMenuKeyOpensItToo", L"Name", {VK_APPS}, {down, down, enter}, {L"PopupPaste"}},
        MenuKeyCase{"ShiftF10OpensTheFormsPopupMenuWhenTheControlHasNone", L"Alpha", {VK_F10, {VK_SHIFT}},
                    {down, enter}, {L"Refresh"}},
        MenuKeyCase{"AShortCutClicksItsItem", L"Alpha", {'O', {VK_CONTROL}}, {}, {L"Open"}},
        MenuKeyCase{"TheFocusedControlsPopupMenuTakesTheShortCutFirst", L"Name", {'O', {VK_CONTROL}}, {},
                    {L"PopupCopy"}},
        MenuKeyCase{"AnAltShortCutClicksWithoutOpeningTheMenu", L"Name", {'X', {VK_MENU}}, {}, {L"Exit"}}),
    [](const testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

TEST_F(MenuKeysTest, TheShortCutOfADisabledItemGoesOnToTheControl) {
  MenuItem(L"Save")->SetEnabled(false);
  Control(L"Memo")->SetFocus();
  Press({'S', {VK_CONTROL}});
  MenuItem(L"Save")->SetEnabled(true);
  MenuItem(L"File")->SetVisible(false);
  Press({'S', {VK_CONTROL}});
  EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuKeysTest, ARightClickOnALabelOpensItsPopupMenu) {
  auto* label = dynamic_cast<TControl*>(form->FindComponent(L"NameLabel"));
  const LPARAM at = MAKELPARAM(label->Left() + 2, label->Top() + 2);
  menuKeys.assign({down, enter});
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, FeedMenuKey);
  PostMessageW(form->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
  PostMessageW(form->Handle(), WM_RBUTTONUP, 0, at);
  Application->ProcessMessages();
  KillTimer(nullptr, timer);
  EXPECT_EQ(clicks, std::vector<std::wstring>{L"PopupCopy"});
  EXPECT_EQ(namePopup->PopupComponent(), label);
}

// Every menu event may free what raised it; freed memory is overwritten in this program, so a
// read of it after the handler would fail.
struct MenuFreeCase {
  const char* name;
  const wchar_t* raiser;  // the item whose click, or the popup menu whose OnPopup, frees
  const wchar_t* freed;   // a component's name; empty for the form
  const wchar_t* start;
  Key first;
  std::vector<Key> then;
};

class MenuFreeTable : public MenuKeysTest, public testing::WithParamInterface<MenuFreeCase> {};

TEST_P(MenuFreeTable, AHandlerMayFreeWhatRaisedIt) {
  const MenuFreeCase& c = GetParam();
  TComponent* freed = *c.freed ? form->FindComponent(c.freed) : form;
  ASSERT_NE(freed, nullptr);
  const TAliveWatch freedAlive = freed->WatchAlive();
  int raised = 0;
  TNotifyEvent freeIt = [&](TObject*) {
    ++raised;
    Free(freed);
  };
  if (auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent(c.raiser)))
    popup->SetOnPopup(freeIt);
  else
    MenuItem(c.raiser)->SetOnClick(freeIt);
  Control(c.start)->SetFocus();
  PressInMenu(c.first, c.then);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(freedAlive);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuFreeTable,
    testing::Values(
        MenuFreeCase{"MenuBarClickFreesTheForm", L"Save", L"", L"Name", {'F', {VK_MENU}}, {down, enter}},
        MenuFreeCase{"MenuBarClickFreesItsItem", L"Save", L"Save", L"Name", {'F', {VK_MENU}}, {down, enter}},
        MenuFreeCase{"MenuBarClickFreesTheMenu", L"Save", L"MainMenu", L"Name", {'F', {VK_MENU}}, {down, enter}},
        MenuFreeCase{"ShortCutFreesTheForm", L"Open", L"", L"Alpha", {'O', {VK_CONTROL}}, {}},
        MenuFreeCase{"PopupClickFreesTheForm", L"PopupCopy", L"", L"Name", {VK_F10, {VK_SHIFT}}, {down, enter}},
        MenuFreeCase{"PopupClickFreesItsMenu", L"PopupCopy", L"NamePopup", L"Name", {VK_APPS}, {down, enter}},
        MenuFreeCase{"OnPopupFreesTheForm", L"NamePopup", L"", L"Name", {VK_F10, {VK_SHIFT}}, {}},
        MenuFreeCase{"OnPopupFreesTheControl", L"NamePopup", L"Name", L"Name", {VK_F10, {VK_SHIFT}}, {esc}},
        MenuFreeCase{"OnPopupFreesItsMenu", L"NamePopup", L"NamePopup", L"Name", {VK_APPS}, {}}),
    [](const testing::TestParamInfo<MenuFreeCase>& info) { return std::string(info.param.name); });

}  // namespace
