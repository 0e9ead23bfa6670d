/*
 * Builds and edits the XML of a print capabilities document through DOM calls. The builders make
 * an element in the framework namespace, give it a prefixed name and turn small tables of property
 * rows into child properties, which AppendPropertyRows adds in table order. The look-ups run a
 * query relative to a given node or over the document, and a miss becomes S_FALSE, a not-found
 * code or an exception, depending on the method. The namespace prefixes and the DOM document come
 * from the base class and are the state the methods share. Prefixes are joined straight onto
 * names, so a prefix must bring its own colon.
 */
#include "PrintCapabilitiesXmlDocument.h"

#include <string>
#include <vector>

#include "CXString.h"
#include "ComBstr.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "PrintSchemaText.h"
#include "PrintTicketQueryBuilder.h"
#include "WideString.h"

#define PCXD_THROW(hr) X_THROW_COM(hr, u"OrdanComException: ")
// Evaluates the expression once and throws only for failure codes. S_FALSE passes through, so a
// caller that must tell "nothing found" from S_OK has to test for it separately. The do/while form
// makes the macro a single statement, usable in an unbraced if.
#define PCXD_THROW_IF_FAILED(expr)            \
  do {                                        \
    const HRESULT pcxdHr_ = (expr);           \
    if (FAILED(pcxdHr_)) PCXD_THROW(pcxdHr_); \
  } while (0)

using PrintSchema::MSPT_NS_FRAMEWORK;
using PrintSchema::MSPT_NS_KEYWORDS;

// One property to append: its namespace and name, the type of its Value and the text of that
// Value. Rows are filled by position, so the order of the fields matters to the tables below.
struct PrintCapabilitiesXmlDocument::PropertyRow {
  PrintSchema::MsPrintTicketNamespacesEnum eNamespace;
  LPCWSTR pszName;
  // Must not be null or empty; AppendPropertyRows throws E_INVALIDARG for such a row before it
  // appends anything.
  LPCWSTR pszTypeName;
  // Owned by the row, so text formatted or joined while a table is being built lives as long as
  // the table.
  std::u16string strText;
  // A caller's text taken as it is, in place of strText.
  LPCWSTR pszTextAsIs = nullptr;
};

namespace {

// SysStringLen gives 0 for a null BSTR, so null and zero-length strings count alike.
bool IsEmptyCapabilitiesText(BSTR bstr) { return SysStringLen(bstr) == 0; }

// Copies by the counted length and turns null into an empty string, so the results can be joined
// without null checks.
std::u16string CapabilitiesText(BSTR bstr) {
  return bstr != nullptr ? std::u16string(bstr, SysStringLen(bstr)) : std::u16string();
}

// Formats through a CXString and copies the result out. The arguments must match the format
// exactly: "%i" with an INT, "%.2f" with a double, which is why the FLOAT callers cast first.
template <class... A>
std::u16string FormatCapabilitiesNumber(LPCWSTR pszFormat, const A&... a) {
  CXString cs;
  cs.Format(pszFormat, a...);
  return std::u16string(static_cast<LPCWSTR>(cs), static_cast<size_t>(cs.GetLength()));
}

}  // namespace

PrintCapabilitiesXmlDocument::PrintCapabilitiesXmlDocument(IXMLDOMDocument2* pPrintCapabilities)
    : PrintSchemaXmlDocument(CComBSTR(u"PrintCapabilities"), pPrintCapabilities) {}

PrintCapabilitiesXmlDocument::PrintCapabilitiesXmlDocument(const PrintCapabilitiesXmlDocument& other) = default;

// The class has no data members of its own, so assigning the base part is enough. A member added
// later must be assigned here by hand, while the defaulted copy constructor would pick it up by
// itself.
PrintCapabilitiesXmlDocument& PrintCapabilitiesXmlDocument::operator=(const PrintCapabilitiesXmlDocument& other) {
  PrintSchemaXmlDocument::operator=(other);
  return *this;
}

PrintCapabilitiesXmlDocument::~PrintCapabilitiesXmlDocument() = default;

