/*
 * Answers date texts and time zone facts through ICU behind two exported functions with plain C
 * types, so that a caller needs no ICU types. Each call builds its own locale, formatter or zone
 * and frees it on return, and no state is kept between calls.
 */
#include "IcuDateTexts.h"

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// pszOut must have room for 32 units: a name of 40 units gives its first 31 and a terminator at
// index 31.
void CopyName(const icu::UnicodeString& krName, char16_t* pszOut) {
  const int32_t cch = krName.length() < 31 ? krName.length() : 31;
  for (int32_t i = 0; i < cch; ++i) pszOut[i] = krName.charAt(i);
  pszOut[cch] = 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t OrdanIcuFormatDate(const char* pszLocale, int32_t iKind,
                                                                            const char16_t* pszPattern,
                                                                            int32_t cchPattern, double date,
                                                                            char16_t* pszOut, int32_t cchOut) {
  const icu::Locale krLocale(pszLocale);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateFormat> pFormat;
  if (iKind == kIcuPattern) {
    pFormat = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pszPattern, cchPattern), krLocale, status);
  } else if (iKind == kIcuShortDate || iKind == kIcuFullDate) {
    pFormat.reset(icu::DateFormat::createDateInstance(
        iKind == kIcuFullDate ? icu::DateFormat::kFull : icu::DateFormat::kShort, krLocale));
  } else {
    pFormat.reset(icu::DateFormat::createTimeInstance(
        iKind == kIcuTimeWithoutSeconds ? icu::DateFormat::kShort : icu::DateFormat::kMedium, krLocale));
  }
  // Only the pattern constructor reports through status; the factory functions report failure by
  // returning null, so both are tested.
  if (U_FAILURE(status) || !pFormat) return -1;
  // The date counts milliseconds of a GMT calendar; in the host's zone the formatter would shift
  // the hours.
  pFormat->setTimeZone(*icu::TimeZone::getGMT());
  icu::UnicodeString text;
  pFormat->format(date, text);
  text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u" "));
  // The full length is returned even when less was written, so a result above cchOut tells the
  // caller that the text was cut.
  for (int32_t i = 0; i < text.length() && i < cchOut; ++i) pszOut[i] = text.charAt(i);
  return text.length();
}

extern "C" __attribute__((visibility("default"))) int32_t OrdanIcuZoneInfo(const char* pszLocale,
                                                                          const char16_t* pszZone, int32_t cchZone,
                                                                          double now, IcuZoneInfo* pInfo) {
  std::unique_ptr<icu::TimeZone> pZone(pszZone ? icu::TimeZone::createTimeZone(icu::UnicodeString(pszZone, cchZone))
                                               : icu::TimeZone::detectHostTimeZone());
  if (!pZone) pZone.reset(icu::TimeZone::getGMT()->clone());
  // Filled here and copied out at the end, zeroed first so that fInDaylightTime is 0 for a zone
  // without daylight time.
  IcuZoneInfo info{};
  info.iRawOffsetMs = pZone->getRawOffset();
  const icu::Locale krLocale(pszLocale);
  icu::UnicodeString name;
  CopyName(pZone->getDisplayName(false, icu::TimeZone::LONG, krLocale, name), info.szStandardName);
  // A zone without daylight time has one name.
  info.fUsesDaylightTime = pZone->useDaylightTime();
  if (info.fUsesDaylightTime) {
    // Without daylight time this block is skipped and name still holds the standard name, which
    // then serves as both.
    name.remove();
    pZone->getDisplayName(true, icu::TimeZone::LONG, krLocale, name);
  }
  CopyName(name, info.szDaylightName);
  info.iDaylightSavingsMs = pZone->getDSTSavings();
  if (info.fUsesDaylightTime) {
    UErrorCode status = U_ZERO_ERROR;
    // An ICU failure here counts as not in daylight time, and the call still succeeds.
    info.fInDaylightTime = pZone->inDaylightTime(now, status) && U_SUCCESS(status);
  }
  *pInfo = info;
  return 0;
}
