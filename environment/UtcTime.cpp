#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "UtcTime.h"

#include <cstdlib>
#include <cstring>

#include "CXString.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "UtilitiesStaticOrder.h"

ORDAN_STATIC_ORDER(ORDAN_ORDER_UTC_TIME) StaticLibCriticalResource UtcTime::m_StaticLibCriticalResource;

namespace {

// Seconds and minutes of an offset pair; the sign sits on the hours.
LONG64 SecondsOfPair(LONG lHours, LONG lMinutes) {
  return static_cast<LONG64>(lHours) * 3600 + (lHours < 0 ? -60 : 60) * static_cast<LONG64>(lMinutes);
}

int MinutesOfPair(LONG lHours, LONG lMinutes) { return lHours * 60 + (lHours < 0 ? -1 : 1) * lMinutes; }

}  // namespace

UtcTime::UtcTime()
    : m_tmUtcTime(),
      m_iTimeZoneOffsetMinutes(0),
      m_fTimeZoneOffsetIsKnown(false),
      m_fTimeZoneIsDaylightTime(false) {
  SetToCurrentTime();
}

UtcTime::UtcTime(const UtcTime& kroOther) = default;

UtcTime& UtcTime::operator=(const UtcTime& kroOther) {
  if (this != &kroOther) {
    m_tmUtcTime = kroOther.m_tmUtcTime;
    m_iTimeZoneOffsetMinutes = kroOther.m_iTimeZoneOffsetMinutes;
    m_fTimeZoneOffsetIsKnown = kroOther.m_fTimeZoneOffsetIsKnown;
    m_fTimeZoneIsDaylightTime = kroOther.m_fTimeZoneIsDaylightTime;
  }
  return *this;
}

UtcTime::~UtcTime() = default;

void UtcTime::SetToCurrentTime() {
  std::memset(&m_tmUtcTime, 0, sizeof(m_tmUtcTime));
  const LONG64 t64Now = static_cast<LONG64>(std::time(nullptr));
  ThreadSafe_gmtime64(t64Now, m_tmUtcTime);
  m_tmUtcTime.tm_isdst = 0;
  LONG lHours = 0;
  LONG lMinutes = 0;
  bool fDaylight = false;
  GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
  m_iTimeZoneOffsetMinutes = MinutesOfPair(lHours, lMinutes);
  m_fTimeZoneOffsetIsKnown = true;
  m_fTimeZoneIsDaylightTime = fDaylight;
}

void UtcTime::SetWithTime64(const LONG64& krt64Time) {
  struct tm tmUtc;
  if (!ThreadSafe_gmtime64(krt64Time, tmUtc)) return;
  tmUtc.tm_isdst = 0;
  m_tmUtcTime = tmUtc;
  m_iTimeZoneOffsetMinutes = 0;
  m_fTimeZoneOffsetIsKnown = false;
  m_fTimeZoneIsDaylightTime = false;
}

LONG64 UtcTime::GetAsTime64() const {
  LONG lHours = 0;
  LONG lMinutes = 0;
  bool fDaylight = false;
  GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
  return GetTime64FromUtcTmStruct(m_tmUtcTime, lHours, lMinutes, fDaylight);
}

struct tm UtcTime::GetTimeInUtc() const {
  return m_tmUtcTime;
}

CXString UtcTime::GetAsIso8601String() const {
  LONG lHours = 0;
  LONG lMinutes = 0;
  bool fDaylight = false;
  GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
  const struct tm tmLocal =
      ConvertUtcTmStructToTmStructForSpecificTimeZone(m_tmUtcTime, lHours, lMinutes, fDaylight);
  return BuildIso8601String(tmLocal, lHours, lMinutes);
}

CXString UtcTime::GetAsIso8601StringInUTC() const { return BuildIso8601String(m_tmUtcTime, 0, 0); }

CXString UtcTime::GetDumpDisplayString(bool) const {
  return OrdanUtilities::formatString(u"%s [time zone minutes: %ld (%s)]", GetAsIso8601String().GetLpcwstr(),
                                      m_iTimeZoneOffsetMinutes,
                                      m_fTimeZoneOffsetIsKnown ? u"known" : u"unknown");
}

bool UtcTime::operator==(const UtcTime& kroOther) const {
  const struct tm& krA = m_tmUtcTime;
  const struct tm& krB = kroOther.m_tmUtcTime;
  return krA.tm_sec == krB.tm_sec && krA.tm_min == krB.tm_min && krA.tm_hour == krB.tm_hour &&
         krA.tm_mday == krB.tm_mday && krA.tm_mon == krB.tm_mon && krA.tm_year == krB.tm_year &&
         krA.tm_isdst == krB.tm_isdst;
}

bool UtcTime::operator<(const UtcTime& kroOther) const {
  LONG lHours = 0;
  LONG lMinutes = 0;
  bool fDaylight = false;
  GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
  return GetTime64FromUtcTmStruct(m_tmUtcTime, lHours, lMinutes, fDaylight) <
         GetTime64FromUtcTmStruct(kroOther.m_tmUtcTime, lHours, lMinutes, fDaylight);
}