void PrintCapabilitiesXmlDocument::DebugDumpXmlToFileInTempDirectory(CXString fileName) {
  PrintSchemaXmlDocument::DebugDumpXmlToFileInTempDirectory(CXString(u"PrintCapabilities_"), fileName);
}

// Called by the look-ups before they build or run a query, so an object without a DOM document
// ends in E_PENDING and not in a null dereference.
void PrintCapabilitiesXmlDocument::ThrowIfUnbound() const {
  if (!m_pPrintDocument) PCXD_THROW(E_PENDING);
}

// Joins prefix and name without a separator: "psk:" and "JobCopies" give the name "psk:JobCopies".
// The out-parameter is cleared before the work starts, so it holds null if creation fails.
void PrintCapabilitiesXmlDocument::CreateParameterDefElement(BSTR bstrNsPrefix, BSTR bstrParameterName,
                                                             IXMLDOMElement** ppParameterDef) {
  if (ppParameterDef == nullptr) PCXD_THROW(E_POINTER);
  *ppParameterDef = nullptr;
  const std::u16string strElement = CapabilitiesText(m_bstrFrameworkNsPrefix) + u"ParameterDef";
  const std::u16string strName = CapabilitiesText(bstrNsPrefix) + CapabilitiesText(bstrParameterName);
  CreateXMLElement(strElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppParameterDef);
  // The code after this dereferences the element, so a creation that yields none must stop here.
  if (*ppParameterDef == nullptr) PCXD_THROW(E_FAIL);
  AppendXMLAttribute(*ppParameterDef, u"name", nullptr, strName.c_str());
}

// Appends the rows in array order. Undoing covers the rows of this call only: properties added to
// the same element by an earlier call stay when a later call throws.
HRESULT PrintCapabilitiesXmlDocument::AppendPropertyRows(IXMLDOMElement* pParameterDef, const PropertyRow* pRows,
                                                         size_t cRows) {
  // Checks the whole table first, so a bad row in the middle is refused before the element is
  // touched.
  for (size_t i = 0; i < cRows; ++i)
    if (pRows[i].pszTypeName == nullptr || pRows[i].pszTypeName[0] == 0) PCXD_THROW(E_INVALIDARG);
  // Each property goes in before its Value is made (the Value then finds
  // the document's declarations in scope); on a failure the rows appended
  // so far go again. The few rows of a definition need no heap.
  constexpr size_t kcInline = 8;
  CComPtr<IXMLDOMElement> apInline[kcInline];
  std::vector<CComPtr<IXMLDOMElement>> vMore(cRows > kcInline ? cRows : 0);
  // Up to 8 rows use the array on the stack, so the 6 rows of an integer definition take no vector
  // storage; 9 rows would use a vector of 9. The pointers are kept until the end because the undo
  // needs them.
  CComPtr<IXMLDOMElement>* const kpProperties = cRows > kcInline ? vMore.data() : apInline;
  size_t cAppended = 0;
  try {
    for (size_t i = 0; i < cRows; ++i) {
      CreateProperty(pRows[i].eNamespace, pRows[i].pszName, &kpProperties[i]);
      AppendChildWithValue(pParameterDef, kpProperties[i], pRows[i].pszTypeName,
                           pRows[i].pszTextAsIs != nullptr ? pRows[i].pszTextAsIs : pRows[i].strText.c_str());
      // Counted only once the property and its Value are in place. If row 2 throws, the count is 2
      // and the handler removes row 1, then row 0.
      ++cAppended;
    }
  } catch (...) {
    while (cAppended > 0) pParameterDef->removeChild(kpProperties[--cAppended]);
    throw;
  }
  return S_OK;
}

