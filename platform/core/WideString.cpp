#include "WideString.h"

#include <unicode/uchar.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace {

bool IsSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDFFF; }

WCHAR AsciiUpper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c; }
WCHAR AsciiLower(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 32) : c; }

const WCHAR* Safe(LPCWSTR s) { return s != nullptr ? s : u""; }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Compares at most `count` units with `map` applied to each.
template <class Map>
int CompareMapped(const WCHAR* a, const WCHAR* b, size_t count, Map map) {
  for (size_t i = 0; i < count; ++i) {
    const int ca = map(a[i]);
    const int cb = map(b[i]);
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

int SameUnit(WCHAR c) { return c; }
int FoldUnit(WCHAR c) { return plat::FoldCase(c); }
int AsciiFold(WCHAR c) { return AsciiLower(c); }

int DigitValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// The C runtime's integer parse: white space, sign, optional base prefix,
// digits. Returns the magnitude (saturated at UINT64_MAX with `overflow`).
struct Parsed {
  uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;
  const WCHAR* end = nullptr;  // s itself when no digits were read
};

Parsed ParseInteger(const WCHAR* s, int base) {
  Parsed result;
  result.end = s;
  if (s == nullptr || base < 0 || base == 1 || base > 36) return result;
  const WCHAR* p = s;
  while (plat::iswspace(*p)) ++p;
  if (*p == u'+' || *p == u'-') result.negative = *p++ == u'-';
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == u'0' ? 8 : 10;
  }
  const WCHAR* digitsStart = p;
  for (int d = DigitValue(*p); d < base; d = DigitValue(*++p)) {
    if (result.magnitude > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) {
      result.overflow = true;
      result.magnitude = UINT64_MAX;
    } else if (!result.overflow) {
      result.magnitude = result.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
  }
  if (p != digitsStart) result.end = p;
  return result;
}

int64_t ClampSigned(const Parsed& parsed, int64_t minimum, int64_t maximum) {
  if (parsed.negative) {
    const uint64_t limit = static_cast<uint64_t>(-(minimum + 1)) + 1;
    return parsed.overflow || parsed.magnitude > limit ? minimum : -static_cast<int64_t>(parsed.magnitude - 1) - 1;
  }
  return parsed.overflow || parsed.magnitude > static_cast<uint64_t>(maximum) ? maximum
                                                                               : static_cast<int64_t>(parsed.magnitude);
}

void SetEnd(WCHAR** end, const WCHAR* value) {
  if (end != nullptr) *end = const_cast<WCHAR*>(value);
}

LPWSTR MapCharacterOrString(LPWSTR lpsz, WCHAR (*map)(WCHAR)) {
  const auto value = reinterpret_cast<uintptr_t>(lpsz);
  if (value < 0x10000) return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(map(static_cast<WCHAR>(value))));
  for (WCHAR* p = lpsz; *p != 0; ++p) *p = map(*p);
  return lpsz;
}

locale_t ClassicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

int lstrlenW(LPCWSTR lpString) { return static_cast<int>(plat::u16len(Safe(lpString))); }

int lstrlenA(LPCSTR lpString) { return lpString != nullptr ? static_cast<int>(std::strlen(lpString)) : 0; }

int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2) {
  return Sign(CompareMapped(Safe(lpString1), Safe(lpString2), kUnbounded, SameUnit));
}

int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2) {
  return Sign(CompareMapped(Safe(lpString1), Safe(lpString2), kUnbounded, FoldUnit));
}

LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength) {
  if (lpString1 == nullptr || iMaxLength <= 0) return lpString1;
  const WCHAR* src = Safe(lpString2);
  int i = 0;
  for (; i < iMaxLength - 1 && src[i] != 0; ++i) lpString1[i] = src[i];
  lpString1[i] = 0;
  return lpString1;
}

LPWSTR StrChrW(LPCWSTR pszStart, WCHAR wMatch) {
  if (pszStart == nullptr) return nullptr;
  for (const WCHAR* p = pszStart; *p != 0; ++p)
    if (*p == wMatch) return const_cast<LPWSTR>(p);
  return nullptr;
}

LPWSTR StrChrIW(LPCWSTR pszStart, WCHAR wMatch) {
  if (pszStart == nullptr) return nullptr;
  const WCHAR folded = plat::FoldCase(wMatch);
  for (const WCHAR* p = pszStart; *p != 0; ++p)
    if (plat::FoldCase(*p) == folded) return const_cast<LPWSTR>(p);
  return nullptr;
}

