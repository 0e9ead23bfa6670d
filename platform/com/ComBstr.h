#pragma once
// The platform's owning BSTR wrapper. Copies allocate; a copy or append that
// cannot allocate throws ATL::CAtlException with E_OUTOFMEMORY (the
// HRESULT-returning forms answer it instead). A null string stays null.
#include "AtlException.h"
#include "Bstr.h"

class PLATCOM_API CComBSTR {
 public:
  CComBSTR() = default;
  CComBSTR(LPCOLESTR pSrc);  // NOLINT: converts as the platform's does
  // nSize characters of pSrc (zeros when pSrc is null).
  CComBSTR(int nSize, LPCOLESTR pSrc);
  CComBSTR(const CComBSTR& src);
  CComBSTR(CComBSTR&& src) noexcept;
  ~CComBSTR();

  CComBSTR& operator=(const CComBSTR& src);
  CComBSTR& operator=(CComBSTR&& src) noexcept;
  CComBSTR& operator=(LPCOLESTR pSrc);

  UINT Length() const { return SysStringLen(m_str); }
  UINT ByteLength() const { return SysStringByteLen(m_str); }
  operator BSTR() const { return m_str; }
  // The address of the held string, for an out-parameter; it must be null.
  BSTR* operator&();
  bool operator!() const { return m_str == nullptr; }

  // A new copy the caller owns (null for null; null when out of memory).
  BSTR Copy() const;
  // E_POINTER for null; E_OUTOFMEMORY when the copy fails.
  HRESULT CopyTo(BSTR* pbstr) const;
  void Attach(BSTR src);
  BSTR Detach();
  void Empty();

  HRESULT Append(LPCOLESTR lpsz);
  HRESULT Append(LPCOLESTR lpsz, int nLen);
  HRESULT Append(const CComBSTR& bstrSrc);
  HRESULT AppendBSTR(BSTR p);
  HRESULT AppendBytes(const char* lpsz, int nLen);
  // Throws CAtlException when the append fails.
  CComBSTR& operator+=(const CComBSTR& bstrSrc);
  CComBSTR& operator+=(LPCOLESTR pszSrc);

  // Ordinal comparisons; null equals the empty string.
  bool operator==(const CComBSTR& other) const;
  bool operator==(LPCOLESTR psz) const;
  bool operator!=(const CComBSTR& other) const { return !(*this == other); }
  bool operator!=(LPCOLESTR psz) const { return !(*this == psz); }

  BSTR m_str = nullptr;
};