// The out-parameter is filled before the properties are added. When a later step throws, the
// caller already holds the partly built element and still has to release it.
HRESULT PrintCapabilitiesXmlDocument::CreateIntegerParameterDef(BSTR bstrNsPrefix, BSTR bstrParameterName,
                                                                BSTR bstrMandatory, BSTR bstrDisplayName,
                                                                INT defaultValue, INT minValue, INT maxValue,
                                                                INT multiple, BSTR bstrUnitType,
                                                                IXMLDOMElement** ppParameterDef) {
  CreateParameterDefElement(bstrNsPrefix, bstrParameterName, ppParameterDef);
  const std::u16string strKeywords = CapabilitiesText(m_bstrKeywordsNsPrefix);
  // The table order is the order of the properties in the XML. Mandatory is a keyword name, so it
  // gets the keywords prefix, while DataType gets the XSD prefix, for example "xsd:integer" with a
  // prefix of "xsd:".
  const PropertyRow kaRows[] = {
      {MSPT_NS_FRAMEWORK, u"DataType", u"QName", CapabilitiesText(m_bstrXsdNsPrefix) + u"integer"},
      {MSPT_NS_FRAMEWORK, u"DefaultValue", u"integer", FormatCapabilitiesNumber(u"%i", defaultValue)},
      {MSPT_NS_FRAMEWORK, u"MaxValue", u"integer", FormatCapabilitiesNumber(u"%i", maxValue)},
      {MSPT_NS_FRAMEWORK, u"MinValue", u"integer", FormatCapabilitiesNumber(u"%i", minValue)},
      {MSPT_NS_FRAMEWORK, u"Mandatory", u"QName", strKeywords + CapabilitiesText(bstrMandatory)},
      {MSPT_NS_FRAMEWORK, u"UnitType", u"string", CapabilitiesText(bstrUnitType)},
  };
  HRESULT hr = AppendPropertyRows(*ppParameterDef, kaRows, std::size(kaRows));
  // Zero or a negative number means "no step", and no Multiple property is written; 5 is written
  // as "5".
  if (multiple > 0) {
    const PropertyRow koMultiple{MSPT_NS_FRAMEWORK, u"Multiple", u"integer", FormatCapabilitiesNumber(u"%i", multiple)};
    hr = AppendPropertyRows(*ppParameterDef, &koMultiple, 1);
  }
  if (!IsEmptyCapabilitiesText(bstrDisplayName)) {
    const PropertyRow koDisplay{MSPT_NS_KEYWORDS, u"DisplayName", u"string", CapabilitiesText(bstrDisplayName)};
    hr = AppendPropertyRows(*ppParameterDef, &koDisplay, 1);
  }
  return hr;
}

// Works like the integer form, but limits the length of the text in place of its value, and adds
// the default separately so that it comes after the optional DisplayName.
HRESULT PrintCapabilitiesXmlDocument::CreateStringParameterDef(BSTR bstrNsPrefix, BSTR bstrParameterName,
                                                               BSTR bstrMandatory, BSTR bstrDisplayName,
                                                               BSTR bstrDefaultValue, INT minLength, INT maxLength,
                                                               BSTR bstrUnitType, IXMLDOMElement** ppParameterDef) {
  CreateParameterDefElement(bstrNsPrefix, bstrParameterName, ppParameterDef);
  const std::u16string strKeywords = CapabilitiesText(m_bstrKeywordsNsPrefix);
  const PropertyRow kaRows[] = {
      {MSPT_NS_FRAMEWORK, u"DataType", u"QName", CapabilitiesText(m_bstrXsdNsPrefix) + u"string"},
      {MSPT_NS_FRAMEWORK, u"MaxLength", u"integer", FormatCapabilitiesNumber(u"%i", maxLength)},
      {MSPT_NS_FRAMEWORK, u"MinLength", u"integer", FormatCapabilitiesNumber(u"%i", minLength)},
      {MSPT_NS_FRAMEWORK, u"Mandatory", u"QName", strKeywords + CapabilitiesText(bstrMandatory)},
      {MSPT_NS_FRAMEWORK, u"UnitType", u"string", CapabilitiesText(bstrUnitType)},
  };
  AppendPropertyRows(*ppParameterDef, kaRows, std::size(kaRows));
  if (!IsEmptyCapabilitiesText(bstrDisplayName)) {
    const PropertyRow koDisplay{MSPT_NS_KEYWORDS, u"DisplayName", u"string", CapabilitiesText(bstrDisplayName)};
    AppendPropertyRows(*ppParameterDef, &koDisplay, 1);
  }
  X_ASSERT(SysStringLen(bstrDefaultValue) > 0 || minLength == 0);
  // The default is copied into the row's own string, so a null BSTR goes out as empty text and not
  // as a null pointer.
  const PropertyRow koDefault{MSPT_NS_FRAMEWORK, u"DefaultValue", u"string", CapabilitiesText(bstrDefaultValue)};
  return AppendPropertyRows(*ppParameterDef, &koDefault, 1);
}

