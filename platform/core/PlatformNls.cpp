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

std::mutex g_oNlsLock;
DWORD g_dwNlsProductType = PRODUCT_PROFESSIONAL;
bool g_fNlsProductFails = false;
std::string g_strNlsNation;
bool g_fNlsNationSet = false;

std::string NlsTerritoryOfLocale() {
  for (const char* pszVar : {"LC_ALL", "LANG"}) {
    const char* psz = std::getenv(pszVar);
    if (psz == nullptr || *psz == 0) continue;
    const std::string str(psz);
    const size_t iUnderscore = str.find('_');
    if (iUnderscore == std::string::npos || iUnderscore + 3 > str.size()) return {};
    return str.substr(iUnderscore + 1, 2);
  }
  return {};
}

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
  for (int i = 0; i < cch && n < LOCALE_NAME_MAX_LENGTH - 1; ++i)
    achName[n++] = achLocale[i] == '_' ? u'-' : static_cast<UChar>(achLocale[i]);
  return NlsCopyOut(achName, n, lpName, cchName);
}

GEOID GetUserGeoID(GEOCLASS GeoClass) {
  if (GeoClass != GEOCLASS_NATION) return GEOID_NOT_AVAILABLE;
  std::string str;
  {
    std::lock_guard<std::mutex> oLock(g_oNlsLock);
    str = g_fNlsNationSet ? g_strNlsNation : NlsTerritoryOfLocale();
  }
  if (str.size() != 2 || !std::isalpha(static_cast<unsigned char>(str[0])) ||
      !std::isalpha(static_cast<unsigned char>(str[1])))
    return GEOID_NOT_AVAILABLE;
  return (std::toupper(static_cast<unsigned char>(str[0])) << 8) | std::toupper(static_cast<unsigned char>(str[1]));
}

int GetGeoInfoW(GEOID Location, GEOTYPE GeoType, LPWSTR lpGeoData, int cchData, LANGID LangId) {
  if (GeoType != GEO_FRIENDLYNAME || Location <= 0 || Location > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char achRegion[] = {'u', 'n', 'd', '_', static_cast<char>(Location >> 8), static_cast<char>(Location & 0xFF), 0};
  char achDisplay[ULOC_FULLNAME_CAPACITY] = "en";
  UErrorCode eStatus = U_ZERO_ERROR;
  if (uloc_getLocaleForLCID(LangId, achDisplay, sizeof achDisplay, &eStatus) <= 0 || U_FAILURE(eStatus))
    std::strcpy(achDisplay, "en");
  UChar achName[264];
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
  std::u16string strOut(static_cast<size_t>(cchIn) * 3 + 1, u'\0');
  UErrorCode eStatus = U_ZERO_ERROR;
  const int32_t cchMapped =
      fLower ? u_strToLower(strOut.data(), static_cast<int32_t>(strOut.size()), lpSrcStr, cchIn, strLocale.c_str(), &eStatus)
             : u_strToUpper(strOut.data(), static_cast<int32_t>(strOut.size()), lpSrcStr, cchIn, strLocale.c_str(), &eStatus);
  if (U_FAILURE(eStatus) && eStatus != U_STRING_NOT_TERMINATED_WARNING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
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
  g_fNlsNationSet = pszTerritory != nullptr;
  g_strNlsNation = pszTerritory != nullptr ? pszTerritory : "";
}

}  // namespace plat
