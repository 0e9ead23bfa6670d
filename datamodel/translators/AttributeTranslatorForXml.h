#pragma once
// The base of the translators that write and read settings as XML documents
// (the job ticket, the capabilities and the restrictions documents). This
// half writes: from the document translator's template it fills a DOM
// document with one element per attribute (the `syntax` attribute, then
// `xml:space` for texts and names; a text value, or children for lists,
// ranges and resolutions), in the sibling order of
// SortedXmlOutputAttributeComparator, laid out by the translator's writer
// document, and hands the serialisation out plain or as PJL comment lines.
// An export never changes the settings. It is strict: a failure ends it
// with a JtkfParseException (code 6 for a failure while an attribute is
// written) and the caller's buffer is left as it was. Characters that XML
// 1.0 forbids are dropped from value texts with a failed-check report, so a
// job whose name holds one still gets its document.
//
// The reading half is tolerant: an element whose name, syntax or text the
// model does not know is reported and skipped, and only a document that
// cannot be parsed or has no root element ends the import, with a
// JtkfParseException. An import that throws keeps what it landed: the
// changes made so far are reported first, then the exception passes on.
// Outside data makes run-time values only for features that take them, at
// most kuiMaxRunTimeValuesPerImport in one import (a further keyword is
// reported and skipped), and a value or list that does not fit its
// setting's syntax is skipped.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "AttributeTranslator.h"
#include "AttributeValue.h"
#include "DriverVersionAttributes.h"