LPWSTR StrRChrW(LPCWSTR pszStart, LPCWSTR pszEnd, WCHAR wMatch) {
  if (pszStart == nullptr) return nullptr;
  const WCHAR* found = nullptr;
  for (const WCHAR* p = pszStart; *p != 0 && (pszEnd == nullptr || p < pszEnd); ++p)
    if (*p == wMatch) found = p;
  return const_cast<LPWSTR>(found);
}

LPWSTR StrRChrIW(LPCWSTR pszStart, LPCWSTR pszEnd, WCHAR wMatch) {
  if (pszStart == nullptr) return nullptr;
  const WCHAR folded = plat::FoldCase(wMatch);
  const WCHAR* found = nullptr;
  for (const WCHAR* p = pszStart; *p != 0 && (pszEnd == nullptr || p < pszEnd); ++p)
    if (plat::FoldCase(*p) == folded) found = p;
  return const_cast<LPWSTR>(found);
}

LPWSTR StrStrW(LPCWSTR pszFirst, LPCWSTR pszSrch) {
  if (pszFirst == nullptr || pszSrch == nullptr) return nullptr;
  return plat::u16str(pszFirst, pszSrch);
}

LPWSTR StrStrIW(LPCWSTR pszFirst, LPCWSTR pszSrch) {
  if (pszFirst == nullptr || pszSrch == nullptr) return nullptr;
  if (*pszSrch == 0) return const_cast<LPWSTR>(pszFirst);
  const WCHAR first = plat::FoldCase(*pszSrch);
  for (const WCHAR* p = pszFirst; *p != 0; ++p) {
    if (plat::FoldCase(*p) != first) continue;
    size_t i = 1;
    while (pszSrch[i] != 0 && plat::FoldCase(p[i]) == plat::FoldCase(pszSrch[i])) ++i;
    if (pszSrch[i] == 0) return const_cast<LPWSTR>(p);
  }
  return nullptr;
}

int StrCmpW(LPCWSTR psz1, LPCWSTR psz2) { return lstrcmpW(psz1, psz2); }

int StrCmpIW(LPCWSTR psz1, LPCWSTR psz2) { return lstrcmpiW(psz1, psz2); }

int StrCmpNW(LPCWSTR psz1, LPCWSTR psz2, int nChar) {
  if (nChar <= 0) return 0;
  return Sign(CompareMapped(Safe(psz1), Safe(psz2), static_cast<size_t>(nChar), SameUnit));
}

int StrCmpNIW(LPCWSTR psz1, LPCWSTR psz2, int nChar) {
  if (nChar <= 0) return 0;
  return Sign(CompareMapped(Safe(psz1), Safe(psz2), static_cast<size_t>(nChar), FoldUnit));
}

LPWSTR CharUpperW(LPWSTR lpsz) { return MapCharacterOrString(lpsz, plat::ToUpperUnicode); }

LPWSTR CharLowerW(LPWSTR lpsz) { return MapCharacterOrString(lpsz, plat::ToLowerUnicode); }

DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) {
  if (lpsz == nullptr) return 0;
  for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = plat::ToUpperUnicode(lpsz[i]);
  return cchLength;
}

DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength) {
  if (lpsz == nullptr) return 0;
  for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = plat::ToLowerUnicode(lpsz[i]);
  return cchLength;
}

BOOL IsCharAlphaW(WCHAR ch) { return u_isalpha(ch) ? TRUE : FALSE; }
BOOL IsCharAlphaNumericW(WCHAR ch) { return u_isalnum(ch) ? TRUE : FALSE; }
BOOL IsCharUpperW(WCHAR ch) { return u_isupper(ch) ? TRUE : FALSE; }
BOOL IsCharLowerW(WCHAR ch) { return u_islower(ch) ? TRUE : FALSE; }

namespace plat {

size_t u16len(const WCHAR* s) { return std::char_traits<char16_t>::length(s); }

size_t u16nlen(const WCHAR* s, size_t maxCount) {
  size_t n = 0;
  while (n < maxCount && s[n] != 0) ++n;
  return n;
}

int u16cmp(const WCHAR* a, const WCHAR* b) { return CompareMapped(a, b, kUnbounded, SameUnit); }

int u16ncmp(const WCHAR* a, const WCHAR* b, size_t count) { return CompareMapped(a, b, count, SameUnit); }

int u16icmp(const WCHAR* a, const WCHAR* b) { return CompareMapped(a, b, kUnbounded, AsciiFold); }

int u16nicmp(const WCHAR* a, const WCHAR* b, size_t count) { return CompareMapped(a, b, count, AsciiFold); }

WCHAR* u16chr(const WCHAR* s, WCHAR ch) {
  for (;; ++s) {
    if (*s == ch) return const_cast<WCHAR*>(s);
    if (*s == 0) return nullptr;
  }
}

WCHAR* u16rchr(const WCHAR* s, WCHAR ch) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == ch) found = s;
    if (*s == 0) return const_cast<WCHAR*>(found);
  }
}

