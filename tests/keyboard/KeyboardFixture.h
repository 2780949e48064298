#pragma once
// A form of every kind of container, shown and active, and keys pressed on it through the
// application's message loop: posted to the focused window with the modifiers held in the
// thread's keyboard state, as the system queues a user's keys.
//
//   Name label (&Name, for the edit)   Name edit
//   Panel:    &Alpha, &Beta buttons
//   Group:    Chec&k box, Radio&1, Radio&2 (checked), Radio&3
//   Pages:    first page: FirstPageEdit; second page: &Hidden label, SecondPageEdit
//   Memo, OK (default), Cancel (cancel)
// Every click (and a page control's change) is recorded by the control's name.

#include "controls/Button.h"
#include "controls/Edit.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "forms/Forms.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

struct Key {
  UINT vk;
  std::vector<BYTE> held = {};  // VK_SHIFT, VK_CONTROL, VK_MENU
};

class KeyboardTest : public testing::Test {
protected:
  KeyboardTest() {
    using namespace vcl;
    Application->SetOnException([this](TObject*, const Exception& e) { errors.push_back(e.Message()); });
    form = Application->CreateForm<TForm>();
    form->SetBounds(0, 0, 520, 420);
    auto* nameLabel = Add<TLabel>(form, L"NameLabel", L"&Name", 8, 8);
    auto* name = Add<TEdit>(form, L"Name", L"", 60, 8);
    nameLabel->SetFocusControl(name);
    auto* panel = Add<TPanel>(form, L"Panel", L"", 8, 40);
    panel->SetBounds(8, 40, 200, 40);
    Add<TButton>(panel, L"Alpha", L"&Alpha", 4, 8);
    Add<TButton>(panel, L"Beta", L"&Beta", 100, 8);
    auto* group = Add<TGroupBox>(form, L"Group", L"Group", 8, 90);
    group->SetBounds(8, 90, 200, 110);
    Add<TCheckBox>(group, L"Check", L"Chec&k", 8, 16);
    Add<TRadioButton>(group, L"Radio1", L"Radio&1", 8, 36);
    Add<TRadioButton>(group, L"Radio2", L"Radio&2", 8, 56)->SetChecked(true);
    Add<TRadioButton>(group, L"Radio3", L"Radio&3", 8, 76);
    auto* pages = Add<TPageControl>(form, L"Pages", L"", 220, 8);
    pages->SetBounds(220, 8, 280, 190);
    auto* first = Add<TTabSheet>(pages, L"FirstPage", L"First", 0, 0);
    Add<TEdit>(first, L"FirstPageEdit", L"", 8, 8);
    auto* second = Add<TTabSheet>(pages, L"SecondPage", L"Second", 0, 0);
    auto* hidden = Add<TLabel>(second, L"HiddenLabel", L"&Hidden", 8, 40);
    hidden->SetFocusControl(Add<TEdit>(second, L"SecondPageEdit", L"", 8, 8));
    memo = Add<TMemo>(form, L"Memo", L"", 8, 210);
    Add<TButton>(form, L"OK", L"OK", 220, 300)->SetDefault(true);
    Add<TButton>(form, L"Cancel", L"Cancel", 320, 300)->SetCancel(true);
    pages->SetOnChange([this](TObject*) { clicks.push_back(L"Pages"); });
    form->Show();
    vcl::Application->ProcessMessages();
    clicks.clear();
  }

  vcl::TWinControl* Control(const std::wstring& name) const {
    return dynamic_cast<vcl::TWinControl*>(form->FindComponent(name));
  }
  // The name of the control that has the focus; empty when it is none of the form's.
  std::wstring FocusedName() const {
    const HWND focus = GetFocus();
    for (int i = 0; i < form->ComponentCount(); ++i) {
      auto* control = dynamic_cast<vcl::TWinControl*>(form->Components(i));
      if (control && control->HandleAllocated() && control->Handle() == focus) return control->Name();
    }
    return L"";
  }

  void Press(const Key& key) {
    std::array<BYTE, 256> saved{}, held{};
    GetKeyboardState(saved.data());
    held = saved;
    bool alt = false;
    for (BYTE modifier : key.held) {
      held[modifier] = 0x80;
      alt = alt || modifier == VK_MENU;
    }
    SetKeyboardState(held.data());
    const HWND target = GetFocus() ? GetFocus() : form->Handle();
    const LPARAM context = alt ? (1 << 29) : 0;
    // F10 is a system key with or without Alt, as Windows sends it.
    const bool system = alt || key.vk == VK_F10;
    PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.vk, 1 | context);
    PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, key.vk, static_cast<LPARAM>(0xC0000001u) | context);
    vcl::Application->ProcessMessages();
    SetKeyboardState(saved.data());
  }

  vcl::TUnitScope forms_{vcl::FormsUnit};
  vcl::TForm* form = nullptr;
  vcl::TMemo* memo = nullptr;
  std::vector<std::wstring> clicks;
  std::vector<std::wstring> errors;

private:
  template <class T>
  T* Add(vcl::TWinControl* parent, const wchar_t* name, const wchar_t* caption, int left, int top) {
    auto* control = vcl::Create<T>(form);
    control->SetName(name);
    if (*caption) control->SetCaption(caption);
    control->SetLeft(left);
    control->SetTop(top);
    control->SetParent(parent);
    if constexpr (!std::is_same_v<T, vcl::TPageControl>)
      control->SetOnClick([this, control](vcl::TObject*) { clicks.push_back(control->Name()); });
    return control;
  }
};
