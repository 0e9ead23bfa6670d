// Keeps a moment as broken-down UTC fields plus the offset of the zone it came from, and converts
// it to and from time64 seconds, ISO 8601 text, local wall clocks and display text. Text goes
// through a small cursor parser and is then shifted to UTC; output takes the reverse path through
// one zone conversion and one formatter. The C library offers mktime only for local time, so UTC
// fields are read as if local and an offset pair corrects the result. Calls into gmtime, localtime
// and mktime share one static lock.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "UtcTime.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "CXString.h"
#include "CodePages.h"
#include "DebugMessageCategories.h"
#include "OrdanDebugMsg.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformLocaleFormats.h"
#include "PlatformTime.h"
#include "UtilitiesStaticOrder.h"

// gmtime and localtime hand back a pointer to shared storage, so every call to them here, and to
// mktime, is made under this lock. It has to exist before the first conversion, and a UtcTime
// built during static initialisation would already need it.
ORDAN_STATIC_ORDER(ORDAN_ORDER_UTC_TIME) StaticLibCriticalResource UtcTime::m_StaticLibCriticalResource;

namespace {

// Seconds and minutes of an offset pair; the sign sits on the hours.
LONG64 SecondsOfPair(LONG lHours, LONG lMinutes) {
  // Minutes are stored without a sign and take the sign of the hours: -5 and 30 give -18000 - 1800
  // = -19800 seconds. The cast comes before the multiplication so that the arithmetic is done in
  // 64 bits.
  return static_cast<LONG64>(lHours) * 3600 + (lHours < 0 ? -60 : 60) * static_cast<LONG64>(lMinutes);
}

int MinutesOfPair(LONG lHours, LONG lMinutes) { return lHours * 60 + (lHours < 0 ? -1 : 1) * lMinutes; }

// Splits signed minutes into the pair form used throughout: 330 becomes 5 and 30, -330 becomes -5
// and 30. C++ division truncates towards zero and the remainder keeps the sign, hence the abs.
void PairOfMinutes(int iMinutes, LONG& rlHours, LONG& rlMinutes) {
  rlHours = iMinutes / 60;
  rlMinutes = std::abs(iMinutes % 60);
}

void CurrentZone(LONG& rlHours, LONG& rlMinutes, bool& rfDaylight) {
  UtcTime::GetCurrentTimeZoneInformation(rlHours, rlMinutes, rfDaylight);
}

// The reader's cursor over the text: a number is one optional '+' and one or
// more digits; its value saturates instead of overflowing.
class Iso8601Cursor {
 public:
  // Keeps a bare pointer into the caller's text and counts down the length, so the string must
  // outlive the cursor. The end is found by the count, not by a terminator.
  Iso8601Cursor(LPCWSTR psz, int cch) : m_p(psz), m_n(cch) {}
  bool AtEnd() const { return m_n <= 0; }
  WCHAR Peek() const { return m_n > 0 ? *m_p : 0; }
  void Skip() {
    ++m_p;
    --m_n;
  }
  bool Take(WCHAR wc) {
    // Peek returns 0 at the end, so the extra AtEnd test keeps a request for character 0 from
    // matching there and moving the cursor past the text.
    if (Peek() != wc || AtEnd()) return false;
    Skip();
    return true;
  }
  bool Number(LONG64& rllValue) {
    if (Peek() == u'+' && !AtEnd()) Skip();
    return Digits(rllValue);
  }
  bool Digits(LONG64& rllValue) {
    // The cap lies far above each upper limit passed to Field, so a saturated number still fails
    // its range check. One step computes at most 1000000000 * 10 + 9, which fits easily in 64
    // bits.
    constexpr LONG64 kCap = 1000000000LL;
    int cDigits = 0;
    rllValue = 0;
    // Takes the whole run of digits, however long, so leading zeros are accepted and the next
    // character is certain not to be a digit. No digits at all is a failure, although the value is
    // then 0.
    while (!AtEnd() && *m_p >= u'0' && *m_p <= u'9') {
      rllValue = std::min<LONG64>(rllValue * 10 + (*m_p - u'0'), kCap);
      Skip();
      ++cDigits;
    }
    return cDigits > 0;
  }
  bool Field(LONG64 llMin, LONG64 llMax, int& riValue) {
    LONG64 ll = 0;
    // The range is checked in 64 bits before the cast to int. On failure riValue keeps its old
    // value, but the cursor may already have moved, so a failed field can't be retried.
    if (!Number(ll) || ll < llMin || ll > llMax) return false;
    riValue = static_cast<int>(ll);
    return true;
  }

