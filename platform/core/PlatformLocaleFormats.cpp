#include "PlatformLocaleFormats.h"

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "LastError.h"
#include "PlatformTime.h"

namespace {

std::mutex g_localeFormatsLock;
std::string g_sUserLocaleOverride;
bool g_fUserLocaleOverride = false;
std::u16string g_sTimeZoneOverride;
bool g_fTimeZoneOverride = false;

// FILETIME of 1970-01-01 UTC.
constexpr int64_t kiLocaleFormatsUnixEpoch = 116444736000000000LL;

icu::Locale UserLocale() {
  std::string sName;
  {
    std::lock_guard<std::mutex> guard(g_localeFormatsLock);
    if (g_fUserLocaleOverride) return icu::Locale(g_sUserLocaleOverride.c_str());
  }
  for (const char* pszVariable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* pszValue = std::getenv(pszVariable);
    if (pszValue && *pszValue) {
      sName = pszValue;
      break;
    }
  }
  sName = sName.substr(0, sName.find_first_of(".@"));
  if (sName.empty() || sName == "C" || sName == "POSIX") sName = "en_US";
  return icu::Locale(sName.c_str());
}

icu::TimeZone* CreateZone() {
  std::lock_guard<std::mutex> guard(g_localeFormatsLock);
  if (g_fTimeZoneOverride) return icu::TimeZone::createTimeZone(icu::UnicodeString(g_sTimeZoneOverride.data(), static_cast<int32_t>(g_sTimeZoneOverride.size())));
  return icu::TimeZone::detectHostTimeZone();
}

bool ValidLocale(LCID locale) {
  if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

// The platform's picture letters as an ICU pattern; other letters become
// quoted text.
icu::UnicodeString PictureToPattern(const WCHAR* pszPicture, bool fDate) {
  icu::UnicodeString pattern;
  for (const WCHAR* p = pszPicture; *p;) {
    const WCHAR c = *p;
    if (c == u'\'') {
      // Quoted text up to the next quote; two quotes are one.
      ++p;
      icu::UnicodeString text;
      while (*p) {
        if (*p == u'\'' && p[1] == u'\'') {
          text += u'\'';
          p += 2;
        } else if (*p == u'\'') {
          ++p;
          break;
        } else {
          text += static_cast<UChar>(*p++);
        }
      }
      pattern += u'\'';
      pattern += text.findAndReplace(u"'", u"''");
      pattern += u'\'';
      continue;
    }
    size_t cRun = 1;
    while (p[cRun] == c) ++cRun;
    const char16_t* pszIcu = nullptr;
    if (fDate) {
      if (c == u'd') pszIcu = cRun == 1 ? u"d" : cRun == 2 ? u"dd" : cRun == 3 ? u"EEE" : u"EEEE";
      if (c == u'M') pszIcu = cRun == 1 ? u"M" : cRun == 2 ? u"MM" : cRun == 3 ? u"MMM" : u"MMMM";
      if (c == u'y') pszIcu = cRun <= 2 ? u"yy" : u"yyyy";
      if (c == u'g') pszIcu = u"G";
    } else {
      if (c == u'h') pszIcu = cRun == 1 ? u"h" : u"hh";
      if (c == u'H') pszIcu = cRun == 1 ? u"H" : u"HH";
      if (c == u'm') pszIcu = cRun == 1 ? u"m" : u"mm";
      if (c == u's') pszIcu = cRun == 1 ? u"s" : u"ss";
      if (c == u't') pszIcu = u"a";
    }
    if (pszIcu) {
      pattern += icu::UnicodeString(pszIcu);
    } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
      pattern += u'\'';
      for (size_t i = 0; i < cRun; ++i) pattern += static_cast<UChar>(c);
      pattern += u'\'';
    } else {
      for (size_t i = 0; i < cRun; ++i) pattern += static_cast<UChar>(c);
    }
    p += cRun;
  }
  return pattern;
}

// The local time given, or now, as ICU's milliseconds of a GMT calendar.
bool LocalTimeAsUDate(const SYSTEMTIME* pst, bool fDate, UDate& rdate) {
  SYSTEMTIME st;
  if (pst) {
    st = *pst;
  } else {
    GetLocalTime(&st);
  }
  // A date ignores the time fields, a time the date fields.
  if (fDate) {
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  } else {
    st.wYear = 2000;
    st.wMonth = 1;
    st.wDay = 1;
  }
  FILETIME ft;
  if (!SystemTimeToFileTime(&st, &ft)) return false;
  rdate = static_cast<UDate>((plat::FileTimeToInt64(ft) - kiLocaleFormatsUnixEpoch) / 10000);
  return true;
}

int Format(LCID locale, DWORD dwFlags, const SYSTEMTIME* pst, LPCWSTR pszPicture, LPWSTR pszOut, int cchOut,
           bool fDate) {
  if (!ValidLocale(locale)) return 0;
  const DWORD dwKnown = fDate ? (DATE_SHORTDATE | DATE_LONGDATE) : TIME_NOSECONDS;
  if ((dwFlags & ~dwKnown) != 0 || (pszPicture && dwFlags != 0) ||
      (fDate && dwFlags == (DATE_SHORTDATE | DATE_LONGDATE))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (cchOut < 0 || (cchOut > 0 && pszOut == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UDate date = 0;
  if (!LocalTimeAsUDate(pst, fDate, date)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const icu::Locale krLocale = UserLocale();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateFormat> pFormat;
  if (pszPicture) {
    pFormat = std::make_unique<icu::SimpleDateFormat>(PictureToPattern(pszPicture, fDate), krLocale, status);
  } else if (fDate) {
    pFormat.reset(icu::DateFormat::createDateInstance(
        (dwFlags & DATE_LONGDATE) ? icu::DateFormat::kFull : icu::DateFormat::kShort, krLocale));
  } else {
    pFormat.reset(icu::DateFormat::createTimeInstance(
        (dwFlags & TIME_NOSECONDS) ? icu::DateFormat::kShort : icu::DateFormat::kMedium, krLocale));
  }
  if (U_FAILURE(status) || !pFormat) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  pFormat->setTimeZone(*icu::TimeZone::getGMT());
  icu::UnicodeString text;
  pFormat->format(date, text);
  text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u" "));
  const int cchNeeded = text.length() + 1;
  if (cchOut == 0) return cchNeeded;
  if (cchOut < cchNeeded) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(pszOut, text.getBuffer(), text.length() * sizeof(WCHAR));
  pszOut[text.length()] = 0;
  return cchNeeded;
}

void CopyName(const icu::UnicodeString& krName, WCHAR* pszOut) {
  const int32_t cch = krName.length() < 31 ? krName.length() : 31;
  for (int32_t i = 0; i < cch; ++i) pszOut[i] = krName.charAt(i);
  pszOut[cch] = 0;
}

}  // namespace

int GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat, LPWSTR lpDateStr,
                   int cchDate) {
  return Format(Locale, dwFlags, lpDate, lpFormat, lpDateStr, cchDate, true);
}

int GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat, LPWSTR lpTimeStr,
                   int cchTime) {
  return Format(Locale, dwFlags, lpTime, lpFormat, lpTimeStr, cchTime, false);
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
  if (lpTimeZoneInformation == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  std::unique_ptr<icu::TimeZone> pZone(CreateZone());
  if (!pZone) pZone.reset(icu::TimeZone::getGMT()->clone());
  TIME_ZONE_INFORMATION info{};
  info.Bias = -pZone->getRawOffset() / 60000;
  const icu::Locale krLocale = UserLocale();
  icu::UnicodeString name;
  CopyName(pZone->getDisplayName(false, icu::TimeZone::LONG, krLocale, name), info.StandardName);
  // A zone without daylight time has one name.
  const bool fDaylightZone = pZone->useDaylightTime();
  if (fDaylightZone) {
    name.remove();
    pZone->getDisplayName(true, icu::TimeZone::LONG, krLocale, name);
  }
  CopyName(name, info.DaylightName);
  info.DaylightBias = -pZone->getDSTSavings() / 60000;
  *lpTimeZoneInformation = info;
  if (!fDaylightZone) return TIME_ZONE_ID_UNKNOWN;
  FILETIME ftNow;
  GetSystemTimeAsFileTime(&ftNow);
  UErrorCode status = U_ZERO_ERROR;
  const UDate now = static_cast<UDate>((plat::FileTimeToInt64(ftNow) - kiLocaleFormatsUnixEpoch) / 10000);
  const bool fDaylight = pZone->inDaylightTime(now, status);
  return U_SUCCESS(status) && fDaylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

void plat::SetUserLocaleForTesting(const char* pszLocale) {
  std::lock_guard<std::mutex> guard(g_localeFormatsLock);
  g_fUserLocaleOverride = pszLocale != nullptr;
  g_sUserLocaleOverride = pszLocale ? pszLocale : "";
}

void plat::SetTimeZoneForTesting(const char16_t* pszZoneId) {
  std::lock_guard<std::mutex> guard(g_localeFormatsLock);
  g_fTimeZoneOverride = pszZoneId != nullptr;
  g_sTimeZoneOverride = pszZoneId ? pszZoneId : u"";
}