// Values are written with two decimals: 2.5 becomes "2.50" and 0.333 becomes "0.33", so finer
// digits do not reach the document.
HRESULT PrintCapabilitiesXmlDocument::CreateRealParameterDef(BSTR bstrNsPrefix, BSTR bstrParameterName,
                                                             BSTR bstrMandatory, BSTR bstrDisplayName,
                                                             FLOAT defaultValue, FLOAT minValue, FLOAT maxValue,
                                                             FLOAT multiple, BSTR bstrUnitType,
                                                             IXMLDOMElement** ppParameterDef) {
  CreateParameterDefElement(bstrNsPrefix, bstrParameterName, ppParameterDef);
  const std::u16string strKeywords = CapabilitiesText(m_bstrKeywordsNsPrefix);
  const PropertyRow kaRows[] = {
      {MSPT_NS_FRAMEWORK, u"DataType", u"QName", CapabilitiesText(m_bstrXsdNsPrefix) + u"decimal"},
      {MSPT_NS_FRAMEWORK, u"DefaultValue", u"string",
       FormatCapabilitiesNumber(u"%.2f", static_cast<double>(defaultValue))},
      {MSPT_NS_FRAMEWORK, u"MaxValue", u"decimal", FormatCapabilitiesNumber(u"%.2f", static_cast<double>(maxValue))},
      {MSPT_NS_FRAMEWORK, u"MinValue", u"decimal", FormatCapabilitiesNumber(u"%.2f", static_cast<double>(minValue))},
      {MSPT_NS_FRAMEWORK, u"Mandatory", u"QName", strKeywords + CapabilitiesText(bstrMandatory)},
      {MSPT_NS_FRAMEWORK, u"UnitType", u"string", CapabilitiesText(bstrUnitType)},
  };
  HRESULT hr = AppendPropertyRows(*ppParameterDef, kaRows, std::size(kaRows));
  if (multiple > 0.0f) {  // not for NaN
    const PropertyRow koMultiple{MSPT_NS_FRAMEWORK, u"Multiple", u"decimal",
                                 FormatCapabilitiesNumber(u"%.2f", static_cast<double>(multiple))};
    hr = AppendPropertyRows(*ppParameterDef, &koMultiple, 1);
  }
  if (!IsEmptyCapabilitiesText(bstrDisplayName)) {
    const PropertyRow koDisplay{MSPT_NS_KEYWORDS, u"DisplayName", u"string", CapabilitiesText(bstrDisplayName)};
    hr = AppendPropertyRows(*ppParameterDef, &koDisplay, 1);
  }
  return hr;
}

// The name is put under the keywords prefix, whatever the feature; there is no parameter for
// another namespace. The element is not attached to the document, so the caller has to append it.
HRESULT PrintCapabilitiesXmlDocument::CreateFeature(BSTR bstrFeatureName, BSTR bstrDisplayName,
                                                    IXMLDOMElement** ppFeature) {
  if (ppFeature == nullptr) PCXD_THROW(E_POINTER);
  *ppFeature = nullptr;
  const std::u16string strElement = CapabilitiesText(m_bstrFrameworkNsPrefix) + u"Feature";
  const std::u16string strName = CapabilitiesText(m_bstrKeywordsNsPrefix) + CapabilitiesText(bstrFeatureName);
  HRESULT hr = CreateXMLElement(strElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppFeature);
  if (*ppFeature == nullptr) PCXD_THROW(E_FAIL);
  hr = AppendXMLAttribute(*ppFeature, u"name", nullptr, strName.c_str());
  if (!IsEmptyCapabilitiesText(bstrDisplayName)) {
    const PropertyRow koDisplay{MSPT_NS_KEYWORDS, u"DisplayName", u"string", CapabilitiesText(bstrDisplayName)};
    hr = AppendPropertyRows(*ppFeature, &koDisplay, 1);
  }
  return hr;
}