WCHAR* u16str(const WCHAR* s, const WCHAR* sub) {
  if (*sub == 0) return const_cast<WCHAR*>(s);
  for (; *s != 0; ++s) {
    if (*s != *sub) continue;
    size_t i = 1;
    while (sub[i] != 0 && s[i] == sub[i]) ++i;
    if (sub[i] == 0) return const_cast<WCHAR*>(s);
  }
  return nullptr;
}

WCHAR* u16pbrk(const WCHAR* s, const WCHAR* set) {
  for (; *s != 0; ++s)
    if (u16chr(set, *s) != nullptr) return const_cast<WCHAR*>(s);
  return nullptr;
}

size_t u16spn(const WCHAR* s, const WCHAR* set) {
  size_t n = 0;
  while (s[n] != 0 && u16chr(set, s[n]) != nullptr) ++n;
  return n;
}

size_t u16cspn(const WCHAR* s, const WCHAR* set) {
  size_t n = 0;
  while (s[n] != 0 && u16chr(set, s[n]) == nullptr) ++n;
  return n;
}

WCHAR* u16upr(WCHAR* s) {
  for (WCHAR* p = s; *p != 0; ++p) *p = AsciiUpper(*p);
  return s;
}

WCHAR* u16lwr(WCHAR* s) {
  for (WCHAR* p = s; *p != 0; ++p) *p = AsciiLower(*p);
  return s;
}

WCHAR* u16rev(WCHAR* s) {
  size_t n = u16len(s);
  for (size_t i = 0; i < n / 2; ++i) {
    const WCHAR t = s[i];
    s[i] = s[n - 1 - i];
    s[n - 1 - i] = t;
  }
  return s;
}

int _wtoi(const WCHAR* s) { return static_cast<int>(ClampSigned(ParseInteger(s, 10), INT32_MIN, INT32_MAX)); }

LONG _wtol(const WCHAR* s) { return static_cast<LONG>(ClampSigned(ParseInteger(s, 10), INT32_MIN, INT32_MAX)); }

int64_t _wtoi64(const WCHAR* s) { return ClampSigned(ParseInteger(s, 10), INT64_MIN, INT64_MAX); }

LONG u16tol(const WCHAR* s, WCHAR** end, int base) {
  const Parsed parsed = ParseInteger(s, base);
  SetEnd(end, parsed.end);
  return static_cast<LONG>(ClampSigned(parsed, INT32_MIN, INT32_MAX));
}

int64_t u16toi64(const WCHAR* s, WCHAR** end, int base) {
  const Parsed parsed = ParseInteger(s, base);
  SetEnd(end, parsed.end);
  return ClampSigned(parsed, INT64_MIN, INT64_MAX);
}

ULONG u16toul(const WCHAR* s, WCHAR** end, int base) {
  const Parsed parsed = ParseInteger(s, base);
  SetEnd(end, parsed.end);
  if (parsed.overflow || parsed.magnitude > UINT32_MAX) return UINT32_MAX;
  const auto value = static_cast<ULONG>(parsed.magnitude);
  return parsed.negative ? static_cast<ULONG>(0u - value) : value;
}

uint64_t u16toui64(const WCHAR* s, WCHAR** end, int base) {
  const Parsed parsed = ParseInteger(s, base);
  SetEnd(end, parsed.end);
  if (parsed.overflow) return UINT64_MAX;
  return parsed.negative ? 0 - parsed.magnitude : parsed.magnitude;
}

double u16tod(const WCHAR* s, WCHAR** end) {
  SetEnd(end, s);
  if (s == nullptr) return 0.0;
  const WCHAR* p = s;
  while (iswspace(*p)) ++p;
  // strtod reads ASCII only, so the ASCII run is all it could consume.
  std::string narrow;
  for (const WCHAR* q = p; *q != 0 && *q < 0x80; ++q) narrow.push_back(static_cast<char>(*q));
  char* narrowEnd = nullptr;
  const int savedErrno = errno;
  const double value = strtod_l(narrow.c_str(), &narrowEnd, ClassicLocale());
  errno = savedErrno;
  const size_t consumed = static_cast<size_t>(narrowEnd - narrow.c_str());
  if (consumed != 0) SetEnd(end, p + consumed);
  return value;
}

