#pragma once
// The base of the translators that write and read settings as XML documents
// (job ticket, capabilities document, restrictions document): one element per
// attribute, named after it, with its syntax in a `syntax` attribute and its
// value as text or nested elements. The derived translators supply the
// document's template, categories and walk.
//
// Import is tolerant: an element whose name, syntax or text the model does
// not know is reported and skipped, and only a document that cannot be
// parsed or has no root element ends the import, with a JtkfParseException.
// An import that throws keeps what it landed: the changes made so far are
// reported first, then the exception passes on. Outside data makes run-time
// values only for features that take them.
#include <memory>
#include <utility>
#include <vector>

#include "AttributeTranslator.h"
#include "AttributeValue.h"
#include "DriverVersionAttributes.h"

class ByteBuffer;
class FeaturePolicies;
class IAttributeFilterCreator;
class ListValue;
class OrdanXmlParser;
class QtsySyntax;
class SettingId;
class SingleSettingsImportState;
class SpecialPagesServices;
class TranslatorUpgradeServices;
class XmlDomDocument;
class XmlDomElement;
class XmlDomNode;

class HUBMODEL_API AttributeTranslatorForXml : public AttributeTranslator {
 public:
  enum XmlEncodingEnum : int32_t {
    E_RAW_XML_OUTPUT = 1,
    E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT = 2,
  };
  enum QtsyContextConversionBehaviorEnum : int32_t {
    E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS = 1,
    E_CONVERT_XXX_TO_XXX_CONTEXT_ON_EXPORT = 2,
    E_CONVERT_XXX_CONTEXT_ON_IMPORT = 3,
    E_ALLOW_ONLY_XXX_ON_IMPORT_AND_ONLY_XXX_CONTEXT_ON_EXPORT = 4,
  };
  enum ValidationEnum : int32_t {
    EXML_SUPPRESS_VALIDATION = 1,
    EXML_ALLOW_VALIDATION = 2,
  };

  ~AttributeTranslatorForXml() override;

  // Parses the bytes as a document and imports it into the translator's
  // settings. An empty buffer, or any document without a root element,
  // throws code 25 before the destination is touched.
  void ImportFromBuffer(const ByteBuffer& krbufXml, SourceOfTranslatorDataEnum eSource,
                        ImportListOfValuesActionEnum eAction);
  // The whole file, refused beyond the XML stand-in's document size.
  void ImportFile(const CXString& krcsPath, SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction);

  // The largest document a file import reads.
  static DWORD GetMaximumDocumentSize();

 protected:
  // The filter's ownership passes to the base; the rest are borrowed and
  // must outlive the translator.
  AttributeTranslatorForXml(OdqUniquePtr<AttributeFilter> apoAttributeFilter,
                            IAttributeFilterCreator& roAttributeFilterCreator, const FeaturePolicies& kroFeaturePolicies,
                            TranslatorUpgradeServices& roTranslatorUpgradeServices,
                            SpecialPagesServices* poSpecialPagesServices, bool fFeaturesFirst);

  // Whether a parse validates, and against which DTD.
  virtual void GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const = 0;
  virtual DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const = 0;
  // An element that only groups attributes: its members are read as if they
  // stood in its parent.
  virtual bool IsDocumentCategory(XmlDomNode& roNode) const = 0;
  virtual bool AllowEmptyListsToBeExported() const;
  // Run before the destination is prepared; nothing here.
  virtual void PrescanDomTreeToTailorImport(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                            const DriverVersionAttributes& kroVersion, ImportState& roState);
  virtual void ImportDomTreeIntoDestinations(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                             const DriverVersionAttributes& kroVersion,
                                             SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                                             ImportState& roState);

