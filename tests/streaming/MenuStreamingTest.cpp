// Menus in stored forms: the items nest in their menu and in each other, shortcuts are
// stored as numbers, controls and the form name their popup menu and menu bar; a form read
// and written back gives the same text.

#include "controls/Button.h"
#include "controls/Menus.h"
#include "controls/StdControls.h"
#include "core/Published.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Both handlers are published so that OnClick = Open1Click and OnPopup = PopupMenu1Popup resolve
// by name. opened counts clicks on Open1.
class TMenuForm : public TForm {
  VCL_CLASS(TMenuForm, TForm)
public:
  using TForm::TForm;
  static void DeclarePublished(TPublishedTable& table) {
    table.Method(L"Open1Click", &TMenuForm::Open1Click);
    table.Method(L"PopupMenu1Popup", &TMenuForm::PopupMenu1Popup);
  }
  void Open1Click(TObject*) { ++opened; }
  void PopupMenu1Popup(TObject*) {}
  int opened = 0;
};

// The text must match the writer's output character for character, including property order and
// which defaults are left out. The round trip below compares against it whole. ShortCut 16463 is
// 0x404F, 'O' with the Ctrl flag, which is checked against ShortCut('O', scCtrl) below; 16451 is
// 0x4043, 'C' with the same flag.
const wchar_t* const kMenuForm = LR"(object MenuForm: TMenuForm
  Left = 0
  Top = 0
  Width = 480
  Height = 320
  Caption = 'Menus'
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'Tahoma'
  Menu = MainMenu1
  PopupMenu = PopupMenu1
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Color = clBtnFace
    ParentColor = False
    ParentFont = True
    PopupMenu = PopupMenu1
    TabOrder = 0
    Caption = 'Button1'
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = Open1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Recent1: TMenuItem
        Caption = '&Recent'
        Enabled = False
        object First1: TMenuItem
          Caption = 'first.txt'
        end
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      object Small1: TMenuItem
        Caption = '&Small'
        GroupIndex = 1
        RadioItem = True
      end
      object Large1: TMenuItem
        AutoCheck = True
        Caption = '&Large'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Hidden1: TMenuItem
        Caption = 'Hidden'
        Default = True
        Visible = False
      end
    end
  end
  object PopupMenu1: TPopupMenu
    AutoPopup = False
    OnPopup = PopupMenu1Popup
    object Copy1: TMenuItem
      Caption = '&Copy'
      ShortCut = 16451
    end
  end
end
)";

class MenuStreaming : public testing::Test {
protected:
  // Both units stay in scope for the fixture's lifetime, so forms, buttons and menus can all be
  // read by class name.
  TUnitScope units_{FormsUnit, StdControlsUnit};
};

TEST_F(MenuStreaming, AFormWithMenusIsWrittenBackAsItWasRead) {
  TMenuForm form(nullptr);
  ReadRootComponent(form, kMenuForm, L"menus");
  // Comparing the whole text checks nesting, the Menu and PopupMenu references, and every stored
  // value at once.
  EXPECT_EQ(WriteComponent(form), kMenuForm);

  auto* menu = dynamic_cast<TMainMenu*>(form.FindComponent(L"MainMenu1"));
  auto* popup = dynamic_cast<TPopupMenu*>(form.FindComponent(L"PopupMenu1"));
  auto* open = dynamic_cast<TMenuItem*>(form.FindComponent(L"Open1"));
  ASSERT_TRUE(menu && popup && open);
  EXPECT_EQ(form.Menu(), menu);
  EXPECT_EQ(form.PopupMenu(), popup);
  EXPECT_EQ(dynamic_cast<TButton*>(form.FindComponent(L"Button1"))->PopupMenu(), popup);
  ASSERT_EQ(menu->Items()->Count(), 2);
  // File1's children are Open1, N1 and Recent1, so Items(2) is Recent1, whose only child is
  // First1.
  EXPECT_EQ(menu->Items()->Items(0)->Items(0), open);
  EXPECT_EQ(menu->Items()->Items(0)->Items(2)->Items(0)->Caption(), L"first.txt");
  EXPECT_EQ(open->ShortCut(), ShortCut('O', scCtrl));
  EXPECT_FALSE(popup->AutoPopup());
  // The stored click handler is the form's method.
  open->Click();
  EXPECT_EQ(form.opened, 1);
}

TEST_F(MenuStreaming, AMenuItemOutsideAMenuIsRefused) {
  TMenuForm form(nullptr);
  const wchar_t* text = LR"(object MenuForm: TMenuForm
  object Button1: TButton
    object Stray1: TMenuItem
      Caption = 'Stray'
    end
  end
end
)";
  // A TMenuItem placed under a button, outside any menu or menu item, makes the read fail with
  // EFormError.
  EXPECT_THROW(ReadRootComponent(form, text, L"stray"), EFormError);
}

}  // namespace
