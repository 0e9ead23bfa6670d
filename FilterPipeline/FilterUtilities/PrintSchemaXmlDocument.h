#pragma once
// One Print Schema document (a print ticket or print capabilities) that the
// caller holds as a DOM document. Construction prepares the DOM for XPath,
// finds the root element and learns the prefixes the root element declares
// for the framework, keywords, private keywords, XML Schema and XML
// Schema-instance name spaces; the private prefix is normalised to "vq:"
// ("ns0000:" when the private name space is not declared). Prefixes are kept
// with their colon; an undeclared one is null.
//
// Copies share the DOM document and root node. Failures are thrown as
// OrdanComException; absence is returned: S_FALSE from the Get... and
// ...IfExists look-ups, HRESULT_FROM_WIN32(ERROR_NOT_FOUND) from the Query...
// operations. Strings that cannot be allocated throw ATL::CAtlException.
// Raw DOM pointers handed out by the accessors carry no reference; nodes
// handed out through out-parameters carry one the caller releases.
#include <string_view>

#include "Bstr.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "FiltkitExport.h"
#include "PrintSchemaNamespaces.h"

class CXString;
class IXMLDOMDocument2;
class IXMLDOMNode;
class IXMLDOMElement;
class IXMLDOMNodeList;

// The maker's private keywords name space.
FILTKIT_API extern const WCHAR PRIVATE_KEYWORDS_NS_URI[];

namespace PrintSchema {

enum MsPrintTicketNamespacesEnum {
  MSPT_NS_FRAMEWORK = 0,
  MSPT_NS_KEYWORDS = 1,
  MSPT_NS_USER_KEYWORDS = 2,
};

// The name spaces the documents use, the platform's list.
inline constexpr const auto& FRAMEWORK_NS_URI = printschema::kszFrameworkUri;
inline constexpr const auto& KEYWORDS_NS_URI = printschema::kszKeywordsUri;
inline constexpr const auto& XSI_NS_URI = printschema::kszXsiUri;
inline constexpr const auto& XSD_NS_URI = printschema::kszXsdUri;

}  // namespace PrintSchema

class FILTKIT_API PrintSchemaXmlDocument {
  friend class PrintTicketEditor;

 public:
  // A null document gives an empty object (HasDomDocument false). The
  // caller's DOM is changed: its selection properties and private prefix.
  PrintSchemaXmlDocument(LPCWSTR pszRootElementName, IXMLDOMDocument2* pPrintDocument);
  PrintSchemaXmlDocument(const PrintSchemaXmlDocument& other);
  PrintSchemaXmlDocument& operator=(const PrintSchemaXmlDocument& other);
  virtual ~PrintSchemaXmlDocument();

  bool HasDomDocument() const;
  IXMLDOMDocument2* GetDomDocPtr() const;
  IXMLDOMNode* GetRootNode() const;
  // E_FAIL without a DOM document.
  HRESULT get_xml(BSTR* pbstrXml);

  CComBSTR GetFrameworkNsPrefix() const;
  CComBSTR GetKeywordsNsPrefix() const;
  CComBSTR GetUserKeywordsNsPrefix() const;
  // E_INVALIDARG (thrown) for a value outside the enumeration.
  CComBSTR GetNsPrefix(PrintSchema::MsPrintTicketNamespacesEnum eNamespace) const;

  // Replaces the first child, an XML declaration, by one naming UTF-8.
  // S_FALSE without a DOM document; E_FAIL when the first child is no
  // declaration. Returns its failures.
  HRESULT SetProcessingInstructionsEncodingUtf8();
  // Does nothing.
  HRESULT DebugDumpXmlToFileInTempDirectory(CXString csPrefix, CXString csFileName);