 private:
  LPCWSTR m_p;
  int m_n;
};

// Z and a numeric offset are kept apart because the caller treats a zero offset differently: Z
// makes the zone known, while "+00:00" does not. None means that the text named no zone.
enum class ZoneKind { None, Utc, Offset };

// The grammar: [+]year '-' month '-' day ('T'|' ') hour ':' minute
// [':' second ['.' [+]digits]] ['Z' | offset]; offset = [+|-]hours [':' minutes].
bool ParseIso8601(const CXString& krcsText, struct tm& rtmFields, ZoneKind& reZone, LONG& rlHours, LONG& rlMinutes,
                  bool& rfRoundUp) {
  // Reads strictly left to right without backing up. The outputs may be partly written when it
  // returns false, so callers should pass temporaries and use them only on success.
  Iso8601Cursor c(krcsText.GetLpcwstr(), krcsText.GetLength());
  if (c.AtEnd()) return false;
  std::memset(&rtmFields, 0, sizeof(rtmFields));
  int iYear = 0, iMonth = 0, iDay = 0, iHour = 0, iMinute = 0, iSecond = 0;
  // The day is checked against 1 to 31 without regard to the month, so 2023-02-30 passes here. A
  // later mktime would carry it over to 2 March.
  if (!c.Field(1900, 999999, iYear) || !c.Take(u'-') || !c.Field(1, 12, iMonth) || !c.Take(u'-') ||
      !c.Field(1, 31, iDay))
    return false;
  if (!c.Take(u'T') && !c.Take(u' ')) return false;
  if (!c.Field(0, 24, iHour) || !c.Take(u':') || !c.Field(0, 59, iMinute)) return false;
  rfRoundUp = false;
  reZone = ZoneKind::None;
  bool fOffsetHere = false;
  // After the minutes, a colon can only introduce seconds, Z ends the text, and whatever else
  // follows is tried as an offset. "10:15:30" therefore has seconds and no zone, while
  // "10:15+02:00" has a zone and no seconds.
  if (c.AtEnd()) {
  } else if (c.Take(u'Z')) {
    reZone = ZoneKind::Utc;
  } else if (c.Take(u':')) {
    if (!c.Field(0, 59, iSecond)) return false;
    if (c.Take(u'.')) {
      if (c.Peek() == u'+' && !c.AtEnd()) c.Skip();
      // Only the first fraction digit decides the rounding: .5 and .51 round up, .49 does not. It
      // has to be looked at before Digits consumes the fraction. The extra second is added by the
      // caller, since it may carry into minutes, hours or the date.
      rfRoundUp = c.Peek() >= u'5' && c.Peek() <= u'9';
      LONG64 llIgnored = 0;
      if (!c.Digits(llIgnored)) return false;
    }
    if (c.AtEnd()) {
    } else if (c.Take(u'Z')) {
      reZone = ZoneKind::Utc;
    } else {
      fOffsetHere = true;
    }
  } else {
    fOffsetHere = true;
  }
  rlHours = 0;
  rlMinutes = 0;
  if (fOffsetHere) {
    // The sign is remembered apart from the number and applied to the hours alone, so "-05:30"
    // comes out as -5 and 30, the pair form that SecondsOfPair expects. The minutes may be left
    // out: "+02" means +02:00.
    const bool fNegative = c.Peek() == u'-';
    if (fNegative || c.Peek() == u'+') c.Skip();
    LONG64 llHours = 0;
    if (!c.Digits(llHours) || llHours > 23) return false;
    LONG64 llMinutes = 0;
    if (c.Take(u':') && (!c.Digits(llMinutes) || llMinutes > 59)) return false;
    rlHours = static_cast<LONG>(fNegative ? -llHours : llHours);
    rlMinutes = static_cast<LONG>(llMinutes);
    reZone = ZoneKind::Offset;
  }
  // Anything left over rejects the whole text, so "2024-01-15T10:00Zx" fails instead of being read
  // up to the Z.
  if (!c.AtEnd()) return false;
  // 24:00 is midnight at the end of the day, nothing later.
  bool fNextDay = false;
  if (iHour == 24) {
    if (iMinute != 0 || iSecond != 0) return false;
    iHour = 0;
    fNextDay = true;
  }
  rtmFields.tm_year = iYear - 1900;
  rtmFields.tm_mon = iMonth - 1;
  // The day is not normalised here: 2024-12-31T24:00 gives day 32 with hour 0, and it takes mktime
  // to turn that into 1 January.
  rtmFields.tm_mday = iDay + (fNextDay ? 1 : 0);
  rtmFields.tm_hour = iHour;
  rtmFields.tm_min = iMinute;
  rtmFields.tm_sec = iSecond;
  return true;
}

}  // namespace

UtcTime::UtcTime()
    : m_tmUtcTime(),
      m_iTimeZoneOffsetMinutes(0),
      m_fTimeZoneOffsetIsKnown(false),
      m_fTimeZoneIsDaylightTime(false) {
  SetToCurrentTime();
}

