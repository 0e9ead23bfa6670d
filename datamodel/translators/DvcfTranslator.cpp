/*
 * Builds the translator and writes its settings instances out as XML. The constructor pairs five
 * filters with five settings instances, and the order of that array ties the rest together: export
 * turns a category into an index by subtraction, and import walks the same array.
 * ExportToDomDocument picks the destinations for the contents type and hands each to
 * ExportDestination, which marks its category active in the document before writing. GetParentNode
 * reads that mark back to place a top-level attribute, so the document carries state between the
 * two.
 */
#include "DvcfTranslator.h"

#include <typeinfo>

#include "AttributeFilter.h"
#include "ByteBuffer.h"
#include "CapabilitiesTransformer.h"
#include "CustomAttributeFilter.h"
#include "DvcfImportState.h"
#include "ExecutionContextBase.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "GetJobsAttributeFilter.h"
#include "IAttributeFilterCreator.h"
#include "IListOfFeaturesNotifier.h"
#include "JtkfParseException.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "SettingId.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"
#include "TranslatorUpgradeServices.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

namespace DM = DataModelIds;

// One line of 103 bytes, no line end; the root holds a single blank.
const char kszDvcfSkeleton[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<dvcf qtsy-version=\"2.07\" version=\"3.0\" xml:lang=\"en-US\"> </dvcf>";

// Indexes into m_aoDestinations. The order has to match both the initializer list in the
// constructor and the order of the category enumerators, because the two are converted into each
// other by plain arithmetic.
enum DestinationIndex : int { kCapabilities = 0, kFactory, kSupplemental, kPrinter, kCurrent, kDestinationCount };

// Relies on the five category enumerators being consecutive, starting with
// DCC_CAPABILITIES_ATTRIBUTES. kPrinter (3), for example, gives the enumerator three after it.
// ExportDestination does the reverse subtraction.
DvcfDomDocument::DvcfCategoryEnum CategoryOf(int iDestination) {
  return static_cast<DvcfDomDocument::DvcfCategoryEnum>(iDestination + DvcfDomDocument::DCC_CAPABILITIES_ATTRIBUTES);
}

// Half-open range: 1 (EDVCF_DRIVER) to 5 (EDVCF_KMSF) pass, while 0 and the end marker 6 fail. A
// new contents type has to go in before the end marker to be accepted.
bool IsValidContentsType(int32_t eType) {
  return eType >= DvcfTranslator::EDVCF_DRIVER && eType < DvcfTranslator::EDVCF_NO_MORE_ENUMS;
}

}  // namespace

