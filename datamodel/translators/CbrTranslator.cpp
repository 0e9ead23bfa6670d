#include "CbrTranslator.h"

#include "AttributeFilter.h"
#include "ByteBuffer.h"
#include "JtkfDomDocument.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SingleSettingsImportState.h"
#include "XmlDomDocument.h"

namespace {

// Two lines joined by LF, no final line end: 230 bytes.
const char kszSkeleton[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" version=\"2.0\" xml:lang=\"en-US\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"> </GetPrintContextBasedRestrictionsResponse>";

}  // namespace

CbrTranslator::CbrTranslator(OdqUniquePtr<AttributeFilter> apoFilter, IAttributeFilterCreator& roFilterCreator,
                             const FeaturePolicies& kroFeaturePolicies, TranslatorUpgradeServices& roUpgradeServices,
                             Settings& roSettings)
    : AttributeTranslatorForXml(std::move(apoFilter), roFilterCreator, kroFeaturePolicies, roUpgradeServices, nullptr,
                                true),
      m_roSettings(roSettings) {}

CbrTranslator::~CbrTranslator() = default;

OdqUniquePtr<ImportState> CbrTranslator::CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) {
  ListValue& roRoot = GetListOfAttributesFromSettings(m_roSettings);
  return OdqUniquePtr<ImportState>(
      new SingleSettingsImportState(this, std::move(apoFilter), m_roSettings, roRoot, roRoot));
}

SettingIdentifier CbrTranslator::GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                               const AttributeId& kroAttributeId, bool fFlag) const {
  return m_roSettings.GetUpdatedContextForAttribute(kroParentSettingIdWithContext, kroAttributeId, fFlag);
}

void CbrTranslator::ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const {
  ExportAttributeList(m_roSettings, GetListOfAttributesFromSettings(m_roSettings), GetAttributeFilter(),
                      SettingIdentifier(), roWriter, roRoot, E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS,
                      E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, true, true);
}

void CbrTranslator::GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const {
  rfValidate = false;
  rcsDtdPath = CXString();
}

void CbrTranslator::GetXmlTemplate(ByteBuffer& roTemplate) const {
  roTemplate.setWithLpbyte(reinterpret_cast<const BYTE*>(kszSkeleton), sizeof(kszSkeleton) - 1);
}

DriverVersionAttributes::KindOfDriverDataEnum CbrTranslator::GetKindOfDriverData() const {
  return DriverVersionAttributes::KODD_CBRS;
}

bool CbrTranslator::IsDocumentCategory(XmlDomNode&) const { return false; }

std::unique_ptr<OrdanDomDocument> CbrTranslator::CreateOrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                                                        bool fEnhanceXmlLegibility) const {
  return std::make_unique<JtkfDomDocument>(std::move(apoDocument), fEnhanceXmlLegibility);
}
