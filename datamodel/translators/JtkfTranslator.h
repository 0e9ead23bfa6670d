#pragma once
// The job ticket ("Jtkf"): the XML document that carries the job-level
// settings of one print job to the printer, and the job-ticket files of the
// user interface. It supplies the skeleton (declaration, DOCTYPE and the
// root `jtkf` with its three attributes), the top-level group each job-level
// attribute belongs to (as the printer's DTD assigns it), the tab-indented
// writer document and the import state; the base does the rest. Client
// defaults (features the capabilities list inside
// "client-default-attributes-col") go into that collection under
// "job-template-attributes" when the capabilities support it. A top-level
// feature with no group throws JtkfParseException code 7 and the export
// leaves nothing behind.
#include <cstdint>

#include "AttributeTranslatorForXml.h"
#include "OdqSharedPtr.h"

class ICapabilitiesIntegrator;
class SharedFeatureIdIndexedSets;

class HUBMODEL_API JtkfTranslator : public AttributeTranslatorForXml {
 public:
  enum eJtkfCategory : int32_t {
    E_JTKF_CATEGORY_NONE = 1,
    E_JTKF_CATEGORY_JOB_TEMPLATE = 2,
    E_JTKF_CATEGORY_OPERATION = 3,
  };

  // The capabilities are asked once, here.
  JtkfTranslator(ICapabilitiesIntegrator& roCapabilities, IAttributeFilterCreator& roFilterCreator,
                 const FeaturePolicies& kroFeaturePolicies, TranslatorUpgradeServices& roUpgradeServices,
                 SpecialPagesServices* poSpecialPagesServices, const CXString& krcsDataFilesRootPath,
                 OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings);
  ~JtkfTranslator() override;

  // Exact, case-sensitive; a name not in the table has no group.
  eJtkfCategory GetJTKFCategory(const CXString& krcsName) const;
  // How many distinct names the table puts in a group.
  static unsigned int GetNumberOfNamesInCategory(eJtkfCategory eCategory);
  // The data-files root, "DTDs" and a backslash.
  CXString GetDtdPath() const { return m_oDtdFolder; }
  Settings& GetSettings() { return m_roSettings; }
  const Settings& GetSettings() const { return m_roSettings; }
  bool AreClientDefaultsSupported() const { return m_fClientDefaultsSupported; }

  // AttributeTranslator
  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override;
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kroAttributeId,
                                                  bool fFlag) const override;
  // AttributeTranslatorForXml
  void ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const override;
  void GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const override;
  void GetXmlTemplate(ByteBuffer& roTemplate) const override;
  DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override;
  bool IsDocumentCategory(XmlDomNode& roNode) const override;
  bool AllowEmptyListsToBeExported() const override { return false; }
  bool AllowEmptyStringValuesToBeExported() const override { return false; }
  std::unique_ptr<OrdanDomDocument> CreateOrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                                           bool fEnhanceXmlLegibility) const override;
  XmlDomElement& GetParentNode(OrdanDomDocument& roWriter, XmlDomElement& roParent, bool fTopLevel,
                               const AttributeId& kroAttributeId) const override;

 private:
  CXString m_oDtdFolder;
  Settings& m_roSettings;
  bool m_fClientDefaultsSupported = false;
  OdqSharedPtr<SharedFeatureIdIndexedSets> m_oClientDefaultFeatures;
};