// The settings are held by reference and must outlive the translator, while the filters are owned
// by it. The filter given to the base class is separate from the five destination filters: export
// and import both take theirs from m_aoDestinations. The three kinds of defaults use the same
// feature group but get a filter object each.
DvcfTranslator::DvcfTranslator(DvcfContentsOfInterestEnum eContentsType,
                               const std::vector<CXString>& krvcsRequestedAttributes, const ValueId& kroOperationId,
                               DvcfFullyPopulateOnImportEnum ePolicy, TranslatorUpgradeServices& roUpgradeServices,
                               SpecialPagesServices* poSpecialPagesServices, IAttributeFilterCreator& roFilterCreator,
                               const FeaturePolicies& kroFeaturePolicies, Settings& roCapabilities,
                               Settings& roFactoryDefaults, Settings& roSupplementalDefaults,
                               Settings& roPrinterDefaults, Settings& roCurrentSettings)
    : AttributeTranslatorForXml(
          roFilterCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE),
          roFilterCreator, kroFeaturePolicies, roUpgradeServices, poSpecialPagesServices, false),
      m_eDvcfContentsType(eContentsType),
      m_vcsRequestedAttributes(krvcsRequestedAttributes),
      m_oOperationId(kroOperationId),
      m_eFullyPopulateOnImportPolicy(ePolicy),
      m_aoDestinations{
          {roFilterCreator.CreateAttributeFilter(DM::FPE_DEVCAP_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                 DM::IOEFE_INCLUSIVE),
           roCapabilities},
          {roFilterCreator.CreateAttributeFilter(DM::FPE_DEVDEFAULTS_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                 DM::IOEFE_INCLUSIVE),
           roFactoryDefaults},
          {roFilterCreator.CreateAttributeFilter(DM::FPE_DEVDEFAULTS_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                 DM::IOEFE_INCLUSIVE),
           roSupplementalDefaults},
          {roFilterCreator.CreateAttributeFilter(DM::FPE_DEVDEFAULTS_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                 DM::IOEFE_INCLUSIVE),
           roPrinterDefaults},
          {roFilterCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE),
           roCurrentSettings}} {
  if (!IsValidContentsType(eContentsType))
    X_ASSERT(false, u"Invalid DvcfContentsOfInterestEnumType enum value supplied on constructor: %ld (0x%lx)",
             static_cast<LONG>(eContentsType), static_cast<LONG>(eContentsType));
  // The end marker 22 is reported too. Any value other than EDVCF_FULLY_POPULATE_ON_IMPORT then
  // behaves like "do not populate", since the import tests for equality with that one value.
  if (ePolicy != EDVCF_FULLY_POPULATE_ON_IMPORT && ePolicy != EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT)
    X_ASSERT(false, u"Invalid DvcfFullyPopulateOnImportEnumType enum value supplied on constructor: %ld (0x%lx)",
             static_cast<LONG>(ePolicy), static_cast<LONG>(ePolicy));
  // Stock documents use just the current settings, so the all-features filter built above is
  // swapped for the matching stock list. This must come before the loop below, or the new filter
  // would miss the policy set there.
  if (eContentsType == EDVCF_PRINTER_STOCKS || eContentsType == EDVCF_USER_STOCKS)
    m_aoDestinations[kCurrent].m_apoFilter = roFilterCreator.CreateAttributeFilter(
        eContentsType == EDVCF_PRINTER_STOCKS ? DM::FPE_PRINTER_STOCK_LIST_FEATURES : DM::FPE_USER_STOCK_LIST_FEATURES,
        DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE);
  // Set on the translator's own filters, so the clones made by CreateImportState start from it.
  // Filters that the prescan builds later do not pass through here and get the same policy where
  // they are made.
  for (Destination& ro : m_aoDestinations) ro.m_apoFilter->m_eUnspecifiedAttributePolicy = AttributeFilter::E_ALLOW_ONLY_SPECIFIED;
}

DvcfTranslator::~DvcfTranslator() = default;

// Works directly on the capabilities settings given to the constructor, not on an import state.
// During an import it is called once the capabilities have been read and before the first default
// is.
void DvcfTranslator::FullyPopulateCapabilities() {
  ExecutionContextLifetime oContext(
      TranslatorContext(u"DvcfTranslator::FullyPopulateCapabilities", CXString(u"DvcfTranslator::FullyPopulateCapabilities")));
  CapabilitiesTransformer(GetFeaturePolicies(), m_aoDestinations[kCapabilities].m_roSettings).FullyPopulateCapabilities();
}

CXString DvcfTranslator::GetDebugDisplayString(DvcfContentsOfInterestEnum eContentsType) {
  switch (eContentsType) {
    case EDVCF_DRIVER:
      return CXString(u"EDVCF_DRIVER");
    case EDVCF_PRINTER:
      return CXString(u"EDVCF_PRINTER");
    case EDVCF_PRINTER_STOCKS:
      return CXString(u"EDVCF_PRINTER_STOCKS");
    case EDVCF_USER_STOCKS:
      return CXString(u"EDVCF_USER_STOCKS");
    case EDVCF_KMSF:
      return CXString(u"EDVCF_KMSF");
    // The end marker and any number cast to the enum land here and leave the switch for the report
    // below.
    default:
      break;
  }
  X_UNREACHABLE(u"Unrecognized DvcfContentsOfInterestEnumType value of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayString() with a recently added enum value.",
                static_cast<LONG>(eContentsType), static_cast<LONG>(eContentsType));
  return CXString(u"UNKNOWN!");
}

CXString DvcfTranslator::GetDebugDisplayStringForFullyPopulatePolicy(DvcfFullyPopulateOnImportEnum ePolicy) {
  if (ePolicy == EDVCF_FULLY_POPULATE_ON_IMPORT) return CXString(u"EDVCF_FULLY_POPULATE_ON_IMPORT");
  if (ePolicy == EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT) return CXString(u"EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT");
  X_UNREACHABLE(u"Unrecognized DvcfFullyPopulateOnImportEnumType value of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayStringForFullyPopulatePolicy() with a recently added enum value.",
                static_cast<LONG>(ePolicy), static_cast<LONG>(ePolicy));
  return CXString(u"UNKNOWN!");
}

// ---- export ---------------------------------------------------------------

