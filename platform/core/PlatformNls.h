#pragma once
// Product, locale-name and geography information, and the locale's case
// mapping, over ICU. The product type is the platform's own setting (a
// workstation's professional edition unless a test says otherwise); the
// user's nation is the territory of the process locale ($LC_ALL, then
// $LANG), its GEOID the two letters of the territory ('D' << 8 | 'E').
#include <string>

#include "PlatformTypes.h"
#include "PlatformResources.h"
#include "PlatformVersion.h"

typedef LONG GEOID;
typedef DWORD GEOCLASS;
typedef DWORD GEOTYPE;

#define GEOCLASS_NATION 16u
#define GEO_FRIENDLYNAME 8u
#define GEOID_NOT_AVAILABLE (-1)
#define LCMAP_LOWERCASE 0x00000100u
#define LCMAP_UPPERCASE 0x00000200u
#define LOCALE_NAME_INVARIANT u""
#define LOCALE_NAME_MAX_LENGTH 85
#define LOCALE_ALLOW_NEUTRAL_NAMES 0x08000000u
#define PRODUCT_PROFESSIONAL 0x00000030u

// The product type of that version; FALSE when the platform cannot tell.
PLATCORE_API BOOL GetProductInfo(DWORD dwOSMajorVersion, DWORD dwOSMinorVersion, DWORD dwSpMajorVersion,
                                 DWORD dwSpMinorVersion, PDWORD pdwReturnedProductType);
// "en-US" for 0x0409; characters written with the terminator, 0 on failure
// (ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER).
PLATCORE_API int LCIDToLocaleName(LCID Locale, LPWSTR lpName, int cchName, DWORD dwFlags);
// 0x0409 for "en-US" (any case), 0x0407 for the neutral "de" (0x0007 with
// LOCALE_ALLOW_NEUTRAL_NAMES); 0 with ERROR_INVALID_PARAMETER for a name
// that names no locale.
PLATCORE_API LCID LocaleNameToLCID(LPCWSTR lpName, DWORD dwFlags);
PLATCORE_API GEOID GetUserGeoID(GEOCLASS GeoClass);
// With GEO_FRIENDLYNAME the nation's name in the language; cchData 0 asks
// for the size (with the terminator).
PLATCORE_API int GetGeoInfoW(GEOID Location, GEOTYPE GeoType, LPWSTR lpGeoData, int cchData, LANGID LangId);
// Lower or upper case by the locale (the invariant locale: ""). cchSrc -1
// takes the terminator along; cchDest 0 asks for the size.
PLATCORE_API int LCMapStringEx(LPCWSTR lpLocaleName, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc,
                               LPWSTR lpDestStr, int cchDest, void* lpVersionInformation, LPVOID lpReserved,
                               LPARAM sortHandle);

namespace plat {

// "English" for 0x0409 and 0x0809, "German" for 0x0407; empty for an
// identifier of no language.
PLATCORE_API std::u16string EnglishLanguageName(LCID Locale);
// Tests: the product type GetProductInfo reports (fFails: it fails).
PLATCORE_API void SetProductInfoForTesting(DWORD dwProductType, bool fFails);
PLATCORE_API void ResetProductInfoForTesting();
// Tests: the user's nation by its two letters (null: from the locale again).
PLATCORE_API void SetUserNationForTesting(const char* pszTerritory);

}  // namespace plat