// With unreadable text the object still ends up valid, holding the current time and the current
// zone. A caller can't tell this from the object itself; SetWithIso8601String reports the failure
// through its result.
UtcTime::UtcTime(const CXString& krcsIso8601)
    : m_tmUtcTime(), m_iTimeZoneOffsetMinutes(0), m_fTimeZoneOffsetIsKnown(false), m_fTimeZoneIsDaylightTime(false) {
  if (!ConvertIso8601StringToTmStructInUtc(krcsIso8601, m_tmUtcTime, m_fTimeZoneOffsetIsKnown, m_iTimeZoneOffsetMinutes,
                                           true)) {
    SetToCurrentTime();
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Failed to parse '%s'. Constructing with current time.", krcsIso8601);
  }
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

// Takes the moment from the system clock and records the machine's present offset as the original
// zone, marked as known. With an offset of +02:00 at 10:00 UTC, the fields hold 10:00 and the
// offset 120.
void UtcTime::SetToCurrentTime() {
  std::memset(&m_tmUtcTime, 0, sizeof(m_tmUtcTime));
  const LONG64 t64Now = GetCurrentTime64();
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

// A bare time64 carries no zone, so the offset becomes 0 and unknown, which lets
// SetOriginalTimeZoneOffset supply it later. The conversion goes into a temporary first, so a
// value gmtime rejects leaves the object unchanged.
void UtcTime::SetWithTime64(const LONG64& krt64Time) {
  struct tm tmUtc;
  if (!ThreadSafe_gmtime64(krt64Time, tmUtc)) return;
  tmUtc.tm_isdst = 0;
  m_tmUtcTime = tmUtc;
  m_iTimeZoneOffsetMinutes = 0;
  m_fTimeZoneOffsetIsKnown = false;
  m_fTimeZoneIsDaylightTime = false;
}

// Without fConvertToUtc the fields are stored as written, apart from rounding up a fraction,
// though the offset is recorded all the same. On failure the object is unchanged.
bool UtcTime::SetWithIso8601String(const CXString& krcsText, bool fConvertToUtc) {
  return ConvertIso8601StringToTmStructInUtc(krcsText, m_tmUtcTime, m_fTimeZoneOffsetIsKnown, m_iTimeZoneOffsetMinutes,
                                             fConvertToUtc);
}

// Turns a wall clock of the current zone into UTC fields, and makes that zone the original one.
// The caller's struct is copied because mktime normalises its argument in place.
void UtcTime::SetWithTmStructInCurrentTimeZone(const struct tm& krtmLocal) {
  struct tm tmCopy = krtmLocal;
  // -1 leaves it to the C library to decide whether daylight time applies on that date, so the
  // flag in the caller's struct has no effect.
  tmCopy.tm_isdst = -1;
  const LONG64 t64Local = ThreadSafe_mktime64(tmCopy);
  if (t64Local == -1) return;
  LONG lHours = 0, lMinutes = 0;
  bool fDaylight = false;
  CurrentZone(lHours, lMinutes, fDaylight);
  struct tm tmBroken;
  // localtime adds the zone's offset back, so subtracting it first makes the output read as UTC.
  // At +02:00, 12:00 local is the instant 10:00 UTC; minus two hours it is 08:00 UTC, which
  // localtime shows as 10:00, the wanted UTC field.
  if (!ThreadSafe_localtime64(t64Local - SecondsOfPair(lHours, lMinutes), tmBroken)) return;
  tmBroken.tm_isdst = 0;
  m_tmUtcTime = tmBroken;
  m_fTimeZoneOffsetIsKnown = true;
  m_fTimeZoneIsDaylightTime = fDaylight;
  m_iTimeZoneOffsetMinutes = MinutesOfPair(lHours, lMinutes);
}

// Goes through time64 so that carries over minutes, days and leap years need no code of their own.
// The recorded offset and its flags stay as they are; if gmtime fails, so does the time.
void UtcTime::ModifyTimeBySeconds(LONG64 llSeconds) {
  if (llSeconds == 0) return;
  LONG lHours = 0, lMinutes = 0;
  bool fDaylight = false;
  CurrentZone(lHours, lMinutes, fDaylight);
  const LONG64 t64 = GetTime64FromUtcTmStruct(m_tmUtcTime, lHours, lMinutes, fDaylight) + llSeconds;
  struct tm tmNew;
  if (ThreadSafe_gmtime64(t64, tmNew)) m_tmUtcTime = tmNew;
}

void UtcTime::ModifyTimeInSeconds(int iSeconds) { ModifyTimeBySeconds(iSeconds); }
void UtcTime::ModifyTimeInMinutes(int iMinutes) { ModifyTimeBySeconds(static_cast<LONG64>(iMinutes) * 60); }
void UtcTime::ModifyTimeInHours(int iHours) { ModifyTimeBySeconds(static_cast<LONG64>(iHours) * 3600); }
// Widened before multiplying: in a 32-bit int, more than 24855 days times 86400 would overflow.
void UtcTime::ModifyTimeInDays(int iDays) { ModifyTimeBySeconds(static_cast<LONG64>(iDays) * 86400); }

// Corrects the zone while keeping the wall clock that was read. The result is true when the object
// changed, be it the offset or merely its known flag.
bool UtcTime::SetOriginalTimeZoneOffset(int iTimeZoneOffsetMinutes) {
  if (iTimeZoneOffsetMinutes == m_iTimeZoneOffsetMinutes) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Time zone offset being assigned (%ld minutes) is same as current one (%s)",
                static_cast<LONG>(iTimeZoneOffsetMinutes), m_fTimeZoneOffsetIsKnown ? u"known" : u"unknown");
    // The same number can still be news: an offset assumed for text without a zone is now
    // confirmed. The old flag is saved first, because the result reports whether it was unknown.
    const bool fWasUnknown = !m_fTimeZoneOffsetIsKnown;
    m_fTimeZoneOffsetIsKnown = true;
    return fWasUnknown;
  }
  if (m_fTimeZoneOffsetIsKnown) {
    bool fKnown = false, fDaylight = false;
    int iOffset = 0;
    const CXString csText = GetAsIso8601StringInOriginalTimeZone(fKnown, iOffset, fDaylight);
    ORDAN_CHECK_FAIL_(Assert, "(!m_fTimeZoneOffsetIsKnown || (iTimeZoneOffsetMinutes == m_iTimeZoneOffsetMinutes))", true,
                      u"The time zone offset (%ld) was considered 'known' before, but a different offset (%ld) is being "
                      u"set. Could be a bug in the ISO8601 format (may have looked like this: %s) and/or "
                      u"time-zone-format values in XML. Tell Selvo if you see this.",
                      static_cast<LONG>(m_iTimeZoneOffsetMinutes), static_cast<LONG>(iTimeZoneOffsetMinutes), csText);
  }
  // Old minus new keeps the local reading. Text saying 12:00 was stored as 10:00 UTC under an
  // assumed +120; if the zone is really +60, the adjustment is +60 minutes and the UTC fields
  // become 11:00.
  const LONG64 llAdjust = static_cast<LONG64>(m_iTimeZoneOffsetMinutes) - iTimeZoneOffsetMinutes;
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"Time zone offset being assigned (%ld minutes) is different than current one (%ld, %s). Adjust current "
              u"time by %ld minutes",
              static_cast<LONG>(iTimeZoneOffsetMinutes), static_cast<LONG>(m_iTimeZoneOffsetMinutes),
              m_fTimeZoneOffsetIsKnown ? u"known" : u"unknown", static_cast<LONG>(llAdjust));
  // Must run before the new offset is stored only in the sense that llAdjust was taken from the
  // old one; the shift itself does not read m_iTimeZoneOffsetMinutes.
  ModifyTimeBySeconds(llAdjust * 60);
  m_iTimeZoneOffsetMinutes = iTimeZoneOffsetMinutes;
  m_fTimeZoneOffsetIsKnown = true;
  return true;
}

