/*
 * Formats dates and times and describes the time zone by calling two functions of an ICU module
 * that is loaded at first use. GetDateFormatW and GetTimeFormatW both go through Format, which
 * checks the arguments, turns the time into ICU milliseconds, picks a default form or translates
 * the picture, and copies the result out. GetTimeZoneInformation asks the module for the zone at
 * the platform clock's present time. The test overrides are read anew under one lock whenever they
 * are needed, so a change shows at the next call.
 */
#include "PlatformLocaleFormats.h"

#include <dlfcn.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "IcuDateTexts.h"
#include "LastError.h"
#include "PlatformTime.h"

namespace {

std::mutex g_localeFormatsLock;
std::string g_sUserLocaleOverride;
// Kept apart from the text, so that an empty override still counts as one.
bool g_fUserLocaleOverride = false;
std::u16string g_sTimeZoneOverride;
bool g_fTimeZoneOverride = false;

// FILETIME of 1970-01-01 UTC.
constexpr int64_t kiLocaleFormatsUnixEpoch = 116444736000000000LL;

// ICU's name of the user's locale.
std::string UserLocale() {
  std::string sName;
  {
    std::lock_guard<std::mutex> guard(g_localeFormatsLock);
    if (g_fUserLocaleOverride) return g_sUserLocaleOverride;
  }
  for (const char* pszVariable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* pszValue = std::getenv(pszVariable);
    // An empty variable counts as unset, and the search goes on to the next.
    if (pszValue && *pszValue) {
      sName = pszValue;
      break;
    }
  }
  // Cuts the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE". Without either,
  // find_first_of gives npos and the whole name stays.
  sName = sName.substr(0, sName.find_first_of(".@"));
  if (sName.empty() || sName == "C" || sName == "POSIX") sName = "en_US";
  return sName;
}

// The module's functions, looked up once; null when it cannot be loaded
// (ERROR_MOD_NOT_FOUND for the caller). It stays for the process's life.
struct IcuDateTexts {
  IcuFormatDateFunction* pfnFormatDate = nullptr;
  IcuZoneInfoFunction* pfnZoneInfo = nullptr;
};

const IcuDateTexts& Texts() {
  // Initialised once even when threads race. A failure is kept too: both pointers stay null and no
  // later call tries again.
  static const IcuDateTexts s_oTexts = [] {
    IcuDateTexts oTexts;
    // Beside this library, as the build and an installation place them.
    Dl_info info{};
    // Any function of this library would do; dladdr tells which file its address was loaded from.
    if (dladdr(reinterpret_cast<void*>(&GetDateFormatW), &info) == 0 || info.dli_fname == nullptr) return oTexts;
    std::string sPath = info.dli_fname;
    const size_t kcut = sPath.find_last_of('/');
    sPath = (kcut == std::string::npos ? std::string(".") : sPath.substr(0, kcut)) + "/libplaticudates.so";
    void* pModule = dlopen(sPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (pModule == nullptr) return oTexts;
    oTexts.pfnFormatDate = reinterpret_cast<IcuFormatDateFunction*>(dlsym(pModule, ORDAN_ICU_FORMAT_DATE));
    oTexts.pfnZoneInfo = reinterpret_cast<IcuZoneInfoFunction*>(dlsym(pModule, ORDAN_ICU_ZONE_INFO));
    return oTexts;
  }();
  return s_oTexts;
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
      // ICU wants an apostrophe inside quotes doubled, so 'o''clock' is first read as o'clock and
      // then written as 'o''clock' again.
      pattern += text.findAndReplace(u"'", u"''");
      pattern += u'\'';
      continue;
    }
    // The length of the run picks the form: "dddd, d MMM" becomes "EEEE, d MMM". Runs longer than
    // the longest form count as that form.
    size_t cRun = 1;
    while (p[cRun] == c) ++cRun;
    const char16_t* pszIcu = nullptr;
    if (fDate) {
      // From three letters on, d means the weekday's name, which is E in ICU.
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
    // Overwritten rather than left alone because SystemTimeToFileTime refuses fields out of range:
    // a time with a zero month still converts.
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  } else {
    st.wYear = 2000;
    st.wMonth = 1;
    st.wDay = 1;
  }
  FILETIME ft;
  if (!SystemTimeToFileTime(&st, &ft)) return false;
  // FILETIME counts units of 100 ns, so 10000 make a millisecond; midnight of 2 January 1970 gives
  // 86400000. The local time is converted as if it were UTC, so the text must be made in GMT or it
  // would shift by the zone's offset.
  rdate = static_cast<UDate>((plat::FileTimeToInt64(ft) - kiLocaleFormatsUnixEpoch) / 10000);
  return true;
}

int Format(LCID locale, DWORD dwFlags, const SYSTEMTIME* pst, LPCWSTR pszPicture, LPWSTR pszOut, int cchOut,
           bool fDate) {
  if (!ValidLocale(locale)) return 0;
  // DATE_LONGDATE and TIME_NOSECONDS have the same value, so the mask depends on the kind;
  // DATE_SHORTDATE is unknown for a time.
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
  IcuFormatDateFunction* const kpfnFormat = Texts().pfnFormatDate;
  if (kpfnFormat == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string kstrLocale = UserLocale();
  icu::UnicodeString pattern;
  int32_t iKind = fDate ? ((dwFlags & DATE_LONGDATE) ? kIcuFullDate : kIcuShortDate)
                        : ((dwFlags & TIME_NOSECONDS) ? kIcuTimeWithoutSeconds : kIcuTimeWithSeconds);
  if (pszPicture) {
    pattern = PictureToPattern(pszPicture, fDate);
    iKind = kIcuPattern;
  }
  // 64 characters are a first guess. The module returns the length it needs: for 80 the text grows
  // to 80 and the call is repeated, for 10 it is cut to 10 and the loop ends.
  std::u16string text(64, u'\0');
  for (;;) {
    const int32_t kcch = kpfnFormat(kstrLocale.c_str(), iKind, pattern.getBuffer(), pattern.length(), date,
                                    text.data(), static_cast<int32_t>(text.size()));
    if (kcch < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const bool kfWhole = static_cast<size_t>(kcch) <= text.size();
    text.resize(static_cast<size_t>(kcch));
    if (kfWhole) break;
  }
  // Ten characters need 11: a count of 0 returns 11, a count of 10 fails, 11 or more writes the
  // text and returns 11.
  const int cchNeeded = static_cast<int>(text.size()) + 1;
  if (cchOut == 0) return cchNeeded;
  if (cchOut < cchNeeded) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(pszOut, text.data(), text.size() * sizeof(WCHAR));
  pszOut[text.size()] = 0;
  return cchNeeded;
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
  IcuZoneInfoFunction* const kpfnZone = Texts().pfnZoneInfo;
  if (kpfnZone == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return TIME_ZONE_ID_INVALID;
  }
  std::u16string strZone;
  bool fZoneOverride = false;
  {
    // Copied out and the lock released, since UserLocale below takes the same mutex and would
    // deadlock under it.
    std::lock_guard<std::mutex> guard(g_localeFormatsLock);
    fZoneOverride = g_fTimeZoneOverride;
    strZone = g_sTimeZoneOverride;
  }
  FILETIME ftNow;
  GetSystemTimeAsFileTime(&ftNow);
  const double kNow = static_cast<double>((plat::FileTimeToInt64(ftNow) - kiLocaleFormatsUnixEpoch) / 10000);
  IcuZoneInfo zone{};
  kpfnZone(UserLocale().c_str(), fZoneOverride ? strZone.c_str() : nullptr, static_cast<int32_t>(strZone.size()), kNow,
           &zone);
  TIME_ZONE_INFORMATION info{};
  // The offset counts east of UTC, while Bias is what must be added to local time to reach UTC,
  // hence the sign: one hour ahead, 3600000 ms, gives -60.
  info.Bias = -zone.iRawOffsetMs / 60000;
  std::memcpy(info.StandardName, zone.szStandardName, sizeof(info.StandardName));
  std::memcpy(info.DaylightName, zone.szDaylightName, sizeof(info.DaylightName));
  info.DaylightBias = -zone.iDaylightSavingsMs / 60000;
  *lpTimeZoneInformation = info;
  if (!zone.fUsesDaylightTime) return TIME_ZONE_ID_UNKNOWN;
  return zone.fInDaylightTime ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

void plat::SetUserLocaleForTesting(const char* pszLocale) {
  std::lock_guard<std::mutex> guard(g_localeFormatsLock);
  g_fUserLocaleOverride = pszLocale != nullptr;
  g_sUserLocaleOverride = pszLocale ? pszLocale : "";
}

void plat::SetTimeZoneForTesting(const char16_t* pszZoneId) {
  std::lock_guard<std::mutex> guard(g_localeFormatsLock);
  // Null clears the flag, and GetTimeZoneInformation then passes null for the zone again.
  g_fTimeZoneOverride = pszZoneId != nullptr;
  g_sTimeZoneOverride = pszZoneId ? pszZoneId : u"";
}
