/*
 * Keeps an up-down control's range, position, orientation and buddy in fields and sends them to
 * the window through Apply. Apply does nothing until the window exists and runs again from
 * CreateHandleDone once it does. Position reads the window while there is one, since the arrows
 * change the position there without the object hearing of it. Changing the orientation rebuilds
 * the window, because UDS_HORZ is a creation style. A thumb-position scroll reflected from the
 * parent becomes a Click.
 */
#include "controls/UpDown.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

namespace {

const TEnumInfo udOrientationNames{L"TUDOrientation", {L"udHorizontal", L"udVertical"}};

}  // namespace

TCustomUpDown::TCustomUpDown(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 17, 25);
  SetClickOnMouseUp(false);  // a click is a change of position, reported by the window
  SetParentColor(true);
}

void TCustomUpDown::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate);
  table.Property(L"Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin).Default(0);
  table.Property(L"Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax).Default(100);
  table.Property(L"Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation, udOrientationNames)
      .Default(udVertical);
  table.Property(L"Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition).Default(0);
}

void TCustomUpDown::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_UPDOWN_CLASS);
  TWinControl::CreateParams(params);
  params.BaseClassName = UPDOWN_CLASSW;
  params.Style |= UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS;
  if (orientation_ == udHorizontal) params.Style |= UDS_HORZ;
}

void TCustomUpDown::CreateHandleDone() { Apply(); }

void TCustomUpDown::Apply() {
  if (!HandleAllocated()) return;
  // The buddy first: setting the position writes it into the buddy's text.
  if (associate_) SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_->Handle()), 0);
  // UDM_SETRANGE32 takes the minimum in wParam and the maximum in lParam; a minimum above the
  // maximum is passed as it stands.
  SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  SendMessageW(Handle(), UDM_SETPOS32, 0, position_);
}

int TCustomUpDown::Position() const {
  if (!HandleAllocated()) return position_;
  // Handle is not const, hence the cast; the window already exists here, so reading Handle creates
  // nothing.
  return static_cast<int>(SendMessageW(const_cast<TCustomUpDown*>(this)->Handle(), UDM_GETPOS32, 0, 0));
}

void TCustomUpDown::SetMin(int min) {
  min_ = min;
  Apply();
}

void TCustomUpDown::SetMax(int max) {
  max_ = max;
  Apply();
}

void TCustomUpDown::SetPosition(int position) {
  // While a form is read the range may not be set yet, so the stored value is kept as it comes.
  // Otherwise it is clamped to the range whichever way round it is: with Min 10 and Max 0, 15
  // becomes 10 and -3 becomes 0.
  position_ = IsLoading() ? position : std::clamp(position, std::min(min_, max_), std::max(min_, max_));
  Apply();
}

void TCustomUpDown::SetOrientation(TUDOrientation orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  if (HandleAllocated()) {
    // Read before the window goes: once it is destroyed, Position returns the field, which the
    // arrows may have left behind.
    position_ = Position();
    DestroyHandle();
    HandleNeeded();
  }
}

void TCustomUpDown::SetAssociate(TWinControl* associate) {
  if (associate == associate_) return;
  if (associate_) associate_->RemoveFreeNotification(this);
  associate_ = associate;
  if (associate_) associate_->FreeNotification(this);
  // Sent here as well because Apply only sends a buddy when there is one, and clearing it must
  // reach the window too.
  if (HandleAllocated()) SendMessageW(Handle(), UDM_SETBUDDY, associate_ ? reinterpret_cast<WPARAM>(associate_->Handle()) : 0, 0);
  Apply();
}

void TCustomUpDown::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // The buddy is being freed, so the pointer is dropped and the window lets go of it; neither
  // refers to it afterwards.
  if (operation == opRemove && component == associate_) {
    associate_ = nullptr;
    if (HandleAllocated()) SendMessageW(Handle(), UDM_SETBUDDY, 0, 0);
  }
}

void TCustomUpDown::WndProc(TMessage& message) {
  if (message.Msg == CN_VSCROLL || message.Msg == CN_HSCROLL) {
    // Only the final position of a change counts as a click; every reflected scroll, whatever its
    // code, stops here with result 0.
    if (LOWORD(message.WParam) == SB_THUMBPOSITION) {
      position_ = Position();
      Click();
    }
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

}  // namespace vcl