  // Imports the element children of roParentElement into roDestination, the
  // list of setting kroListId.
  void ImportDomTree(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                     ImportListOfValuesActionEnum eAction, QtsyContextConversionBehaviorEnum eBehavior,
                     SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                     XmlDomDocument& roDocument, XmlDomNode& roParentElement, bool fParentU, bool fV, bool fTracking,
                     ListValue& roDestination);
  std::unique_ptr<OrdanXmlParser> CreateParser(ValidationEnum eValidation) const;

  IAttributeFilterCreator& m_roAttributeFilterCreator;
  const FeaturePolicies& m_kroFeaturePolicies;
  TranslatorUpgradeServices& m_roTranslatorUpgradeServices;
  SpecialPagesServices* m_poSpecialPagesServices;
  bool m_fFeaturesFirst;

 private:
  typedef std::vector<std::pair<CXString, CXString>> NameValuePairs;

  void ReportChangesOfFailedImport(ImportState& roState);
  void ImportDomNodeInstance(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                             ImportListOfValuesActionEnum eAction, QtsyContextConversionBehaviorEnum eBehavior,
                             SingleSettingsImportState& roState, const SettingIdentifier& kroParentId,
                             XmlDomDocument& roDocument, XmlDomNode& roElement, XmlDomNode& roSyntaxAttribute,
                             bool fU, bool fV, bool fTracking, unsigned int uiChildCount,
                             unsigned int uiDestinationCount, ListValue& roDestination);
  void ImportDomNodeInstanceHelper(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                                   ImportListOfValuesActionEnum eAction, QtsyContextConversionBehaviorEnum eBehavior,
                                   SingleSettingsImportState& roState, const SettingIdentifier& kroParentId,
                                   XmlDomDocument& roDocument, XmlDomNode& roElement, XmlDomNode& roSyntaxAttribute,
                                   bool fU, bool fV, bool fTracking, unsigned int uiChildCount,
                                   unsigned int uiDestinationCount, ListValue& roDestination);
  OdqUniquePtr<DriverVersionAttributes> CollectVersionInformationFromDomTree(SourceOfTranslatorDataEnum eSource,
                                                                             XmlDomDocument& roDocument,
                                                                             XmlDomNode& roRoot);
  // A wrapper the reader inserts: an element of that name and syntax.
  static void InsertWrapperElement(XmlDomDocument& roDocument, XmlDomNode& roElement, const CXString& krcsName,
                                   const CXString& krcsSyntax);

  // The conversions of one element's name, syntax and text; none (or
  // AVTE_UNSPECIFIED) after a report when the input does not fit.
  OdqUniquePtr<AttributeId> ConvertToAttributeId(const ListValue& kroDestination, XmlDomNode& roElement,
                                                 const CXString& krcsName,
                                                 QtsyContextConversionBehaviorEnum eBehavior) const;
  OdqUniquePtr<AttributeId> ConvertToOptionAttributeId(const ListValue& kroDestination, const SettingId& kroSetting,
                                                       const CXString& krcsKeyword,
                                                       SourceOfTranslatorDataEnum eSource) const;
  AttributeValue::AttributeValueEnum ConvertToAttributeValueSyntax(const SettingId& kroSetting,
                                                                   const CXString& krcsSyntax) const;
  OdqUniquePtr<AttributeValue> ConvertToAttributeValue(const ListValue& kroDestination,
                                                       const SettingIdentifier& kroSettingIdWithContext,
                                                       const QtsySyntax& kroSyntax,
                                                       AttributeValue::AttributeValueEnum& reValueType,
                                                       const CXString& krcsText,
                                                       SourceOfTranslatorDataEnum eSource) const;
  static void GetIntegerNameValuePairs(XmlDomNode& roElement, NameValuePairs& rvPairs);
  static void GetQtsyRangeOfIntegerValues(XmlDomNode& roElement, CXString& rcsLower, CXString& rcsUpper);
  static void GetQtsyResolutionValues(XmlDomNode& roElement, CXString& rcsCrossFeed, CXString& rcsFeedDirection,
                                      CXString& rcsUnits);
};
