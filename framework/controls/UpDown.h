#pragma once
// Up-down buttons: the common control UPDOWN_CLASS, optionally attached to a buddy control
// whose text shows the position.

#include "controls/WinControl.h"

namespace vcl {

enum class TUDOrientation { udHorizontal, udVertical };
using enum TUDOrientation;

class TCustomUpDown : public TWinControl {
  VCL_CLASS(TCustomUpDown, TWinControl)
public:
  explicit TCustomUpDown(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  int Min() const noexcept { return min_; }
  void SetMin(int min);
  int Max() const noexcept { return max_; }
  void SetMax(int max);
  // The window's position while it exists: the arrows move it without asking.
  int Position() const;
  void SetPosition(int position);
  TUDOrientation Orientation() const noexcept { return orientation_; }
  void SetOrientation(TUDOrientation orientation);
  // The buddy whose text follows the position; null for none.
  TWinControl* Associate() const noexcept { return associate_; }
  void SetAssociate(TWinControl* associate);

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  void Notification(TComponent* component, TOperation operation) override;

private:
  void Apply();

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  TUDOrientation orientation_ = udVertical;
  TWinControl* associate_ = nullptr;
};

class TUpDown : public TCustomUpDown {
  VCL_CLASS(TUpDown, TCustomUpDown)
public:
  using TCustomUpDown::TCustomUpDown;
};

}  // namespace vcl
