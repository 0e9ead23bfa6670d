#include "StringCch.h"

namespace {

bool BadDestination(LPWSTR dest, size_t cch) { return dest == nullptr || cch == 0 || cch > STRSAFE_MAX_CCH; }

// Copies up to `limit` units of src after dest[used], within cch units.
HRESULT AppendBounded(LPWSTR dest, size_t cch, size_t used, LPCWSTR src, size_t limit) {
  size_t i = 0;
  if (src != nullptr)
    for (; i < limit && src[i] != 0; ++i) {
      if (used + i == cch - 1) {
        dest[used + i] = 0;
        return STRSAFE_E_INSUFFICIENT_BUFFER;
      }
      dest[used + i] = src[i];
    }
  dest[used + i] = 0;
  return S_OK;
}

size_t TerminatedLength(LPCWSTR s, size_t max) {
  size_t n = 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

}  // namespace

HRESULT StringCchCopyW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc) {
  return StringCchCopyNW(pszDest, cchDest, pszSrc, STRSAFE_MAX_CCH);
}

HRESULT StringCchCopyNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToCopy) {
  if (BadDestination(pszDest, cchDest)) return STRSAFE_E_INVALID_PARAMETER;
  if (cchToCopy > STRSAFE_MAX_CCH) {
    pszDest[0] = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  return AppendBounded(pszDest, cchDest, 0, pszSrc, cchToCopy);
}

HRESULT StringCchCatW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc) {
  return StringCchCatNW(pszDest, cchDest, pszSrc, STRSAFE_MAX_CCH);
}

HRESULT StringCchCatNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToAppend) {
  if (BadDestination(pszDest, cchDest) || cchToAppend > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  const size_t used = TerminatedLength(pszDest, cchDest);
  if (used == cchDest) return STRSAFE_E_INVALID_PARAMETER;
  return AppendBounded(pszDest, cchDest, used, pszSrc, cchToAppend);
}

HRESULT StringCchLengthW(LPCWSTR psz, size_t cchMax, size_t* pcchLength) {
  if (pcchLength != nullptr) *pcchLength = 0;
  if (psz == nullptr || cchMax > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  const size_t length = TerminatedLength(psz, cchMax);
  if (length == cchMax) return STRSAFE_E_INVALID_PARAMETER;
  if (pcchLength != nullptr) *pcchLength = length;
  return S_OK;
}

HRESULT StringCbCopyW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc) {
  return StringCchCopyW(pszDest, cbDest / sizeof(WCHAR), pszSrc);
}

HRESULT StringCbCatW(LPWSTR pszDest, size_t cbDest, LPCWSTR pszSrc) {
  return StringCchCatW(pszDest, cbDest / sizeof(WCHAR), pszSrc);
}

HRESULT StringCbLengthW(LPCWSTR psz, size_t cbMax, size_t* pcbLength) {
  size_t cch = 0;
  const HRESULT hr = StringCchLengthW(psz, cbMax / sizeof(WCHAR), &cch);
  if (pcbLength != nullptr) *pcbLength = cch * sizeof(WCHAR);
  return hr;
}
