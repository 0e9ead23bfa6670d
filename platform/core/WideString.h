#pragma once
// UTF-16 string primitives: the platform's string calls (global, as named on
// the platform) and the wide C runtime functions over UTF-16 (in namespace
// plat, named u16* where the runtime says wcs*, so that they never mix with
// the C library's wchar_t functions).
//
// Case rules:
// - The C runtime forms (u16icmp, u16upr, towupper, ...) follow the default
//   "C" locale: only A-Z and a-z change case.
// - The platform calls (StrChrIW, StrStrIW, lstrcmpiW, StrCmpIW, CharUpperW,
//   CharLowerW, ...) use Unicode simple case mapping; case-insensitive
//   matching compares simple case folds of single UTF-16 units.
// - lstrcmpW/lstrcmpiW compare by code unit (not linguistically) and return
//   -1, 0 or 1.
#include "PlatformTypes.h"

// Lengths; null counts as the empty text.
PLATCORE_API int lstrlenW(LPCWSTR lpString);
PLATCORE_API int lstrlenA(LPCSTR lpString);

PLATCORE_API int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
PLATCORE_API int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
// Copies at most iMaxLength - 1 units and always terminates (iMaxLength > 0).
PLATCORE_API LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);

// Character and substring searches. The character forms never match the
// terminator; an empty substring matches at the start.
PLATCORE_API LPWSTR StrChrW(LPCWSTR pszStart, WCHAR wMatch);
PLATCORE_API LPWSTR StrChrIW(LPCWSTR pszStart, WCHAR wMatch);
// Last occurrence before pszEnd (null: the terminator).
PLATCORE_API LPWSTR StrRChrW(LPCWSTR pszStart, LPCWSTR pszEnd, WCHAR wMatch);
PLATCORE_API LPWSTR StrRChrIW(LPCWSTR pszStart, LPCWSTR pszEnd, WCHAR wMatch);
PLATCORE_API LPWSTR StrStrW(LPCWSTR pszFirst, LPCWSTR pszSrch);
PLATCORE_API LPWSTR StrStrIW(LPCWSTR pszFirst, LPCWSTR pszSrch);
PLATCORE_API int StrCmpW(LPCWSTR psz1, LPCWSTR psz2);
PLATCORE_API int StrCmpIW(LPCWSTR psz1, LPCWSTR psz2);
PLATCORE_API int StrCmpNW(LPCWSTR psz1, LPCWSTR psz2, int nChar);
PLATCORE_API int StrCmpNIW(LPCWSTR psz1, LPCWSTR psz2, int nChar);

// In place. A "pointer" below 0x10000 is one character, returned converted
// in the pointer's value, as on the platform.
PLATCORE_API LPWSTR CharUpperW(LPWSTR lpsz);
PLATCORE_API LPWSTR CharLowerW(LPWSTR lpsz);
PLATCORE_API DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength);
PLATCORE_API DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength);
PLATCORE_API BOOL IsCharAlphaW(WCHAR ch);
PLATCORE_API BOOL IsCharAlphaNumericW(WCHAR ch);
PLATCORE_API BOOL IsCharUpperW(WCHAR ch);
PLATCORE_API BOOL IsCharLowerW(WCHAR ch);

#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<size_t>(-1))
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif

