#include "PrintTicketXmlDocument.h"

#include "CXString.h"
#include "ComBstr.h"
#include "IXMLDOMElement.h"
#include "Number.h"
#include "PrintTicketQueryBuilder.h"
#include "PrintTicketXmlDocumentSupport.h"
#include "WideString.h"

using printticketxml::IsEmpty;
using printticketxml::kHrNotFound;
using printticketxml::Text;

namespace {

// A result string; a copy that cannot be made leaves as OrdanComException.
BSTR AllocTicketResult(const std::u16string& krstr) {
  BSTR bstr = SysAllocStringLen(krstr.data(), static_cast<UINT>(krstr.size()));
  if (bstr == nullptr) PTXD_THROW(E_OUTOFMEMORY);
  return bstr;
}

}  // namespace

PrintTicketXmlDocument::PrintTicketXmlDocument(IXMLDOMDocument2* pPrintTicket)
    : PrintSchemaXmlDocument(u"PrintTicket", pPrintTicket) {}

PrintTicketXmlDocument::PrintTicketXmlDocument(const PrintTicketXmlDocument& other) = default;

PrintTicketXmlDocument& PrintTicketXmlDocument::operator=(const PrintTicketXmlDocument& other) {
  PrintSchemaXmlDocument::operator=(other);
  return *this;
}

PrintTicketXmlDocument::~PrintTicketXmlDocument() = default;

void PrintTicketXmlDocument::DebugDumpXmlToFileInTempDirectory(CXString csFileName) {}

