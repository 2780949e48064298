#pragma once
// Calendars: the month calendar (MONTHCAL_CLASS) and the date and time picker
// (DATETIMEPICK_CLASS). Dates are TDateTime values: days since 30 December 1899, the time of
// day as the fraction.

#include "controls/WinControl.h"

namespace vcl {

using TDateTime = double;

// Today, at midnight.
TDateTime Today();

class TCommonCalendar : public TWinControl {
  VCL_CLASS(TCommonCalendar, TWinControl)
public:
  explicit TCommonCalendar(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  // The window's date while it exists: the user picks dates without asking.
  TDateTime DateTime() const;
  void SetDateTime(TDateTime value);

  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

protected:
  void CreateHandleDone() override;
  // The window's date as the system time it takes and gives.
  virtual bool ReadWindowDate(SYSTEMTIME& time) const = 0;
  virtual void WriteWindowDate(const SYSTEMTIME& time) = 0;
  void Changed() { onChange_(this); }

private:
  TDateTime dateTime_;
  TNotifyEvent onChange_;
};

class TMonthCalendar : public TCommonCalendar {
  VCL_CLASS(TMonthCalendar, TCommonCalendar)
public:
  explicit TMonthCalendar(TComponent* owner);

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  bool ReadWindowDate(SYSTEMTIME& time) const override;
  void WriteWindowDate(const SYSTEMTIME& time) override;
};

enum class TDateTimeKind { dtkDate, dtkTime };
using enum TDateTimeKind;
enum class TDTDateMode { dmComboBox, dmUpDown };
using enum TDTDateMode;
enum class TDTDateFormat { dfShort, dfLong };
using enum TDTDateFormat;

class TDateTimePicker : public TCommonCalendar {
  VCL_CLASS(TDateTimePicker, TCommonCalendar)
public:
  explicit TDateTimePicker(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  TDateTimeKind Kind() const noexcept { return kind_; }
  void SetKind(TDateTimeKind kind);
  TDTDateMode DateMode() const noexcept { return dateMode_; }
  void SetDateMode(TDTDateMode mode);
  TDTDateFormat DateFormat() const noexcept { return dateFormat_; }
  void SetDateFormat(TDTDateFormat format);

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  bool ReadWindowDate(SYSTEMTIME& time) const override;
  void WriteWindowDate(const SYSTEMTIME& time) override;

private:
  void Recreate();

  TDateTimeKind kind_ = dtkDate;
  TDTDateMode dateMode_ = dmComboBox;
  TDTDateFormat dateFormat_ = dfShort;
};

}  // namespace vcl
