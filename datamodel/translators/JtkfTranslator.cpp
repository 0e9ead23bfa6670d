/*
 * Translates one Settings object to and from the XML job ticket. The constructor finds out whether
 * the client-default collection is supported, and that result later shapes both the writer
 * document and the placement of attributes. On export, ExportToDomDocument walks the settings from
 * the root, while GetParentNode sorts each top-level feature under its group element with the help
 * of a keyword table. Import works on the same settings through the state made by
 * CreateImportState.
 */
#include "JtkfTranslator.h"

#include <iterator>
#include <string>
#include <string_view>

#include "AttributeFilter.h"
#include "ByteBuffer.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "JtkfDomDocument.h"
#include "JtkfParseException.h"
#include "ListOfAttributes.h"
#include "QtsySyntax.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SingleSettingsImportState.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

namespace DM = DataModelIds;

const char16_t kszClientDefaults[] = u"client-default-attributes-col";
const char16_t kszJobTemplate[] = u"job-template-attributes";
const char16_t kszOperation[] = u"jtkf-operation-attributes";

// The category names as the writer's keys, made once.
const CXString& ClientDefaultsName() {
  static const CXString kcs(kszClientDefaults);
  return kcs;
}
const CXString& JobTemplateName() {
  static const CXString kcs(kszJobTemplate);
  return kcs;
}
const CXString& OperationName() {
  static const CXString kcs(kszOperation);
  return kcs;
}

// Three lines joined by CR LF, no final line end: 146 bytes.
const char kszJtkfSkeleton[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!DOCTYPE jtkf SYSTEM \"jtkf-v02082.dtd\">\r\n"
    "<jtkf version=\"1.0\" qtsy-version=\"2.07\" xml:lang=\"en-US\"></jtkf>";

struct CategoryRow {
  const char16_t* kpszName;
  int32_t iCategory;
};
// The macro turns each entry of the included table into an initializer of a CategoryRow, so it
// must be defined before the include and keep the field order of the struct.
#define ORDAN_JTKF_CATEGORY_ROW(keyword, category) {keyword, category},
const CategoryRow kaoCategoryRows[] = {
#include "JtkfCategoryTable.inc"
};
#undef ORDAN_JTKF_CATEGORY_ROW

// The first of the first uiRows rows that holds the name: a name the table
// held twice answers as its first row. An export asks for a dozen top-level
// names, so the table is walked where it lies (the first character turns
// away nearly every row) rather than copied into a map of its 265 names.
const CategoryRow* FindCategoryRow(std::u16string_view svName, size_t uiRows = std::size(kaoCategoryRows)) {
  for (size_t i = 0; i < uiRows; ++i) {
    const CategoryRow& kro = kaoCategoryRows[i];
    // The empty check guards svName[0], which must not be read on an empty view. An empty name
    // therefore skips this shortcut and is settled by the full comparison below.
    if (!svName.empty() && kro.kpszName[0] != svName[0]) continue;
    if (std::u16string_view(kro.kpszName) == svName) return &kro;
  }
  return nullptr;
}

}  // namespace

JtkfTranslator::JtkfTranslator(ICapabilitiesIntegrator& roCapabilities,
                               IAttributeFilterCreator& roFilterCreator,
                               const FeaturePolicies& kroFeaturePolicies,
                               TranslatorUpgradeServices& roUpgradeServices,
                               SpecialPagesServices* poSpecialPagesServices,
                               const CXString& krcsDataFilesRootPath, OdqUniquePtr<AttributeFilter> apoFilter,
                               Settings& roSettings)
    : AttributeTranslatorForXml(std::move(apoFilter), roFilterCreator, kroFeaturePolicies, roUpgradeServices,
                                poSpecialPagesServices, true),
      m_roSettings(roSettings) {
  m_oDtdFolder = krcsDataFilesRootPath;
  m_oDtdFolder += u"\\DTDs\\";
  const SettingIdentifier oClientDefaults(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL);
  // Leaves before either client-default member is assigned, so work that does not depend on this
  // collection belongs above this line.
  if (!roCapabilities.IsSupported(oClientDefaults, true, true)) return;
  m_fClientDefaultsSupported = true;
  m_oClientDefaultFeatures = roCapabilities.GetSupportedFeatures(oClientDefaults, true);
}

JtkfTranslator::~JtkfTranslator() = default;

// A name without a row yields E_JTKF_CATEGORY_NONE, which GetParentNode turns into an exception
// for a top-level feature.
JtkfTranslator::eJtkfCategory JtkfTranslator::GetJTKFCategory(const CXString& krcsName) const {
  const CategoryRow* kpoRow =
      FindCategoryRow(std::u16string_view(krcsName.GetLpcwstr(), static_cast<size_t>(krcsName.GetLength())));
  return kpoRow == nullptr ? E_JTKF_CATEGORY_NONE : static_cast<eJtkfCategory>(kpoRow->iCategory);
}

unsigned int JtkfTranslator::GetNumberOfNamesInCategory(eJtkfCategory eCategory) {
  unsigned int uiCount = 0;
  // Each name once, as its first row gives it.
  for (size_t i = 0; i < std::size(kaoCategoryRows); ++i) {
    const CategoryRow& kro = kaoCategoryRows[i];
    // Searching only the i rows before this one detects repeats. With the names A, B, A, the third
    // row looks through the first two, finds A and is not counted. A name listed under two
    // categories counts only for the category of its first row.
    if (kro.iCategory == eCategory && FindCategoryRow(kro.kpszName, i) == nullptr) ++uiCount;
  }
  return uiCount;
}