void DvcfTranslator::ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const {
  const CXString csContents = GetDebugDisplayString(m_eDvcfContentsType);
  ExecutionContextLifetime oContext(TranslatorContext(
      u"DvcfTranslator::ExportToDomDocument",
      CXString::FormatString(u"ExportToDomDocument() type %s with policy of %s", csContents.GetLpcwstr(),
                             GetDebugDisplayStringForFullyPopulatePolicy(m_eFullyPopulateOnImportPolicy).GetLpcwstr())));
  // The base interface passes the general document type, but the active category exists in
  // DvcfDomDocument. Documents made by CreateOrdanDomDocument satisfy the cast; for any other
  // nothing is written.
  auto* poWriter = dynamic_cast<DvcfDomDocument*>(&roWriter);
  if (poWriter == nullptr) {
    X_ASSERT(0 != poWriter,
             u"Expecting an DvcfDomDocument object to be passed to this method. Instead, we received %s.",
             CXString(typeid(roWriter).name()).GetLpcwstr());
    return;
  }
  const DvcfContentsOfInterestEnum eType = m_eDvcfContentsType;
  // A report, not a refusal: the export goes on and writes capabilities followed by current
  // settings.
  if (eType == EDVCF_KMSF)
    X_ASSERT(false,
             u"The DVCF Contents type is EDVCF_KMSF. This content type is typically only used when importing. "
             u"However, we're exporting now. This method will export from Capabilities and Current Settings, which "
             u"may not be what you want. Talk to Selvo if you see this message.");
  // In all three of these types another destination follows, so the end-of-document flag is false
  // here. The last call for each type passes true: supplemental defaults for a driver, printer
  // defaults for a printer, current settings for stocks and Kmsf.
  if (eType == EDVCF_DRIVER || eType == EDVCF_PRINTER || eType == EDVCF_KMSF) {
    ExecutionContextLifetime oInner(TranslatorContext(
        u"DvcfTranslator::ExportToDomDocument",
        CXString::FormatString(u"Capabilities Export of type %s", csContents.GetLpcwstr())));
    ExportDestination(*poWriter, roRoot, DvcfDomDocument::DCC_CAPABILITIES_ATTRIBUTES,
                      E_ALLOW_ONLY_XXX_ON_IMPORT_AND_ONLY_XXX_CONTEXT_ON_EXPORT,
                      E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, false);
  }
  if (eType == EDVCF_DRIVER) {
    {
      // The extra braces end this context before the one for the supplemental defaults begins, so
      // the two do not nest.
      ExecutionContextLifetime oInner(
          TranslatorContext(u"DvcfTranslator::ExportToDomDocument", CXString(u"Factory Defaults Export")));
      ExportDestination(*poWriter, roRoot, DvcfDomDocument::DCC_DEFAULT_SETTINGS_ATTRIBUTES,
                        E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, false);
    }
    ExecutionContextLifetime oInner(
        TranslatorContext(u"DvcfTranslator::ExportToDomDocument", CXString(u"Supplemental Defaults Export")));
    // Last destination of a driver document, hence the true flag. A destination added after it
    // would have to take that flag over.
    ExportDestination(*poWriter, roRoot, DvcfDomDocument::DCC_SUPPLEMENTAL_DEFAULT_SETTINGS_ATTRIBUTES,
                      E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, true);
  }
  if (eType == EDVCF_PRINTER) {
    ExecutionContextLifetime oInner(
        TranslatorContext(u"DvcfTranslator::ExportToDomDocument", CXString(u"Printer Defaults Export")));
    ExportDestination(*poWriter, roRoot, DvcfDomDocument::DCC_PRINTER_DEFAULTS_SETTINGS_ATTRIBUTES,
                      E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS, true);
  }
  // For the two stock types this is the whole document. For Kmsf it follows the capabilities
  // written above.
  if (eType == EDVCF_PRINTER_STOCKS || eType == EDVCF_USER_STOCKS || eType == EDVCF_KMSF) {
    ExecutionContextLifetime oInner(TranslatorContext(
        u"DvcfTranslator::ExportToDomDocument",
        CXString::FormatString(u"Stocks Export of type %s", csContents.GetLpcwstr())));
    ExportDestination(*poWriter, roRoot, DvcfDomDocument::DCC_CURRENT_SETTINGS_ATTRIBUTES,
                      E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, true);
  }
}

