// The print ticket's ParameterInit elements: made, appended, paired with
// their ParameterRef, found and deleted.
#include <vector>

#include "Automation.h"
#include "CXString.h"
#include "ComBstr.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "PrintTicketQueryBuilder.h"
#include "PrintTicketXmlDocument.h"
#include "PrintTicketXmlDocumentSupport.h"

using printticketxml::IsEmpty;
using printticketxml::Text;

namespace {

// Every node of a list, taken before any is removed: removing the nodes of
// a live list (a node's children) would otherwise shift the ones after them
// under the walk's index.
std::vector<CComPtr<IXMLDOMNode>> SnapshotTicketNodeList(IXMLDOMNodeList* pList, LONG nLength) {
  std::vector<CComPtr<IXMLDOMNode>> vNodes;
  vNodes.reserve(static_cast<size_t>(nLength));
  for (LONG i = 0; i < nLength; ++i) {
    XmlRef<IXMLDOMNode> pNode;
    PTXD_THROW_IF_FAILED(pList->get_item(i, pNode));
    vNodes.emplace_back(pNode.get());  // null where the list held none
  }
  return vNodes;
}

}  // namespace

void PrintTicketXmlDocument::CreateParameterInit(BSTR bstrPrefix, BSTR bstrName, LPCWSTR pszTypeName, LPCWSTR pszValue,
                                                 IXMLDOMElement** ppParameterInit) {
  const std::u16string strFramework = Text(m_bstrFrameworkNsPrefix);
  const std::u16string strElement = strFramework + u"ParameterInit";
  const std::u16string strName = Text(bstrPrefix) + Text(bstrName);
  CreateXMLElement(strElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppParameterInit);
  if (*ppParameterInit == nullptr) PTXD_THROW(E_FAIL);
  AppendXMLAttribute(*ppParameterInit, u"name", nullptr, strName.c_str());
  if (pszTypeName != nullptr) {
    AppendValue(*ppParameterInit, pszTypeName, pszValue);
    return;
  }
  const std::u16string strValueElement = strFramework + u"Value";
  CComPtr<IXMLDOMElement> pValue;
  CreateXMLElement(strValueElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, &pValue);
  if (!pValue) PTXD_THROW(E_FAIL);
  PTXD_THROW_IF_FAILED(pValue->put_text(pszValue));
  PTXD_THROW_IF_FAILED((*ppParameterInit)->appendChild(pValue));
}

void PrintTicketXmlDocument::CreateStringParameterInit(BSTR bstrPrefix, BSTR bstrName, BSTR bstrValue,
                                                       IXMLDOMElement** ppParameterInit) {
  if (ppParameterInit == nullptr) PTXD_THROW(E_POINTER);
  *ppParameterInit = nullptr;
  if (IsEmpty(bstrPrefix) || IsEmpty(bstrName) || IsEmpty(bstrValue)) PTXD_THROW(E_INVALIDARG);
  CreateParameterInit(bstrPrefix, bstrName, u"string", bstrValue, ppParameterInit);
}

void PrintTicketXmlDocument::CreateIntegerParameterInit(BSTR bstrPrefix, BSTR bstrName, INT iValue,
                                                        IXMLDOMElement** ppParameterInit) {
  if (ppParameterInit == nullptr) PTXD_THROW(E_POINTER);
  *ppParameterInit = nullptr;
  if (IsEmpty(bstrPrefix) || IsEmpty(bstrName)) PTXD_THROW(E_INVALIDARG);
  CXString csValue;
  csValue.Format(u"%u", static_cast<UINT>(iValue));
  CreateParameterInit(bstrPrefix, bstrName, u"integer", csValue, ppParameterInit);
}

void PrintTicketXmlDocument::CreateUntypedParameterInitFromString(BSTR bstrPrefix, BSTR bstrName, BSTR bstrValue,
                                                                  IXMLDOMElement** ppParameterInit) {
  if (ppParameterInit == nullptr) PTXD_THROW(E_POINTER);
  *ppParameterInit = nullptr;
  if (IsEmpty(bstrPrefix) || IsEmpty(bstrName) || IsEmpty(bstrValue)) PTXD_THROW(E_INVALIDARG);
  CreateParameterInit(bstrPrefix, bstrName, nullptr, bstrValue, ppParameterInit);
}

void PrintTicketXmlDocument::AppendStringParameterInit(BSTR bstrPrefix, BSTR bstrName, BSTR bstrValue) {
  CComPtr<IXMLDOMElement> pParameterInit;
  CreateStringParameterInit(bstrPrefix, bstrName, bstrValue, &pParameterInit);
  if (!m_pRootNode) PTXD_THROW(E_PENDING);
  PTXD_THROW_IF_FAILED(m_pRootNode->appendChild(pParameterInit));
}

void PrintTicketXmlDocument::AppendIntegerParameterInit(BSTR bstrPrefix, BSTR bstrName, INT iValue) {
  CComPtr<IXMLDOMElement> pParameterInit;
  CreateIntegerParameterInit(bstrPrefix, bstrName, iValue, &pParameterInit);
  if (!m_pRootNode) PTXD_THROW(E_PENDING);
  PTXD_THROW_IF_FAILED(m_pRootNode->appendChild(pParameterInit));
}

