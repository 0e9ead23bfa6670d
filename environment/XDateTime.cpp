// Keeps one broken-down time and fills it from the clock or from a time value through UtcTime's
// locked conversions. The setters refuse a time value of 0 before converting, and the constructor
// taking a time value then falls back to the current time. Stepping by a day works on the fields
// alone, while formatting reads them under a temporary error handler.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "XDateTime.h"

#include <cstring>

#include "DebugMessageCategories.h"
#include "OrdanAssert.h"
#include "UtcTime.h"
#include "WideTimeFormat.h"

namespace {

bool Unset(const LONG64& krt64Time) {
  if (krt64Time != 0) return false;
  ORDAN_CHECK_FAIL_(Verify, "(time_t(0) != krtimeNewTime)", true,
                    u"The incoming time isn't initialized. Ignoring this attempt to set the time.");
  return true;
}

}  // namespace

XDateTime::XDateTime() : m_tmTime() { SetCurrentTime(); }

XDateTime::XDateTime(struct tm tmTime) : m_tmTime(tmTime) {}

XDateTime::XDateTime(const LONG64& krt64Time) : m_tmTime() {
  if (!SetTimeAsLocalTime(krt64Time)) SetCurrentTime();
}

LONG64 XDateTime::GetTimeInUTC() const {
  struct tm tmCopy = m_tmTime;
  // With -1 the runtime itself decides whether daylight time applies to this date. The conversion
  // may rewrite its argument, so it is given a copy.
  tmCopy.tm_isdst = -1;
  return UtcTime::ThreadSafe_mktime64(tmCopy);
}

struct tm XDateTime::GetTickCount() {
  return XDateTime().GetTimeStruct();
}

void XDateTime::SetCurrentTime() {
  // Cleared first, so a failed conversion does not leave the previous time standing.
  std::memset(&m_tmTime, 0, sizeof(m_tmTime));
  UtcTime::ThreadSafe_localtime64(UtcTime::GetCurrentTime64(), m_tmTime);
}

bool XDateTime::SetTime(const LONG64& krt64Time) {
  if (Unset(krt64Time)) return false;
  return UtcTime::ThreadSafe_gmtime64(krt64Time, m_tmTime);
}

bool XDateTime::SetTimeAsLocalTime(const LONG64& krt64Time) {
  if (Unset(krt64Time)) return false;
  std::memset(&m_tmTime, 0, sizeof(m_tmTime));
  return UtcTime::ThreadSafe_localtime64(krt64Time, m_tmTime);
}

int XDateTime::XDaysInMonth(int iYear, ODQ_MONTH_ENUM eMonth) {
  switch (eMonth) {
    case ODQ_FEBRUARY:
      return XIsLeapYear(iYear) ? 29 : 28;
    case ODQ_APRIL:
    case ODQ_JUNE:
    case ODQ_SEPTEMBER:
    case ODQ_NOVEMBER:
      return 30;
    case ODQ_JANUARY:
    case ODQ_MARCH:
    case ODQ_MAY:
    case ODQ_JULY:
    case ODQ_AUGUST:
    case ODQ_OCTOBER:
    case ODQ_DECEMBER:
      return 31;
    default:
      return -1;
  }
}

int XDateTime::XIsLeapYear(int iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0 ? 1 : 0; }

int XDateTime::AddOneDay() {
  ++m_tmTime.tm_mday;
  // The fields count years from 1900 and months from 0, the enum months from 1. For 31 December
  // 2023 the day becomes 32, which exceeds 31, so the month becomes 12 and the day 1; the step
  // below turns that into month 0 of 2024.
  const int iDays = XDaysInMonth(m_tmTime.tm_year + 1900, static_cast<ODQ_MONTH_ENUM>(m_tmTime.tm_mon + 1));
  if (iDays < m_tmTime.tm_mday) {
    ++m_tmTime.tm_mon;
    m_tmTime.tm_mday -= iDays;
  }
  if (m_tmTime.tm_mon > 11) {
    ++m_tmTime.tm_year;
    m_tmTime.tm_mon -= 12;
  }
  return 1;
}

void XDateTime::DateTimeInvalidParameterHandler(LPCWSTR, LPCWSTR, LPCWSTR, unsigned int, uintptr_t) {
  X_UNREACHABLE(u"%s", u"Invalid Parameters passed into wcsftime method.  Returning empty string");
}

CXString XDateTime::FormatTime(LPCWSTR pszPattern) const {
  WCHAR wszBuffer[MAX_PATH] = {0};
  if (pszPattern != nullptr) {
    // The handler is the calling thread's, for this one call.
    struct HandlerScope {
      _invalid_parameter_handler pfnPrevious =
          _set_thread_local_invalid_parameter_handler(&XDateTime::DateTimeInvalidParameterHandler);
      // Puts the thread's previous handler back when the block is left.
      ~HandlerScope() { _set_thread_local_invalid_parameter_handler(pfnPrevious); }
    } oScope;
    plat::u16ftime(wszBuffer, MAX_PATH, pszPattern, &m_tmTime);
  }
  return CXString(wszBuffer);
}

#undef ORDAN_FILE_CATEGORIES