void DvcfTranslator::ExportDestination(DvcfDomDocument& roWriter, XmlDomElement& roRoot,
                                       DvcfDomDocument::DvcfCategoryEnum eCategory,
                                       QtsyContextConversionBehaviorEnum eConversion,
                                       ExpandInsertsAndExceptionsEnum eExpansion, bool fEndOfDocument) const {
  // Reverse of CategoryOf. The index is not checked, so the category must be one of the five that
  // belong to a destination.
  const Destination& kro = m_aoDestinations[eCategory - DvcfDomDocument::DCC_CAPABILITIES_ATTRIBUTES];
  // Has to precede the export of the list: GetParentNode reads this value to choose the element,
  // and a stale one would put these attributes under the previous destination's category.
  roWriter.SetActiveSpecialCategory(eCategory);
  ExportAttributeList(kro.m_roSettings, GetListOfAttributesFromSettings(kro.m_roSettings), *kro.m_apoFilter,
                      SettingIdentifier(), roWriter, roRoot, eConversion, eExpansion, true, fEndOfDocument);
}

// Validation is switched off, so the path is cleared rather than left at whatever the caller had
// in it.
void DvcfTranslator::GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const {
  rfValidate = false;
  rcsDtdPath = CXString();
}

void DvcfTranslator::GetXmlTemplate(ByteBuffer& roTemplate) const {
  // The size of the array counts the terminating zero, so 104 minus 1 gives the 103 bytes of text.
  // A terminator left in would become part of the XML.
  roTemplate.setWithLpbyte(reinterpret_cast<const BYTE*>(kszDvcfSkeleton), sizeof(kszDvcfSkeleton) - 1);
}

// The same answer for every contents type. The import also uses it as the key under which it
// stores the document's version attributes.
DriverVersionAttributes::KindOfDriverDataEnum DvcfTranslator::GetKindOfDriverData() const {
  return DriverVersionAttributes::KODD_DVCF_KMSF;
}

// Trims a copy of the name, so the node is unchanged, and compares it with the names of all five
// categories, whatever the contents type uses.
bool DvcfTranslator::IsDocumentCategory(XmlDomNode& roNode) const {
  CXString csName = roNode.getNodeName();
  csName.TrimLeft();
  csName.TrimRight();
  for (int i = 0; i < kDestinationCount; ++i)
    if (csName.Compare(DvcfDomDocument::GetCategoryElementName(CategoryOf(i))) == 0) return true;
  return false;
}

// Ownership of the XML document moves into the returned wrapper. ExportToDomDocument and
// GetParentNode depend on this exact type.
std::unique_ptr<OrdanDomDocument> DvcfTranslator::CreateOrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                                                         bool fEnhanceXmlLegibility) const {
  return std::make_unique<DvcfDomDocument>(std::move(apoDocument), fEnhanceXmlLegibility);
}

XmlDomElement& DvcfTranslator::GetParentNode(OrdanDomDocument& roWriter, XmlDomElement& roParent, bool fTopLevel,
                                             const AttributeId& kroAttributeId) const {
  // Nested attributes stay under the parent they were given; the category element is for the top
  // level alone.
  if (!fTopLevel) return roParent;
  auto* poWriter = dynamic_cast<DvcfDomDocument*>(&roWriter);
  if (poWriter == nullptr) {
    X_ASSERT(0 != poWriter,
             u"Expecting an DvcfDomDocument object to be passed to this method. Instead, we received %s.",
             CXString(typeid(roWriter).name()).GetLpcwstr());
    return roParent;
  }
  const char16_t* kpszCategory = DvcfDomDocument::GetCategoryElementName(poWriter->GetActiveSpecialCategory());
  // An active category without an element name leaves a top-level attribute nowhere to go, so this
  // throws instead of returning the parent as the failed cast above does.
  if (kpszCategory == nullptr)
    X_THROW_JTKF(JtkfParseException::NO_CATEGORY_FOR_DVCF_ATTRIBUTE,
                 u"No DVCF category for %s! Maybe you need to update the DvcfTranslator::GetParentNode() method.",
                 kroAttributeId.GetDumpDisplayString(true).GetLpcwstr());
  return roWriter.GetSpecialCategoryNode(roParent, CXString(kpszCategory), 1);
}

SettingIdentifier DvcfTranslator::GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                                const AttributeId& kroAttributeId, bool fFlag) const {
  // Asks the current settings whichever destination is being worked on.
  return m_aoDestinations[kCurrent].m_roSettings.GetUpdatedContextForAttribute(kroParentSettingIdWithContext,
                                                                               kroAttributeId, fFlag);
}
