#pragma once
// What platcore asks of ICU's formatting library (libicui18n), in a module of
// its own that platcore loads when a process first formats a date or a time
// or names its time zone. That library and its symbol bindings cost each
// process that loads it about a million instructions, and most processes
// (a print job, the port monitor) never ask. Plain C types only: the module
// is looked up by name.
#include <stdint.h>

extern "C" {

enum IcuDateKind : int32_t {
  kIcuShortDate = 0,
  kIcuFullDate = 1,
  kIcuTimeWithSeconds = 2,
  kIcuTimeWithoutSeconds = 3,
  kIcuPattern = 4,  // the ICU pattern given
};

// The text of the date (ICU's milliseconds of a GMT calendar) in the locale
// named (ICU's name, "en_US"): its length, of which up to cchOut characters
// are written to pszOut, without a terminator; -1 when ICU refuses the
// locale or the pattern. The narrow no-break space ICU puts before a day
// period is written as a blank.
typedef int32_t IcuFormatDateFunction(const char* pszLocale, int32_t iKind, const char16_t* pszPattern,
                                      int32_t cchPattern, double date, char16_t* pszOut, int32_t cchOut);

struct IcuZoneInfo {
  int32_t iRawOffsetMs;
  int32_t iDaylightSavingsMs;
  int32_t fUsesDaylightTime;
  int32_t fInDaylightTime;  // at the time asked
  char16_t szStandardName[32];  // cut to 31 characters
  char16_t szDaylightName[32];  // the standard name for a zone without daylight time
};

// The zone named by its ICU id (pszZone of cchZone characters), or the
// host's for a null one, with its names in the locale named and whether
// daylight time is in force at the time given; GMT for a zone ICU cannot
// make. 0 on success.
typedef int32_t IcuZoneInfoFunction(const char* pszLocale, const char16_t* pszZone, int32_t cchZone, double now,
                                    IcuZoneInfo* pInfo);

}  // extern "C"

// The names the module's functions are looked up by.
#define ORDAN_ICU_FORMAT_DATE "OrdanIcuFormatDate"
#define ORDAN_ICU_ZONE_INFO "OrdanIcuZoneInfo"
