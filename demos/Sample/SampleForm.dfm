object SampleForm: TSampleForm
  ClientWidth = 420
  ClientHeight = 230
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
end