HRESULT PrintTicketXmlDocument::DeleteProperty(BSTR bstrPropertyName) {
  if (IsEmpty(bstrPropertyName)) PTXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  // Property names take the framework prefix here, not the keywords one.
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddProperty(m_bstrFrameworkNsPrefix, bstrPropertyName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  CComPtr<IXMLDOMNode> pProperty;
  if (GetNode(bstrQuery, &pProperty) != S_OK) return S_FALSE;
  return DeleteNode(pProperty);
}

HRESULT PrintTicketXmlDocument::QueryNodeOption(BSTR bstrQuery, BSTR* pbstrName) {
  if (pbstrName == nullptr) PTXD_THROW(E_POINTER);
  *pbstrName = nullptr;
  if (IsEmpty(bstrQuery)) PTXD_THROW(E_INVALIDARG);
  CComPtr<IXMLDOMNode> pNode;
  if (GetNode(bstrQuery, &pNode) != S_OK) return kHrNotFound;
  CComBSTR bstrName;
  if (GetAttributeValue(pNode, CComBSTR(u"name"), &bstrName) != S_OK) return kHrNotFound;
  StripKeywordNamespace(&bstrName.m_str);
  *pbstrName = bstrName.Detach();
  return S_OK;
}

HRESULT PrintTicketXmlDocument::FeaturePresent(BSTR bstrFeatureName, IXMLDOMNode** ppFeatureNode) {
  if (IsEmpty(bstrFeatureName)) PTXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddFeature(m_bstrKeywordsNsPrefix, bstrFeatureName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  CComPtr<IXMLDOMNode> pLocal;
  const HRESULT hr = GetNode(bstrQuery, ppFeatureNode != nullptr ? ppFeatureNode : &pLocal);
  return hr == S_OK ? S_OK : kHrNotFound;
}

HRESULT PrintTicketXmlDocument::GetFeatureOption(BSTR bstrFeatureName, BSTR* pbstrOption, BSTR* pbstrPrefix) {
  if (pbstrOption == nullptr) PTXD_THROW(E_POINTER);
  if (IsEmpty(bstrFeatureName)) PTXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddFeature(m_bstrKeywordsNsPrefix, bstrFeatureName);
  oQuery.AddOption(m_bstrKeywordsNsPrefix);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  CComPtr<IXMLDOMNode> pNode;
  if (GetNode(bstrQuery, &pNode) != S_OK) return kHrNotFound;
  CComBSTR bstrName;
  if (GetAttributeValue(pNode, CComBSTR(u"name"), &bstrName) != S_OK) {
    // An Option without a name, or the option-name scored property's Value.
    *pbstrOption = AllocTicketResult(std::u16string());
    if (pbstrPrefix != nullptr) *pbstrPrefix = AllocTicketResult(std::u16string());
    return S_OK;
  }
  const std::u16string strName = Text(bstrName);
  const size_t nColon = strName.find(u':');
  const int iColonPos = nColon == std::u16string::npos ? -1 : static_cast<int>(nColon);
  if (iColonPos == -1) {
    X_ASSERT(iColonPos != -1,
             u"PrintTicketXmlDocument::GetFeatureOption(): Value's name attribute, %s, is invalid...missing namespace prefix.",
             strName.c_str());
    PTXD_THROW(E_FAIL);
  }
  BSTR bstrOption = AllocTicketResult(strName.substr(nColon + 1));
  if (pbstrPrefix != nullptr) {
    try {
      *pbstrPrefix = AllocTicketResult(strName.substr(0, nColon + 1));
    } catch (...) {
      SysFreeString(bstrOption);
      throw;
    }
  }
  *pbstrOption = bstrOption;
  return S_OK;
}

HRESULT PrintTicketXmlDocument::GetSubFeatureOption(BSTR bstrFeatureName, BSTR bstrSubFeatureName, BSTR* pbstrOption) {
  if (pbstrOption == nullptr) PTXD_THROW(E_POINTER);
  *pbstrOption = nullptr;
  if (IsEmpty(bstrSubFeatureName) || IsEmpty(bstrFeatureName)) PTXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddFeature(m_bstrKeywordsNsPrefix, bstrFeatureName);
  oQuery.AddFeature(m_bstrKeywordsNsPrefix, bstrSubFeatureName);
  oQuery.AddOption(m_bstrKeywordsNsPrefix);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  CComPtr<IXMLDOMNode> pNode;
  if (GetNode(bstrQuery, &pNode) != S_OK) return kHrNotFound;
  CComBSTR bstrName;
  if (GetAttributeValue(pNode, CComBSTR(u"name"), &bstrName) != S_OK) return kHrNotFound;
  StripKeywordNamespace(&bstrName.m_str);
  *pbstrOption = bstrName.Detach();
  return S_OK;
}

HRESULT PrintTicketXmlDocument::GetScoredPropertyValue(BSTR bstrFeatureName, BSTR bstrScoredPropertyName,
                                                       BSTR* pbstrValue) {
  if (pbstrValue == nullptr) PTXD_THROW(E_POINTER);
  *pbstrValue = nullptr;
  if (IsEmpty(bstrScoredPropertyName) || IsEmpty(bstrFeatureName)) PTXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddFeature(m_bstrKeywordsNsPrefix, bstrFeatureName);
  oQuery.AddScoredProperty(m_bstrKeywordsNsPrefix, bstrScoredPropertyName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  return GetNodeValue(bstrQuery, pbstrValue) == S_OK ? S_OK : kHrNotFound;
}

HRESULT PrintTicketXmlDocument::GetScoredPropertyValue(BSTR bstrFeatureName, BSTR bstrScoredPropertyName, INT* piValue) {
  if (piValue == nullptr) PTXD_THROW(E_POINTER);
  if (IsEmpty(bstrFeatureName) || IsEmpty(bstrScoredPropertyName)) PTXD_THROW(E_INVALIDARG);
  CComBSTR bstrValue;
  const HRESULT hr = GetScoredPropertyValue(bstrFeatureName, bstrScoredPropertyName, &bstrValue);
  // An empty Value leaves the number as it was.
  if (hr == S_OK && !!bstrValue) *piValue = plat::_wtoi(bstrValue);
  return hr;
}

HRESULT PrintTicketXmlDocument::GetScoredPropertyValue(BSTR bstrFeatureName, BSTR bstrScoredPropertyName, FLOAT* pfValue) {
  if (pfValue == nullptr) PTXD_THROW(E_POINTER);
  if (IsEmpty(bstrFeatureName) || IsEmpty(bstrScoredPropertyName)) PTXD_THROW(E_INVALIDARG);
  CComBSTR bstrValue;
  const HRESULT hr = GetScoredPropertyValue(bstrFeatureName, bstrScoredPropertyName, &bstrValue);
  if (hr == S_OK && !!bstrValue)
    *pfValue = static_cast<FLOAT>(Number(CXString(static_cast<LPCWSTR>(bstrValue)), false).GetDoubleValue());
  return hr;
}

HRESULT PrintTicketXmlDocument::SetScoredPropertyValue(BSTR bstrFeatureName, bool fPublic, BSTR bstrScoredPropertyName,
                                                       INT iValue) {
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddFeature(fPublic ? m_bstrKeywordsNsPrefix : m_bstrUserKeywordsNsPrefix, bstrFeatureName);
  oQuery.AddScoredProperty(m_bstrKeywordsNsPrefix, bstrScoredPropertyName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  CXString csValue;
  csValue.Format(u"%u", static_cast<UINT>(iValue));
  return SetNodeValue(bstrQuery, csValue) == S_OK ? S_OK : kHrNotFound;
}

HRESULT PrintTicketXmlDocument::StripKeywordNamespace(BSTR* pbstrName) {
  if (pbstrName == nullptr) PTXD_THROW(E_POINTER);
  if (IsEmpty(*pbstrName)) PTXD_THROW(E_INVALIDARG);
  if (IsEmpty(m_bstrKeywordsNsPrefix)) PTXD_THROW(E_INVALIDARG);
  std::u16string strName = Text(*pbstrName);
  const std::u16string strPrefix = Text(m_bstrKeywordsNsPrefix);
  const size_t nAt = strName.find(strPrefix);
  if (nAt == std::u16string::npos) return S_OK;
  strName.erase(nAt, strPrefix.size());
  BSTR bstrNew = AllocTicketResult(strName);
  SysFreeString(*pbstrName);
  *pbstrName = bstrNew;
  return S_OK;
}

HRESULT PrintTicketXmlDocument::CreateFeatureOptionPair(bool fPublic, BSTR bstrFeatureName, IXMLDOMElement** ppFeature,
                                                        IXMLDOMElement** ppOption) {
  if (ppFeature == nullptr || ppOption == nullptr) PTXD_THROW(E_POINTER);
  *ppFeature = nullptr;
  *ppOption = nullptr;
  if (IsEmpty(bstrFeatureName)) PTXD_THROW(E_INVALIDARG);
  const std::u16string strFramework = Text(m_bstrFrameworkNsPrefix);
  const std::u16string strFeatureElement = strFramework + u"Feature";
  const std::u16string strOptionElement = strFramework + u"Option";
  const std::u16string strName = Text(fPublic ? m_bstrKeywordsNsPrefix : m_bstrUserKeywordsNsPrefix) + Text(bstrFeatureName);
  CreateXMLElement(strFeatureElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppFeature);
  CreateXMLElement(strOptionElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppOption);
  if (*ppFeature == nullptr || *ppOption == nullptr) PTXD_THROW(E_FAIL);
  AppendXMLAttribute(*ppFeature, u"name", nullptr, strName.c_str());
  const HRESULT hr = (*ppFeature)->appendChild(*ppOption);
  PTXD_THROW_IF_FAILED(hr);
  return hr;
}

HRESULT PrintTicketXmlDocument::CreateFeatureOptionPair(bool fPublicFeature, BSTR bstrFeatureName, bool fPublicOption,
                                                        BSTR bstrOptionName, IXMLDOMElement** ppFeature,
                                                        IXMLDOMElement** ppOption) {
  if (ppFeature == nullptr || ppOption == nullptr) PTXD_THROW(E_POINTER);
  if (IsEmpty(bstrFeatureName) || IsEmpty(bstrOptionName)) PTXD_THROW(E_INVALIDARG);
  CreateFeatureOptionPair(fPublicFeature, bstrFeatureName, ppFeature, ppOption);
  const std::u16string strName =
      Text(fPublicOption ? m_bstrKeywordsNsPrefix : m_bstrUserKeywordsNsPrefix) + Text(bstrOptionName);
  return AppendXMLAttribute(*ppOption, u"name", nullptr, strName.c_str());
}

HRESULT PrintTicketXmlDocument::AppendToElement(BSTR bstrElementName, IXMLDOMNode* pChild) {
  if (pChild == nullptr) PTXD_THROW(E_POINTER);
  if (IsEmpty(bstrElementName)) PTXD_THROW(E_INVALIDARG);
  // Relative to the document node: only the root element can match.
  CComBSTR bstrQuery(m_bstrFrameworkNsPrefix);
  bstrQuery += CComBSTR(bstrElementName);
  CComPtr<IXMLDOMNode> pElement;
  if (GetNode(bstrQuery, &pElement) != S_OK) return kHrNotFound;
  const HRESULT hr = pElement->appendChild(pChild);
  PTXD_THROW_IF_FAILED(hr);
  return hr;
}