// Keeps the local hour and minute but moves the date so that the time falls within the coming day.
// Returns false, with nothing changed, when it already lies between now and now plus 86400
// seconds, both ends included; true means it was rewritten.
bool UtcTime::EnsureTimeIsWithinOneDayAfterCurrentTime() {
  LONG lHours = 0, lMinutes = 0;
  bool fDaylight = false;
  CurrentZone(lHours, lMinutes, fDaylight);
  // The wanted wall clock must be taken here, before SetWithTmStructInCurrentTimeZone overwrites
  // the stored fields.
  const struct tm tmLocal = ConvertUtcTmStructToTmStructForSpecificTimeZone(m_tmUtcTime, lHours, lMinutes, fDaylight);
  const UtcTime oCurrent;
  UtcTime oLimit;
  oLimit.ModifyTimeInSeconds(86400);
  const LONG64 t64This = GetAsTime64();
  if (oCurrent.GetAsTime64() <= t64This && t64This <= oLimit.GetAsTime64()) return false;
  auto Dump = [](const UtcTime& kro) {
    return OrdanUtilities::formatString(u"%s [time zone minutes: %ld (%s)]", kro.GetAsIso8601String().GetLpcwstr(),
                                        static_cast<LONG>(kro.m_iTimeZoneOffsetMinutes),
                                        kro.m_fTimeZoneOffsetIsKnown ? u"known" : u"unknown");
  };
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"The incoming QTSY time (%s) is less than the current time (%s) or more than one day after the current "
              u"time. Tweaking it to fall within one day after the current time (%s).",
              Dump(*this), Dump(oCurrent), Dump(oLimit));
  struct tm tmCurrentLocal =
      ConvertUtcTmStructToTmStructForSpecificTimeZone(oCurrent.m_tmUtcTime, lHours, lMinutes, fDaylight);
  // Today's local date with the requested hour and minute. Seconds are dropped, so a request for
  // 14:00 made at 14:00:20 lands before now and is moved on to tomorrow by the test below.
  tmCurrentLocal.tm_hour = tmLocal.tm_hour;
  tmCurrentLocal.tm_min = tmLocal.tm_min;
  tmCurrentLocal.tm_sec = 0;
  SetWithTmStructInCurrentTimeZone(tmCurrentLocal);
  // At 14:00, a stale time of 08:30 first becomes today at 08:30, which has passed, so a day is
  // added. A stale 16:00 stays on today's date.
  if (GetAsTime64() < oCurrent.GetAsTime64()) {
    ModifyTimeInSeconds(86400);
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"Added a day to the time we generated by resetting the hours and minutes of the current time to ensure "
                u"that the new time (%s) is AFTER the current time (%s).",
                GetAsIso8601String(), oCurrent.GetAsIso8601String());
    if (!(oCurrent < *this) && !(oCurrent == *this))
      ORDAN_CHECK_FAIL_(Assert, "((oCurrentTime < *this) || (oCurrentTime == *this))", true,
                        u"Adding a day to the time we generated by resetting the hours and minutes of the current time "
                        u"still resulted in a time (%s) before the current time (%s)! There's something wrong with the "
                        u"conversion methods or the logic in this method. Tell Selvo if you see this.",
                        Dump(*this), Dump(oCurrent));
  }
  return true;
}

// The current zone is needed although the fields are UTC, because GetTime64FromUtcTmStruct has to
// undo the local reading that mktime gives them.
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

struct tm UtcTime::GetTimeInCurrentTimeZone() const {
  LONG lHours = 0, lMinutes = 0;
  bool fDaylight = false;
  CurrentZone(lHours, lMinutes, fDaylight);
  return ConvertUtcTmStructToTmStructForSpecificTimeZone(m_tmUtcTime, lHours, lMinutes, fDaylight);
}