int iswdigit(WCHAR c) { return c >= u'0' && c <= u'9' ? 1 : 0; }
int iswxdigit(WCHAR c) { return DigitValue(c) < 16 ? 1 : 0; }
int iswspace(WCHAR c) {
  if (c < 0x80) return (c == u' ' || (c >= 0x09 && c <= 0x0D)) ? 1 : 0;
  return u_isUWhiteSpace(c) ? 1 : 0;
}
int iswalpha(WCHAR c) { return !IsSurrogate(c) && u_isalpha(c) ? 1 : 0; }
int iswalnum(WCHAR c) { return !IsSurrogate(c) && u_isalnum(c) ? 1 : 0; }
int iswupper(WCHAR c) { return !IsSurrogate(c) && u_isupper(c) ? 1 : 0; }
int iswlower(WCHAR c) { return !IsSurrogate(c) && u_islower(c) ? 1 : 0; }
int iswpunct(WCHAR c) { return !IsSurrogate(c) && u_isgraph(c) && !u_isalnum(c) ? 1 : 0; }
int iswcntrl(WCHAR c) { return u_iscntrl(c) ? 1 : 0; }
int iswprint(WCHAR c) { return !IsSurrogate(c) && u_isprint(c) ? 1 : 0; }
WCHAR towupper(WCHAR c) { return AsciiUpper(c); }
WCHAR towlower(WCHAR c) { return AsciiLower(c); }

WCHAR ToUpperUnicode(WCHAR c) {
  if (c < 0x80) return AsciiUpper(c);
  if (IsSurrogate(c)) return c;
  const UChar32 mapped = u_toupper(c);
  return mapped <= 0xFFFF ? static_cast<WCHAR>(mapped) : c;
}

WCHAR ToLowerUnicode(WCHAR c) {
  if (c < 0x80) return AsciiLower(c);
  if (IsSurrogate(c)) return c;
  const UChar32 mapped = u_tolower(c);
  return mapped <= 0xFFFF ? static_cast<WCHAR>(mapped) : c;
}

WCHAR FoldCase(WCHAR c) {
  if (c < 0x80) return AsciiLower(c);
  if (IsSurrogate(c)) return c;
  const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  return folded <= 0xFFFF ? static_cast<WCHAR>(folded) : c;
}

int u16cpy_s(WCHAR* dest, size_t size, const WCHAR* src) {
  if (dest == nullptr || size == 0) return EINVAL;
  if (src == nullptr) {
    dest[0] = 0;
    return EINVAL;
  }
  size_t i = 0;
  for (; i < size && src[i] != 0; ++i) dest[i] = src[i];
  if (i == size) {
    dest[0] = 0;
    return ERANGE;
  }
  dest[i] = 0;
  return 0;
}

int u16ncpy_s(WCHAR* dest, size_t size, const WCHAR* src, size_t count) {
  if (dest == nullptr) return count == 0 && size == 0 ? 0 : EINVAL;
  if (size == 0) return EINVAL;
  if (src == nullptr) {
    dest[0] = 0;
    return count == 0 ? 0 : EINVAL;
  }
  const bool truncate = count == _TRUNCATE;
  const size_t length = u16nlen(src, truncate ? size : count);
  if (length < size) {
    wmemcpy(dest, src, length);
    dest[length] = 0;
    return 0;
  }
  if (truncate) {
    wmemcpy(dest, src, size - 1);
    dest[size - 1] = 0;
    return STRUNCATE;
  }
  dest[0] = 0;
  return ERANGE;
}

int u16cat_s(WCHAR* dest, size_t size, const WCHAR* src) {
  if (dest == nullptr || size == 0) return EINVAL;
  const size_t used = u16nlen(dest, size);
  if (used == size) {
    dest[0] = 0;
    return EINVAL;  // not terminated within its size
  }
  if (src == nullptr) {
    dest[0] = 0;
    return EINVAL;
  }
  const size_t add = u16len(src);
  if (used + add >= size) {
    dest[0] = 0;
    return ERANGE;
  }
  wmemcpy(dest + used, src, add + 1);
  return 0;
}

WCHAR* wmemcpy(WCHAR* dest, const WCHAR* src, size_t count) {
  if (count != 0) std::memcpy(dest, src, count * sizeof(WCHAR));
  return dest;
}

WCHAR* wmemmove(WCHAR* dest, const WCHAR* src, size_t count) {
  if (count != 0) std::memmove(dest, src, count * sizeof(WCHAR));
  return dest;
}

WCHAR* wmemset(WCHAR* dest, WCHAR c, size_t count) {
  for (size_t i = 0; i < count; ++i) dest[i] = c;
  return dest;
}

int wmemcmp(const WCHAR* a, const WCHAR* b, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

}  // namespace plat
