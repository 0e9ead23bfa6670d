#pragma once
// The platform's bounded string functions (counts in UTF-16 units, "Cb"
// forms in bytes). Results: S_OK; STRSAFE_E_INSUFFICIENT_BUFFER when the
// text was cut (the destination still ends in a terminator);
// STRSAFE_E_INVALID_PARAMETER for a null or zero-sized destination, a size
// above STRSAFE_MAX_CCH, or a destination without a terminator (Cat forms).
// A null source counts as the empty text.
#include "WideFormat.h"

#define STRSAFE_MAX_CCH 2147483647
#ifndef STRSAFE_E_END_OF_FILE
#define STRSAFE_E_END_OF_FILE static_cast<HRESULT>(0x80070026)
#endif

PLATCORE_API HRESULT StringCchCopyW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc);
PLATCORE_API HRESULT StringCchCopyNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToCopy);
PLATCORE_API HRESULT StringCchCatW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc);
PLATCORE_API HRESULT StringCchCatNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToAppend);
// *pcchLength gets the length without the terminator, 0 on failure.
PLATCORE_API HRESULT StringCchLengthW(LPCWSTR psz, size_t cchMax, size_t* pcchLength);

PLATCORE_API HRESULT StringCbCopyW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc);
PLATCORE_API HRESULT StringCbCatW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc);
PLATCORE_API HRESULT StringCbLengthW(LPCWSTR psz, size_t cbMax, size_t* pcbLength);

// The printf forms live in WideFormat.h: StringCchPrintfW (variadic) and
// plat::StringCchVPrintfW (an argument list).
