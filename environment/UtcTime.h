#pragma once
// The system's date-time value: an instant broken down in UTC, together with
// the time zone it was first expressed in (offset in minutes east of UTC,
// whether that offset was stated, whether that zone was on daylight time).
//
// Every call of the C runtime's gmtime, localtime and mktime in toolbase goes
// through the locked wrappers here, which hold one process-wide lock for the
// one call and the copy of its result.
#include <ctime>

#include "PlatformTypes.h"
#include "StaticLibCriticalResource.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API UtcTime {
 public:
  // The current time.
  UtcTime();
  UtcTime(const UtcTime& kroOther);
  UtcTime& operator=(const UtcTime& kroOther);
  ~UtcTime();

  // Now, in the current zone (offset known).
  void SetToCurrentTime();
  // Seconds since 1970-01-01 UTC; the zone becomes offset 0, unknown. A time
  // the runtime cannot break down leaves the value unchanged.
  void SetWithTime64(const LONG64& krt64Time);

  LONG64 GetAsTime64() const;
  struct tm GetTimeInUtc() const;
  // ISO 8601 text in the current zone, e.g. 2024-03-15T10:30:45+01:00.
  CXString GetAsIso8601String() const;
  // ISO 8601 text in UTC, ending in "Z".
  CXString GetAsIso8601StringInUTC() const;
  // "<ISO 8601> [time zone minutes: <offset> (known|unknown)]".
  CXString GetDumpDisplayString(bool fDetailed) const;

  // Same UTC breakdown (seconds to year, and the daylight field).
  bool operator==(const UtcTime& kroOther) const;
  // The earlier instant.
  bool operator<(const UtcTime& kroOther) const;

  // The current zone as hours and minutes east of UTC (the sign on the
  // hours) and whether daylight time is in effect.
  static void GetCurrentTimeZoneInformation(LONG& rlHours, LONG& rlMinutes, bool& rfDaylight);
  // Seconds since 1970 of a UTC breakdown, through the local-time conversion
  // plus the offset given.
  static LONG64 GetTime64FromUtcTmStruct(const struct tm& krtmUtc, LONG lHours, LONG lMinutes,
                                         bool fDaylight);

  // Locked conversions; false (or -1) when the runtime cannot convert.
  static bool ThreadSafe_gmtime64(const LONG64& krt64Time, struct tm& rtmOut);
  static bool ThreadSafe_localtime64(const LONG64& krt64Time, struct tm& rtmOut);
  static LONG64 ThreadSafe_mktime64(struct tm& rtmLocal);
  static bool ThreadSafe_gmtime(const LONG64& krt64Time, struct tm& rtmOut);
  static bool ThreadSafe_localtime(const LONG64& krt64Time, struct tm& rtmOut);
  static LONG64 ThreadSafe_mktime(struct tm& rtmLocal);

 private:
  static struct tm ConvertUtcTmStructToTmStructForSpecificTimeZone(const struct tm& krtmUtc, LONG lHours,
                                                                   LONG lMinutes, bool fDaylight);
  static CXString BuildIso8601String(const struct tm& krtmTime, LONG lHours, LONG lMinutes);

  static StaticLibCriticalResource m_StaticLibCriticalResource;

  struct tm m_tmUtcTime;
  int m_iTimeZoneOffsetMinutes;
  bool m_fTimeZoneOffsetIsKnown;
  bool m_fTimeZoneIsDaylightTime;
};