HRESULT PrintCapabilitiesXmlDocument::CreatePickOneFeature(BSTR bstrFeatureName, BSTR bstrDisplayName,
                                                           IXMLDOMElement** ppFeature) {
  // Throws for a null out-parameter or a failed creation, so the element can be dereferenced below
  // without another check. SelectionType lands after the DisplayName, if there is one.
  CreateFeature(bstrFeatureName, bstrDisplayName, ppFeature);
  const PropertyRow koSelection{MSPT_NS_FRAMEWORK, u"SelectionType", u"QName",
                                CapabilitiesText(m_bstrKeywordsNsPrefix) + u"PickOne"};
  return AppendPropertyRows(*ppFeature, &koSelection, 1);
}

HRESULT PrintCapabilitiesXmlDocument::CreateOption(BSTR bstrOptionName, BSTR bstrNsPrefix, BSTR bstrDisplayName,
                                                   BSTR bstrConstrained, IXMLDOMElement** ppOption) {
  if (ppOption == nullptr) PCXD_THROW(E_POINTER);
  *ppOption = nullptr;
  // The prefix is required even when the option name is empty and the prefix would not be used.
  if (IsEmptyCapabilitiesText(bstrNsPrefix)) PCXD_THROW(E_INVALIDARG);
  using PrintSchemaText::Joined;
  using PrintSchemaText::ViewOf;
  const Joined kElement(ViewOf(m_bstrFrameworkNsPrefix), u"Option");
  HRESULT hr = CreateXMLElement(kElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppOption);
  if (*ppOption == nullptr) PCXD_THROW(E_FAIL);
  if (!IsEmptyCapabilitiesText(bstrOptionName)) {
    const Joined kName(ViewOf(bstrNsPrefix), ViewOf(bstrOptionName));
    hr = AppendXMLAttribute(*ppOption, u"name", nullptr, kName.c_str());
  }
  if (!IsEmptyCapabilitiesText(bstrDisplayName)) {
    // The empty braces leave strText unused, and the caller's BSTR is borrowed without a copy. It
    // is known to be non-empty here, hence not null, and it only has to last until the call
    // returns.
    const PropertyRow koDisplay{MSPT_NS_KEYWORDS, u"DisplayName", u"string", {}, bstrDisplayName};
    hr = AppendPropertyRows(*ppOption, &koDisplay, 1);
  }
  if (!IsEmptyCapabilitiesText(bstrConstrained)) {
    const Joined kConstrained(ViewOf(m_bstrKeywordsNsPrefix), ViewOf(bstrConstrained));
    hr = AppendXMLAttribute(*ppOption, u"constrained", nullptr, kConstrained.c_str());
  }
  return hr;
}

// Attaches the option between setting its name and making its DisplayName, so the property is
// built inside the document. Until then only the local pointer holds the option, and a failure
// leaves the feature untouched.
void PrintCapabilitiesXmlDocument::CreateAndAppendOption(BSTR bstrOptionName, BSTR bstrNsPrefix,
                                                         BSTR bstrDisplayName, BSTR bstrConstrained,
                                                         IXMLDOMElement* pFeature,
                                                         IXMLDOMElement** ppOption) {
  if (pFeature == nullptr) PCXD_THROW(E_POINTER);
  if (ppOption != nullptr) *ppOption = nullptr;
  if (IsEmptyCapabilitiesText(bstrNsPrefix)) PCXD_THROW(E_INVALIDARG);
  using PrintSchemaText::Joined;
  using PrintSchemaText::ViewOf;
  // As CreateOption makes it, but in place before its property is made.
  const Joined kElement(ViewOf(m_bstrFrameworkNsPrefix), u"Option");
  CComPtr<IXMLDOMElement> pOption;
  CreateXMLElement(kElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, &pOption);
  if (!pOption) PCXD_THROW(E_FAIL);
  if (!IsEmptyCapabilitiesText(bstrOptionName)) {
    const Joined kName(ViewOf(bstrNsPrefix), ViewOf(bstrOptionName));
    AppendXMLAttribute(pOption, u"name", nullptr, kName.c_str());
  }
  // From here on the option is part of the feature, so the steps that can still throw are inside
  // the try block, which takes it out again.
  AppendChild(pFeature, pOption);
  try {
    if (!IsEmptyCapabilitiesText(bstrDisplayName)) {
      const PropertyRow koDisplay{MSPT_NS_KEYWORDS, u"DisplayName", u"string", {}, bstrDisplayName};
      AppendPropertyRows(pOption, &koDisplay, 1);
    }
    if (!IsEmptyCapabilitiesText(bstrConstrained)) {
      const Joined kConstrained(ViewOf(m_bstrKeywordsNsPrefix), ViewOf(bstrConstrained));
      AppendXMLAttribute(pOption, u"constrained", nullptr, kConstrained.c_str());
    }
  } catch (...) {
    pFeature->removeChild(pOption);
    throw;
  }
  // Detach hands the local reference to the caller, who must release it. Without an out-parameter
  // the local pointer drops its reference and the tree keeps the option.
  if (ppOption != nullptr) *ppOption = pOption.Detach();
}