void UtcTime::GetCurrentTimeZoneInformation(LONG& rlHours, LONG& rlMinutes, bool& rfDaylight) {
  // The platform's zone as it stands now: the offset in effect (daylight
  // bias included) and whether daylight time is in effect.
  struct tm tmLocal;
  std::memset(&tmLocal, 0, sizeof(tmLocal));
  const LONG64 t64Now = static_cast<LONG64>(std::time(nullptr));
  if (!ThreadSafe_localtime64(t64Now, tmLocal)) {
    rlHours = 0;
    rlMinutes = 0;
    rfDaylight = false;
    return;
  }
  const LONG lOffsetMinutes = static_cast<LONG>(tmLocal.tm_gmtoff / 60);
  rlHours = lOffsetMinutes / 60;
  rlMinutes = std::abs(lOffsetMinutes % 60);
  rfDaylight = tmLocal.tm_isdst > 0;
}

LONG64 UtcTime::GetTime64FromUtcTmStruct(const struct tm& krtmUtc, LONG lHours, LONG lMinutes,
                                         bool fDaylight) {
  struct tm tmCopy = krtmUtc;
  tmCopy.tm_isdst = fDaylight ? -1 : 0;
  return ThreadSafe_mktime64(tmCopy) + SecondsOfPair(lHours, lMinutes);
}

bool UtcTime::ThreadSafe_gmtime64(const LONG64& krt64Time, struct tm& rtmOut) {
  const time_t tTime = static_cast<time_t>(krt64Time);
  OwnedCriticalResource oLock(m_StaticLibCriticalResource);
  const struct tm* kptmResult = std::gmtime(&tTime);
  if (kptmResult == nullptr) return false;
  rtmOut = *kptmResult;
  return true;
}

bool UtcTime::ThreadSafe_localtime64(const LONG64& krt64Time, struct tm& rtmOut) {
  const time_t tTime = static_cast<time_t>(krt64Time);
  OwnedCriticalResource oLock(m_StaticLibCriticalResource);
  const struct tm* kptmResult = std::localtime(&tTime);
  if (kptmResult == nullptr) return false;
  rtmOut = *kptmResult;
  return true;
}

LONG64 UtcTime::ThreadSafe_mktime64(struct tm& rtmLocal) {
  OwnedCriticalResource oLock(m_StaticLibCriticalResource);
  return static_cast<LONG64>(std::mktime(&rtmLocal));
}

bool UtcTime::ThreadSafe_gmtime(const LONG64& krt64Time, struct tm& rtmOut) {
  return ThreadSafe_gmtime64(krt64Time, rtmOut);
}

bool UtcTime::ThreadSafe_localtime(const LONG64& krt64Time, struct tm& rtmOut) {
  return ThreadSafe_localtime64(krt64Time, rtmOut);
}

LONG64 UtcTime::ThreadSafe_mktime(struct tm& rtmLocal) { return ThreadSafe_mktime64(rtmLocal); }

struct tm UtcTime::ConvertUtcTmStructToTmStructForSpecificTimeZone(const struct tm& krtmUtc, LONG lHours,
                                                                   LONG lMinutes, bool fDaylight) {
  const LONG64 t64Time = GetTime64FromUtcTmStruct(krtmUtc, lHours, lMinutes, fDaylight);
  struct tm tmConvertedTime = krtmUtc;
  const bool fConverted = ThreadSafe_localtime64(t64Time, tmConvertedTime);
  X_VERIFY(
      fConverted,
      u"_localtime64() failed to convert '%d-%d-%d %d:%02d:%02d' to this time zone (%ld:%2d). This should be "
      u"REALLY unusual. Tell Selvo if you see this.",
      krtmUtc.tm_year + 1900, krtmUtc.tm_mon + 1, krtmUtc.tm_mday, krtmUtc.tm_hour, krtmUtc.tm_min,
      krtmUtc.tm_sec, lHours, lMinutes);
  if (fConverted && tmConvertedTime.tm_isdst == 1 && !fDaylight) {
    // The wall clock of a zone without daylight time: step back the bias.
    struct tm tmStandard;
    if (ThreadSafe_localtime64(t64Time - 3600, tmStandard)) {
      tmStandard.tm_isdst = 0;
      tmConvertedTime = tmStandard;
    }
  }
  return tmConvertedTime;
}

CXString UtcTime::BuildIso8601String(const struct tm& krtmTime, LONG lHours, LONG lMinutes) {
  CXString csDesignator(u"Z");
  if (lHours != 0 || lMinutes != 0)
    csDesignator = OrdanUtilities::formatString(u"%s%02d:%02d", lHours < 0 ? u"-" : u"+", std::abs(lHours),
                                                std::abs(lMinutes));
  return OrdanUtilities::formatString(u"%4d-%02d-%02dT%02d:%02d:%02d%s", krtmTime.tm_year + 1900,
                                      krtmTime.tm_mon + 1, krtmTime.tm_mday, krtmTime.tm_hour,
                                      krtmTime.tm_min, krtmTime.tm_sec, csDesignator.GetLpcwstr());
}