namespace plat {

PLATCORE_API size_t u16len(const WCHAR* s);
PLATCORE_API size_t u16nlen(const WCHAR* s, size_t maxCount);
// Differences of the first differing units (unsigned 16-bit values).
PLATCORE_API int u16cmp(const WCHAR* a, const WCHAR* b);
PLATCORE_API int u16ncmp(const WCHAR* a, const WCHAR* b, size_t count);
PLATCORE_API int u16icmp(const WCHAR* a, const WCHAR* b);
PLATCORE_API int u16nicmp(const WCHAR* a, const WCHAR* b, size_t count);

// u16chr finds the terminator for ch = 0; u16str finds an empty text at s.
PLATCORE_API WCHAR* u16chr(const WCHAR* s, WCHAR ch);
PLATCORE_API WCHAR* u16rchr(const WCHAR* s, WCHAR ch);
PLATCORE_API WCHAR* u16str(const WCHAR* s, const WCHAR* sub);
PLATCORE_API WCHAR* u16pbrk(const WCHAR* s, const WCHAR* set);
PLATCORE_API size_t u16spn(const WCHAR* s, const WCHAR* set);
PLATCORE_API size_t u16cspn(const WCHAR* s, const WCHAR* set);

PLATCORE_API WCHAR* u16upr(WCHAR* s);
PLATCORE_API WCHAR* u16lwr(WCHAR* s);
PLATCORE_API WCHAR* u16rev(WCHAR* s);

// Number parsing: leading white space, an optional sign, digits. The 32-bit
// and 64-bit forms saturate at their limits; text without digits gives 0.
PLATCORE_API int _wtoi(const WCHAR* s);
PLATCORE_API LONG _wtol(const WCHAR* s);
PLATCORE_API int64_t _wtoi64(const WCHAR* s);
// Base 0 reads a "0x" prefix as hexadecimal and a leading 0 as octal.
PLATCORE_API LONG u16tol(const WCHAR* s, WCHAR** end, int base);
PLATCORE_API ULONG u16toul(const WCHAR* s, WCHAR** end, int base);
PLATCORE_API int64_t u16toi64(const WCHAR* s, WCHAR** end, int base);
PLATCORE_API uint64_t u16toui64(const WCHAR* s, WCHAR** end, int base);
// Decimal point '.', whatever the process locale.
PLATCORE_API double u16tod(const WCHAR* s, WCHAR** end);

// Classification. iswdigit and iswxdigit accept ASCII digits only;
// iswspace accepts the ASCII blanks and Unicode white space.
PLATCORE_API int iswdigit(WCHAR c);
PLATCORE_API int iswxdigit(WCHAR c);
PLATCORE_API int iswspace(WCHAR c);
PLATCORE_API int iswalpha(WCHAR c);
PLATCORE_API int iswalnum(WCHAR c);
PLATCORE_API int iswupper(WCHAR c);
PLATCORE_API int iswlower(WCHAR c);
PLATCORE_API int iswpunct(WCHAR c);
PLATCORE_API int iswcntrl(WCHAR c);
PLATCORE_API int iswprint(WCHAR c);
PLATCORE_API WCHAR towupper(WCHAR c);
PLATCORE_API WCHAR towlower(WCHAR c);

// Unicode simple case mapping and folding of one unit (surrogates unchanged).
PLATCORE_API WCHAR ToUpperUnicode(WCHAR c);
PLATCORE_API WCHAR ToLowerUnicode(WCHAR c);
PLATCORE_API WCHAR FoldCase(WCHAR c);

// Bounded copies with the C runtime's results: 0, EINVAL (22), ERANGE (34)
// or STRUNCATE (80, u16ncpy_s with _TRUNCATE). On failure dest becomes empty
// when it has room for that; nothing is ever written past `size` units.
PLATCORE_API int u16cpy_s(WCHAR* dest, size_t size, const WCHAR* src);
PLATCORE_API int u16ncpy_s(WCHAR* dest, size_t size, const WCHAR* src, size_t count);
PLATCORE_API int u16cat_s(WCHAR* dest, size_t size, const WCHAR* src);

PLATCORE_API WCHAR* wmemcpy(WCHAR* dest, const WCHAR* src, size_t count);
PLATCORE_API WCHAR* wmemmove(WCHAR* dest, const WCHAR* src, size_t count);
PLATCORE_API WCHAR* wmemset(WCHAR* dest, WCHAR c, size_t count);
PLATCORE_API int wmemcmp(const WCHAR* a, const WCHAR* b, size_t count);

}  // namespace plat
