object MainForm: TMainForm
  Left = 200
  Top = 120
  Width = 360
  Height = 150
  Caption = 'First program'
  Position = poScreenCenter
  object StepButton: TButton
    Left = 16
    Top = 16
    Width = 150
    Height = 25
    Caption = '&Step the progress'
    Default = True
    OnClick = StepButtonClick
  end
  object ProgressLabel: TLabel
    Left = 16
    Top = 56
    Width = 300
    Height = 13
    Caption = 'Progress: 40 of 100'
  end
  object ButtonKeeper: TkplButtonKeeper
    Active = True
    ProgressState = kptpsNormal
    ProgressValue = 40
    ProgressValueMax = 100
  end
end
