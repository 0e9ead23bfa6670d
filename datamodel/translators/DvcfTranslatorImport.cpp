// The reading half of DvcfTranslator: the state, the prescan that tailors
// the import to a Kmsf reply's operation, and the import of each category
// into its destination.
#include <typeinfo>

#include "AttributeFilter.h"
#include "DataModelIds.h"
#include "CustomAttributeFilter.h"
#include "DvcfImportState.h"
#include "DvcfTranslator.h"
#include "ExecutionContextBase.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "GetJobsAttributeFilter.h"
#include "IAttributeFilterCreator.h"
#include "IListOfFeaturesNotifier.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "SettingId.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"
#include "TranslatorUpgradeServices.h"
#include "XmlDomDocument.h"
#include "XmlDomNode.h"

namespace {

namespace DM = DataModelIds;

// Holds shared pointers, so the requested ids are shared with the list they were sorted from, not
// copied.
typedef std::vector<OdqSharedPtr<SettingId>> SettingIdVector;

// A custom filter of the requested settings, as a Get-Printer-Attributes
// reply is read.
OdqUniquePtr<AttributeFilter> MakeRequestedFilter(IAttributeFilterCreator& roCreator, const SettingIdVector& krvIds) {
  OdqUniquePtr<AttributeFilter> apoFilter =
      roCreator.CreateAttributeFilter(DM::FPE_CUSTOM_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  // The filter comes fresh from the creator, so the policy that the constructor sets on its own
  // filters has to be repeated here.
  apoFilter->m_eUnspecifiedAttributePolicy = AttributeFilter::E_ALLOW_ONLY_SPECIFIED;
  auto* poCustom = dynamic_cast<CustomAttributeFilter*>(apoFilter.get());
  if (poCustom == nullptr) {
    // Reported, and the caller still gets a filter with the policy above, but without the
    // requested ids.
    X_VERIFY(0 != poCustom);
    return apoFilter;
  }
  // Import and export get the same ids and options, so the filter treats both directions alike.
  poCustom->SetImportFilterSettings(krvIds, CustomAttributeFilter::E_FILTER_FIRST_SETTING, true, 0, true);
  poCustom->SetExportFilterSettings(krvIds, CustomAttributeFilter::E_FILTER_FIRST_SETTING, true, 0, true);
  return apoFilter;
}

// A Kmsf reply whose operation tailors nothing cannot say what it answers: a
// replace over every destination would take every capability and setting it
// does not name, so it lands nowhere.
void ImportNothingOfAKmsfReply(DvcfImportState& roState) {
  // Clearing the flags is enough: preparation, import and the change report each test them and
  // skip the destination. The five states stay owned and in place.
  roState.m_fImportCapabilities = roState.m_fImportFactoryDefaults = false;
  roState.m_fImportSupplementalDefaults = roState.m_fImportPrinterDefaults = false;
  roState.m_fImportCurrentSettings = false;
}

// Called for an id that fits none of the kinds an operation accepts. The id is left out of the
// filter and the loop goes on with the next one.
void ReportUnexpectedRequestedId(const AttributeId& kroId) {
  X_UNREACHABLE(u"Unexpected type of AttributeId in the list of requested attributes: %s",
                kroId.GetDumpDisplayString(true).GetLpcwstr());
}

}  // namespace

// Null after a report when the state is of another type. The four callers return at once in that
// case, so nothing is tailored, prepared, imported or reported.
DvcfImportState* DvcfTranslator::ToDvcfImportState(ImportState& roState) {
  auto* poState = dynamic_cast<DvcfImportState*>(&roState);
  if (poState == nullptr)
    X_VERIFY(0 != poState, u"Expecting a DvcfImportState object to be passed to this method. Instead, we received %s.",
             roState.GetClassName().GetLpcwstr());
  return poState;
}

// Builds a state for all five destinations, even those switched off, because the prescan may still
// enable one. Which destinations take part is decided by the flags set further down.
OdqUniquePtr<ImportState> DvcfTranslator::CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) {
  OdqUniquePtr<SingleSettingsImportState> aapoStates[5];
  for (int i = 0; i < 5; ++i) {
    Settings& roSettings = m_aoDestinations[i].m_roSettings;
    ListValue& roRoot = GetListOfAttributesFromSettings(roSettings);
    // Each state gets its own clone of the filter. The prescan can therefore replace a state's
    // filter for one import while the translator's own, which export uses, stays as it was.
    aapoStates[i].reset(
        new SingleSettingsImportState(this, m_aoDestinations[i].m_apoFilter->Clone(), roSettings, roRoot, roRoot));
  }
  // The order of the moves is the destination order and must match the constructor of
  // DvcfImportState. The array elements are given up here.
  auto* poState = new DvcfImportState(std::move(aapoStates[0]), std::move(aapoStates[1]), std::move(aapoStates[2]),
                                      std::move(aapoStates[3]), std::move(aapoStates[4]));
  // Takes ownership at once; poState stays as a plain pointer for setting the flags, which the
  // base type does not have.
  OdqUniquePtr<ImportState> apoState(poState);
  bool fReportFiltered = true;
  // The flags all start true, so each case clears what its document does not carry. By index, a
  // driver keeps 0, 1 and 2, a printer 0 and 3, stocks 4, and Kmsf 0 and 4. These are the same
  // destinations that ExportToDomDocument writes for each type.
  switch (m_eDvcfContentsType) {
    case EDVCF_DRIVER:
      poState->m_fImportPrinterDefaults = poState->m_fImportCurrentSettings = false;
      break;
    case EDVCF_PRINTER:
      poState->m_fImportFactoryDefaults = poState->m_fImportSupplementalDefaults = false;
      poState->m_fImportCurrentSettings = false;
      break;
    case EDVCF_PRINTER_STOCKS:
    case EDVCF_USER_STOCKS:
      poState->m_fImportCapabilities = poState->m_fImportFactoryDefaults = false;
      poState->m_fImportSupplementalDefaults = poState->m_fImportPrinterDefaults = false;
      break;
    default:
      // Kmsf reaches the default branch on purpose and is not reported; other values are reported
      // and get the same flags.
      if (m_eDvcfContentsType != EDVCF_KMSF)
        X_ASSERT(false,
                 u"Unrecognized DvcfContentsOfInterestEnumType value of %ld (0x%lx). You may need to update "
                 u"CreateImportState() with a recently added enum value. Treating it like EDVCF_KMSF for now.",
                 static_cast<LONG>(m_eDvcfContentsType), static_cast<LONG>(m_eDvcfContentsType));
      poState->m_fImportFactoryDefaults = poState->m_fImportSupplementalDefaults = false;
      poState->m_fImportPrinterDefaults = false;
      // Kmsf is the one known type for which filtered features go unreported.
      fReportFiltered = false;
      break;
  }
  // Set on disabled destinations too, so one that is enabled later starts with a defined value.
  // The prescan clears it again wherever it installs a filter of its own.
  for (int i = 0; i < 5; ++i) poState->GetSingleState(i).m_fReportFilteredFeatures = fReportFiltered;
  // The base filter plays no part in the import.
  apoFilter.reset();
  return apoState;
}

