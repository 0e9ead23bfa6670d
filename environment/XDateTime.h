#pragma once
// A plain broken-down date and time, as a rule the machine's local time,
// without zone bookkeeping (for that see UtcTime): the current local time,
// conversions to and from time values, stepping a date by one day and
// writing it with a strftime pattern.
#include <ctime>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API XDateTime {
 public:
  enum ODQ_MONTH_ENUM {
    ODQ_JANUARY = 1, ODQ_FEBRUARY, ODQ_MARCH, ODQ_APRIL, ODQ_MAY, ODQ_JUNE,
    ODQ_JULY, ODQ_AUGUST, ODQ_SEPTEMBER, ODQ_OCTOBER, ODQ_NOVEMBER, ODQ_DECEMBER
  };

  // The current local time.
  XDateTime();
  explicit XDateTime(struct tm tmTime);
  // The local breakdown of the time value; the current time when it cannot be had.
  explicit XDateTime(const LONG64& krt64Time);

  struct tm GetTimeStruct() const { return m_tmTime; }
  // The time value of the breakdown read as local time; -1 when it cannot be converted.
  LONG64 GetTimeInUTC() const;
  static struct tm GetTickCount();
  void SetCurrentTime();
  // The UTC breakdown; false (a reported check for 0) when it cannot be had.
  bool SetTime(const LONG64& krt64Time);
  // The local breakdown; false (a reported check for 0) when it cannot be had.
  bool SetTimeAsLocalTime(const LONG64& krt64Time);

  // -1 for a month outside 1 to 12; February by the Gregorian rule.
  static int XDaysInMonth(int iYear, ODQ_MONTH_ENUM eMonth);
  // Divisible by 4 and not by 100, or by 400.
  static int XIsLeapYear(int iYear);
  // The next calendar day, on the fields alone; day of week, day of year and
  // the daylight field stay. Always 1.
  int AddOneDay();
  // The breakdown written by the pattern in the user's locale (the
  // platform's wide strftime dialect, at most 259 units); empty for a null
  // pattern, and empty after a report when the formatter refuses the pattern
  // or the fields it reads.
  CXString FormatTime(LPCWSTR pszPattern) const;

 private:
  // In force on the calling thread during FormatTime's one formatter call.
  static void DateTimeInvalidParameterHandler(LPCWSTR pszExpression, LPCWSTR pszFunction, LPCWSTR pszFile,
                                              unsigned int uiLine, uintptr_t uiReserved);

  struct tm m_tmTime;
};
