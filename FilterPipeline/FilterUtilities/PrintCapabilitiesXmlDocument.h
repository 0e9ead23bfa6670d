#pragma once
// A print capabilities document (root element "PrintCapabilities") over a
// caller's DOM document: builds parameter definitions, features and options
// in the document's own prefixes, replaces the display names the base driver
// wrote, lists a feature's options, reads a scored property below a node,
// and finds or deletes a parameter definition.
//
// Builders hand out one unattached element through their out-parameter (a
// null one throws E_POINTER); only CreateAndAppendOption attaches what it
// makes. Strings are counted (BSTR, "empty" meaning null or length 0).
// Failures are thrown as OrdanComException; on a document object without a
// DOM document the look-ups and replacements throw E_PENDING. Copies share
// the DOM document.
#include "PrintSchemaXmlDocument.h"

class FILTKIT_API PrintCapabilitiesXmlDocument : public PrintSchemaXmlDocument {
 public:
  explicit PrintCapabilitiesXmlDocument(IXMLDOMDocument2* pPrintCapabilities);
  PrintCapabilitiesXmlDocument(const PrintCapabilitiesXmlDocument& other);
  PrintCapabilitiesXmlDocument& operator=(const PrintCapabilitiesXmlDocument& other);
  ~PrintCapabilitiesXmlDocument() override;

  // Does nothing.
  void DebugDumpXmlToFileInTempDirectory(CXString fileName);

  // A ParameterDef named prefix + name. Properties in this order: DataType,
  // DefaultValue, MaxValue, MinValue, Mandatory ({K} + keyword), UnitType,
  // Multiple (only when above 0), DisplayName (only when not empty).
  // Integers are written with "%i"; reals with "%.2f", DefaultValue then
  // typed string and the others decimal.
  HRESULT CreateIntegerParameterDef(BSTR bstrNsPrefix, BSTR bstrParameterName, BSTR bstrMandatory,
                                    BSTR bstrDisplayName, INT defaultValue, INT minValue, INT maxValue, INT multiple,
                                    BSTR bstrUnitType, IXMLDOMElement** ppParameterDef);
  HRESULT CreateRealParameterDef(BSTR bstrNsPrefix, BSTR bstrParameterName, BSTR bstrMandatory, BSTR bstrDisplayName,
                                 FLOAT defaultValue, FLOAT minValue, FLOAT maxValue, FLOAT multiple,
                                 BSTR bstrUnitType, IXMLDOMElement** ppParameterDef);
  // DataType, MaxLength, MinLength, Mandatory, UnitType, DisplayName (when
  // not empty), DefaultValue (always, also empty). An empty default with a
  // minimum length above 0 is a failed check; the element is built anyway.
  HRESULT CreateStringParameterDef(BSTR bstrNsPrefix, BSTR bstrParameterName, BSTR bstrMandatory,
                                   BSTR bstrDisplayName, BSTR bstrDefaultValue, INT minLength, INT maxLength,
                                   BSTR bstrUnitType, IXMLDOMElement** ppParameterDef);

  // A Feature named {K} + name with a DisplayName property when the display
  // text is not empty; the pick-one form adds SelectionType {K}PickOne.
  HRESULT CreateFeature(BSTR bstrFeatureName, BSTR bstrDisplayName, IXMLDOMElement** ppFeature);
  HRESULT CreatePickOneFeature(BSTR bstrFeatureName, BSTR bstrDisplayName, IXMLDOMElement** ppFeature);
  // An Option with "name" = prefix + name (when the name is not empty), a
  // DisplayName property (when not empty) and "constrained" = {K} + keyword
  // (when not empty). An empty prefix throws E_INVALIDARG.
  HRESULT CreateOption(BSTR bstrOptionName, BSTR bstrNsPrefix, BSTR bstrDisplayName, BSTR bstrConstrained,
                       IXMLDOMElement** ppOption);
  // The same, appended as the feature's last child (and handed out when
  // `ppOption` is not null); a null feature throws E_POINTER. On a failure
  // the feature is left as it was.
  void CreateAndAppendOption(BSTR bstrOptionName, BSTR bstrNsPrefix, BSTR bstrDisplayName, BSTR bstrConstrained,
                             IXMLDOMElement* pFeature, IXMLDOMElement** ppOption = nullptr);

  // Replaces the Value text of the node's own DisplayName property (a direct
  // child); HRESULT_FROM_WIN32(ERROR_NOT_FOUND), nothing changed, when it
  // has none. A null node throws E_INVALIDARG.
  HRESULT ReplaceDisplayNamePropertyValue(IXMLDOMNode* pNode, BSTR bstrDisplayName);
  // The same for the feature's option prefix + name: S_FALSE (and a failed
  // check) when there is no such option, S_OK otherwise, also when the
  // option has no display name.
  HRESULT ReplaceOptionDisplayNamePropertyValue(IXMLDOMNode* pFeatureNode, BSTR bstrNsPrefix, BSTR bstrOptionName,
                                                BSTR bstrDisplayName);

  // The feature's direct Option children (possibly none).
  CComPtr<IXMLDOMNodeList> GetChildOptionNodes(IXMLDOMNode* pFeatureNode);
  // The text of the first scored property {K} + name at any depth below the
  // node; none, or an empty text, throws E_FAIL. The integer form reads the
  // text as _wtoi does.
  CXString GetChildScoredPropertyValueAsString(IXMLDOMNode* pNode, BSTR bstrPropertyName);
  INT GetChildScoredPropertyValueAsInteger(IXMLDOMNode* pNode, BSTR bstrPropertyName);
  // The feature's direct Option child named prefix + name: S_OK, or S_FALSE
  // with null.
  HRESULT GetChildOptionNodeIfExists(IXMLDOMNode* pFeatureNode, BSTR bstrNsPrefix, BSTR bstrOptionName,
                                     IXMLDOMNode** ppOption);
  // The first ParameterDef named prefix + name anywhere: S_OK, or S_FALSE
  // with null; the deletion removes it.
  HRESULT GetParameterDefNodeIfExists(BSTR bstrNsPrefix, BSTR bstrParameterName, IXMLDOMNode** ppParameterDef);
  HRESULT DeleteParameterDefNodeIfExists(BSTR bstrNsPrefix, BSTR bstrParameterName);

 private:
  // The ParameterDef element named prefix + name, into the out-parameter.
  void CreateParameterDefElement(BSTR bstrNsPrefix, BSTR bstrParameterName, IXMLDOMElement** ppParameterDef);
  // One P(name, type, text) per row, appended to the definition in order.
  struct PropertyRow;
  HRESULT AppendPropertyRows(IXMLDOMElement* pParameterDef, const PropertyRow* pRows, size_t cRows);
  void ThrowIfUnbound() const;
};