// Silent for Kmsf. For other types it reports and returns, and the caller carries on with the
// operation as usual.
void DvcfTranslator::ReportOperationForOtherDocument() const {
  if (m_eDvcfContentsType == EDVCF_KMSF) return;
  X_ASSERT(false,
           u"Only expecting to process this kind of operation for KMSF documents. However, the document type is %s. "
           u"Tell Selvo if you see this message.",
           GetDebugDisplayString(m_eDvcfContentsType).GetLpcwstr());
}

// Narrows the state made by CreateImportState according to the operation. It has to run before
// preparation and import, since both read the flags and filters it changes. The document tree
// itself is not looked at; what counts is the operation and request list from the constructor or
// from the version attributes.
void DvcfTranslator::PrescanDomTreeToTailorImport(XmlDomDocument&, XmlDomNode&,
                                                  const DriverVersionAttributes& kroVersion, ImportState& roState) {
  DvcfImportState* poState = ToDvcfImportState(roState);
  if (poState == nullptr) return;
  ValueId oOperation = m_oOperationId;
  // An operation given to the constructor wins; the document's own is used when none was given.
  if (static_cast<int32_t>(oOperation.GetValueEnum()) == DM::VAL_UNSPECIFIED)
    oOperation = kroVersion.GetOperationId();
  // The same precedence for the request list, but decided separately: the operation may come from
  // the constructor while the list comes from the document, or the other way round.
  const std::vector<CXString>& krvcsRequested =
      m_vcsRequestedAttributes.empty() ? kroVersion.GetRequestedAttributesAsStrings() : m_vcsRequestedAttributes;
  const std::vector<OdqSharedPtr<AttributeId>> kvRequested = DriverVersionAttributes::ProcessRequestedAttributeStringsToGetIds(
      krvcsRequested, kroVersion.GetUnsupportedRequestedAttributesAsStrings());

  const int32_t kiOperation = static_cast<int32_t>(oOperation.GetValueEnum());
  switch (kiOperation) {
    // The ordinary path for driver, printer and stock documents: they need no operation and keep
    // the flags and filters from CreateImportState. Kmsf depends on the operation, so without one
    // every destination is switched off.
    case DM::VAL_UNSPECIFIED:
      if (m_eDvcfContentsType == EDVCF_KMSF) {
        X_ASSERT(false,
                 u"THere's no operation specified for this KMSF document. We count on the document to be "
                 u"self-describing or we can't parse it properly. Tell Selvo if you see this message.");
        if (!krvcsRequested.empty())
          X_ASSERT(false,
                   u"This KMSF document names %lu requested attributes but no operation. The requested attributes "
                   u"are ignored and the document is imported through the ordinary filters.",
                   static_cast<ULONG>(krvcsRequested.size()));
        ImportNothingOfAKmsfReply(*poState);
      }
      return;
    case DM::VAL_OPERATION_CANCEL_JOB:
      X_UNREACHABLE(u"The operation is VAL_OPERATION_CANCEL_JOB. Not expecting to parse Cancel-Job payload data right "
                    u"now. However, it could be valid to do this in order to get the results of the Cancel-Job "
                    u"operation (status-id, for example). Tell Selvo if you see this.");
      ReportOperationForOtherDocument();
      // For another document type the flags are left alone, and the import goes on as if no
      // operation had been named.
      if (m_eDvcfContentsType == EDVCF_KMSF) ImportNothingOfAKmsfReply(*poState);
      return;
    case DM::VAL_OPERATION_GET_CBRS:
      X_UNREACHABLE(u"The operation is VAL_OPERATION_GET_CBRS. Not expecting to parse CBR payload data with this "
                    u"translator. The caller should be using CbrServices, which will utilize the CbrTranslator "
                    u"class. Tell Selvo if you see this.");
      ReportOperationForOtherDocument();
      if (m_eDvcfContentsType == EDVCF_KMSF) ImportNothingOfAKmsfReply(*poState);
      return;
    // Reads a list of jobs. Whatever the contents type had enabled, the outcome is that the
    // current settings alone take part, through a filter built from the requested features.
    case DM::VAL_OPERATIONS_10: {
      ReportOperationForOtherDocument();
      GetJobsAttributeFilter::FeatureIdSet oMembers;
      for (const OdqSharedPtr<AttributeId>& kshpo : kvRequested) {
        // The type is tested first because static_cast does not check it. Capabilities are
        // reported here as unexpected, as they have no place in a job.
        if (kshpo->GetAttributeIdType() == AttributeId::AIDTE_FEATURE)
          oMembers.insert(static_cast<const FeatureId&>(*kshpo));
        else
          ReportUnexpectedRequestedId(*kshpo);
      }
      OdqUniquePtr<AttributeFilter> apoFilter =
          GetFilterCreator().CreateAttributeFilter(DM::FPE_GET_JOBS_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
      apoFilter->m_eUnspecifiedAttributePolicy = AttributeFilter::E_ALLOW_ONLY_SPECIFIED;
      if (auto* poJobs = dynamic_cast<GetJobsAttributeFilter*>(apoFilter.get())) {
        // Let in at job level whether or not it was requested, and for import alone. The requested
        // features go to the member level, for import and export alike.
        poJobs->m_oImportJobLevelFeatures.insert(FeatureId(DM::FEAT_PRINTER_URI));
        poJobs->m_oImportMemberFeatures.insert(oMembers.begin(), oMembers.end());
        poJobs->m_oExportMemberFeatures.insert(oMembers.begin(), oMembers.end());
      } else {
        // The general filter is still installed below, without the requested features.
        X_VERIFY(0 != dynamic_cast<GetJobsAttributeFilter*>(apoFilter.get()));
      }
      // Takes the place of the clone from CreateImportState, for this import only.
      poState->m_apoCurrentSettingsState->m_apoFilter = std::move(apoFilter);
      // Needed because the contents type may have cleared it: a driver document, for example,
      // starts with the current settings off.
      poState->m_fImportCurrentSettings = true;
      poState->m_apoCurrentSettingsState->m_fReportFilteredFeatures = false;
      poState->m_fImportCapabilities = poState->m_fImportFactoryDefaults = false;
      poState->m_fImportSupplementalDefaults = poState->m_fImportPrinterDefaults = false;
      return;
    }
    // Splits the request by kind: features go to the current settings, capabilities to the
    // capabilities. Each side gets a filter of exactly its ids, or is switched off. A request for
    // two features and no capability leaves only the current settings on, with a filter of two
    // ids.
    case DM::VAL_OPERATIONS_11: {
      ReportOperationForOtherDocument();
      SettingIdVector vFeatures;
      SettingIdVector vCapabilities;
      for (const OdqSharedPtr<AttributeId>& kshpo : kvRequested) {
        if (kshpo->GetAttributeIdType() == AttributeId::AIDTE_FEATURE)
          vFeatures.push_back(OdqSharedPtr<SettingId>::StaticCastFrom(kshpo));
        else if (kshpo->GetAttributeIdType() == AttributeId::AIDTE_CAPABILITY)
          vCapabilities.push_back(OdqSharedPtr<SettingId>::StaticCastFrom(kshpo));
        else
          ReportUnexpectedRequestedId(*kshpo);
      }
      // Nothing requested means nothing to read. Leaving the destination on would expose its
      // settings to an import that has no values for them. If both lists are empty, no destination
      // takes part at all.
      if (vFeatures.empty()) {
        poState->m_fImportCurrentSettings = false;
      } else {
        poState->m_apoCurrentSettingsState->m_apoFilter = MakeRequestedFilter(GetFilterCreator(), vFeatures);
        poState->m_fImportCurrentSettings = true;
        poState->m_apoCurrentSettingsState->m_fReportFilteredFeatures = false;
      }
      // Decided independently of the features, so one reply can fill both destinations.
      if (vCapabilities.empty()) {
        poState->m_fImportCapabilities = false;
      } else {
        poState->m_apoCapabilitiesState->m_apoFilter = MakeRequestedFilter(GetFilterCreator(), vCapabilities);
        poState->m_fImportCapabilities = true;
        poState->m_apoCapabilitiesState->m_fReportFilteredFeatures = false;
      }
      // The three kinds of defaults take no part in this operation, whatever the contents type had
      // enabled.
      poState->m_fImportFactoryDefaults = poState->m_fImportSupplementalDefaults = false;
      poState->m_fImportPrinterDefaults = false;
      return;
    }
    default:
      X_UNREACHABLE(u"Unrecognized operation of %ld (0x%lx, %s). Not expecting to process this operation here. Maybe "
                    u"this method needs to be updated. Talk to Selvo if you get this assertion.",
                    static_cast<LONG>(kiOperation), static_cast<LONG>(kiOperation),
                    oOperation.GetDumpDisplayString(true).GetLpcwstr());
      // Same rule as for the operations above that tailor nothing: Kmsf lands nowhere, other
      // documents keep their flags.
      if (m_eDvcfContentsType == EDVCF_KMSF) ImportNothingOfAKmsfReply(*poState);
      return;
  }
}

void DvcfTranslator::PrepareDestinationForImport(SourceOfTranslatorDataEnum eSource,
                                                 ImportListOfValuesActionEnum eAction, ImportState& roImportState) {
  DvcfImportState* poState = ToDvcfImportState(roImportState);
  if (poState == nullptr) return;
  for (int i = 0; i < 5; ++i) {
    // A disabled destination must not be prepared, because no import would follow to give it
    // values.
    if (!poState->IsImportEnabled(i)) continue;
    SingleSettingsImportState& roState = poState->GetSingleState(i);
    // The same condition under which ImportDomTreeIntoDestinations completes the capabilities
    // later, plus the enabled test above. If one of the two places changes, the other has to
    // follow.
    if (i == 0 && m_eFullyPopulateOnImportPolicy == EDVCF_FULLY_POPULATE_ON_IMPORT) {
      // Completion asks the capabilities what they support: no stale answers.
      IListOfFeaturesNotifier* poListOfFeaturesNotifier =
          roState.m_roSettings.GetSettingsContext().m_poListOfFeaturesNotifier;
      // Without a notifier there is no cache to clear; this is reported and the preparation
      // continues.
      if (poListOfFeaturesNotifier != nullptr)
        poListOfFeaturesNotifier->ClearIsSupportedCache();
      else
        X_ASSERT(0 != poListOfFeaturesNotifier);
    }
    // Takes the filter from the state, not from the translator, so one installed by the prescan
    // decides what is prepared.
    PrepareAttributeListForImport(roState.GetFilter(), eSource, eAction, roState, SettingIdentifier(),
                                  roState.m_roDestinationList, false, false);
  }
}

void DvcfTranslator::ImportDomTreeIntoDestinations(XmlDomDocument& roDocument, XmlDomNode& roRoot,
                                                   const DriverVersionAttributes& kroVersion,
                                                   SourceOfTranslatorDataEnum eSource,
                                                   ImportListOfValuesActionEnum eAction, ImportState& roState) {
  DvcfImportState* poState = ToDvcfImportState(roState);
  if (poState == nullptr) return;
  const CXString csContents = GetDebugDisplayString(m_eDvcfContentsType);
  ExecutionContextLifetime oContext(TranslatorContext(
      u"DvcfTranslator::ImportDomTreeIntoDestinations",
      CXString::FormatString(u"Type %s w/policy of %s", csContents.GetLpcwstr(),
                             GetDebugDisplayStringForFullyPopulatePolicy(m_eFullyPopulateOnImportPolicy).GetLpcwstr())));
  // What differs between destinations: the context text, the category element, the context
  // conversion, whether parents are unspecified afterwards, and whether a missing category is
  // reported.
  struct Row {
    const char16_t* kpszContext;
    const char16_t* kpszCategory;
    QtsyContextConversionBehaviorEnum eConversion;
    bool fUnspecifyParents;
    bool fRequired;
  };
  // The rows are in destination order and are indexed together with the state. The conversions
  // mirror the export, where the capabilities alone use the special one. The supplemental defaults
  // are the one category that may be absent without a report.
  const Row karows[5] = {
      {u"Capabilities Import for type %s",
       u"capabilities-attributes", E_ALLOW_ONLY_XXX_ON_IMPORT_AND_ONLY_XXX_CONTEXT_ON_EXPORT, false, true},
      {u"Factory Defaults Import for type %s", u"default-settings-attributes", E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS,
       true, true},
      {u"Supplemental Defaults Import for type %s", u"supplemental-defaults", E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS,
       true, false},
      {u"Printer Defaults Import for type %s", u"printer-defaults", E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, true, true},
      {u"Current Settings Import for type %s", u"current-settings", E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS, true, true},
  };
  // The order matters: capabilities come first, so that they can be completed before the defaults
  // at indexes 1 to 4 are read.
  for (int i = 0; i < 5; ++i) {
    const Row& kro = karows[i];
    const bool kfEnabled = poState->IsImportEnabled(i);
    if (kfEnabled) {
      ExecutionContextLifetime oInner(
          TranslatorContext(u"DvcfTranslator::ImportDomTreeIntoDestinations",
                            CXString::FormatString(kro.kpszContext, csContents.GetLpcwstr())));
      // Kmsf has no category elements, and an empty name makes the callee read from the root. When
      // both capabilities and current settings are enabled, the same root is read twice, and each
      // state's filter picks out its own share.
      const CXString csCategory(m_eDvcfContentsType == EDVCF_KMSF ? u"" : kro.kpszCategory);
      TryToImportDomTreeIntoAnAttributeList(csCategory, roDocument, roRoot, kroVersion, eSource, eAction,
                                            poState->GetSingleState(i), kro.eConversion, kro.fUnspecifyParents, kro.fRequired);
    }
    // Defaults land against the completed capabilities.
    if (i == 0 && kfEnabled && m_eFullyPopulateOnImportPolicy == EDVCF_FULLY_POPULATE_ON_IMPORT)
      FullyPopulateCapabilities();
  }
}

// Imports one destination from its category element, or from the root when the name is empty. A
// missing category ends the call before anything is stored, and the caller goes on with the next
// destination.
void DvcfTranslator::TryToImportDomTreeIntoAnAttributeList(
    const CXString& krcsCategory, XmlDomDocument& roDocument, XmlDomNode& roRoot,
    const DriverVersionAttributes& kroVersion, SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
    SingleSettingsImportState& roState, QtsyContextConversionBehaviorEnum eConversion, bool fUnspecifyParents,
    bool fCategoryRequired) {
  // Owns the category node while poNode merely points to it, so it has to live until the import
  // below is done.
  std::unique_ptr<XmlDomNode> apoCategory;
  XmlDomNode* poNode = &roRoot;
  if (!krcsCategory.IsEmpty()) {
    apoCategory = roRoot.FindNamedChildElementNode(krcsCategory);
    // A null result and an invalid node both count as missing. Whether that is worth a report
    // depends on the row; either way nothing is imported.
    if (!apoCategory || !apoCategory->isValid()) {
      if (fCategoryRequired)
        X_UNREACHABLE(u"Not expecting to import an DVCF document of type %s that doesn't include a %s special "
                      u"category node.",
                      GetDebugDisplayString(m_eDvcfContentsType).GetLpcwstr(), krcsCategory.GetLpcwstr());
      return;
    }
    poNode = apoCategory.get();
  }
  // Stored before the tree is read, so that the version of this document is in place during its
  // import. A null pointer gives a null cast, so a context without upgrade services, or with
  // services of another type, is passed over quietly.
  if (auto* poUpgrade =
          dynamic_cast<TranslatorUpgradeServices*>(roState.m_roSettings.GetSettingsContext().m_poUpgradeServices))
    poUpgrade->GetDriverVersionAttributes(GetKindOfDriverData()) = kroVersion;
  // Starts at the top level with an empty identifier, reading from poNode into the destination
  // list of this state.
  ImportDomTree(roState.GetFilter(), eSource, eAction, eConversion, roState, SettingIdentifier(), roDocument, *poNode,
                roState.m_fParentsUnspecified, roState.m_fParentsUnspecified, false, roState.m_roDestinationList);
  // Runs after the import because it works on what the import has left behind. Every row but the
  // capabilities asks for it.
  if (fUnspecifyParents) UnspecifyTheseParents(eSource, eAction, roState);
  // Done last and for every destination that was read, whether or not its parents were
  // unspecified.
  HandOverUnspecifiedByPreparation(roState);
}

void DvcfTranslator::ReportImportChanges(ImportState& roImportState) {
  DvcfImportState* poState = ToDvcfImportState(roImportState);
  if (poState == nullptr) return;
  // The qualified name calls the base version directly. An ordinary virtual call would come back
  // to this override with a single-settings state, which fails the cast above, and nothing would
  // be reported.
  for (int i = 0; i < 5; ++i)
    if (poState->IsImportEnabled(i)) AttributeTransformer::ReportImportChanges(poState->GetSingleState(i));
}
