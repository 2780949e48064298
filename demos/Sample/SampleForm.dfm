object SampleForm: TSampleForm
  ClientWidth = 420
  ClientHeight = 550
  Caption = 'Sample '#8211' framework in action'
  ShowHint = True
  Position = poScreenCenter
  Menu = MainMenu
  object Panel: TSamplePanel
    Left = 12
    Top = 12
    Width = 396
    Height = 150
    object Greeting: TSampleLabel
      Left = 124
      Top = 24
      Width = 260
      Height = 24
      Caption = 'Hello from a stored form'
      Font.Style = [fsBold]
    end
    object Detail: TSampleLabel
      Left = 124
      Top = 56
      Width = 260
      Height = 24
      Caption = 'A panel, labels, an image and a button'
    end
    object Landscape: TSampleImage
      Left = 16
      Top = 27
      Width = 96
      Height = 96
    end
  end
  object ClickMe: TSampleButton
    Left = 12
    Top = 180
    Width = 110
    Height = 30
    TabOrder = 0
    Caption = '&Click me'
    OnClick = ButtonClick
  end
  object Clicks: TSampleLabel
    Left = 136
    Top = 183
    Width = 120
    Height = 24
    Caption = 'Not clicked yet'
  end
  object EnableCheck: TCheckBox
    Left = 264
    Top = 185
    Width = 144
    Height = 20
    TabOrder = 1
    Caption = '&Enable the button'
    Checked = True
    OnClick = EnableClick
  end
  object TaskbarGroup: TGroupBox
    Left = 12
    Top = 226
    Width = 396
    Height = 162
    TabOrder = 2
    Caption = 'Taskbar button'
    PopupMenu = GroupPopup
    object TooltipLabel: TLabel
      Left = 12
      Top = 26
      Caption = '&Tooltip:'
      FocusControl = TooltipEdit
    end
    object TooltipEdit: TEdit
      Left = 112
      Top = 22
      Width = 272
      Height = 22
      TabOrder = 0
      Text = 'Sample '#8211' the stored form'
      OnChange = TooltipChange
    end
    object OverlayLabel: TLabel
      Left = 12
      Top = 56
      Caption = '&Overlay text:'
      FocusControl = OverlayEdit
    end
    object OverlayEdit: TEdit
      Left = 112
      Top = 52
      Width = 272
      Height = 22
      TabOrder = 1
      Text = 'One new picture'
      OnChange = OverlayChange
    end
    object ClipCheck: TCheckBox
      Left = 12
      Top = 86
      Width = 200
      Height = 20
      TabOrder = 2
      Caption = 'C&lip the thumbnail to the panel'
      OnClick = ClipClick
    end
    object WindowIdCheck: TCheckBox
      Left = 220
      Top = 86
      Width = 164
      Height = 20
      TabOrder = 3
      Caption = 'Own &window id'
      OnClick = WindowIdClick
    end
    object FlashButton: TButton
      Left = 12
      Top = 118
      Width = 120
      Height = 28
      TabOrder = 4
      Caption = 'Flas&h the button'
      Hint = 'Flash|Flashes the taskbar button once'
      OnClick = FlashClick
    end
  end
  object StateList: TListBox
    Left = 12
    Top = 400
    Width = 120
    Height = 58
    Hint = 'Picks the progress bar'#39's state'
    TabOrder = 3
    Items = (
      'Normal'
      'Paused'
      'Error')
    ItemIndex = 0
    OnClick = StateClick
  end
  object Progress: TProgressBar
    Left = 144
    Top = 402
    Width = 264
    Height = 18
    Anchors = [akLeft, akTop, akRight]
    Hint = 'Stretches with the window'
    Position = 60
  end
  object WiderButton: TButton
    Left = 298
    Top = 430
    Width = 110
    Height = 28
    Anchors = [akTop, akRight]
    TabOrder = 4
    Caption = 'Wide&r window'
    OnClick = WiderClick
  end
  object OpenButton: TButton
    Left = 12
    Top = 470
    Width = 110
    Height = 28
    TabOrder = 5
    Caption = 'Ope&n...'
    OnClick = OpenClick
  end
  object ResetButton: TButton
    Left = 132
    Top = 470
    Width = 110
    Height = 28
    TabOrder = 6
    Caption = 'Re&set...'
    OnClick = ResetClick
  end
  object OpenDialog: TOpenDialog
    Filter = 'Text files (*.txt)|*.txt|All files (*.*)|*.*'
    Options = [ofFileMustExist]
    Title = 'Open a file'
  end
  object StatusBar: TStatusBar
    Panels = <
      item
        Text = 'No clicks'
        Width = 110
      end
      item
        Text = 'Ready'
      end>
  end
  object ButtonKeeper: TkplButtonKeeper
    Active = True
    ProgressValue = 0
    ProgressValueMax = 100
    ProgressState = kptpsNoProgress
    OverlayDescription = 'One new picture'
    ThumbnailTooltip = 'Sample '#8211' the stored form'
    WindowProperties.RelaunchCommand = 'Sample.exe'
    WindowProperties.RelaunchDisplayNameResource = 'Sample'
    ThumbButtons = <>
  end
  object MainMenu: TMainMenu
    object FileMenu: TMenuItem
      Caption = '&File'
      object CountItem: TMenuItem
        Caption = '&Count a click'
        ShortCut = 16459
        OnClick = ButtonClick
      end
      object FileLine: TMenuItem
        Caption = '-'
      end
      object ExitItem: TMenuItem
        Caption = 'E&xit'
        OnClick = ExitClick
      end
    end
    object ViewMenu: TMenuItem
      Caption = '&View'
      object BoldItem: TMenuItem
        AutoCheck = True
        Caption = '&Bold greeting'
        Checked = True
        OnClick = BoldClick
      end
    end
    object ProgressMenu: TMenuItem
      Caption = '&Progress'
      object NoProgressItem: TMenuItem
        AutoCheck = True
        Caption = '&None'
        Checked = True
        GroupIndex = 1
        RadioItem = True
        OnClick = ProgressClick
      end
      object HalfItem: TMenuItem
        AutoCheck = True
        Caption = '&Half done'
        GroupIndex = 1
        RadioItem = True
        ShortCut = 16456
        OnClick = ProgressClick
      end
      object DoneItem: TMenuItem
        AutoCheck = True
        Caption = '&All done'
        GroupIndex = 1
        RadioItem = True
        OnClick = ProgressClick
      end
    end
  end
  object GroupPopup: TPopupMenu
    object PopupCountItem: TMenuItem
      Caption = '&Count a click'
      OnClick = ButtonClick
    end
    object PopupResetItem: TMenuItem
      Caption = '&Reset the count'
      OnClick = ResetClick
    end
  end
end
