/*
 * Implements the month calendar and the date and time picker on the system's date windows, with
 * the date kept in two places. TCommonCalendar stores a date in dateTime_ that stands while no
 * window exists. CreateHandleDone writes that date into each new window, and from then on DateTime
 * reads the window through the subclass's ReadWindowDate. Each subclass chooses its window class
 * in CreateParams, reads and writes the date with its own messages, and turns its change
 * notification, arriving as CN_NOTIFY, into OnChange. The picker builds a new window when a style
 * property changes and carries the date across.
 */
#include "controls/Calendar.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"

#include <commctrl.h>
#include <oleauto.h>

#include <cmath>

namespace vcl {

namespace {

// Each name list is in the same order as the enumerators it names.
const TEnumInfo dateTimeKindNames{L"TDateTimeKind", {L"dtkDate", L"dtkTime"}};
const TEnumInfo dateModeNames{L"TDTDateMode", {L"dmComboBox", L"dmUpDown"}};
const TEnumInfo dateFormatNames{L"TDTDateFormat", {L"dfShort", L"dfLong"}};

TDateTime FromSystemTime(const SYSTEMTIME& time) {
  double value = 0;
  SystemTimeToVariantTime(const_cast<SYSTEMTIME*>(&time), &value);
  return value;
}

SYSTEMTIME ToSystemTime(TDateTime value) {
  SYSTEMTIME time{};
  VariantTimeToSystemTime(value, &time);
  return time;
}

}  // namespace

// std::floor drops the fraction, which is the time of day: a local time of 6 pm on day 45000 gives
// 45000.75, which becomes 45000.0.
TDateTime Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return std::floor(FromSystemTime(now));
}

// Click on mouse-up is off, so a press and release on the calendar is not also raised as OnClick.
TCommonCalendar::TCommonCalendar(TComponent* owner) : TWinControl(owner), dateTime_(Today()) {
  SetTabStop(true);
  SetClickOnMouseUp(false);
}

void TCommonCalendar::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"OnChange", &TCommonCalendar::OnChange, &TCommonCalendar::SetOnChange);
}

// A date set before the window existed, or kept across a recreation, is shown once the window is
// made.
void TCommonCalendar::CreateHandleDone() { WriteWindowDate(ToSystemTime(dateTime_)); }

// While the window exists, its date wins, because the user changes it without the control being
// told. A failed read falls back to the stored date.
TDateTime TCommonCalendar::DateTime() const {
  SYSTEMTIME time{};
  if (HandleAllocated() && ReadWindowDate(time)) return FromSystemTime(time);
  return dateTime_;
}

// The date is stored as well as written, so it is still there if the window is destroyed later.
void TCommonCalendar::SetDateTime(TDateTime value) {
  dateTime_ = value;
  if (HandleAllocated()) WriteWindowDate(ToSystemTime(value));
}

TMonthCalendar::TMonthCalendar(TComponent* owner) : TCommonCalendar(owner) { SetBounds(0, 0, 191, 154); }

void TMonthCalendar::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_DATE_CLASSES);
  TCommonCalendar::CreateParams(params);
  params.BaseClassName = MONTHCAL_CLASSW;
}

// A nonzero result from MCM_GETCURSEL counts as a successful read.
bool TMonthCalendar::ReadWindowDate(SYSTEMTIME& time) const {
  return SendMessageW(const_cast<TMonthCalendar*>(this)->Handle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
}

void TMonthCalendar::WriteWindowDate(const SYSTEMTIME& time) {
  SendMessageW(Handle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
}

// Every CN_NOTIFY is marked handled with result 0, and none reaches the base WndProc. Only
// MCN_SELCHANGE raises OnChange.
void TMonthCalendar::WndProc(TMessage& message) {
  if (message.Msg == CN_NOTIFY) {
    if (reinterpret_cast<const NMHDR*>(message.LParam)->code == MCN_SELCHANGE) Changed();
    message.Result = 0;
    return;
  }
  TCommonCalendar::WndProc(message);
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TCommonCalendar(owner) {
  SetBounds(0, 0, 186, 21);
  SetColor(clWindow);
}

void TDateTimePicker::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind, dateTimeKindNames).Default(dtkDate);
  table.Property(L"DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode, dateModeNames)
      .Default(dmComboBox);
  table.Property(L"DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat, dateFormatNames)
      .Default(dfShort);
}

void TDateTimePicker::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_DATE_CLASSES);
  TCommonCalendar::CreateParams(params);
  params.BaseClassName = DATETIMEPICK_CLASSW;
  // A time picker always gets DTS_TIMEFORMAT and DTS_UPDOWN, whatever DateMode and DateFormat say.
  // A date picker with dfLong and dmComboBox gets DTS_LONGDATEFORMAT and the drop-down calendar.
  if (kind_ == dtkTime)
    params.Style |= DTS_TIMEFORMAT;
  else
    params.Style |= dateFormat_ == dfLong ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT;
  if (dateMode_ == dmUpDown || kind_ == dtkTime) params.Style |= DTS_UPDOWN;
}

// Any result other than GDT_VALID counts as no date, so DateTime returns the stored value instead.
bool TDateTimePicker::ReadWindowDate(SYSTEMTIME& time) const {
  return SendMessageW(const_cast<TDateTimePicker*>(this)->Handle(), DTM_GETSYSTEMTIME, 0,
                      reinterpret_cast<LPARAM>(&time)) == GDT_VALID;
}

void TDateTimePicker::WriteWindowDate(const SYSTEMTIME& time) {
  SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// The order matters. The date is read from the old window first. SetDateTime runs while no handle
// exists, so it only stores the date. HandleNeeded then builds a window whose CreateParams sees
// the new style, and CreateHandleDone writes the date back in. Without a window there is nothing
// to rebuild, and the next creation uses the new style anyway.
void TDateTimePicker::Recreate() {
  if (!HandleAllocated()) return;
  const TDateTime value = DateTime();
  DestroyHandle();
  SetDateTime(value);
  HandleNeeded();
}

// The window's style is fixed when it is created, so each of these setters rebuilds the window.
void TDateTimePicker::SetKind(TDateTimeKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  Recreate();
}

void TDateTimePicker::SetDateMode(TDTDateMode mode) {
  if (mode == dateMode_) return;
  dateMode_ = mode;
  Recreate();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat format) {
  if (format == dateFormat_) return;
  dateFormat_ = format;
  Recreate();
}

// This handles CN_NOTIFY the same way as the month calendar, but only DTN_DATETIMECHANGE raises
// OnChange.
void TDateTimePicker::WndProc(TMessage& message) {
  if (message.Msg == CN_NOTIFY) {
    if (reinterpret_cast<const NMHDR*>(message.LParam)->code == DTN_DATETIMECHANGE) Changed();
    message.Result = 0;
    return;
  }
  TCommonCalendar::WndProc(message);
}

}  // namespace vcl
