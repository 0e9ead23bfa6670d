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
  // ISO 8601 text (converted to UTC); the current time when it cannot be read.
  explicit UtcTime(const CXString& krcsIso8601);
  UtcTime(const UtcTime& kroOther);
  UtcTime& operator=(const UtcTime& kroOther);
  ~UtcTime();

  // Now, in the current zone (offset known).
  void SetToCurrentTime();
  // Seconds since 1970-01-01 UTC; the zone becomes offset 0, unknown. A time
  // the runtime cannot break down leaves the value unchanged.
  void SetWithTime64(const LONG64& krt64Time);
  // False, and the value unchanged, for text that cannot be read. Without
  // conversion the breakdown keeps the text's wall clock.
  bool SetWithIso8601String(const CXString& krcsText, bool fConvertToUtc);
  // A wall clock of the current zone; the zone becomes the current one, known.
  void SetWithTmStructInCurrentTimeZone(const struct tm& krtmLocal);
  // Moves the instant; the zone stays. Products are taken in 64 bits.
  void ModifyTimeInSeconds(int iSeconds);
  void ModifyTimeInMinutes(int iMinutes);
  void ModifyTimeInHours(int iHours);
  void ModifyTimeInDays(int iDays);
  // Keeps the wall clock of the original zone and moves the instant to the
  // new offset; true when the offset became known or changed.
  bool SetOriginalTimeZoneOffset(int iTimeZoneOffsetMinutes);
  // A time in the past or more than a day ahead becomes the next occurrence
  // of its local hour and minute; true when it changed.
  bool EnsureTimeIsWithinOneDayAfterCurrentTime();

  LONG64 GetAsTime64() const;
  struct tm GetTimeInUtc() const;
  struct tm GetTimeInCurrentTimeZone() const;
  struct tm GetTimeInOriginalTimeZone(bool& rfKnown, int& riOffsetMinutes, bool& rfDaylight) const;
  // ISO 8601 text in the current zone, e.g. 2024-03-15T10:30:45+01:00.
  CXString GetAsIso8601String() const;
  // ISO 8601 text in UTC, ending in "Z".
  CXString GetAsIso8601StringInUTC() const;
  // ISO 8601 text in the original zone ("Z" for offset 0), with its fields.
  CXString GetAsIso8601StringInOriginalTimeZone(bool& rfKnown, int& riOffsetMinutes, bool& rfDaylight) const;
  // strftime patterns in the user's locale.
  CXString FormatTimeInCurrentTimeZone(const CXString& krcsPattern) const;
  CXString FormatTimeInUtc(const CXString& krcsPattern) const;
  CXString FormatTimeInOriginalTimeZone(const CXString& krcsPattern) const;
  // The forms in which a time is shown to the user: the platform's time
  // with seconds, a blank and its short date; or its short date, two blanks
  // and its time without seconds. Both in the user's language, as the
  // platform writes them ("21:05:09 02.01.27" for a German user).
  enum UserFormEnum { UF_TIME_THEN_DATE, UF_DATE_THEN_TIME_WITHOUT_SECONDS };
  // Every time and date a window, a page or a message shows is written by
  // this: the breakdown given is local already. Empty when the platform
  // cannot write it.
  static CXString FormatForUser(const SYSTEMTIME& krstLocal, UserFormEnum eForm);
  // This time so, in the current time zone or in UTC.
  CXString FormatForUser(bool fCurrentTimeZone, UserFormEnum eForm = UF_TIME_THEN_DATE) const;
  // "<ISO 8601> [time zone minutes: <offset> (known|unknown)]".
  CXString GetDumpDisplayString(bool fDetailed) const;

  // Same UTC breakdown (seconds to year, and the daylight field).
  bool operator==(const UtcTime& kroOther) const;
  // The earlier instant.
  bool operator<(const UtcTime& kroOther) const;
  // Seconds the other's wall clock (in its zone) is ahead of this one's; an
  // unknown zone counts as the current one.
  int GetDeltaInSecondsBetweenTwoClocks(const UtcTime& kroOther) const;
  int GetDeltaInSecondsBetweenTwoClocksUsingUTC(const UtcTime& kroOther) const;

  // Reads extended ISO 8601 text (see UtcTime.cpp for the grammar). On
  // success writes the breakdown, whether the zone was stated and its offset
  // in minutes; on failure reports it and leaves them untouched. Numbers may
  // have any count of digits; a value beyond its field fails the reading.
  bool ConvertIso8601StringToTmStructInUtc(const CXString& krcsText, struct tm& rtmOut, bool& rfKnown,
                                           int& riOffsetMinutes, bool fConvertToUtc) const;

  // The current zone as hours and minutes east of UTC (the sign on the
  // hours) and whether daylight time is in effect.
  static void GetCurrentTimeZoneInformation(LONG& rlHours, LONG& rlMinutes, bool& rfDaylight);
  // Seconds since 1970 of a UTC breakdown, through the local-time conversion
  // plus the offset given.
  static LONG64 GetTime64FromUtcTmStruct(const struct tm& krtmUtc, LONG lHours, LONG lMinutes,
                                         bool fDaylight);

  // Moves a breakdown given with an offset pair by the seconds, through the
  // current zone; 0 leaves it untouched.
  static void ModifyTimeInSeconds(struct tm& rtmTime, LONG lHours, LONG lMinutes, int iSeconds);
  // The breakdown written by a wide strftime pattern in the user's locale
  // (at most 259 characters).
  static CXString FormatTmStruct(const struct tm& krtmTime, const CXString& krcsPattern);

  // Now, in seconds since 1970, from the platform's clock.
  static LONG64 GetCurrentTime64();

  // Locked conversions; false (or -1) when the runtime cannot convert.
  static bool ThreadSafe_gmtime64(const LONG64& krt64Time, struct tm& rtmOut);
  static bool ThreadSafe_localtime64(const LONG64& krt64Time, struct tm& rtmOut);
  static LONG64 ThreadSafe_mktime64(struct tm& rtmLocal);
  static bool ThreadSafe_gmtime(const LONG64& krt64Time, struct tm& rtmOut);
  static bool ThreadSafe_localtime(const LONG64& krt64Time, struct tm& rtmOut);
  static LONG64 ThreadSafe_mktime(struct tm& rtmLocal);

 private:
  void ModifyTimeBySeconds(LONG64 llSeconds);
  static struct tm ConvertUtcTmStructToTmStructForSpecificTimeZone(const struct tm& krtmUtc, LONG lHours,
                                                                   LONG lMinutes, bool fDaylight);
  static CXString BuildIso8601String(const struct tm& krtmTime, LONG lHours, LONG lMinutes);

  static StaticLibCriticalResource m_StaticLibCriticalResource;

  struct tm m_tmUtcTime;
  int m_iTimeZoneOffsetMinutes;
  bool m_fTimeZoneOffsetIsKnown;
  bool m_fTimeZoneIsDaylightTime;
};

// The locked conversions for C callers: 0 for a null pointer (the lock is
// not taken) or a failed breakdown.
extern "C" {
TOOLBASE_API int C_ThreadSafe_gmtime(const LONG64* pt64Time, struct tm* ptmOut);
TOOLBASE_API int C_ThreadSafe_gmtime64(const LONG64* pt64Time, struct tm* ptmOut);
TOOLBASE_API int C_ThreadSafe_localtime(const LONG64* pt64Time, struct tm* ptmOut);
TOOLBASE_API int C_ThreadSafe_localtime64(const LONG64* pt64Time, struct tm* ptmOut);
TOOLBASE_API LONG64 C_ThreadSafe_mktime(struct tm* ptmLocal);
TOOLBASE_API LONG64 C_ThreadSafe_mktime64(struct tm* ptmLocal);
}
