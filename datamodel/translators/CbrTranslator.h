#pragma once
// The restrictions document (CBRs: feature values the device restricts per
// user, application and time of day), as the device sends it in reply to the
// restrictions request. Every attribute stands directly under the root
// `GetPrintContextBasedRestrictionsResponse`; there are no categories, so an
// element without `syntax` is skipped with all it holds. An element name
// that is both a feature and a capability is read as the feature. Export
// writes the restriction settings' top level back in the same form; inserts
// and exception pages are never expanded.
#include "AttributeTranslatorForXml.h"

class HUBMODEL_API CbrTranslator : public AttributeTranslatorForXml {
 public:
  // The filter is taken over by the base; no special-pages services.
  CbrTranslator(OdqUniquePtr<AttributeFilter> apoFilter, IAttributeFilterCreator& roFilterCreator,
                const FeaturePolicies& kroFeaturePolicies, TranslatorUpgradeServices& roUpgradeServices,
                Settings& roSettings);
  ~CbrTranslator() override;

  // AttributeTranslator
  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override;
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kroAttributeId,
                                                  bool fFlag) const override;
  // AttributeTranslatorForXml
  void ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const override;
  void GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const override;
  void GetXmlTemplate(ByteBuffer& roTemplate) const override;
  // Empty restriction settings give the skeleton, byte for byte.
  bool IsTemplateTheEmptyDocument() const override { return true; }
  DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override;
  bool IsDocumentCategory(XmlDomNode& roNode) const override;
  bool AllowEmptyListsToBeExported() const override { return true; }
  bool AllowEmptyStringValuesToBeExported() const override { return false; }
  std::unique_ptr<OrdanDomDocument> CreateOrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                                           bool fEnhanceXmlLegibility) const override;

 private:
  Settings& m_roSettings;
};
