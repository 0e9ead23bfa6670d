#pragma once
// The capabilities document ("Dvcf"): what a printer or a driver offers and
// defaults to, in up to five category elements under the root `dvcf`, one
// per destination settings instance (capabilities, factory, supplemental and
// printer defaults, current settings). The contents type fixes which
// categories are written and which destinations are read; each destination
// has its own filter, and only specified settings take part. The device's
// self-describing replies (Kmsf) are read with the contents type EDVCF_KMSF:
// from the root, without categories, tailored by the reply's operation
// (Get-Jobs goes to the current settings only, Get-Printer-Attributes to
// the requested features and capabilities). With the fully-populate policy
// the imported capabilities are completed for every context before any
// default is imported. Failed checks report and the work goes on; only a
// top-level attribute with no category throws (code 26).
#include <cstdint>
#include <vector>

#include "AttributeTranslatorForXml.h"
#include "DvcfDomDocument.h"
#include "ValueId.h"

class DvcfImportState;
class SingleSettingsImportState;

class HUBMODEL_API DvcfTranslator : public AttributeTranslatorForXml {
 public:
  enum DvcfContentsOfInterestEnum : int32_t {
    EDVCF_DRIVER = 1,
    EDVCF_PRINTER = 2,
    EDVCF_PRINTER_STOCKS = 3,
    EDVCF_USER_STOCKS = 4,
    EDVCF_KMSF = 5,
    EDVCF_NO_MORE_ENUMS = 6,
  };
  enum DvcfFullyPopulateOnImportEnum : int32_t {
    EDVCF_FULLY_POPULATE_ON_IMPORT = 20,
    EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT = 21,
    EDVCF_FULLY_NO_MORE_ENUMS = 22,
  };

  // Invalid contents types and policies are reported; construction goes on.
  // The settings instances are, in order: capabilities, factory defaults,
  // supplemental defaults, printer defaults, current settings.
  DvcfTranslator(DvcfContentsOfInterestEnum eContentsType, const std::vector<CXString>& krvcsRequestedAttributes,
                 const ValueId& kroOperationId, DvcfFullyPopulateOnImportEnum ePolicy,
                 TranslatorUpgradeServices& roUpgradeServices, SpecialPagesServices* poSpecialPagesServices,
                 IAttributeFilterCreator& roFilterCreator, const FeaturePolicies& kroFeaturePolicies,
                 Settings& roCapabilities, Settings& roFactoryDefaults, Settings& roSupplementalDefaults,
                 Settings& roPrinterDefaults, Settings& roCurrentSettings);
  ~DvcfTranslator() override;

  // Completes the capabilities destination for every supported context.
  void FullyPopulateCapabilities();

  using AttributeTranslatorForXml::GetDebugDisplayString;
  // The enumerator's name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(DvcfContentsOfInterestEnum eContentsType);
  static CXString GetDebugDisplayStringForFullyPopulatePolicy(DvcfFullyPopulateOnImportEnum ePolicy);

  DvcfContentsOfInterestEnum GetContentsType() const { return m_eDvcfContentsType; }

  // AttributeTransformer
  void ReportImportChanges(ImportState& roImportState) override;
  // AttributeTranslator
  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override;
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kroAttributeId,
                                                  bool fFlag) const override;
  void PrepareDestinationForImport(SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                                   ImportState& roImportState) override;
  // AttributeTranslatorForXml
  void ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const override;
  void GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const override;
  void GetXmlTemplate(ByteBuffer& roTemplate) const override;
  // A document without categories is the skeleton, byte for byte.
  bool IsTemplateTheEmptyDocument() const override { return true; }
  DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override;
  bool IsDocumentCategory(XmlDomNode& roNode) const override;
  bool AllowEmptyListsToBeExported() const override { return true; }
  bool AllowEmptyStringValuesToBeExported() const override { return true; }
  std::unique_ptr<OrdanDomDocument> CreateOrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                                           bool fEnhanceXmlLegibility) const override;
  XmlDomElement& GetParentNode(OrdanDomDocument& roWriter, XmlDomElement& roParent, bool fTopLevel,
                               const AttributeId& kroAttributeId) const override;
  void PrescanDomTreeToTailorImport(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                    const DriverVersionAttributes& kroVersion, ImportState& roState) override;
  void ImportDomTreeIntoDestinations(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                     const DriverVersionAttributes& kroVersion, SourceOfTranslatorDataEnum eSource,
                                     ImportListOfValuesActionEnum eAction, ImportState& roState) override;

 private:
  // One destination: the category's settings and filter.
  struct Destination {
    OdqUniquePtr<AttributeFilter> m_apoFilter;
    Settings& m_roSettings;
  };

  static DvcfImportState* ToDvcfImportState(ImportState& roState);
  void ExportDestination(DvcfDomDocument& roWriter, XmlDomElement& roRoot, DvcfDomDocument::DvcfCategoryEnum eCategory,
                         QtsyContextConversionBehaviorEnum eConversion, ExpandInsertsAndExceptionsEnum eExpansion,
                         bool fEndOfDocument) const;
  // The operation's note: only Kmsf documents carry these operations.
  void ReportOperationForOtherDocument() const;
  void TryToImportDomTreeIntoAnAttributeList(const CXString& krcsCategory, XmlDomDocument& roDocument,
                                             XmlDomNode& roRoot, const DriverVersionAttributes& kroVersion,
                                             SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                                             SingleSettingsImportState& roState,
                                             QtsyContextConversionBehaviorEnum eConversion, bool fUnspecifyParents,
                                             bool fCategoryRequired);

  DvcfContentsOfInterestEnum m_eDvcfContentsType;
  std::vector<CXString> m_vcsRequestedAttributes;
  ValueId m_oOperationId;
  DvcfFullyPopulateOnImportEnum m_eFullyPopulateOnImportPolicy;
  Destination m_aoDestinations[5];
};
