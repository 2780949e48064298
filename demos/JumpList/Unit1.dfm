object Form1: TForm1
  Left = 0
  Top = 0
  Width = 460
  Height = 300
  Caption = 'Jump list demo'
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'Tahoma'
  Position = poScreenCenter
  OnCreate = FormCreate
  object lblStarted: TLabel
    Left = 12
    Top = 10
    Width = 420
    Height = 16
    Caption = 'Started with:'
  end
  object lblAction: TLabel
    Left = 12
    Top = 30
    Width = 420
    Height = 16
    Caption = 'Right-click the taskbar button: its jump list starts the demo again.'
  end
  object PageControl1: TPageControl
    Left = 12
    Top = 56
    Width = 300
    Height = 190
    TabOrder = 0
    ActivePage = tabNotes
    object tabNotes: TTabSheet
      Left = 4
      Top = 24
      Width = 292
      Height = 162
      Caption = 'Notes'
      object Memo1: TMemo
        Left = 8
        Top = 8
        Width = 274
        Height = 144
        TabOrder = 0
      end
    end
    object tabSettings: TTabSheet
      Left = 4
      Top = 24
      Width = 292
      Height = 162
      Caption = 'Settings'
      object chkKeepRecent: TCheckBox
        Left = 8
        Top = 8
        Width = 260
        Height = 20
        TabOrder = 0
        Caption = '&Keep the recent actions'
        Checked = True
        OnClick = chkKeepRecentClick
      end
    end
  end
  object btnGreet: TButton
    Left = 324
    Top = 60
    Width = 110
    Height = 25
    TabOrder = 1
    Caption = '&Greet'
    OnClick = btnGreetClick
  end
  object btnCount: TButton
    Left = 324
    Top = 92
    Width = 110
    Height = 25
    TabOrder = 2
    Caption = '&Count'
    OnClick = btnCountClick
  end
  object btnOpenDocument: TButton
    Left = 324
    Top = 124
    Width = 110
    Height = 25
    TabOrder = 3
    Caption = '&Open document'
    OnClick = btnOpenDocumentClick
  end
  object kplJumpList1: TkplJumpList
    Active = True
    ShowRecent = True
    ShowFrequent = False
    Tasks = <
      item
        Kind = kpjikLink
        Title = 'Write a note'
        Arguments = '/page notes'
        Description = 'Starts the demo on its Notes page'
      end
      item
        Kind = kpjikLink
        Title = 'Open the settings'
        Arguments = '/page settings'
        Description = 'Starts the demo on its Settings page'
      end
      item
        Kind = kpjikSeparator
      end
      item
        Kind = kpjikLink
        Title = 'Greet'
        Arguments = '/action Greet'
        Description = 'Starts the demo and greets'
      end>
    Categories = <
      item
        Title = 'Recent actions'
      end>
    OnItemsRemoved = kplJumpList1ItemsRemoved
    OnCategoriesRefused = kplJumpList1CategoriesRefused
  end
end
