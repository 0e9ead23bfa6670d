/*
 * Answers Windows-style queries about product type, locale names, geography and case mapping, with
 * ICU supplying the locale data. Names and identifiers are brought into ICU's underscore form and
 * looked up, and text results follow the Windows counting rules, where a zero-sized destination
 * asks for the length. Product type and nation rest on shared settings behind one mutex, which the
 * testing setters change and GetProductInfo and GetUserGeoID read. The region identifier from
 * GetUserGeoID is two packed letters that GetGeoInfoW unpacks again.
 */
#include "PlatformNls.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "LastError.h"

namespace {

// Guards the four settings below.
std::mutex g_oNlsLock;
DWORD g_dwNlsProductType = PRODUCT_PROFESSIONAL;
bool g_fNlsProductFails = false;
std::string g_strNlsNation;
bool g_fNlsNationSet = false;

// The first variable that is set and not empty decides, even when it has no territory: with
// LC_ALL=C the result is empty and LANG is not consulted. "de_DE.UTF-8" gives "DE".
std::string NlsTerritoryOfLocale() {
  for (const char* pszVar : {"LC_ALL", "LANG"}) {
    const char* psz = std::getenv(pszVar);
    if (psz == nullptr || *psz == 0) continue;
    const std::string str(psz);
    const size_t iUnderscore = str.find('_');
    // Two characters must follow the underscore: in "de_D" it stands at 2, and 2 + 3 exceeds the
    // size 4, so the result is empty.
    if (iUnderscore == std::string::npos || iUnderscore + 3 > str.size()) return {};
    return str.substr(iUnderscore + 1, 2);
  }
  return {};
}

// pSrc needs no terminator, since cchSrc bounds the copy and the terminator is added here. Counts
// include it, so "en-US" returns 6 both for the size query and after copying. A destination that
// is too small is left untouched.
int NlsCopyOut(const UChar* pSrc, int cchSrc, LPWSTR pDest, int cchDest) {
  if (cchDest == 0) return cchSrc + 1;
  if (pDest == nullptr || cchDest < cchSrc + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(pDest, pSrc, static_cast<size_t>(cchSrc) * sizeof(UChar));
  pDest[cchSrc] = 0;
  return cchSrc + 1;
}

}  // namespace

BOOL GetProductInfo(DWORD, DWORD, DWORD, DWORD, PDWORD pdwReturnedProductType) {
  if (pdwReturnedProductType == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> oLock(g_oNlsLock);
  if (g_fNlsProductFails) {
    *pdwReturnedProductType = 0;
    return FALSE;
  }
  *pdwReturnedProductType = g_dwNlsProductType;
  return TRUE;
}

int LCIDToLocaleName(LCID Locale, LPWSTR lpName, int cchName, DWORD) {
  char achLocale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode eStatus = U_ZERO_ERROR;
  const int32_t cch = uloc_getLocaleForLCID(Locale, achLocale, sizeof achLocale, &eStatus);
  if (U_FAILURE(eStatus) || cch <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UChar achName[LOCALE_NAME_MAX_LENGTH];
  int n = 0;
  // Stops at 84 characters so that the name and its terminator fit LOCALE_NAME_MAX_LENGTH.
  for (int i = 0; i < cch && n < LOCALE_NAME_MAX_LENGTH - 1; ++i)
    achName[n++] = achLocale[i] == '_' ? u'-' : static_cast<UChar>(achLocale[i]);
  return NlsCopyOut(achName, n, lpName, cchName);
}

LCID LocaleNameToLCID(LPCWSTR lpName, DWORD dwFlags) {
  // ICU wants "de_DE": the language in lower case, a region in upper case.
  std::string strLocale;
  for (size_t n = 0; lpName != nullptr && lpName[n] != 0; ++n) {
    const char16_t ch = lpName[n];
    const bool fAlnum = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
    // Only ASCII letters, digits and the two separators pass, which keeps the narrowing to char
    // below lossless.
    if ((!fAlnum && ch != u'-' && ch != u'_') || n + 1 >= ULOC_FULLNAME_CAPACITY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    strLocale += fAlnum ? static_cast<char>(std::tolower(static_cast<unsigned char>(ch))) : '_';
  }
  // Region parts (two letters or three digits) upper case, scripts title case.
  std::string strNormal;
  size_t at = 0;
  // Runs while at <= size so that the last part, which no separator follows, is handled too; at
  // then becomes size + 1 and ends the loop. "ZH-hans-cn" arrives as "zh_hans_cn" and leaves as
  // "zh_Hans_CN"; the first part, the language, stays in lower case.
  for (int i = 0; at <= strLocale.size(); ++i) {
    size_t end = strLocale.find('_', at);
    if (end == std::string::npos) end = strLocale.size();
    std::string part = strLocale.substr(at, end - at);
    if (i > 0 && part.size() == 2) {
      for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (i > 0 && part.size() == 4) {
      part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    }
    if (i > 0) strNormal += '_';
    strNormal += part;
    at = end + 1;
  }
  LCID lcid = strNormal.empty() ? 0 : uloc_getLCID(strNormal.c_str());
  // A neutral name ("de") gives its language's main locale unless neutral
  // identifiers are asked for.
  if (lcid != 0 && (lcid >> 10) == 0 && (dwFlags & LOCALE_ALLOW_NEUTRAL_NAMES) == 0) {
    char achFull[ULOC_FULLNAME_CAPACITY] = {};
    char achLanguage[ULOC_LANG_CAPACITY] = {};
    char achCountry[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode eStatus = U_ZERO_ERROR;
    // "de" expands to "de_Latn_DE", whose language and country are rejoined as "de_DE", giving
    // 0x0407. ICU calls return at once when eStatus already holds a failure, so one check after
    // the three is enough.
    uloc_addLikelySubtags(strNormal.c_str(), achFull, sizeof achFull, &eStatus);
    uloc_getLanguage(achFull, achLanguage, sizeof achLanguage, &eStatus);
    uloc_getCountry(achFull, achCountry, sizeof achCountry, &eStatus);
    if (U_SUCCESS(eStatus) && achCountry[0] != 0) {
      const LCID lcidSpecific = uloc_getLCID((std::string(achLanguage) + "_" + achCountry).c_str());
      if (lcidSpecific != 0) lcid = lcidSpecific;
    }
  }
  if (lcid == 0) SetLastError(ERROR_INVALID_PARAMETER);
  return lcid;
}

namespace plat {

namespace {
// ICU makes its default locale at its first use and dereferences what it
// made unchecked, so a first use while memory has run out ends the process:
// it is made as the library loads.
[[maybe_unused]] const char* const g_pszIcuDefault = uloc_getDefault();
}  // namespace

std::u16string EnglishLanguageName(LCID Locale) {
  char achLocale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode eStatus = U_ZERO_ERROR;
  const int32_t cch = uloc_getLocaleForLCID(Locale, achLocale, sizeof achLocale, &eStatus);
  if (U_FAILURE(eStatus) || cch <= 0) return {};
  char achLanguage[ULOC_LANG_CAPACITY] = {};
  uloc_getLanguage(achLocale, achLanguage, sizeof achLanguage, &eStatus);
  if (U_FAILURE(eStatus) || achLanguage[0] == 0 || std::strcmp(achLanguage, "und") == 0) return {};
  UChar achName[128] = {};
  const int32_t cchName = uloc_getDisplayLanguage(achLocale, "en", achName, 128, &eStatus);
  // A name of exactly 128 units fills the buffer with only a warning and no terminator, so the
  // length is checked besides the status.
  if (U_FAILURE(eStatus) || cchName <= 0 || cchName >= 128) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(achName), size_t(cchName));
}

}  // namespace plat

GEOID GetUserGeoID(GEOCLASS GeoClass) {
  if (GeoClass != GEOCLASS_NATION) return GEOID_NOT_AVAILABLE;
  std::string str;
  {
    std::lock_guard<std::mutex> oLock(g_oNlsLock);
    str = g_fNlsNationSet ? g_strNlsNation : NlsTerritoryOfLocale();
  }
  // A numeric region such as the one in "es_419" arrives here as "41" and is turned away.
  if (str.size() != 2 || !std::isalpha(static_cast<unsigned char>(str[0])) ||
      !std::isalpha(static_cast<unsigned char>(str[1])))
    return GEOID_NOT_AVAILABLE;
  // Either case gives the same identifier: "de" and "DE" both become 0x44 << 8 | 0x45, which is
  // 0x4445.
  return (std::toupper(static_cast<unsigned char>(str[0])) << 8) | std::toupper(static_cast<unsigned char>(str[1]));
}

int GetGeoInfoW(GEOID Location, GEOTYPE GeoType, LPWSTR lpGeoData, int cchData, LANGID LangId) {
  if (GeoType != GEO_FRIENDLYNAME || Location <= 0 || Location > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // 0x4445 splits into 'D' and 'E' and makes "und_DE", a locale with a region but no language.
  const char achRegion[] = {'u', 'n', 'd', '_', static_cast<char>(Location >> 8), static_cast<char>(Location & 0xFF), 0};
  char achDisplay[ULOC_FULLNAME_CAPACITY] = "en";
  UErrorCode eStatus = U_ZERO_ERROR;
  if (uloc_getLocaleForLCID(LangId, achDisplay, sizeof achDisplay, &eStatus) <= 0 || U_FAILURE(eStatus))
    std::strcpy(achDisplay, "en");
  UChar achName[264];
  // Cleared because a failed language lookup would otherwise make the next ICU call return without
  // doing anything.
  eStatus = U_ZERO_ERROR;
  const int32_t cch = uloc_getDisplayCountry(achRegion, achDisplay, achName, 263, &eStatus);
  if (U_FAILURE(eStatus) || cch <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return NlsCopyOut(achName, std::min(cch, 263), lpGeoData, cchData);
}

int LCMapStringEx(LPCWSTR lpLocaleName, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest,
                  void*, LPVOID, LPARAM) {
  const bool fLower = dwMapFlags == LCMAP_LOWERCASE, fUpper = dwMapFlags == LCMAP_UPPERCASE;
  if (lpSrcStr == nullptr || (!fLower && !fUpper) || cchDest < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool fWithTerminator = cchSrc < 0;
  const int cchIn = fWithTerminator ? static_cast<int>(std::char_traits<char16_t>::length(lpSrcStr)) : cchSrc;
  std::string strLocale;
  for (const char16_t* p = lpLocaleName; p != nullptr && *p != 0; ++p) strLocale.push_back(*p == u'-' ? '_' : static_cast<char>(*p));
  // Full case mapping can lengthen text: "ß" becomes "SS", and a few characters grow to three
  // units. The extra unit leaves room for ICU's terminator.
  std::u16string strOut(static_cast<size_t>(cchIn) * 3 + 1, u'\0');
  UErrorCode eStatus = U_ZERO_ERROR;
  // Mapping into a buffer of its own lets the caller pass the same memory as source and
  // destination, and leaves the destination untouched when it is too small.
  const int32_t cchMapped =
      fLower ? u_strToLower(strOut.data(), static_cast<int32_t>(strOut.size()), lpSrcStr, cchIn, strLocale.c_str(), &eStatus)
             : u_strToUpper(strOut.data(), static_cast<int32_t>(strOut.size()), lpSrcStr, cchIn, strLocale.c_str(), &eStatus);
  if (U_FAILURE(eStatus) && eStatus != U_STRING_NOT_TERMINATED_WARNING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // "abc" with cchSrc -1 counts 4 and is terminated; with cchSrc 3 it counts 3 and no terminator
  // is written.
  const int cchTotal = cchMapped + (fWithTerminator ? 1 : 0);
  if (cchDest == 0) return cchTotal;
  if (lpDestStr == nullptr || cchDest < cchTotal) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpDestStr, strOut.data(), static_cast<size_t>(cchMapped) * sizeof(char16_t));
  if (fWithTerminator) lpDestStr[cchMapped] = 0;
  return cchTotal;
}

namespace plat {

void SetProductInfoForTesting(DWORD dwProductType, bool fFails) {
  std::lock_guard<std::mutex> oLock(g_oNlsLock);
  g_dwNlsProductType = dwProductType;
  g_fNlsProductFails = fFails;
}

void ResetProductInfoForTesting() { SetProductInfoForTesting(PRODUCT_PROFESSIONAL, false); }

void SetUserNationForTesting(const char* pszTerritory) {
  std::lock_guard<std::mutex> oLock(g_oNlsLock);
  // The flag, not the text, tells whether a nation is set; null hands the choice back to the
  // environment.
  g_fNlsNationSet = pszTerritory != nullptr;
  g_strNlsNation = pszTerritory != nullptr ? pszTerritory : "";
}

}  // namespace plat