// Gives the wall clock of the recorded zone. When rfKnown comes back false, the offset is an
// assumption or a default, so callers should look at it before relying on the result.
struct tm UtcTime::GetTimeInOriginalTimeZone(bool& rfKnown, int& riOffsetMinutes, bool& rfDaylight) const {
  rfKnown = m_fTimeZoneOffsetIsKnown;
  riOffsetMinutes = m_iTimeZoneOffsetMinutes;
  rfDaylight = m_fTimeZoneIsDaylightTime;
  LONG lHours = 0, lMinutes = 0;
  PairOfMinutes(m_iTimeZoneOffsetMinutes, lHours, lMinutes);
  return ConvertUtcTmStructToTmStructForSpecificTimeZone(m_tmUtcTime, lHours, lMinutes, m_fTimeZoneIsDaylightTime);
}

CXString UtcTime::GetAsIso8601StringInOriginalTimeZone(bool& rfKnown, int& riOffsetMinutes, bool& rfDaylight) const {
  const struct tm tmOriginal = GetTimeInOriginalTimeZone(rfKnown, riOffsetMinutes, rfDaylight);
  LONG lHours = 0, lMinutes = 0;
  PairOfMinutes(m_iTimeZoneOffsetMinutes, lHours, lMinutes);
  return BuildIso8601String(tmOriginal, lHours, lMinutes);
}

CXString UtcTime::FormatTimeInCurrentTimeZone(const CXString& krcsPattern) const {
  return FormatTmStruct(GetTimeInCurrentTimeZone(), krcsPattern);
}

CXString UtcTime::FormatTimeInUtc(const CXString& krcsPattern) const { return FormatTmStruct(m_tmUtcTime, krcsPattern); }

namespace {

// One of the platform's texts of the user's locale, asked for its size first.
template <class Format>
CXString PlatformText(Format fnFormat) {
  // Calls the formatter twice: with no buffer it returns the size needed, terminator included,
  // then it fills a buffer of that size. The second count includes the terminator too, hence the
  // minus one before the text is copied.
  const int kcch = fnFormat(nullptr, 0);
  if (kcch <= 0) return CXString();
  std::u16string str(static_cast<size_t>(kcch), u'\0');
  const int kcchWritten = fnFormat(str.data(), kcch);
  if (kcchWritten <= 0) return CXString();
  str.resize(static_cast<size_t>(kcchWritten - 1));
  return CXString(str.c_str());
}

}  // namespace

// UF_TIME_THEN_DATE gives time with seconds, one space, then the date; other forms give the date,
// two spaces, then time without seconds. If either half can't be produced the result is empty, not
// half a text.
CXString UtcTime::FormatForUser(const SYSTEMTIME& krstLocal, UserFormEnum eForm) {
  const bool kfSeconds = eForm == UF_TIME_THEN_DATE;
  const CXString kcsTime = PlatformText([&](LPWSTR psz, int cch) {
    return GetTimeFormatW(LOCALE_USER_DEFAULT, kfSeconds ? 0 : TIME_NOSECONDS, &krstLocal, nullptr, psz, cch);
  });
  const CXString kcsDate = PlatformText([&](LPWSTR psz, int cch) {
    return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &krstLocal, nullptr, psz, cch);
  });
  if (kcsTime.IsEmpty() || kcsDate.IsEmpty()) return CXString();
  return kfSeconds ? kcsTime + CXString(u" ") + kcsDate : kcsDate + CXString(u"  ") + kcsTime;
}

CXString UtcTime::FormatForUser(bool fCurrentTimeZone, UserFormEnum eForm) const {
  const struct tm ktm = fCurrentTimeZone ? GetTimeInCurrentTimeZone() : m_tmUtcTime;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(ktm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(ktm.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(ktm.tm_wday);
  st.wDay = static_cast<WORD>(ktm.tm_mday);
  st.wHour = static_cast<WORD>(ktm.tm_hour);
  st.wMinute = static_cast<WORD>(ktm.tm_min);
  // A struct tm may hold second 60 for a leap second, which SYSTEMTIME does not allow and
  // GetTimeFormatW would refuse, so it is shown as 59.
  st.wSecond = static_cast<WORD>(std::min(ktm.tm_sec, 59));
  return FormatForUser(st, eForm);
}

CXString UtcTime::FormatTimeInOriginalTimeZone(const CXString& krcsPattern) const {
  bool fKnown = false, fDaylight = false;
  int iOffset = 0;
  return FormatTmStruct(GetTimeInOriginalTimeZone(fKnown, iOffset, fDaylight), krcsPattern);
}

// Compares what the two clocks show, not just their instants; positive means that the other clock
// reads later. An unknown offset is replaced by the current zone's, even if a number is stored for
// it.
int UtcTime::GetDeltaInSecondsBetweenTwoClocks(const UtcTime& kroOther) const {
  bool fKnown = false, fDaylight = false;
  int iOffset = 0;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Calc difference between this clock, %s, and the other clock, %s",
              GetAsIso8601StringInOriginalTimeZone(fKnown, iOffset, fDaylight),
              kroOther.GetAsIso8601StringInOriginalTimeZone(fKnown, iOffset, fDaylight));
  LONG64 llThisZone = static_cast<LONG64>(m_iTimeZoneOffsetMinutes) * 60;
  LONG64 llOtherZone = static_cast<LONG64>(kroOther.m_iTimeZoneOffsetMinutes) * 60;
  if (!m_fTimeZoneOffsetIsKnown || !kroOther.m_fTimeZoneOffsetIsKnown) {
    LONG lHours = 0, lMinutes = 0;
    bool fCurrentDaylight = false;
    CurrentZone(lHours, lMinutes, fCurrentDaylight);
    const LONG64 llCurrent = static_cast<LONG64>(MinutesOfPair(lHours, lMinutes)) * 60;
    if (!m_fTimeZoneOffsetIsKnown) {
      llThisZone = llCurrent;
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"Time zone for 'this' clock was unknown. Using current time zone offset in seconds: %ld",
                  static_cast<LONG>(llCurrent));
    }
    if (!kroOther.m_fTimeZoneOffsetIsKnown) {
      llOtherZone = llCurrent;
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"Time zone for 'other' clock was unknown. Using current time zone offset in seconds: %ld",
                  static_cast<LONG>(llCurrent));
    }
  }
  const LONG64 t64This = GetAsTime64();
  const LONG64 t64Other = kroOther.GetAsTime64();
  // For the same instant on a clock at +60 minutes and another at +120, the result is 7200 - 3600
  // = 3600 seconds. GetDeltaInSecondsBetweenTwoClocksUsingUTC leaves out the zones and returns 0
  // for that pair.
  const int iResult = static_cast<int>((llOtherZone + t64Other) - (llThisZone + t64This));
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"Total clock difference is %ld seconds (%ld time zone seconds and %ld clock adjustment seconds)",
              static_cast<LONG>(iResult), static_cast<LONG>(llOtherZone - llThisZone), static_cast<LONG>(t64Other - t64This));
  return iResult;
}

