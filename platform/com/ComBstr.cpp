#include "ComBstr.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

size_t TextLength(LPCOLESTR psz) {
  size_t cch = 0;
  if (psz != nullptr) {
    while (psz[cch] != 0) ++cch;
  }
  return cch;
}

bool Equal(const OLECHAR* a, size_t ca, const OLECHAR* b, size_t cb) {
  return ca == cb && (ca == 0 || std::memcmp(a, b, ca * sizeof(OLECHAR)) == 0);
}

}  // namespace

namespace ATL {

void AtlThrow(HRESULT hr) { throw CAtlException(hr); }

}  // namespace ATL

CComBSTR::CComBSTR(LPCOLESTR pSrc) {
  if (pSrc != nullptr) {
    m_str = SysAllocString(pSrc);
    if (m_str == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  }
}

CComBSTR::CComBSTR(int nSize, LPCOLESTR pSrc) {
  if (nSize < 0) ATL::AtlThrow(E_INVALIDARG);
  if (nSize > 0 || pSrc != nullptr) {
    m_str = SysAllocStringLen(pSrc, static_cast<UINT>(nSize));
    if (m_str == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  }
}

CComBSTR::CComBSTR(const CComBSTR& src) {
  m_str = src.Copy();
  if (m_str == nullptr && src.m_str != nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
}

CComBSTR::CComBSTR(CComBSTR&& src) noexcept : m_str(src.m_str) { src.m_str = nullptr; }

CComBSTR::~CComBSTR() { SysFreeString(m_str); }

CComBSTR& CComBSTR::operator=(const CComBSTR& src) {
  if (m_str != src.m_str) {
    BSTR bstrNew = src.Copy();
    if (bstrNew == nullptr && src.m_str != nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
    SysFreeString(m_str);
    m_str = bstrNew;
  }
  return *this;
}

CComBSTR& CComBSTR::operator=(CComBSTR&& src) noexcept {
  if (this != std::addressof(src)) {
    SysFreeString(m_str);
    m_str = src.m_str;
    src.m_str = nullptr;
  }
  return *this;
}

CComBSTR& CComBSTR::operator=(LPCOLESTR pSrc) {
  if (pSrc != m_str) {
    BSTR bstrNew = nullptr;
    if (pSrc != nullptr) {
      bstrNew = SysAllocString(pSrc);
      if (bstrNew == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
    }
    SysFreeString(m_str);
    m_str = bstrNew;
  }
  return *this;
}

BSTR* CComBSTR::operator&() { return &m_str; }

BSTR CComBSTR::Copy() const {
  if (m_str == nullptr) return nullptr;
  return SysAllocStringByteLen(reinterpret_cast<LPCSTR>(m_str), SysStringByteLen(m_str));
}

HRESULT CComBSTR::CopyTo(BSTR* pbstr) const {
  if (pbstr == nullptr) return E_POINTER;
  *pbstr = Copy();
  return (*pbstr == nullptr && m_str != nullptr) ? E_OUTOFMEMORY : S_OK;
}

void CComBSTR::Attach(BSTR src) {
  if (m_str != src) {
    SysFreeString(m_str);
    m_str = src;
  }
}

BSTR CComBSTR::Detach() {
  BSTR s = m_str;
  m_str = nullptr;
  return s;
}

void CComBSTR::Empty() {
  SysFreeString(m_str);
  m_str = nullptr;
}

HRESULT CComBSTR::Append(LPCOLESTR lpsz) {
  const size_t cch = TextLength(lpsz);
  if (cch > static_cast<size_t>(std::numeric_limits<int>::max())) return E_OUTOFMEMORY;
  return Append(lpsz, static_cast<int>(cch));
}

HRESULT CComBSTR::Append(LPCOLESTR lpsz, int nLen) {
  if (nLen < 0) return E_INVALIDARG;
  if (lpsz == nullptr || nLen == 0) return S_OK;
  return AppendBytes(reinterpret_cast<const char*>(lpsz), nLen * static_cast<int>(sizeof(OLECHAR)));
}

HRESULT CComBSTR::Append(const CComBSTR& bstrSrc) { return AppendBSTR(bstrSrc.m_str); }

HRESULT CComBSTR::AppendBSTR(BSTR p) {
  if (p == nullptr) return S_OK;
  const UINT cb = SysStringByteLen(p);
  if (cb > static_cast<UINT>(std::numeric_limits<int>::max())) return E_OUTOFMEMORY;
  // The source may be this string itself: AppendBytes copies before freeing.
  return AppendBytes(reinterpret_cast<const char*>(p), static_cast<int>(cb));
}

HRESULT CComBSTR::AppendBytes(const char* lpsz, int nLen) {
  if (nLen < 0) return E_INVALIDARG;
  if (nLen == 0) return S_OK;
  const UINT cbOld = SysStringByteLen(m_str);
  if (static_cast<UINT>(nLen) > std::numeric_limits<UINT>::max() - cbOld) {
    return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);
  }
  BSTR bstrNew = SysAllocStringByteLen(nullptr, cbOld + static_cast<UINT>(nLen));
  if (bstrNew == nullptr) return E_OUTOFMEMORY;
  if (cbOld > 0) std::memcpy(bstrNew, m_str, cbOld);
  std::memcpy(reinterpret_cast<char*>(bstrNew) + cbOld, lpsz, static_cast<size_t>(nLen));
  SysFreeString(m_str);
  m_str = bstrNew;
  return S_OK;
}

CComBSTR& CComBSTR::operator+=(const CComBSTR& bstrSrc) {
  const HRESULT hr = AppendBSTR(bstrSrc.m_str);
  if (hr < 0) ATL::AtlThrow(hr);
  return *this;
}

CComBSTR& CComBSTR::operator+=(LPCOLESTR pszSrc) {
  const HRESULT hr = Append(pszSrc);
  if (hr < 0) ATL::AtlThrow(hr);
  return *this;
}

bool CComBSTR::operator==(const CComBSTR& other) const {
  return Equal(m_str, Length(), other.m_str, other.Length());
}

bool CComBSTR::operator==(LPCOLESTR psz) const { return Equal(m_str, Length(), psz, TextLength(psz)); }
