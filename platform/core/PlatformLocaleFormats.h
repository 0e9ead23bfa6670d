#pragma once
// The user locale's date and time texts and the time zone's names, over ICU.
//
// The user's locale is the environment's ($LC_ALL, then $LC_TIME, then
// $LANG; "en_US" for "C", "POSIX" or none); the time zone is the host's
// (ICU's detection: $TZ, then /etc/localtime). Both have a test seam. Dates
// and times are written as given (a SYSTEMTIME is already local); a null one
// means the current local time of the platform clock.
//
// Default forms are ICU's for the locale: the short date (DATE_SHORTDATE or
// no flag), the full date (DATE_LONGDATE), the time with seconds (no flag),
// without them (TIME_NOSECONDS). A picture uses the platform's letters
// (d dd ddd dddd M MM MMM MMMM y yy yyyy g gg for dates, h hh H HH m mm s ss
// t tt for times, 'quoted' text; y and yy both give two digits, t and tt
// the whole day period); other characters are copied. The narrow
// no-break space ICU puts before a day period is written as a blank, as the
// platform writes it.
#include "PlatformTypes.h"
#include "PlatformVersion.h"

#define DATE_SHORTDATE 0x00000001u
#define DATE_LONGDATE 0x00000002u
#define TIME_NOSECONDS 0x00000002u

#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu
#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u

typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes: UTC = local time + Bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172, "TIME_ZONE_INFORMATION layout");

// The characters written with the terminator, or the size needed when the
// count is 0; 0 on failure: ERROR_INVALID_PARAMETER for a locale other than
// the user's or the system's default, a field out of range or a missing
// buffer, ERROR_INVALID_FLAGS for flags with a picture or unknown flags,
// ERROR_INSUFFICIENT_BUFFER when the text does not fit.
PLATCORE_API int GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat,
                                LPWSTR lpDateStr, int cchDate);
PLATCORE_API int GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat,
                                LPWSTR lpTimeStr, int cchTime);
// The zone's bias, its standard and daylight names in the user's locale (cut
// to 31 characters; a zone without daylight time gives its standard name
// twice) and the daylight saving; TIME_ZONE_ID_DAYLIGHT while
// daylight time is in force by the platform clock, TIME_ZONE_ID_STANDARD
// otherwise, TIME_ZONE_ID_UNKNOWN for a zone without daylight time. The
// transition dates are left zero (no caller reads them). TIME_ZONE_ID_INVALID
// (ERROR_INVALID_PARAMETER) for a null pointer.
PLATCORE_API DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);

namespace plat {

// ICU locale name ("de_DE") in place of the environment's; null restores it.
PLATCORE_API void SetUserLocaleForTesting(const char* pszLocale);
// ICU zone id ("Europe/Berlin") in place of the host's; null restores it.
PLATCORE_API void SetTimeZoneForTesting(const char16_t* pszZoneId);

}  // namespace plat