HRESULT PrintTicketXmlDocument::CreateParamRefInitPair(BSTR bstrName, BSTR bstrTypeName, BSTR bstrValue,
                                                       IXMLDOMElement** ppParameterRef,
                                                       IXMLDOMElement** ppParameterInit) {
  if (ppParameterRef == nullptr || ppParameterInit == nullptr) PTXD_THROW(E_POINTER);
  *ppParameterRef = nullptr;
  *ppParameterInit = nullptr;
  if (IsEmpty(bstrName) || IsEmpty(bstrTypeName) || IsEmpty(bstrValue)) PTXD_THROW(E_INVALIDARG);
  const std::u16string strFramework = Text(m_bstrFrameworkNsPrefix);
  const std::u16string strName = Text(m_bstrKeywordsNsPrefix) + Text(bstrName);
  const std::u16string strRefElement = strFramework + u"ParameterRef";
  const std::u16string strInitElement = strFramework + u"ParameterInit";
  // Held locally until every step succeeded: a failure hands out neither.
  CComPtr<IXMLDOMElement> pRef;
  CComPtr<IXMLDOMElement> pInit;
  CreateXMLElement(strRefElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, &pRef);
  if (!pRef) PTXD_THROW(E_FAIL);
  AppendXMLAttribute(pRef, u"name", nullptr, strName.c_str());
  CreateXMLElement(strInitElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, &pInit);
  if (!pInit) PTXD_THROW(E_FAIL);
  AppendXMLAttribute(pInit, u"name", nullptr, strName.c_str());
  const HRESULT hr = AppendValue(pInit, bstrTypeName, bstrValue);
  *ppParameterRef = pRef.Detach();
  *ppParameterInit = pInit.Detach();
  return hr;
}

HRESULT PrintTicketXmlDocument::CreateParamRefInitPair(BSTR bstrName, INT iValue, IXMLDOMElement** ppParameterRef,
                                                       IXMLDOMElement** ppParameterInit) {
  if (ppParameterRef == nullptr || ppParameterInit == nullptr) PTXD_THROW(E_POINTER);
  if (IsEmpty(bstrName)) PTXD_THROW(E_INVALIDARG);
  CXString csValue;
  csValue.Format(u"%i", iValue);
  return CreateParamRefInitPair(bstrName, CComBSTR(u"integer"), CComBSTR(csValue), ppParameterRef, ppParameterInit);
}

HRESULT PrintTicketXmlDocument::GetParameterInitNodeIfExists(BSTR bstrPrefix, BSTR bstrName, IXMLDOMNode** ppNode) {
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddParameterInit(bstrPrefix, bstrName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  return GetNode(bstrQuery, ppNode);
}

HRESULT PrintTicketXmlDocument::GetParameterInitValueNodeIfExists(BSTR bstrPrefix, BSTR bstrName, IXMLDOMNode** ppNode) {
  if (!m_pPrintDocument) PTXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddParameterInit(bstrPrefix, bstrName);
  oQuery.AddValue();
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  return GetNode(bstrQuery, ppNode);
}

HRESULT PrintTicketXmlDocument::DeleteParameterInitNodeIfExists(BSTR bstrPrefix, BSTR bstrName) {
  CComPtr<IXMLDOMNode> pParameterInit;
  if (GetParameterInitNodeIfExists(bstrPrefix, bstrName, &pParameterInit) == S_FALSE) return S_FALSE;
  return DeleteNode(pParameterInit);
}

HRESULT PrintTicketXmlDocument::DeleteParamInitOrphans(IXMLDOMNodeList* pParameterRefs,
                                                       IXMLDOMNodeList* pParameterInits) {
  if (pParameterRefs == nullptr || pParameterInits == nullptr) PTXD_THROW(E_POINTER);
  LONG nRefs = 0;
  HRESULT hr = pParameterRefs->get_length(nRefs);
  PTXD_THROW_IF_FAILED(hr);
  if (nRefs == 0) return DeleteNodeList(pParameterInits);
  LONG nInits = 0;
  hr = pParameterInits->get_length(nInits);
  PTXD_THROW_IF_FAILED(hr);
  const CComBSTR bstrNameAttribute(u"name");
  for (const CComPtr<IXMLDOMNode>& krpInit : SnapshotTicketNodeList(pParameterInits, nInits)) {
    if (!krpInit) {
      hr = S_FALSE;
      continue;
    }
    CComBSTR bstrInitName;
    hr = GetAttributeValue(krpInit, bstrNameAttribute, &bstrInitName);
    if (hr != S_OK) continue;  // no name: kept
    PTXD_THROW_IF_FAILED(pParameterRefs->reset());
    bool fReferenced = false;
    for (LONG i = 0; i < nRefs && !fReferenced; ++i) {
      XmlRef<IXMLDOMNode> pRef;
      hr = pParameterRefs->get_item(i, pRef);
      PTXD_THROW_IF_FAILED(hr);
      if (!pRef) continue;
      CComBSTR bstrRefName;
      hr = GetAttributeValue(pRef.get(), bstrNameAttribute, &bstrRefName);
      if (hr != S_OK) continue;
      const HRESULT hrCompare = VarBstrCmp(bstrInitName, bstrRefName, LOCALE_USER_DEFAULT, 0);
      PTXD_THROW_IF_FAILED(hrCompare);
      fReferenced = hrCompare == VARCMP_EQ;
    }
    if (!fReferenced) hr = DeleteNode(krpInit);
  }
  return hr;
}

HRESULT PrintTicketXmlDocument::DeleteNodeList(IXMLDOMNodeList* pNodeList) {
  if (pNodeList == nullptr) PTXD_THROW(E_POINTER);
  LONG nLength = 0;
  HRESULT hr = pNodeList->get_length(nLength);
  PTXD_THROW_IF_FAILED(hr);
  for (const CComPtr<IXMLDOMNode>& krpNode : SnapshotTicketNodeList(pNodeList, nLength))
    hr = krpNode ? DeleteNode(krpNode) : S_FALSE;
  return hr;
}