  // ---- Look-ups and values ----
  // S_OK, or HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when nothing matches.
  HRESULT QueryNode(BSTR bstrQuery);
  HRESULT QueryNodeValue(BSTR bstrQuery, BSTR* pbstrValue);
  HRESULT QueryNodeValue(BSTR bstrQuery, int* piValue);
  HRESULT QueryNodeValue(BSTR bstrQuery, float* pfValue);
  // The first Feature named prefix + name anywhere: S_OK, or S_FALSE.
  HRESULT GetFeatureNodeIfExists(BSTR bstrNsPrefix, LPCWSTR pszFeatureName, IXMLDOMNode** ppNode);
  // As above; an absent feature is thrown as E_FAIL.
  void GetFeatureNode(BSTR bstrNsPrefix, LPCWSTR pszFeatureName, IXMLDOMNode** ppNode);

  // ---- Element building ----
  HRESULT CreateProperty(PrintSchema::MsPrintTicketNamespacesEnum eNamespace, LPCWSTR pszName,
                         IXMLDOMElement** ppElement);
  void CreateParameterRef(LPCWSTR pszPrefix, LPCWSTR pszName, IXMLDOMElement** ppElement);
  void CreateParameterRefScoredProperty(LPCWSTR pszPrefix1, LPCWSTR pszName1, LPCWSTR pszPrefix2,
                                        LPCWSTR pszName2, IXMLDOMElement** ppElement);
  void AppendChildToRootNode(IXMLDOMElement* pElement);
  void AppendChild(IXMLDOMElement* pParent, IXMLDOMElement* pChild);
  void AppendChildIntegerProperty(IXMLDOMElement* pParent, PrintSchema::MsPrintTicketNamespacesEnum eNamespace,
                                  LPCWSTR pszName, INT iValue);
  void AppendChildStringProperty(IXMLDOMElement* pParent, PrintSchema::MsPrintTicketNamespacesEnum eNamespace,
                                 LPCWSTR pszName, LPCWSTR pszText);
  void AppendChildIntegerScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszName, INT iValue);
  void AppendChildStringScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszName, LPCWSTR pszText);
  void AppendChildQNameScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszName, LPCWSTR pszKeyword);
  void AppendChildParameterRefScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszPrefix1, LPCWSTR pszName1,
                                             LPCWSTR pszPrefix2, LPCWSTR pszName2);

  // ---- Deletion ----
  // S_OK, or S_FALSE when the node has no parent.
  HRESULT DeleteNode(IXMLDOMNode* pNode);
  // The first feature of the name: S_OK, or S_FALSE when there is none.
  HRESULT DeleteFeatureNodeIfExists(LPCWSTR pszNsPrefix, LPCWSTR pszFeatureName);
  // Of two or more features of the name the first in document order goes.
  HRESULT DeleteFeatureNodeIfADuplicateExists(LPCWSTR pszNsPrefix, LPCWSTR pszFeatureName);
  // Every feature whose name begins with the prefix the root declares for
  // the URI; S_FALSE, also when the URI is not declared (nothing removed).
  HRESULT DeletePrivateFeatures(LPCWSTR pszNamespaceURI);
  // Every Property of the name at any depth.
  HRESULT DeletePropertyNodesIfExist(LPCWSTR pszNsPrefix, LPCWSTR pszPropertyName);

 protected:
  HRESULT FixPrivateNameSpacePrefix();
  // An element of the name space, not attached; a null out-parameter makes
  // none survive.
  HRESULT CreateXMLElement(LPCWSTR pszQualifiedName, LPCWSTR pszNamespaceURI, IXMLDOMElement** ppElement);
  // Sets (or replaces) an attribute; the URI may be null.
  HRESULT AppendXMLAttribute(IXMLDOMElement* pElement, LPCWSTR pszName, LPCWSTR pszNamespaceURI, LPCWSTR pszValue);

  // First match in document order: S_OK, or S_FALSE with null.
  HRESULT GetNode(BSTR bstrQuery, IXMLDOMNode** ppNode);
  // Every framework element of the local name.
  HRESULT GetNodes(BSTR bstrElementName, IXMLDOMNodeList** ppNodeList);
  // The Value child's text, or that of the ParameterInit a ParameterRef
  // child names: S_OK (null for an empty value), or S_FALSE.
  HRESULT GetNodeValue(BSTR bstrQuery, BSTR* pbstrValue);
  HRESULT SetNodeValue(BSTR bstrQuery, LPCWSTR pszValue);
  // S_FALSE leaves *pbstrValue as it was.
  HRESULT GetAttributeValue(IXMLDOMNode* pNode, BSTR bstrAttributeName, BSTR* pbstrValue);

  HRESULT CreateProperty(PrintSchema::MsPrintTicketNamespacesEnum eNamespace, LPCWSTR pszName, LPCWSTR pszTypeName,
                         LPCWSTR pszText, IXMLDOMElement** ppElement);
  HRESULT CreateScoredProperty(LPCWSTR pszName, IXMLDOMElement** ppElement);
  HRESULT CreateScoredProperty(LPCWSTR pszName, LPCWSTR pszTypeName, LPCWSTR pszText, IXMLDOMElement** ppElement);
  HRESULT CreateScoredProperty(LPCWSTR pszName, IXMLDOMNode* pChild, IXMLDOMElement** ppElement);
  HRESULT CreateStringScoredProperty(LPCWSTR pszName, LPCWSTR pszText, IXMLDOMElement** ppElement);
  HRESULT CreateIntegerScoredProperty(LPCWSTR pszName, INT iValue, IXMLDOMElement** ppElement);
  HRESULT CreateRealScoredProperty(LPCWSTR pszName, FLOAT fValue, IXMLDOMElement** ppElement);
  // Appends {F}Value with {I}type = {S}type name and the text.
  HRESULT AppendValue(IXMLDOMElement* pOuter, LPCWSTR pszTypeName, LPCWSTR pszText);
  // An element of the name space appended as the parent's last child, as
  // CreateXMLElement and AppendChild make it.
  void AppendNewXMLElement(IXMLDOMElement* pParent, LPCWSTR pszQualifiedName, LPCWSTR pszNamespaceURI,
                           IXMLDOMElement** ppElement);
  // P(name, type, text) or SP(name, type, text) appended to the parent: the
  // element goes in first, then its name and its Value, so that these find
  // the document's declarations in scope; on a failure the parent is left
  // as it was. The property is handed out when `ppElement` is not null.
  void AppendPropertyWithValue(IXMLDOMElement* pParent, PrintSchema::MsPrintTicketNamespacesEnum eNamespace,
                               LPCWSTR pszName, LPCWSTR pszTypeName, LPCWSTR pszText,
                               IXMLDOMElement** ppElement = nullptr);
  void AppendScoredPropertyWithValue(IXMLDOMElement* pParent, LPCWSTR pszName, LPCWSTR pszTypeName,
                                     LPCWSTR pszText);

 private:
  // S_FALSE (output unchanged) when no attribute of the root carries the URI.
  HRESULT GetPrefixFromURI(BSTR bstrURI, BSTR* pbstrPrefix);
  // A name or QName value about to be written under the undeclared private
  // prefix makes the root declare it first, so that readers can resolve it.
  void DeclarePrivatePrefixIfUsed(std::u16string_view kText);
  // The prefix of a property's name in the name space (E_INVALIDARG thrown
  // for one without).
  BSTR PropertyPrefix(PrintSchema::MsPrintTicketNamespacesEnum eNamespace);
  void AppendNamedElementWithValue(IXMLDOMElement* pParent, LPCWSTR pszElement, LPCWSTR pszName,
                                   LPCWSTR pszTypeName, LPCWSTR pszText, IXMLDOMElement** ppElement);

 protected:
  CComPtr<IXMLDOMDocument2> m_pPrintDocument;
  BSTR m_bstrRootElementName;
  BSTR m_bstrXsdNsPrefix;
  BSTR m_bstrXsiNsPrefix;
  BSTR m_bstrFrameworkNsPrefix;
  BSTR m_bstrKeywordsNsPrefix;
  BSTR m_bstrUserKeywordsNsPrefix;
  CComPtr<IXMLDOMNode> m_pRootNode;
  // The root did not declare the private name space ("ns0000:") and no name
  // written since has declared it.
  bool m_fPrivatePrefixUndeclared = false;
};