OdqUniquePtr<ImportState> JtkfTranslator::CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) {
  // The root list of the settings serves as both list arguments of the state.
  ListValue& roRoot = GetListOfAttributesFromSettings(m_roSettings);
  return OdqUniquePtr<ImportState>(
      new SingleSettingsImportState(this, std::move(apoFilter), m_roSettings, roRoot, roRoot));
}

SettingIdentifier JtkfTranslator::GetUpdatedContextForAttribute(
    const SettingIdentifier& kroParentSettingIdWithContext, const AttributeId& kroAttributeId,
    bool fFlag) const {
  return m_roSettings.GetUpdatedContextForAttribute(kroParentSettingIdWithContext, kroAttributeId, fFlag);
}

void JtkfTranslator::ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const {
  // The empty SettingIdentifier starts the walk at the root, without any parent context.
  ExportAttributeList(m_roSettings, GetListOfAttributesFromSettings(m_roSettings), GetAttributeFilter(),
                      SettingIdentifier(), roWriter, roRoot, E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS,
                      E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, true, true);
}

void JtkfTranslator::GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const {
  // Validation is declined, yet the path is still filled in. The file name appended below is the
  // one in the DOCTYPE line of kszJtkfSkeleton, so the two have to change together.
  rfValidate = false;
  rcsDtdPath = GetDtdPath();
  rcsDtdPath += u"jtkf-v02082.dtd";
}

void JtkfTranslator::GetXmlTemplate(ByteBuffer& roTemplate) const {
  // The size less one leaves out the terminating null of the literal, which must not end up in the
  // XML text.
  roTemplate.setWithLpbyte(reinterpret_cast<const BYTE*>(kszJtkfSkeleton), sizeof(kszJtkfSkeleton) - 1);
}

DriverVersionAttributes::KindOfDriverDataEnum JtkfTranslator::GetKindOfDriverData() const {
  return DriverVersionAttributes::KODD_JTKF;
}

bool JtkfTranslator::IsDocumentCategory(XmlDomNode& roNode) const {
  const CXString csName = TrimmedText(roNode.getNodeName());
  return csName.Compare(kszOperation) == 0 || csName.Compare(kszJobTemplate) == 0 ||
         csName.Compare(kszClientDefaults) == 0;
}

std::unique_ptr<OrdanDomDocument> JtkfTranslator::CreateOrdanDomDocument(
    std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility) const {
  // Without support for the collection there is no element to prepare, and the writer gets no
  // premade categories.
  if (!m_fClientDefaultsSupported)
    return std::make_unique<JtkfDomDocument>(std::move(apoDocument), fEnhanceXmlLegibility);
  // The collection's element, with its syntax, stands in for a bare category.
  const FeatureId kroFeature(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL);
  QtsySyntax oSyntax(QtsySyntax::EQTSY_KEYWORD);
  const ListOfAttributes oEmpty;
  OrdanDomDocument::PremadeCategoryElements mapPremade;
  // The element is created from the document, so this must happen before apoDocument is moved into
  // the writer below; afterwards the pointer is null.
  mapPremade[CXString(kszClientDefaults)] =
      CreateElementNodeForAttribute(*apoDocument, kroFeature, kroFeature, oEmpty, oSyntax);
  return std::make_unique<JtkfDomDocument>(std::move(apoDocument), fEnhanceXmlLegibility,
                                           std::move(mapPremade));
}

XmlDomElement& JtkfTranslator::GetParentNode(OrdanDomDocument& roWriter, XmlDomElement& roParent,
                                             bool fTopLevel, const AttributeId& kroAttributeId) const {
  // Only top-level features are sorted into groups. Nested attributes, and attributes that are not
  // features, stay under the parent they came with.
  if (!fTopLevel || kroAttributeId.GetAttributeIdType() != AttributeId::AIDTE_FEATURE) return roParent;
  const FeatureId& kroFeature = static_cast<const FeatureId&>(kroAttributeId);
  const CXString& krcsName = kroFeature.GetUniqueName();
  // This test comes before the table lookup, so a supported client-default feature goes into the
  // collection even if the table files it elsewhere, and it needs no row of its own.
  if (m_fClientDefaultsSupported && m_oClientDefaultFeatures &&
      m_oClientDefaultFeatures->IsFeatureIdInAnySet(kroFeature)) {
    // The job template group is fetched first because the client-default element is placed inside
    // it, not beside it.
    XmlDomElement& roTemplate = roWriter.GetSpecialCategoryNode(roParent, JobTemplateName(), 1);
    return roWriter.GetSpecialCategoryNode(roTemplate, ClientDefaultsName(), 2);
  }
  switch (GetJTKFCategory(krcsName)) {
    case E_JTKF_CATEGORY_JOB_TEMPLATE:
      return roWriter.GetSpecialCategoryNode(roParent, JobTemplateName(), 1);
    case E_JTKF_CATEGORY_OPERATION:
      return roWriter.GetSpecialCategoryNode(roParent, OperationName(), 1);
    // Catches names without a row as well as rows whose category is neither of the two above.
    // Failing here keeps an attribute from being written straight under the root, outside any
    // group.
    default:
      X_THROW_JTKF(
          JtkfParseException::NO_CATEGORY_FOR_JTKF_ATTRIBUTE,
          u"There's no JTKF category for the '%s' attribute! This is a case where this job-level attribute "
          u"is participating in the JTKF format, but has NOT been assigned to a top-level JTKF attribute "
          u"group (either job-template-attributes or jtkf-operation-attributes). The translator doesn't "
          u"know where to put '%s'. The category table of the translator must follow the DTD named in the "
          u"job ticket: a new job-level attribute needs a new DTD file and its row in the table.",
          krcsName.GetLpcwstr(), krcsName.GetLpcwstr());
  }
}
