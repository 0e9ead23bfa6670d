#pragma once
// A print ticket (root element "PrintTicket") over a caller's DOM document:
// reads the option chosen for a feature and the values of scored
// properties, writes scored-property values, builds feature/option pairs,
// and makes, finds and deletes the ticket's ParameterInit elements.
//
// Feature names in look-ups always take the keywords prefix; the options and
// values are the document's own. Strings passed in are counted strings
// (BSTR, "empty" meaning null or length 0); strings and nodes handed out are
// the caller's to free and release. Failures are thrown as
// OrdanComException; absence comes back as HRESULT_FROM_WIN32(ERROR_NOT_FOUND)
// from the ticket queries and as S_FALSE from the ...IfExists look-ups.
// Copies share the DOM document.
#include "PrintSchemaXmlDocument.h"

class PrintTicketXmlDocumentTestPeer;

class FILTKIT_API PrintTicketXmlDocument : public PrintSchemaXmlDocument {
  friend class PrintTicketXmlDocumentTestPeer;

 public:
  explicit PrintTicketXmlDocument(IXMLDOMDocument2* pPrintTicket);
  PrintTicketXmlDocument(const PrintTicketXmlDocument& other);
  PrintTicketXmlDocument& operator=(const PrintTicketXmlDocument& other);
  ~PrintTicketXmlDocument() override;

  // Does nothing.
  void DebugDumpXmlToFileInTempDirectory(CXString csFileName);

  // The first Property named with the framework prefix and the name:
  // S_OK removed, S_FALSE none.
  HRESULT DeleteProperty(BSTR bstrPropertyName);
  // The "name" of the first node of any query, without the keywords
  // prefix; ERROR_NOT_FOUND (and null) for no node or no name.
  HRESULT QueryNodeOption(BSTR bstrQuery, BSTR* pbstrName);
  // A public feature anywhere, nested ones included.
  HRESULT FeaturePresent(BSTR bstrFeatureName, IXMLDOMNode** ppFeatureNode = nullptr);
  // The public feature's option, split at the first colon into local name
  // and prefix (with its colon); an option without a name gives two empty
  // strings. A name without a colon is a failed check and E_FAIL. The
  // out-parameters are untouched when ERROR_NOT_FOUND is returned.
  HRESULT GetFeatureOption(BSTR bstrFeatureName, BSTR* pbstrOption, BSTR* pbstrPrefix = nullptr);
  // The option of a sub-feature below the feature, only the keywords prefix
  // removed.
  HRESULT GetSubFeatureOption(BSTR bstrFeatureName, BSTR bstrSubFeatureName, BSTR* pbstrOption);
  // The first scored property of the name below the public feature, through
  // its Value or the ParameterInit its ParameterRef names. The numeric forms
  // leave the number as it was on ERROR_NOT_FOUND and on an empty value.
  HRESULT GetScoredPropertyValue(BSTR bstrFeatureName, BSTR bstrScoredPropertyName, BSTR* pbstrValue);
  HRESULT GetScoredPropertyValue(BSTR bstrFeatureName, BSTR bstrScoredPropertyName, INT* piValue);
  HRESULT GetScoredPropertyValue(BSTR bstrFeatureName, BSTR bstrScoredPropertyName, FLOAT* pfValue);
  // Writes the number with "%u"; the feature is looked up under the keywords
  // (fPublic) or private prefix, the scored property under the keywords one.
  HRESULT SetScoredPropertyValue(BSTR bstrFeatureName, bool fPublic, BSTR bstrScoredPropertyName, INT iValue);
  // A Feature holding one Option, not attached to the document; the first
  // form leaves the Option without a name.
  HRESULT CreateFeatureOptionPair(bool fPublic, BSTR bstrFeatureName, IXMLDOMElement** ppFeature,
                                  IXMLDOMElement** ppOption);
  HRESULT CreateFeatureOptionPair(bool fPublicFeature, BSTR bstrFeatureName, bool fPublicOption,
                                  BSTR bstrOptionName, IXMLDOMElement** ppFeature, IXMLDOMElement** ppOption);
  // Appends to the root element when the name is its local name;
  // ERROR_NOT_FOUND for any other name.
  HRESULT AppendToElement(BSTR bstrElementName, IXMLDOMNode* pChild);

  // ---- ParameterInit elements ----
  // A ParameterInit named prefix + name with one Value child, not attached.
  // Strings are typed xsd:string and must not be empty; integers are
  // written with "%u" (-1 is 4294967295) and typed xsd:integer; the untyped
  // form's Value has no attribute.
  void CreateStringParameterInit(BSTR bstrPrefix, BSTR bstrName, BSTR bstrValue, IXMLDOMElement** ppParameterInit);
  void CreateIntegerParameterInit(BSTR bstrPrefix, BSTR bstrName, INT iValue, IXMLDOMElement** ppParameterInit);
  void CreateUntypedParameterInitFromString(BSTR bstrPrefix, BSTR bstrName, BSTR bstrValue,
                                            IXMLDOMElement** ppParameterInit);
  // The same, appended as the root's last child; an existing one of the name
  // stays (delete it first to replace it).
  void AppendStringParameterInit(BSTR bstrPrefix, BSTR bstrName, BSTR bstrValue);
  void AppendIntegerParameterInit(BSTR bstrPrefix, BSTR bstrName, INT iValue);
  // A ParameterRef and a ParameterInit both named with the keywords prefix;
  // the value typed with the XML Schema type given. The integer form writes
  // "%i". Both out-parameters stay null when a step fails.
  HRESULT CreateParamRefInitPair(BSTR bstrName, BSTR bstrTypeName, BSTR bstrValue, IXMLDOMElement** ppParameterRef,
                                 IXMLDOMElement** ppParameterInit);
  HRESULT CreateParamRefInitPair(BSTR bstrName, INT iValue, IXMLDOMElement** ppParameterRef,
                                 IXMLDOMElement** ppParameterInit);
  // The first ParameterInit of the name, or its first Value child: S_OK, or
  // S_FALSE with null.
  HRESULT GetParameterInitNodeIfExists(BSTR bstrPrefix, BSTR bstrName, IXMLDOMNode** ppNode);
  HRESULT GetParameterInitValueNodeIfExists(BSTR bstrPrefix, BSTR bstrName, IXMLDOMNode** ppNode);
  // Removes the first ParameterInit of the name: S_OK, or S_FALSE for none.
  HRESULT DeleteParameterInitNodeIfExists(BSTR bstrPrefix, BSTR bstrName);

 private:
  // Removes the first occurrence of the keywords prefix, wherever it stands.
  HRESULT StripKeywordNamespace(BSTR* pbstrName);
  // Removes every initialiser whose "name" no reference carries (exact,
  // case-sensitive); initialisers without a name stay.
  HRESULT DeleteParamInitOrphans(IXMLDOMNodeList* pParameterRefs, IXMLDOMNodeList* pParameterInits);
  HRESULT DeleteNodeList(IXMLDOMNodeList* pNodeList);

  void CreateParameterInit(BSTR bstrPrefix, BSTR bstrName, LPCWSTR pszTypeName, LPCWSTR pszValue,
                           IXMLDOMElement** ppParameterInit);
};
