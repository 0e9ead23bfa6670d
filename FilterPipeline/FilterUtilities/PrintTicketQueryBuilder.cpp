#include "PrintTicketQueryBuilder.h"

#include "CXString.h"
#include "ComBstr.h"
#include "OrdanComException.h"

namespace {

// A copy of a text as a counted string; null stays null.
BSTR CopyQueryText(LPCWSTR psz) {
  if (psz == nullptr) return nullptr;
  BSTR bstr = SysAllocString(psz);
  if (bstr == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  return bstr;
}

BSTR CopyQueryText(BSTR bstr) {
  if (bstr == nullptr) return nullptr;
  BSTR bstrCopy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(bstr), SysStringByteLen(bstr));
  if (bstrCopy == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  return bstrCopy;
}

}  // namespace

PrintTicketQueryBuilder::PrintTicketQueryBuilder(LPCWSTR pszNsPrefix)
    : m_bstrQuery(nullptr), m_bstrNsPrefix(CopyQueryText(pszNsPrefix)) {}

PrintTicketQueryBuilder::PrintTicketQueryBuilder(LPCWSTR pszNsPrefix, LPCWSTR pszQuery)
    : m_bstrQuery(nullptr), m_bstrNsPrefix(nullptr) {
  m_bstrNsPrefix = CopyQueryText(pszNsPrefix);
  try {
    m_bstrQuery = CopyQueryText(pszQuery);
  } catch (...) {
    SysFreeString(m_bstrNsPrefix);
    throw;
  }
}

PrintTicketQueryBuilder::PrintTicketQueryBuilder(const PrintTicketQueryBuilder& other)
    : m_bstrQuery(nullptr), m_bstrNsPrefix(nullptr) {
  m_bstrQuery = CopyQueryText(other.m_bstrQuery);
  try {
    m_bstrNsPrefix = CopyQueryText(other.m_bstrNsPrefix);
  } catch (...) {
    SysFreeString(m_bstrQuery);
    throw;
  }
}

PrintTicketQueryBuilder& PrintTicketQueryBuilder::operator=(const PrintTicketQueryBuilder& other) {
  if (m_bstrQuery != other.m_bstrQuery) {
    BSTR bstrQuery = CopyQueryText(other.m_bstrQuery);
    SysFreeString(m_bstrQuery);
    m_bstrQuery = bstrQuery;
  }
  if (m_bstrNsPrefix != other.m_bstrNsPrefix) {
    BSTR bstrPrefix = CopyQueryText(other.m_bstrNsPrefix);
    SysFreeString(m_bstrNsPrefix);
    m_bstrNsPrefix = bstrPrefix;
  }
  return *this;
}

PrintTicketQueryBuilder::~PrintTicketQueryBuilder() {
  SysFreeString(m_bstrNsPrefix);
  SysFreeString(m_bstrQuery);
}

void PrintTicketQueryBuilder::Clear() {
  SysFreeString(m_bstrQuery);
  m_bstrQuery = nullptr;
}

void PrintTicketQueryBuilder::GetQuery(BSTR* pbstrQuery) {
  if (pbstrQuery == nullptr) X_THROW_COM(E_POINTER, u"OrdanComException: ");
  SysFreeString(*pbstrQuery);
  *pbstrQuery = nullptr;
  if (SysStringLen(m_bstrQuery) == 0) return;
  *pbstrQuery = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(m_bstrQuery), SysStringByteLen(m_bstrQuery));
  if (*pbstrQuery == nullptr) X_THROW_COM(E_OUTOFMEMORY, u"OrdanComException: ");
}

void PrintTicketQueryBuilder::Append(const WCHAR* pszText) {
  CComBSTR bstrQuery;
  bstrQuery.Attach(m_bstrQuery);
  const HRESULT hr = bstrQuery.Append(pszText);
  m_bstrQuery = bstrQuery.Detach();
  if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
}

void PrintTicketQueryBuilder::AppendFragment(LPCWSTR pszFormat, BSTR bstrNsPrefix, LPCWSTR pszName,
                                             bool fPrefixTwice) {
  CXString csName;
  if (SysStringLen(bstrNsPrefix) > 0) csName += static_cast<LPCWSTR>(bstrNsPrefix);
  if (pszName != nullptr) csName += pszName;
  CXString csFragment;
  const LPCWSTR pszPrefix = m_bstrNsPrefix;
  const LPCWSTR pszFullName = csName.IsEmpty() ? u"" : static_cast<LPCWSTR>(csName);
  if (fPrefixTwice) {
    csFragment.Format(pszFormat, pszPrefix, pszFullName, pszPrefix);
  } else {
    csFragment.Format(pszFormat, pszPrefix, pszFullName);
  }
  Append(csFragment);
}

#define PTQB_REQUIRE_PREFIX() \
  if (SysStringLen(m_bstrNsPrefix) == 0) X_THROW_COM(E_FAIL, u"OrdanComException: ")
#define PTQB_PREFIX_OR_RETURN() \
  if (SysStringLen(m_bstrNsPrefix) == 0) return

void PrintTicketQueryBuilder::AddFeature(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_REQUIRE_PREFIX();
  AppendFragment(u"//%sFeature[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddProperty(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_PREFIX_OR_RETURN();
  AppendFragment(u"//%sProperty[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddChildProperty(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_PREFIX_OR_RETURN();
  AppendFragment(u"/%sProperty[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddChildPropertyValue(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_PREFIX_OR_RETURN();
  AppendFragment(u"/%sProperty[@name = \"%s\"]/%sValue", bstrNsPrefix, pszName, true);
}

void PrintTicketQueryBuilder::AddScoredProperty(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_REQUIRE_PREFIX();
  AppendFragment(u"//%sScoredProperty[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddParameterRef(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_REQUIRE_PREFIX();
  AppendFragment(u"//%sParameterRef[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddParameterDef(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_REQUIRE_PREFIX();
  AppendFragment(u"//%sParameterDef[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddParameterInit(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_REQUIRE_PREFIX();
  AppendFragment(u"//%sParameterInit[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddValue() {
  PTQB_REQUIRE_PREFIX();
  Append(CXString::FormatString(u"/%sValue", static_cast<LPCWSTR>(m_bstrNsPrefix)));
}

void PrintTicketQueryBuilder::AddChildOptionName(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_REQUIRE_PREFIX();
  AppendFragment(u"/%sOption[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddOption(BSTR bstrNsPrefix) {
  PTQB_REQUIRE_PREFIX();
  const CXString csQuery(static_cast<LPCWSTR>(m_bstrQuery));
  const LPCWSTR pszPrefix = m_bstrNsPrefix;
  const LPCWSTR pszNsPrefix = bstrNsPrefix != nullptr ? static_cast<LPCWSTR>(bstrNsPrefix) : u"";
  Append(CXString::FormatString(u"/%sOption", pszPrefix));
  Append(u" | ");
  if (!csQuery.IsEmpty()) Append(csQuery);
  Append(CXString::FormatString(u"/%sScoredProperty[@name = \"%sOptionName\"]/%sValue", pszPrefix, pszNsPrefix,
                                pszPrefix));
}
