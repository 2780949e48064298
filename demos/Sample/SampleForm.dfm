object SampleForm: TSampleForm
  ClientWidth = 420
  ClientHeight = 468
  Caption = 'Sample '#8211' framework in action'
  Position = poScreenCenter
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
    Width = 260
    Height = 24
    Caption = 'Not clicked yet'
  end
  object TaskbarGroup: TGroupBox
    Left = 12
    Top = 226
    Width = 396
    Height = 162
    TabOrder = 1
    Caption = 'Taskbar button'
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
      Caption = '&Flash the button'
      OnClick = FlashClick
    end
  end
  object OpenButton: TButton
    Left = 12
    Top = 400
    Width = 110
    Height = 28
    TabOrder = 2
    Caption = 'O&pen...'
    OnClick = OpenClick
  end
  object ResetButton: TButton
    Left = 132
    Top = 400
    Width = 110
    Height = 28
    TabOrder = 3
    Caption = '&Reset...'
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
end