// The query starts at "." and so looks below the given node, not from the document root. An empty
// display name is accepted and empties the Value text.
HRESULT PrintCapabilitiesXmlDocument::ReplaceDisplayNamePropertyValue(IXMLDOMNode* pNode, BSTR bstrDisplayName) {
  if (pNode == nullptr) PCXD_THROW(E_INVALIDARG);
  ThrowIfUnbound();
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix, u".");
  oQuery.AddChildPropertyValue(m_bstrKeywordsNsPrefix, u"DisplayName");
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  XmlRef<IXMLDOMNode> pValue;
  const HRESULT hr = pNode->selectSingleNode(CapabilitiesText(bstrQuery), pValue);
  PCXD_THROW_IF_FAILED(hr);
  // selectSingleNode reports a miss as S_FALSE, which the check above lets pass. The not-found
  // code is returned, not thrown, so a caller who cares must look at the result.
  if (hr == S_FALSE || !pValue) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  PCXD_THROW_IF_FAILED(pValue->put_text(CapabilitiesText(bstrDisplayName)));
  return S_OK;
}

// Finds the option first, then lets ReplaceDisplayNamePropertyValue change its text. Unlike that
// method, it refuses an empty display name.
HRESULT PrintCapabilitiesXmlDocument::ReplaceOptionDisplayNamePropertyValue(IXMLDOMNode* pFeatureNode,
                                                                            BSTR bstrNsPrefix, BSTR bstrOptionName,
                                                                            BSTR bstrDisplayName) {
  if (IsEmptyCapabilitiesText(bstrOptionName) || IsEmptyCapabilitiesText(bstrNsPrefix) ||
      IsEmptyCapabilitiesText(bstrDisplayName))
    PCXD_THROW(E_INVALIDARG);
  if (pFeatureNode == nullptr) PCXD_THROW(E_POINTER);
  CComPtr<IXMLDOMNode> pOption;
  const HRESULT hr = GetChildOptionNodeIfExists(pFeatureNode, bstrNsPrefix, bstrOptionName, &pOption);
  if (hr == S_FALSE) {
    ORDAN_CHECK_FAIL_(Assert, "hr != ((HRESULT)1L)", true,
                      u"Option, %s%s, is missing from PrintCapabilities XML from the base driver.",
                      static_cast<LPCWSTR>(bstrNsPrefix), static_cast<LPCWSTR>(bstrOptionName));
    return S_FALSE;
  }
  // The result is not looked at, so an option without a DisplayName still counts as success; DOM
  // errors still arrive as exceptions.
  ReplaceDisplayNamePropertyValue(pOption, bstrDisplayName);
  return S_OK;
}

CComPtr<IXMLDOMNodeList> PrintCapabilitiesXmlDocument::GetChildOptionNodes(IXMLDOMNode* pFeatureNode) {
  if (pFeatureNode == nullptr) PCXD_THROW(E_POINTER);
  ThrowIfUnbound();
  // The leading "./" with a single step limits the match to direct children; options nested
  // deeper, such as those of a sub-feature, are not listed.
  const std::u16string strQuery = u"./" + CapabilitiesText(m_bstrFrameworkNsPrefix) + u"Option";
  XmlRef<IXMLDOMNodeList> pList;
  PCXD_THROW_IF_FAILED(pFeatureNode->selectNodes(strQuery, pList));
  CComPtr<IXMLDOMNodeList> pResult;
  // Moves the one reference from the wrapper into the returned pointer, so the count stays
  // balanced without an extra AddRef or Release.
  pResult.Attach(pList.Detach());
  return pResult;
}

