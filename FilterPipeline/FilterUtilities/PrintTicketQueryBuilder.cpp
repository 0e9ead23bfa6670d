#include "PrintTicketQueryBuilder.h"

#include <initializer_list>
#include <string>
#include <string_view>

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

std::u16string_view ViewOfText(LPCWSTR psz) { return psz != nullptr ? std::u16string_view(psz) : std::u16string_view(); }

// The fragments' patterns hold only "%s": each takes the next text, in order.
void AppendPattern(std::u16string& rstrOut, std::u16string_view pattern, std::initializer_list<std::u16string_view> texts) {
  auto next = texts.begin();
  size_t from = 0;
  for (size_t at = pattern.find(u"%s"); at != std::u16string_view::npos; at = pattern.find(u"%s", from)) {
    rstrOut.append(pattern.substr(from, at - from));
    if (next != texts.end()) rstrOut.append(*next++);
    from = at + 2;
  }
  rstrOut.append(pattern.substr(from));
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
  std::u16string strName(ViewOfText(bstrNsPrefix));
  strName.append(ViewOfText(pszName));
  const std::u16string_view kPrefix = ViewOfText(m_bstrNsPrefix);
  std::u16string strFragment;
  if (fPrefixTwice) {
    AppendPattern(strFragment, pszFormat, {kPrefix, strName, kPrefix});
  } else {
    AppendPattern(strFragment, pszFormat, {kPrefix, strName});
  }
  Append(strFragment.c_str());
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
  std::u16string strValue;
  AppendPattern(strValue, u"/%sValue", {ViewOfText(m_bstrNsPrefix)});
  Append(strValue.c_str());
}

void PrintTicketQueryBuilder::AddChildOptionName(BSTR bstrNsPrefix, LPCWSTR pszName) {
  PTQB_REQUIRE_PREFIX();
  AppendFragment(u"/%sOption[@name = \"%s\"]", bstrNsPrefix, pszName, false);
}

void PrintTicketQueryBuilder::AddOption(BSTR bstrNsPrefix) {
  PTQB_REQUIRE_PREFIX();
  const std::u16string strQuery(ViewOfText(m_bstrQuery));
  const std::u16string_view kPrefix = ViewOfText(m_bstrNsPrefix);
  const std::u16string_view kNsPrefix = ViewOfText(bstrNsPrefix);
  std::u16string strAdded;
  AppendPattern(strAdded, u"/%sOption | ", {kPrefix});
  strAdded += strQuery;
  AppendPattern(strAdded, u"/%sScoredProperty[@name = \"%sOptionName\"]/%sValue", {kPrefix, kNsPrefix, kPrefix});
  Append(strAdded.c_str());
}