int UtcTime::GetDeltaInSecondsBetweenTwoClocksUsingUTC(const UtcTime& kroOther) const {
  return static_cast<int>(kroOther.GetAsTime64() - GetAsTime64());
}

bool UtcTime::ConvertIso8601StringToTmStructInUtc(const CXString& krcsText, struct tm& rtmOut, bool& rfKnown,
                                                   int& riOffsetMinutes, bool fConvertToUtc) const {
  // Works on locals until parsing and conversion have succeeded, because callers pass their own
  // members as outputs and rely on these staying untouched after a failure.
  struct tm tmFields;
  ZoneKind eZone = ZoneKind::None;
  LONG lHours = 0, lMinutes = 0;
  bool fRoundUp = false;
  bool fParseOk = ParseIso8601(krcsText, tmFields, eZone, lHours, lMinutes, fRoundUp);
  bool fKnown = false;
  if (fParseOk) {
    // Text without a zone is taken as current local time. The assumed offset is still returned,
    // but with rfKnown false, so that a zone learned later can correct it.
    if (eZone == ZoneKind::None) {
      bool fDaylight = false;
      CurrentZone(lHours, lMinutes, fDaylight);
    }
    // "+00:00" counts as unknown, just like a missing zone, while Z counts as known. The
    // difference shows in SetOriginalTimeZoneOffset, which reports a conflict only for a known
    // offset.
    fKnown = eZone == ZoneKind::Utc || (eZone == ZoneKind::Offset && (lHours != 0 || lMinutes != 0));
    if (fConvertToUtc) {
      struct tm tmLocal = tmFields;
      tmLocal.tm_isdst = -1;
      const LONG64 t64 = ThreadSafe_mktime64(tmLocal);
      if (t64 != -1) {
        struct tm tmUtc;
        // The machine's own offset cancels out between mktime and localtime if both apply the same
        // one. For 12:00+05:30 on a machine at +01:00, mktime gives 11:00 UTC, minus 5:30 is 05:30
        // UTC, and localtime shows 06:30, the right UTC field.
        fParseOk = ThreadSafe_localtime64(t64 - SecondsOfPair(lHours, lMinutes), tmUtc);
        if (fParseOk) tmFields = tmUtc;
      }
    }
    tmFields.tm_isdst = 0;
    // Rounding comes after the shift, on whichever fields will be stored, so 23:59:59.7 can carry
    // into the next day.
    if (fParseOk && fRoundUp) ModifyTimeInSeconds(tmFields, lHours, lMinutes, 1);
  }
  if (!fParseOk) {
    ORDAN_CHECK_FAIL_(Assert, "(fParseOk)", true,
                      u"Failed to parse ISO8601 string: '%s'. This time is being ignored. Talk to Selvo if you see this.",
                      krcsText);
    return false;
  }
  rtmOut = tmFields;
  rfKnown = fKnown;
  riOffsetMinutes = MinutesOfPair(lHours, lMinutes);
  return true;
}

// Adds seconds to bare fields, whatever zone they belong to. The given pair goes in through
// GetTime64FromUtcTmStruct and is then exchanged for the current one, since that is the offset
// mktime worked with.
void UtcTime::ModifyTimeInSeconds(struct tm& rtmTime, LONG lHours, LONG lMinutes, int iSeconds) {
  if (iSeconds == 0) return;
  LONG64 t64 = GetTime64FromUtcTmStruct(rtmTime, lHours, lMinutes, false);
  LONG lCurrentHours = 0, lCurrentMinutes = 0;
  bool fDaylight = false;
  CurrentZone(lCurrentHours, lCurrentMinutes, fDaylight);
  const LONG64 llCurrent = SecondsOfPair(lCurrentHours, lCurrentMinutes);
  const LONG64 llGiven = SecondsOfPair(lHours, lMinutes);
  if (llCurrent != llGiven) t64 += llCurrent - llGiven;
  // The fields were read as standard time, but the current offset includes the daylight hour. At
  // +02:00 in summer, 10:00 is read as 09:00 UTC; adding two hours gives 11:00, and this step
  // brings it back to 10:00.
  if (fDaylight) t64 -= 3600;
  t64 += iSeconds;
  struct tm tmNew;
  if (ThreadSafe_gmtime64(t64, tmNew)) rtmTime = tmNew;
}