// Treats the property as required: a missing one throws, where the option look-up returns S_FALSE.
// Call it only for nodes that must have the property.
CXString PrintCapabilitiesXmlDocument::GetChildScoredPropertyValueAsString(IXMLDOMNode* pNode,
                                                                           BSTR bstrPropertyName) {
  if (pNode == nullptr) PCXD_THROW(E_POINTER);
  ThrowIfUnbound();
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix, u".");
  oQuery.AddScoredProperty(m_bstrKeywordsNsPrefix, bstrPropertyName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  XmlRef<IXMLDOMNode> pScoredProperty;
  const HRESULT hr = pNode->selectSingleNode(CapabilitiesText(bstrQuery), pScoredProperty);
  PCXD_THROW_IF_FAILED(hr);
  if (hr == S_FALSE || !pScoredProperty) PCXD_THROW(E_FAIL);
  std::u16string strValue;
  PCXD_THROW_IF_FAILED(pScoredProperty->get_nodeTypedValue(strValue));
  if (strValue.empty()) PCXD_THROW(E_FAIL);
  return CXString(strValue.c_str());
}

INT PrintCapabilitiesXmlDocument::GetChildScoredPropertyValueAsInteger(IXMLDOMNode* pNode, BSTR bstrPropertyName) {
  // _wtoi stops at the first character that is not a digit: "210000" gives 210000, "12.7" gives 12
  // and "abc" gives 0. A result of 0 therefore does not prove that the text was a number.
  return plat::_wtoi(GetChildScoredPropertyValueAsString(pNode, bstrPropertyName));
}

HRESULT PrintCapabilitiesXmlDocument::GetChildOptionNodeIfExists(IXMLDOMNode* pFeatureNode, BSTR bstrNsPrefix,
                                                                 BSTR bstrOptionName, IXMLDOMNode** ppOption) {
  if (pFeatureNode == nullptr || ppOption == nullptr) PCXD_THROW(E_POINTER);
  *ppOption = nullptr;
  ThrowIfUnbound();
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix, u".");
  oQuery.AddChildOptionName(bstrNsPrefix, bstrOptionName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  XmlRef<IXMLDOMNode> pOption;
  const HRESULT hr = pFeatureNode->selectSingleNode(CapabilitiesText(bstrQuery), pOption);
  PCXD_THROW_IF_FAILED(hr);
  // S_FALSE is a success code, so callers must compare with it or test the pointer; SUCCEEDED
  // alone does not mean that an option was found. On S_OK the caller owns the reference.
  if (hr == S_FALSE || !pOption) return S_FALSE;
  *ppOption = pOption.Detach();
  return S_OK;
}

HRESULT PrintCapabilitiesXmlDocument::GetParameterDefNodeIfExists(BSTR bstrNsPrefix, BSTR bstrParameterName,
                                                                  IXMLDOMNode** ppParameterDef) {
  ThrowIfUnbound();
  // No "." is passed here, unlike in the node look-ups, because the search covers the whole
  // document and runs through the base class's GetNode.
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddParameterDef(bstrNsPrefix, bstrParameterName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  return GetNode(bstrQuery, ppParameterDef);
}

HRESULT PrintCapabilitiesXmlDocument::DeleteParameterDefNodeIfExists(BSTR bstrNsPrefix, BSTR bstrParameterName) {
  CComPtr<IXMLDOMNode> pParameterDef;
  const HRESULT hr = GetParameterDefNodeIfExists(bstrNsPrefix, bstrParameterName, &pParameterDef);
  // Returning here keeps a null node away from DeleteNode and tells the caller that there was
  // nothing to delete.
  if (hr == S_FALSE) return hr;
  return DeleteNode(pParameterDef);
}
