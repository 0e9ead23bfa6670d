/*
 * Formats a broken-down time as UTF-16 text, one conversion at a time. u16ftime walks the format,
 * finds each conversion in a table that says which fields it reads, checks those fields, and has
 * the C library format that single conversion as wchar_t text in the user's locale. The pieces are
 * turned into UTF-16 and gathered in a string, which reaches the caller's buffer only when the
 * whole of it fits. Bad input leaves through RefuseTimeFormat, which calls the handler the calling
 * thread has set; text that is too long sets ERANGE and calls no handler.
 */
#include "WideTimeFormat.h"

#include <locale.h>
#include <wchar.h>

#include <cerrno>
#include <string>

namespace {

// Each thread has its own, so a handler set on one thread never runs for a refusal on another.
// While it is null a refusal shows only in the result and errno.
thread_local _invalid_parameter_handler t_pfnThreadInvalidParameterHandler = nullptr;

// The fields a conversion reads, checked before it is written.
enum TimeFieldBits : unsigned {
  kTfSec = 1u << 0,
  kTfMin = 1u << 1,
  kTfHour = 1u << 2,
  kTfMday = 1u << 3,
  kTfMon = 1u << 4,
  kTfYear = 1u << 5,
  kTfWday = 1u << 6,
  kTfYday = 1u << 7,
  // The weekday is not part of a date here; a conversion that prints it adds kTfWday itself.
  kTfDate = kTfMday | kTfMon | kTfYear,
  kTfTime = kTfSec | kTfMin | kTfHour,
};

// One accepted conversion. uFields of 0 means that no field is checked before it is formatted.
struct TimeConversion {
  char16_t chConversion;
  unsigned uFields;
  bool fHashDropsZeros;  // '#' drops leading zeros and blanks
  bool fWithE;           // takes the E modifier
  bool fWithO;           // takes the O modifier
};

// uFields has to name every field that shapes the output, not just the obvious one. %G needs
// weekday and day of the year too, since the ISO year can differ from the calendar year: 1 January
// 2021, a Friday, lies in week 53 of 2020.
constexpr TimeConversion kTimeConversions[] = {
    {u'a', kTfWday, false, false, false},           {u'A', kTfWday, false, false, false},
    {u'b', kTfMon, false, false, false},            {u'B', kTfMon, false, false, false},
    {u'c', kTfDate | kTfTime | kTfWday, false, true, false},
    {u'C', kTfYear, false, true, false},            {u'd', kTfMday, true, false, true},
    {u'D', kTfDate, true, false, false},            {u'e', kTfMday, true, false, true},
    {u'F', kTfDate, true, false, false},            {u'g', kTfYear | kTfWday | kTfYday, false, false, false},
    {u'G', kTfYear | kTfWday | kTfYday, false, false, false},
    {u'h', kTfMon, false, false, false},            {u'H', kTfHour, true, false, true},
    {u'I', kTfHour, true, false, true},             {u'j', kTfYday, true, false, false},
    {u'm', kTfMon, true, false, true},              {u'M', kTfMin, true, false, true},
    {u'n', 0, false, false, false},                 {u'p', kTfHour, false, false, false},
    {u'r', kTfTime, true, false, false},            {u'R', kTfHour | kTfMin, true, false, false},
    {u'S', kTfSec, true, false, true},              {u't', 0, false, false, false},
    {u'T', kTfTime, true, false, false},            {u'u', kTfWday, false, false, true},
    {u'U', kTfWday | kTfYday, true, false, true},   {u'V', kTfYear | kTfWday | kTfYday, true, false, true},
    {u'w', kTfWday, false, false, true},            {u'W', kTfWday | kTfYday, true, false, true},
    {u'x', kTfDate, false, true, false},            {u'X', kTfTime, false, true, false},
    {u'y', kTfYear, true, true, true},              {u'Y', kTfYear, true, true, false},
    {u'z', 0, false, false, false},                 {u'Z', 0, false, false, false},
    {u'%', 0, false, false, false},
};

const TimeConversion* FindTimeConversion(char16_t ch) {
  for (const TimeConversion& krConversion : kTimeConversions)
    if (krConversion.chConversion == ch) return &krConversion;
  // No row has the character 0, so a '%' at the very end of the format, whose next unit is the
  // terminator, ends up here and is refused.
  return nullptr;
}

// A field whose bit is not set may hold anything: "%H:%M" formats even with tm_mday 0. The year
// range of -1900 to 8099 is the calendar years 0 to 9999.
bool TimeFieldsInRange(const struct tm& krtm, unsigned uFields) {
  const auto within = [](int i, int iLow, int iHigh) { return i >= iLow && i <= iHigh; };
  return (!(uFields & kTfSec) || within(krtm.tm_sec, 0, 59)) && (!(uFields & kTfMin) || within(krtm.tm_min, 0, 59)) &&
         (!(uFields & kTfHour) || within(krtm.tm_hour, 0, 23)) &&
         (!(uFields & kTfMday) || within(krtm.tm_mday, 1, 31)) && (!(uFields & kTfMon) || within(krtm.tm_mon, 0, 11)) &&
         (!(uFields & kTfYear) || within(krtm.tm_year, -1900, 8099)) &&
         (!(uFields & kTfWday) || within(krtm.tm_wday, 0, 6)) && (!(uFields & kTfYday) || within(krtm.tm_yday, 0, 365));
}

// The user's default locale, made once: the process locale is left alone.
locale_t TimeFormatLocale() {
  // The static makes the locale on the first call, once even when threads race, and it is never
  // freed. Changes to the environment after that have no effect.
  static const locale_t s_locale = [] {
    // newlocale gives null when the environment names a locale that is not installed; "C" then
    // takes its place.
    const locale_t l = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    return l != static_cast<locale_t>(nullptr) ? l : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return s_locale;
}

// Each wchar_t is taken as a whole code point. U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D
// give 0xD83D and its lower ten bits 0x200 give 0xDE00. A value above 0x10FFFF becomes U+FFFD.
void AppendUtf32(std::u16string& rstrOut, const wchar_t* pwsz, size_t cch) {
  for (size_t i = 0; i < cch; ++i) {
    const char32_t cp = static_cast<char32_t>(pwsz[i]);
    if (cp > 0xFFFF && cp <= 0x10FFFF) {
      rstrOut.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      rstrOut.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      rstrOut.push_back(static_cast<char16_t>(cp <= 0xFFFF ? cp : 0xFFFD));
    }
  }
}

// Leading blanks go, and each run of digits keeps no leading zero (but one
// digit): "09:05" becomes "9:5", " 7" becomes "7".
std::u16string WithoutLeadingZeros(const std::u16string& krstr) {
  std::u16string strOut;
  size_t i = krstr.find_first_not_of(u' ');
  if (i == std::u16string::npos) return strOut;
  while (i < krstr.size()) {
    const char16_t ch = krstr[i];
    // Every run of digits is trimmed on its own, not just the first: "10:00:07" becomes "10:0:7".
    // The zeros inside "10" stay, and the last digit of a run stays even when it is zero.
    if (ch >= u'0' && ch <= u'9') {
      size_t iEnd = i;
      while (iEnd < krstr.size() && krstr[iEnd] >= u'0' && krstr[iEnd] <= u'9') ++iEnd;
      while (i + 1 < iEnd && krstr[i] == u'0') ++i;
      strOut.append(krstr, i, iEnd - i);
      i = iEnd;
    } else {
      strOut.push_back(ch);
      ++i;
    }
  }
  return strOut;
}

// One conversion through the C library, in the user's locale. A leading
// blank tells an empty result (a locale without AM/PM) from a failure.
bool FormatOneTimeConversion(const wchar_t* pwszPattern, const struct tm& krtm, std::u16string& rstrOut) {
  // The blank, the text and the terminator must fit in these 512 units; a longer piece makes
  // wcsftime_l return 0 and counts as a failure.
  wchar_t awch[512];
  const size_t cch = wcsftime_l(awch, sizeof(awch) / sizeof(awch[0]), pwszPattern, &krtm, TimeFormatLocale());
  if (cch == 0) return false;
  // The pattern must begin with a blank, because the first unit is dropped here unseen. An empty
  // %p gives a count of 1 and appends nothing.
  AppendUtf32(rstrOut, awch + 1, cch - 1);
  return true;
}

size_t RefuseTimeFormat(WCHAR* pszDest, size_t cchMax) {
  if (pszDest != nullptr && cchMax > 0) pszDest[0] = 0;
  errno = EINVAL;
  // errno is set before the call so that the handler can read it, and again afterwards because the
  // handler may have changed it.
  if (t_pfnThreadInvalidParameterHandler != nullptr) t_pfnThreadInvalidParameterHandler(nullptr, nullptr, nullptr, 0, 0);
  errno = EINVAL;
  return 0;
}

}  // namespace

_invalid_parameter_handler _set_thread_local_invalid_parameter_handler(_invalid_parameter_handler pfnNew) {
  const _invalid_parameter_handler pfnPrevious = t_pfnThreadInvalidParameterHandler;
  // The previous handler goes back to the caller, who can set it again when done.
  t_pfnThreadInvalidParameterHandler = pfnNew;
  return pfnPrevious;
}

_invalid_parameter_handler _get_thread_local_invalid_parameter_handler() { return t_pfnThreadInvalidParameterHandler; }

namespace plat {

// An empty format also returns 0, with an empty text and errno left as it was, so a caller must
// clear errno first to tell that from a failure.
size_t u16ftime(WCHAR* pszDest, size_t cchMax, const WCHAR* pszFormat, const struct tm* ptmTime) {
  if (pszDest == nullptr || cchMax == 0 || pszFormat == nullptr || ptmTime == nullptr)
    return RefuseTimeFormat(pszDest, cchMax);
  std::u16string strOut;
  for (const WCHAR* p = pszFormat; *p != 0; ++p) {
    if (*p != u'%') {
      strOut.push_back(*p);
      continue;
    }
    ++p;
    char16_t chFlag = 0;
    // At most one flag is taken. After "%#" at the end of the format p rests on the terminator,
    // which the lookup refuses before the loop could step past it.
    if (*p == u'#' || *p == u'E' || *p == u'O') chFlag = *p++;
    const TimeConversion* kpConversion = FindTimeConversion(*p);
    if (kpConversion == nullptr || (chFlag == u'E' && !kpConversion->fWithE) ||
        (chFlag == u'O' && !kpConversion->fWithO))
      return RefuseTimeFormat(pszDest, cchMax);
    const char16_t ch = kpConversion->chConversion;
    const bool fLongDate = chFlag == u'#' && (ch == u'c' || ch == u'x');
    // The long forms spell out the weekday, which the row of %x does not list, so its check is
    // added here.
    if (!TimeFieldsInRange(*ptmTime, kpConversion->uFields | (fLongDate ? kTfWday : 0u)))
      return RefuseTimeFormat(pszDest, cchMax);
    if (ch == u'%' || ch == u'n' || ch == u't') {
      strOut.push_back(ch == u'%' ? u'%' : ch == u'n' ? u'\n' : u'\t');
      continue;
    }
    std::u16string strOne;
    bool fDone;
    if (fLongDate) {
      // "%-d" is the C library's form for a day without padding, so the 5th reads "5" and not
      // "05".
      fDone = FormatOneTimeConversion(ch == u'c' ? L" %A, %B %-d, %Y %X" : L" %A, %B %-d, %Y", *ptmTime, strOne);
    } else {
      // Room for the blank, '%', a modifier, the conversion and the terminator: %Ey gives " %Ey".
      // A '#' is not passed on, since glibc reads it as a change of letter case; its effect is
      // applied to the result below.
      wchar_t awchPattern[] = {L' ', L'%', 0, 0, 0};
      size_t i = 2;
      if (chFlag == u'E' || chFlag == u'O') awchPattern[i++] = static_cast<wchar_t>(chFlag);
      awchPattern[i] = static_cast<wchar_t>(ch);
      fDone = FormatOneTimeConversion(awchPattern, *ptmTime, strOne);
    }
    if (!fDone) {
      pszDest[0] = 0;
      errno = ERANGE;
      return 0;
    }
    strOut += chFlag == u'#' && kpConversion->fHashDropsZeros ? WithoutLeadingZeros(strOne) : strOne;
  }
  // The terminator needs a unit too: five units of text need a cchMax of at least 6.
  if (strOut.size() + 1 > cchMax) {
    pszDest[0] = 0;
    errno = ERANGE;
    return 0;
  }
  strOut.copy(pszDest, strOut.size());
  // copy() writes no terminator of its own.
  pszDest[strOut.size()] = 0;
  return strOut.size();
}

}  // namespace plat