// Formats by strftime rules in the user's locale, going through UTF-8 because strftime_l works on
// bytes. An empty pattern, or a result too long for either buffer, yields a count of 0 and so no
// text.
CXString UtcTime::FormatTmStruct(const struct tm& krtmTime, const CXString& krcsPattern) {
  // The user's locale, made once: the process locale is never switched.
  static const locale_t s_locale = [] {
    locale_t l = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    return l != static_cast<locale_t>(0) ? l : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  }();
  // The explicit length leaves the terminator out of the count; std::string supplies the one that
  // strftime_l needs.
  const int cbPattern = WideCharToMultiByte(CP_UTF8, 0, krcsPattern.GetLpcwstr(), krcsPattern.GetLength(), nullptr, 0,
                                            nullptr, nullptr);
  std::string strPattern(static_cast<size_t>(std::max(cbPattern, 0)), '\0');
  if (cbPattern > 0)
    WideCharToMultiByte(CP_UTF8, 0, krcsPattern.GetLpcwstr(), krcsPattern.GetLength(), strPattern.data(), cbPattern,
                        nullptr, nullptr);
  char achBuffer[MAX_PATH * 4];
  const size_t cb = strPattern.empty() ? 0 : strftime_l(achBuffer, sizeof(achBuffer), strPattern.c_str(), &krtmTime, s_locale);
  WCHAR wszBuffer[MAX_PATH] = {0};
  const int cch = cb == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, achBuffer, static_cast<int>(cb), wszBuffer, MAX_PATH - 1);
  return CXString(wszBuffer, std::max(cch, 0));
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

// Compares the UTC fields and ignores the recorded zone, so the same moment noted at +01:00 and at
// +05:00 is equal. The setters store tm_isdst as 0; a stray value there would make equal times
// differ.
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
  // Fetched once for both sides, so that a zone change between two lookups can't skew the
  // comparison.
  GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
  return GetTime64FromUtcTmStruct(m_tmUtcTime, lHours, lMinutes, fDaylight) <
         GetTime64FromUtcTmStruct(kroOther.m_tmUtcTime, lHours, lMinutes, fDaylight);
}

LONG64 UtcTime::GetCurrentTime64() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  // FILETIME counts 100-nanosecond steps from 1601; subtracting the distance to 1970 and dividing
  // by ten million gives Unix seconds, with the fraction dropped.
  return (plat::FileTimeToInt64(ft) - 116444736000000000LL) / 10000000LL;
}

void UtcTime::GetCurrentTimeZoneInformation(LONG& rlHours, LONG& rlMinutes, bool& rfDaylight) {
  // The platform's zone as it stands now: the offset in effect (daylight
  // bias included) and whether daylight time is in effect.
  struct tm tmLocal;
  std::memset(&tmLocal, 0, sizeof(tmLocal));
  const LONG64 t64Now = GetCurrentTime64();
  if (!ThreadSafe_localtime64(t64Now, tmLocal)) {
    rlHours = 0;
    rlMinutes = 0;
    rfDaylight = false;
    return;
  }
  // tm_gmtoff is in seconds east of UTC: -12600 becomes -210 minutes, returned as -3 and 30. If
  // localtime fails, the zone is reported as UTC without daylight time.
  const LONG lOffsetMinutes = static_cast<LONG>(tmLocal.tm_gmtoff / 60);
  rlHours = lOffsetMinutes / 60;
  rlMinutes = std::abs(lOffsetMinutes % 60);
  rfDaylight = tmLocal.tm_isdst > 0;
}

// mktime reads the fields as local time, which puts the result off by the local offset; adding the
// pair repairs it. At +02:00, UTC fields of 10:00 are read as 08:00 UTC, and two hours more give
// 10:00. A pair for another zone gives a shifted value instead of the true instant, which
// ConvertUtcTmStructToTmStructForSpecificTimeZone makes use of.
LONG64 UtcTime::GetTime64FromUtcTmStruct(const struct tm& krtmUtc, LONG lHours, LONG lMinutes,
                                         bool fDaylight) {
  struct tm tmCopy = krtmUtc;
  // Without daylight time, 0 makes mktime read the fields as standard time; with it, -1 leaves the
  // choice to the library for that date.
  tmCopy.tm_isdst = fDaylight ? -1 : 0;
  return ThreadSafe_mktime64(tmCopy) + SecondsOfPair(lHours, lMinutes);
}

// The library's result has to be copied before the lock is released, since another call may
// overwrite the shared struct. On failure rtmOut is not touched.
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

// Normalises the caller's struct in place, so pass a copy if the original matters. The result is
// -1 when the time can't be represented.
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