class AttributeFilter;
class ByteBuffer;
class ExecutionContextBase;
class ExecutionContextMessage;
class FeaturePolicies;
class IAttributeFilterCreator;
class ListValue;
class OrdanDomDocument;
class OrdanXmlParser;
class QtsySyntax;
class SettingId;
class Settings;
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
  enum ExpandInsertsAndExceptionsEnum : int32_t {
    E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION = 9,
    E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS = 10,
  };
  enum ValidationEnum : int32_t {
    EXML_SUPPRESS_VALIDATION = 1,
    EXML_ALLOW_VALIDATION = 2,
  };

  // What one import of outside data may add to the process-wide values.
  static constexpr uint32_t kuiMaxRunTimeValuesPerImport = 1000;

  ~AttributeTranslatorForXml() override;

  // Appends the document to the buffer; an encoding other than 1 and 2 is
  // reported and gives the plain form.
  void ExportToBuffer(ByteBuffer& roBuffer, XmlEncodingEnum eXmlEncoding, bool fEnhanceXmlLegibility) const;
  // The document as the file's whole content; no file when the export fails.
  void ExportFile(const CXString& krcsPath, XmlEncodingEnum eXmlEncoding, bool fEnhanceXmlLegibility) const;

  // Parses the bytes as a document and imports it into the translator's
  // settings. An empty buffer, or any document without a root element,
  // throws code 25 before the destination is touched.
  void ImportFromBuffer(const ByteBuffer& krbufXml, SourceOfTranslatorDataEnum eSource,
                        ImportListOfValuesActionEnum eAction);
  // The whole file, refused beyond the XML stand-in's document size.
  void ImportFile(const CXString& krcsPath, SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction);
  // The largest document a file import reads.
  static DWORD GetMaximumDocumentSize();

  using AttributeTranslator::GetDebugDisplayString;
  static CXString GetDebugDisplayString(XmlEncodingEnum eXmlEncoding);
  static CXString GetDebugDisplayString(ExpandInsertsAndExceptionsEnum eExpansion);
  static CXString GetDebugDisplayStringForQtsyContextConversionBehavior(
      QtsyContextConversionBehaviorEnum eBehavior);

  // The top-level walk of the document translator.
  virtual void ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const = 0;
  virtual void GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const = 0;
  // The document's starting text.
  virtual void GetXmlTemplate(ByteBuffer& roTemplate) const = 0;
  virtual DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const = 0;
  // An element that only groups attributes.
  virtual bool IsDocumentCategory(XmlDomNode& roNode) const = 0;
  virtual bool AllowEmptyListsToBeExported() const { return true; }
  virtual bool AllowEmptyStringValuesToBeExported() const { return true; }
  virtual std::unique_ptr<OrdanDomDocument> CreateOrdanDomDocument(
      std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility) const = 0;
  // The element that receives an attribute's element; the parent here.
  virtual XmlDomElement& GetParentNode(OrdanDomDocument& roWriter, XmlDomElement& roParent, bool fTopLevel,
                                       const AttributeId& kroAttributeId) const;
  // Run before the destination is prepared; nothing here.
  virtual void PrescanDomTreeToTailorImport(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                            const DriverVersionAttributes& kroVersion, ImportState& roState);
  virtual void ImportDomTreeIntoDestinations(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                             const DriverVersionAttributes& kroVersion,
                                             SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                                             ImportState& roState);
  // Whether an export that adds no element to the root gives the
  // template's bytes as they are (a serialised DOM would lose the root's
  // blank text and break the line after the declaration); false here.
  // Last, so that the slots before it keep their order.
  virtual bool IsTemplateTheEmptyDocument() const { return false; }

  // The text as XML 1.0 allows it: control characters but TAB, CR and LF,
  // unpaired surrogates, U+FFFE and U+FFFF dropped; reported when any was.
  static CXString RemoveCharactersForbiddenInXml(const CXString& krcsText);

 protected:
  AttributeTranslatorForXml(OdqUniquePtr<AttributeFilter> apoFilter, IAttributeFilterCreator& roFilterCreator,
                            const FeaturePolicies& kroFeaturePolicies,
                            TranslatorUpgradeServices& roUpgradeServices,
                            SpecialPagesServices* poSpecialPagesServices, bool fFeaturesFirst);

  // Writes the attributes of one list as children of the parent.
  void ExportAttributeList(const Settings& kroSettings, const ListValue& kroList,
                           const AttributeFilter& kroFilter, const SettingIdentifier& kroListId,
                           OrdanDomDocument& roWriter, XmlDomElement& roParent,
                           QtsyContextConversionBehaviorEnum eConversion,
                           ExpandInsertsAndExceptionsEnum eExpansion, bool fTopLevel,
                           bool fEndOfDocument) const;
  // The element of one attribute with its `syntax` (given back in
  // roSyntax) and `xml:space`.
  std::unique_ptr<XmlDomElement> CreateElementNodeForAttribute(XmlDomDocument& roDocument,
                                                               const AttributeId& kroAttributeId,
                                                               const SettingId& kroSetting,
                                                               const AttributeValue& kroValue,
                                                               QtsySyntax& roSyntax) const;
  // Failures while the parser is set up leave as code 22.
  std::unique_ptr<OrdanXmlParser> CreateParser(ValidationEnum eValidation) const;
  // The DOM document of the derived translator's template (kept in roTemplate), as the parser read it.
  std::unique_ptr<XmlDomDocument> CreateInitialDomDocument(OrdanXmlParser& roParser, ByteBuffer& roTemplate) const;
  // A step to run: refers to the caller's callable (which outlives the
  // call), so running a step per attribute allocates nothing.
  class StepRef {
   public:
    template <class F>
      requires(!std::is_same_v<std::remove_cvref_t<F>, StepRef>)
    StepRef(F&& rfnStep)
        : m_pvStep(const_cast<void*>(static_cast<const void*>(&rfnStep))),
          m_pfnRun([](void* pv) { (*static_cast<std::remove_reference_t<F>*>(pv))(); }) {}
    void operator()() const { m_pfnRun(m_pvStep); }

   private:
    void* m_pvStep;
    void (*m_pfnRun)(void*);
  };
  // Runs a step; what fails in it leaves as a JtkfParseException of that
  // code (one already of that class passes unchanged), but for memory that
  // ran out, which leaves as std::bad_alloc.
  static void ConvertingFailures(int32_t eCode, StepRef fnStep);
  // "syntax" and "xml:space", which every element carries or is asked for.
  static const CXString& SyntaxAttributeName();
  static const CXString& SpaceAttributeName();
  // A text read from the document without white space at either end; most
  // have none, and they come back without a scan or a copy.
  static CXString TrimmedText(const CXString& krcsText);
  // The execution context of one translator operation, for the reports.
  static std::unique_ptr<ExecutionContextBase> TranslatorContext(const char16_t* kpszMethod, const CXString& krcsText);
  static std::unique_ptr<ExecutionContextBase> TranslatorContext(
      const char16_t* kpszMethod, std::shared_ptr<const ExecutionContextMessage> shpoText);

  // Imports the element children of roParentElement into roDestination, the
  // list of setting kroListId.
  void ImportDomTree(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                     ImportListOfValuesActionEnum eAction, QtsyContextConversionBehaviorEnum eBehavior,
                     SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                     XmlDomDocument& roDocument, XmlDomNode& roParentElement, bool fParentU, bool fV, bool fTracking,
                     ListValue& roDestination);

  IAttributeFilterCreator& GetFilterCreator() const { return m_roFilterCreator; }
  const FeaturePolicies& GetFeaturePolicies() const { return m_kroFeaturePolicies; }
  TranslatorUpgradeServices& GetUpgradeServices() const { return m_roUpgradeServices; }
  SpecialPagesServices* GetSpecialPagesServices() const { return m_poSpecialPagesServices; }
  bool IsFeaturesFirst() const { return m_fFeaturesFirst; }
  // The cap of run-time values one import of outside data makes.
  virtual uint32_t GetMaxRunTimeValuesPerImport() const { return kuiMaxRunTimeValuesPerImport; }

 private:
  void ExportAttributeInstance(const Settings& kroSettings, const Attribute& kroAttribute,
                               const AttributeFilter& kroFilter, const SettingIdentifier& kroParentId,
                               OrdanDomDocument& roWriter, XmlDomElement& roParent,
                               QtsyContextConversionBehaviorEnum eConversion,
                               ExpandInsertsAndExceptionsEnum eExpansion, bool fTopLevel,
                               bool fEndOfDocument) const;
  // Writes (and returns true) E's content for a value that is not a list.
  bool AddSimpleValueContent(const Attribute& kroAttribute, const AttributeFilter& kroFilter,
                             const SettingIdentifier& kroParentId, const SettingIdentifier& kroChildId,
                             OrdanDomDocument& roWriter, XmlDomElement& roElement,
                             const QtsySyntax& kroSyntax) const;
  void ExportExceptionsOrInserts(const Settings& kroSettings, const ListValue& kroList,
                                 const AttributeFilter& kroFilter, const SettingIdentifier& kroListId,
                                 int32_t eOrder, OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                 QtsyContextConversionBehaviorEnum eConversion, bool fTopLevel,
                                 bool fEndOfDocument) const;
  std::unique_ptr<XmlDomElement> ConvertToElementNode(XmlDomDocument& roDocument,
                                                      const AttributeId& kroAttributeId) const;
  static QtsySyntax ConvertToQtsySyntax(const AttributeValue& kroValue, const SettingId& kroSetting);
  static void CreateAndAddSimpleElement(OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                        const CXString& krcsName, const QtsySyntax& kroSyntax,
                                        const CXString& krcsText);
  static void CreateAndAddRangeElements(OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                        const CXString& krcsLower, const CXString& krcsUpper);
  static void CreateAndAddResolutionElements(OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                             const AttributeValue& kroResolution);

  typedef std::vector<std::pair<CXString, CXString>> NameValuePairs;

  void ReportChangesOfFailedImport(ImportState& roState);
  void ImportDomNodeInstance(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                             ImportListOfValuesActionEnum eAction, QtsyContextConversionBehaviorEnum eBehavior,
                             SingleSettingsImportState& roState, const SettingIdentifier& kroParentId,
                             XmlDomDocument& roDocument, XmlDomNode& roElement, XmlDomNode& roSyntaxAttribute,
                             bool fU, bool fV, bool fTracking, unsigned int uiChildCount,
                             unsigned int uiDestinationCount, ListValue& roDestination);
  OdqUniquePtr<DriverVersionAttributes> CollectVersionInformationFromDomTree(SourceOfTranslatorDataEnum eSource,
                                                                             XmlDomDocument& roDocument,
                                                                             XmlDomNode& roRoot);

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

  IAttributeFilterCreator& m_roFilterCreator;
  const FeaturePolicies& m_kroFeaturePolicies;
  TranslatorUpgradeServices& m_roUpgradeServices;
  SpecialPagesServices* m_poSpecialPagesServices;
  bool m_fFeaturesFirst;
  // Run-time values the current import of outside data made.
  mutable uint32_t m_uiRunTimeValuesMade = 0;
};