// Shifts UTC fields to the wall clock of any offset, not just the machine's, whose own offset
// cancels out between mktime and localtime. With the machine at +02:00 and a pair of 5 and 0,
// 10:00 is read as 08:00 UTC, becomes 13:00, and localtime shows 15:00.
struct tm UtcTime::ConvertUtcTmStructToTmStructForSpecificTimeZone(const struct tm& krtmUtc, LONG lHours,
                                                                   LONG lMinutes, bool fDaylight) {
  const LONG64 t64Time = GetTime64FromUtcTmStruct(krtmUtc, lHours, lMinutes, fDaylight);
  // Starts as a copy of the input, so a failed conversion returns the UTC fields unchanged.
  struct tm tmConvertedTime = krtmUtc;
  const bool fConverted = ThreadSafe_localtime64(t64Time, tmConvertedTime);
  X_VERIFY(
      fConverted,
      u"_localtime64() failed to convert '%d-%d-%d %d:%02d:%02d' to this time zone (%ld:%2d). This should be "
      u"REALLY unusual. Tell Selvo if you see this.",
      krtmUtc.tm_year + 1900, krtmUtc.tm_mon + 1, krtmUtc.tm_mday, krtmUtc.tm_hour, krtmUtc.tm_min,
      krtmUtc.tm_sec, lHours, lMinutes);
  // With fDaylight false the fields were read as standard time, yet localtime added the daylight
  // hour for this date, so the clock is an hour ahead. Conversion is repeated from 3600 seconds
  // earlier so that a step back over midnight also corrects the date.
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
  // A pair whose minutes reach 60 (a half-hour daylight bias) is written
  // normalised: never "+10:60".
  PairOfMinutes(MinutesOfPair(lHours, lMinutes), lHours, lMinutes);
  // An offset of zero is written as Z, whether the zone was UTC itself or merely unknown. As an
  // example of the normalising above, 10 and 60 become 660 minutes, then 11 and 0, written
  // "+11:00".
  CXString csDesignator(u"Z");
  if (lHours != 0 || lMinutes != 0)
    csDesignator = OrdanUtilities::formatString(u"%s%02d:%02d", lHours < 0 ? u"-" : u"+", std::abs(lHours),
                                                std::abs(lMinutes));
  // Four-digit years and two-digit fields, every text written in practice,
  // are put down digit by digit; anything else is left to the format, whose
  // padding it is.
  const int kiYear = krtmTime.tm_year + 1900;
  // The order must match kachSeparators below, where entry i is written in front of field i.
  const int kaiFields[] = {krtmTime.tm_mon + 1, krtmTime.tm_mday, krtmTime.tm_hour, krtmTime.tm_min, krtmTime.tm_sec};
  bool fPlain = kiYear >= 1000 && kiYear <= 9999;
  for (int i : kaiFields) fPlain = fPlain && i >= 0 && i <= 99;
  if (!fPlain)
    return OrdanUtilities::formatString(u"%4d-%02d-%02dT%02d:%02d:%02d%s", kiYear, kaiFields[0], kaiFields[1],
                                        kaiFields[2], kaiFields[3], kaiFields[4], csDesignator.GetLpcwstr());
  // Four year digits and five groups of a separator with two digits make 19 characters. No
  // terminator is written; the string is built from the explicit length.
  char16_t achText[20];
  char16_t* pch = achText;
  for (int iDivisor = 1000; iDivisor > 0; iDivisor /= 10) *pch++ = char16_t(u'0' + kiYear / iDivisor % 10);
  constexpr char16_t kachSeparators[] = {u'-', u'-', u'T', u':', u':'};
  for (size_t i = 0; i < std::size(kaiFields); ++i) {
    *pch++ = kachSeparators[i];
    *pch++ = char16_t(u'0' + kaiFields[i] / 10);
    *pch++ = char16_t(u'0' + kaiFields[i] % 10);
  }
  CXString csText(achText, int(pch - achText));
  csText += csDesignator;
  return csText;
}

extern "C" {

// The C entry points check for null pointers and return 1 on success and 0 on failure. Names with
// and without 64 do the same work on 64-bit values.
int C_ThreadSafe_gmtime(const LONG64* pt64Time, struct tm* ptmOut) {
  return pt64Time != nullptr && ptmOut != nullptr && UtcTime::ThreadSafe_gmtime64(*pt64Time, *ptmOut) ? 1 : 0;
}
int C_ThreadSafe_gmtime64(const LONG64* pt64Time, struct tm* ptmOut) { return C_ThreadSafe_gmtime(pt64Time, ptmOut); }
int C_ThreadSafe_localtime(const LONG64* pt64Time, struct tm* ptmOut) {
  return pt64Time != nullptr && ptmOut != nullptr && UtcTime::ThreadSafe_localtime64(*pt64Time, *ptmOut) ? 1 : 0;
}
int C_ThreadSafe_localtime64(const LONG64* pt64Time, struct tm* ptmOut) { return C_ThreadSafe_localtime(pt64Time, ptmOut); }
// A null pointer gives 0, which is also the valid time of the epoch, whereas a failed conversion
// gives -1.
LONG64 C_ThreadSafe_mktime(struct tm* ptmLocal) { return ptmLocal != nullptr ? UtcTime::ThreadSafe_mktime64(*ptmLocal) : 0; }
LONG64 C_ThreadSafe_mktime64(struct tm* ptmLocal) { return C_ThreadSafe_mktime(ptmLocal); }

}

#undef ORDAN_FILE_CATEGORIES
