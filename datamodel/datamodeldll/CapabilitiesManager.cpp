#include "CapabilitiesManager.h"

#include "CapabilitiesHelper.h"
#include "CapabilityAndDefaultReferenceContextGenerator.h"
#include "CapabilityId.h"
#include "CharactersCapabilitiesHelper.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IsSupportedCapabilitiesHelper.h"
#include "ListOfFeaturesCapabilitiesHelper.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValues.h"
#include "ListOfValuesCapabilitiesHelper.h"
#include "ListOfValuesSettingsReference.h"
#include "OrdanAssert.h"
#include "RangeOfDimensionValuesCapabilitiesHelper.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValuesCapabilitiesHelper.h"
#include "RangeValuesCapabilitiesHelper.h"
#include "Resolution.h"
#include "ResolutionValuesCapabilitiesHelper.h"
#include "SetOfSettingIds.h"
#include "SettingsContext.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "StatusFeatureManager.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

const char16_t kNonExistent[] =
    u"The requested capability information came back as 'non-existent'. If the feature is supported then this kind "
    u"of capability information should probably exist. Bring this assertion up to Selvo if you believe otherwise: %s";
const char16_t kUnspecified[] =
    u"The requested capability information came back as 'unspecified', which doesn't make any sense: %s";
const char16_t kNoParentOfJob[] =
    u"Attempted to get the parent of FEAT_JOB, for which there is no parent. This method will return 'false' if you "
    u"ignore this assertion.";

}  // namespace

CapabilitiesManager::CapabilitiesManager(DataModelFeatureServices& roFeatureServices, DM::DataModelModeEnum eMode,
                                         bool fReadOnly, FeatureChangeObserverManager* poFeatureChangeObserverManager,
                                         EventObserverManager* poEventObserverManager)
    : FeaturePolicies(eMode),
      m_poFeatureServices(&roFeatureServices),
      m_poFeatureChangeObserverManager(poFeatureChangeObserverManager),
      m_poEventObserverManager(poEventObserverManager),
      m_fReadOnly(fReadOnly),
      m_poSupportedFeatureNotificationManager(nullptr),
      m_oIsSupportedCache(CXString(u"<IsSupported>")),
      m_oIsReadOnlyCache(CXString(u"<IsReadOnly>")),
      m_oRequiredFeatureListCache(CXString(u"<RequiredFeatureList>")),
      m_fDataModelPopulated(false) {}

CapabilitiesManager::~CapabilitiesManager() = default;

// ---- Store -----------------------------------------------------------------

Settings& CapabilitiesManager::GetCapabilitiesSettings() {
  if (!m_apoCapabilitiesSettings) {
    m_apoCapabilitiesSettings.reset(new Settings(SettingsContext(
        SettingsInstanceId(DM::SETTINGS_CAPABILITIES), *m_poFeatureChangeObserverManager, *m_poEventObserverManager,
        nullptr, false, false, m_poFeatureServices, this, nullptr, this, false, DM::IOECONTEXT_EXCLUSIVE,
        DefaultSettings::DEFAULT_SETTINGS_ACTIVE)));
  }
  return *m_apoCapabilitiesSettings;
}

bool CapabilitiesManager::AssertNoStatusFeaturesBeingUsed(const CXString& krcsOperation,
                                                          const CapabilitiesManager& kroManager,
                                                          const SettingIdentifier& kroSettingIdWithContext) {
  const bool fStatus = kroManager.IsStatusFeatureIdWithContext(kroSettingIdWithContext);
  X_VERIFY((!fStatus),
           u"Status Features don't require capabilities. Components should not attempt to add, remove, or copy them "
           u"via %s. Talk to Selvo if you see this message. %s",
           krcsOperation, kroSettingIdWithContext.GetDumpDisplayString());
  return !fStatus;
}

bool CapabilitiesManager::AssertExistingCapability(Settings::SettingsStateEnum eSettingsState,
                                                   bool fAllowNonExistentWithoutAssertion,
                                                   const SettingIdentifier& kroSettingIdWithContext) {
  X_ASSERT((fAllowNonExistentWithoutAssertion || (eSettingsState != Settings::SSET_NONEXISTENT)), kNonExistent,
           kroSettingIdWithContext.GetDumpDisplayString());
  return eSettingsState != Settings::SSET_NONEXISTENT;
}

// ---- Queries ---------------------------------------------------------------

Settings::SettingsStateEnum CapabilitiesManager::ReadCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                                CapabilitiesHelper& roHelper) {
  const SettingIdentifier koCapability(kroSettingIdWithContext, roHelper.GetCapabilityType());
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  return GetCapabilitiesAndCopyFromParentIfNecessary(kroSettingIdWithContext, roHelper, koCapability,
                                                     fTakenFromParent, fCopiedFromParent, false);
}

ListOfFeaturesSettingsReference CapabilitiesManager::ReadListOfFeatures(const SettingIdentifier& kroParent,
                                                                        DM::CapabilityTypeEnum eCapabilityType) {
  const OdqUniquePtr<SettingIdentifier> apoCapability = CreateFeatureIdListCapabilityId(kroParent, eCapabilityType);
  ListOfFeaturesSettingsReference oList(GetCapabilitiesSettings(), *apoCapability);
  ListOfFeaturesCapabilitiesHelper oHelper(*this, eCapabilityType, oList);
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  GetCapabilitiesAndCopyFromParentIfNecessary(kroParent, oHelper, *apoCapability, fTakenFromParent, fCopiedFromParent,
                                              false);
  return oList;
}

OdqSharedPtr<SharedFeatureIdIndexedSets> CapabilitiesManager::GetSupportedFeatures(
    const SettingIdentifier& kroSettingIdWithContext, bool fIncludeStatusFeatures) {
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  const ListOfFeaturesSettingsReference oList =
      kroSettingIdWithContext.ContainsQtsyContextSettings()
          ? GetSupportedFeaturesCapability(kroSettingIdWithContext.GetWithoutQtsyContextSettings(), fTakenFromParent,
                                           fCopiedFromParent, fIncludeStatusFeatures, false)
          : GetSupportedFeaturesCapability(kroSettingIdWithContext, fTakenFromParent, fCopiedFromParent,
                                           fIncludeStatusFeatures, false);
  return OdqSharedPtr<SharedFeatureIdIndexedSets>(new SharedFeatureIdIndexedSets(oList.GetAsSharedFeatureIdIndexedSets()));
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetListOfFeaturesSupportingUserDefinedValues(
    const SettingIdentifier& kroSettingIdWithContext) {
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) {
    // The list stored for the context itself.
    Settings::SettingsStateEnum eSettingsState = Settings::SSET_NONEXISTENT;
    return GetCapabilitiesSettings().GetListOfFeatureValues(
        *CreateFeatureIdListCapabilityId(kroSettingIdWithContext, DM::CAPTYPE_USER_DEFINABLE), eSettingsState);
  }
  return ReadListOfFeatures(kroSettingIdWithContext, DM::CAPTYPE_USER_DEFINABLE);
}

bool CapabilitiesManager::GetIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riLower, int& riUpper) {
  const FeatureId& kroLeaf = kroSettingIdWithContext.GetFeatureIdByRef();
  if (!CapabilityId::DoesCapabilityIdExist(kroLeaf, DM::CAPTYPE_INT_RANGE)) return false;
  if (IsStatusFeature(kroLeaf))
    return m_poFeatureServices->GetStatusFeatureManager().GetIntegerRange(kroSettingIdWithContext, riLower, riUpper);
  RangeValuesCapabilitiesHelper oHelper(riLower, riUpper);
  return ReadCapability(kroSettingIdWithContext, oHelper) != Settings::SSET_NONEXISTENT;
}

bool CapabilitiesManager::GetDimensionRange(const SettingIdentifier& kroSettingIdWithContext, Dimension& roLeast,
                                            Dimension& roGreatest, bool fAllowNonExistentWithoutAssertion) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::GetDimensionRange"), *this,
                                       kroSettingIdWithContext))
    return false;
  RangeOfDimensionValuesCapabilitiesHelper oHelper(roLeast, roGreatest);
  const Settings::SettingsStateEnum eSettingsState = ReadCapability(kroSettingIdWithContext, oHelper);
  return AssertExistingCapability(eSettingsState, fAllowNonExistentWithoutAssertion, kroSettingIdWithContext);
}

bool CapabilitiesManager::GetResolutions(const SettingIdentifier& kroSettingIdWithContext,
                                         std::vector<Resolution>& rvResolutions,
                                         bool fAllowNonExistentWithoutAssertion) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::GetResolutions"), *this,
                                       kroSettingIdWithContext))
    return false;
  rvResolutions.clear();
  ResolutionValuesCapabilitiesHelper oHelper(rvResolutions);
  const Settings::SettingsStateEnum eSettingsState = ReadCapability(kroSettingIdWithContext, oHelper);
  return AssertExistingCapability(eSettingsState, fAllowNonExistentWithoutAssertion, kroSettingIdWithContext);
}

bool CapabilitiesManager::GetListOfRanges(const SettingIdentifier& kroSettingIdWithContext,
                                          std::vector<RangeOfInteger>& rvRanges,
                                          bool fAllowNonExistentWithoutAssertion) {
  rvRanges.clear();
  if (!CapabilityId::DoesCapabilityIdExist(kroSettingIdWithContext.GetFeatureIdByRef(), DM::CAPTYPE_LIST_OF_RANGES))
    return false;
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::GetListOfRanges"), *this,
                                       kroSettingIdWithContext))
    return false;
  RangeOfIntegerValuesCapabilitiesHelper oHelper(rvRanges);
  const Settings::SettingsStateEnum eSettingsState = ReadCapability(kroSettingIdWithContext, oHelper);
  return AssertExistingCapability(eSettingsState, fAllowNonExistentWithoutAssertion, kroSettingIdWithContext);
}

bool CapabilitiesManager::GetSupportedValues(const SettingIdentifier& kroSettingIdWithContext,
                                             std::vector<ValueId>& rvValues) {
  bool fExists = false;
  const ListOfValuesSettingsReference oValues = GetSupportedValuesReference(kroSettingIdWithContext, &fExists);
  oValues.GetVectorOfValues(rvValues);
  return fExists;
}

ListOfValuesSettingsReference CapabilitiesManager::GetSupportedValuesReference(
    const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) {
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) {
    ListOfValuesSettingsReference oValues;
    m_poFeatureServices->GetStatusFeatureManager().GetSupportedValues(oValues, kroSettingIdWithContext, pfExists);
    return oValues;
  }
  ListOfValuesSettingsReference oStored;
  ListOfValuesCapabilitiesHelper oHelper(oStored);
  const Settings::SettingsStateEnum eSettingsState = ReadCapability(kroSettingIdWithContext, oHelper);
  const bool fExists = eSettingsState != Settings::SSET_NONEXISTENT;
  if (pfExists != nullptr) *pfExists = fExists;
  if (!fExists) return ListOfValuesSettingsReference();
  // A copy, so that the caller never changes the capability through it.
  return ListOfValuesSettingsReference(OdqSharedPtr<ListOfValues>(new ListOfValues(oStored.GetListOfValuesRef())),
                                       oStored.IsInUnspecified());
}

CXString CapabilitiesManager::GetSupportedCharacters(const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) {
  const FeatureId& kroLeaf = kroSettingIdWithContext.GetFeatureIdByRef();
  if (IsStatusFeature(kroLeaf)) return CXString();
  if (!CapabilityId::DoesCapabilityIdExist(kroLeaf, DM::CAPTYPE_SUPPORTED_CHARS)) return CXString();
  CXString csCharacters;
  CharactersCapabilitiesHelper oHelper(csCharacters);
  const Settings::SettingsStateEnum eSettingsState = ReadCapability(kroSettingIdWithContext, oHelper);
  if (pfExists != nullptr) *pfExists = eSettingsState != Settings::SSET_NONEXISTENT;
  return csCharacters;
}

bool CapabilitiesManager::GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(
    const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) {
  if (!AssertNoStatusFeaturesBeingUsed(
          CXString(u"CapabilitiesManager::GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported"), *this,
          kroSettingIdWithContext))
    return false;
  bool fValue = false;
  IsSupportedCapabilitiesHelper oHelper(fValue);
  const Settings::SettingsStateEnum eSettingsState = ReadCapability(kroSettingIdWithContext, oHelper);
  if (pfExists != nullptr) *pfExists = eSettingsState != Settings::SSET_NONEXISTENT;
  return fValue;
}

void CapabilitiesManager::GetUnknownFeatures(std::vector<FeatureId>& rvFeatures) {
  rvFeatures.clear();
  const SettingIdentifier koCapability(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES);
  Settings::SettingsStateEnum eSettingsState = Settings::SSET_NONEXISTENT;
  const ListOfFeaturesSettingsReference oList = GetCapabilitiesSettings().GetListOfFeatureValues(koCapability,
                                                                                                 eSettingsState);
  oList.GetVectorOfFeatures(rvFeatures);
  // No listed feature counts as unknown: each is taken out again.
  rvFeatures.clear();
  X_ASSERT((eSettingsState != Settings::SSET_UNSPECIFIED), kUnspecified, koCapability.GetDumpDisplayString());
}

void CapabilitiesManager::GetAllSupportedContextsForFeature(const FeatureId& kroFeature,
                                                            std::vector<SettingIdentifier>& rvContexts) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::GetAllSupportedContextsForFeature"), *this,
                                       SettingIdentifier(kroFeature)))
    return;
  m_poFeatureServices->GetAllSupportedContextsForFeature(kroFeature, rvContexts);
}

bool CapabilitiesManager::AreUserDefinedValuesSupportedInContext(const SettingIdentifier& kroContext,
                                                                 const FeatureId& kroFeature, bool) {
  if (IsStatusFeature(kroFeature)) return false;
  return IsFeatureIdInList(kroContext, DM::CAPTYPE_USER_DEFINABLE, kroFeature, true, false);
}

bool CapabilitiesManager::AreUserDefinedValuesSupported(const SettingIdentifier& kroSettingIdWithContext, bool fFlag) {
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) return false;
  const bool fIsJob = kroSettingIdWithContext.IsFeatJob();
  X_VERIFY((!fIsJob), kNoParentOfJob);
  if (fIsJob) return false;
  return AreUserDefinedValuesSupportedInContext(kroSettingIdWithContext.GetContextCopy(),
                                                kroSettingIdWithContext.GetFeatureIdByRef(), fFlag);
}

ValueId CapabilitiesManager::GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsValue) {
  return ValueId::GetValueIdForStringValue(FeatureId(kroFeature.GetFeatureEnum()), krcsValue);
}

// ---- Policies ----------------------------------------------------------------

bool CapabilitiesManager::IsRequired(const SettingIdentifier& kroSettingIdWithContext, bool) const {
  return Self().IsRequiredHelper(kroSettingIdWithContext);
}

bool CapabilitiesManager::IsRequiredHelper(const SettingIdentifier& kroSettingIdWithContext) {
  if (kroSettingIdWithContext.IsFeatJob()) return true;
  const DM::RequiredPolicyEnum ePolicy = kroSettingIdWithContext.GetFeatureIdByRef().GetRequiredPolicyEnum();
  switch (ePolicy) {
    case DM::E_REQUIRED_ALWAYS:
      return true;
    case DM::E_REQUIRED_MAYBE:
      return IsSpecificallyRequired(kroSettingIdWithContext);
    case DM::E_REQUIRED_NEVER: {
      const bool fSpecificallyRequired = IsSpecificallyRequired(kroSettingIdWithContext);
      X_ASSERT((!fSpecificallyRequired),
               u"This feature (%s) is specified as 'never required' in the FeatureDictionary, but is in the "
               u"'Required' list in the Capabilities data. One of these sources is wrong.",
               kroSettingIdWithContext.GetDumpDisplayString());
      return false;
    }
    default:
      X_UNREACHABLE(u"Unrecognized RequiredPolicyEnumType of %ld (0x%lx). You may need to update IsRequired() with a "
                    u"recently added enum value.",
                    static_cast<LONG>(ePolicy), static_cast<LONG>(ePolicy));
      return false;
  }
}

bool CapabilitiesManager::IsReadOnly(const SettingIdentifier& kroSettingIdWithContext,
                                     bool fAllowNonExistentWithoutAssertion) const {
  return Self().IsReadOnlyHelper(kroSettingIdWithContext, fAllowNonExistentWithoutAssertion);
}

bool CapabilitiesManager::IsReadOnlyHelper(const SettingIdentifier& kroSettingIdWithContext,
                                           bool fAllowNonExistentWithoutAssertion) {
  if (m_fReadOnly) return true;
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) return true;
  if ((GetMode() == DM::DM_MODE_DOCUMENT && !IsDocumentOnly(kroSettingIdWithContext)) ||
      (GetMode() == DM::DM_MODE_DEVICE && !IsDeviceOnly(kroSettingIdWithContext)))
    return true;
  const FeatureId& kroLeaf = kroSettingIdWithContext.GetFeatureIdByRef();
  if (IsCodeDriven(kroLeaf)) return true;
  if (IsImmutable(kroSettingIdWithContext)) return true;
  if (!IsRequiredHelper(kroSettingIdWithContext)) return false;
  // A required feature whose capabilities leave one choice; bounds that do
  // not exist leave no choice to judge.
  switch (kroLeaf.GetSyntax()) {
    case AttributeValue::AVTE_OPTION: {
      std::vector<ValueId> vValues;
      return GetSupportedValues(kroSettingIdWithContext, vValues) && vValues.size() == 1 &&
             !AreUserDefinedValuesSupported(kroSettingIdWithContext, true);
    }
    case AttributeValue::AVTE_INTEGER:
    case AttributeValue::AVTE_RANGEOFINTEGER: {
      int iLower = 0;
      int iUpper = 0;
      return GetIntegerRange(kroSettingIdWithContext, iLower, iUpper) && iLower == iUpper;
    }
    case AttributeValue::AVTE_DIMENSION:
    case AttributeValue::AVTE_RANGEOFDIMENSION: {
      Dimension oLeast;
      Dimension oGreatest;
      return GetDimensionRange(kroSettingIdWithContext, oLeast, oGreatest, fAllowNonExistentWithoutAssertion) &&
             oLeast == oGreatest;
    }
    default:
      return false;
  }
}

bool CapabilitiesManager::IsSavedInJtkf(const SettingIdentifier& kroSettingIdWithContext) const {
  return IsExportJtkfCapable(kroSettingIdWithContext);
}

bool CapabilitiesManager::IsLoadedFromJtkf(const SettingIdentifier& kroSettingIdWithContext) const {
  return IsImportJtkfCapable(kroSettingIdWithContext);
}

bool CapabilitiesManager::IsPrintedInJtkf(const SettingIdentifier& kroSettingIdWithContext) const {
  return IsPrintedJtkfCapable(kroSettingIdWithContext);
}

bool CapabilitiesManager::IsPrintedJtkfCapable(const SettingIdentifier& kroSettingIdWithContext) const {
  return Self().IsPrintedJtkfCapableHelper(kroSettingIdWithContext);
}

bool CapabilitiesManager::IsPrintedJtkfCapableHelper(const SettingIdentifier& kroSettingIdWithContext) {
  if (!IsPrintedJtkfCapable_ThisDoesNotConsiderCapabilities(kroSettingIdWithContext)) return false;
  const SettingIdentifier koPrintJtkf(kroSettingIdWithContext.GetContextCopy(), DM::FEAT_PRINT_Jtkf);
  return IsFeatureIdInList(koPrintJtkf, DM::CAPTYPE_SUPPORTED_FEATURES, kroSettingIdWithContext.GetFeatureIdByRef(),
                           false, true);
}

// ---- Support ------------------------------------------------------------------

bool CapabilitiesManager::IsSupported(const SettingIdentifier& kroSettingIdWithContext, bool fUseCache,
                                      bool fUseCacheForAncestors) {
  // No status feature is ever cached, and an identifier is cached only with
  // the answer its own steps give, so the cache can be asked first.
  if (fUseCache && m_oIsSupportedCache.GetEntryCount() != 0) {
    if (const bool* kpfCached = m_oIsSupportedCache.CheckCacheEntry(kroSettingIdWithContext)) return *kpfCached;
  }
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext))
    return m_poFeatureServices->GetStatusFeatureManager().IsSupported(kroSettingIdWithContext);
  if (kroSettingIdWithContext.ContainsQtsyContextSettings()) {
    // A context feature without a parent feature stays: asking again would not end.
    const SettingIdentifier koWithout = kroSettingIdWithContext.GetWithoutQtsyContextSettings();
    if (koWithout != kroSettingIdWithContext) return IsSupported(koWithout, fUseCache, fUseCacheForAncestors);
  }
  const bool fSupported =
      kroSettingIdWithContext.IsFeatJob() ||
      IsSupported(kroSettingIdWithContext.GetContextCopy(), kroSettingIdWithContext.GetFeatureIdByRef(),
                  fUseCacheForAncestors, fUseCacheForAncestors);
  if (fUseCache) m_oIsSupportedCache.AddCacheEntry(kroSettingIdWithContext, fSupported);
  return fSupported;
}

bool CapabilitiesManager::IsSupported(const SettingIdentifier& kroParent, const FeatureId& kroFeature, bool fUseCache,
                                      bool fUseCacheForAncestors) {
  if (IsStatusFeature(kroFeature))
    return m_poFeatureServices->GetStatusFeatureManager().IsSupported(SettingIdentifier(kroParent, kroFeature));
  if (kroParent.ContainsQtsyContextSettings()) {
    const SettingIdentifier koWithout = kroParent.GetWithoutQtsyContextSettings();
    if (koWithout != kroParent) return IsSupported(koWithout, kroFeature, fUseCache, fUseCacheForAncestors);
  }
  const SettingIdentifier koKey(kroParent, kroFeature);
  if (fUseCache && m_oIsSupportedCache.GetEntryCount() != 0) {
    if (const bool* kpfCached = m_oIsSupportedCache.CheckCacheEntry(koKey)) return *kpfCached;
  }
  bool fSupported = false;
  if (kroParent.IsFeatJob() || IsSupported(kroParent, fUseCacheForAncestors, fUseCacheForAncestors)) {
    OdqUniquePtr<FeatureId> apoParentFeature;
    if (kroFeature.GetParentTypeEnum() == DM::E_QTSY_XXX_CONTEXT_PARENT)
      apoParentFeature = kroFeature.TryToGetParentFeatureCorrespondingToThisContextFeature();
    fSupported = IsFeatureIdInList(kroParent, DM::CAPTYPE_SUPPORTED_FEATURES,
                                   apoParentFeature ? *apoParentFeature : kroFeature, true, false);
  }
  if (fUseCache) m_oIsSupportedCache.AddCacheEntry(koKey, fSupported);
  return fSupported;
}

// ---- Lists of features ----------------------------------------------------------

bool CapabilitiesManager::IsFeatureIdInList(const SettingIdentifier& kroParent, DM::CapabilityTypeEnum eCapabilityType,
                                            const FeatureId& kroFeature, bool fCopyFromParent, bool fAnswerIfNoList) {
  X_ASSERT((!IsStatusFeature(FeatureId::GetFeatureIdRef(DM::FEAT_PRINT_Jtkf))));
  if (eCapabilityType == DM::CAPTYPE_SUPPORTED_FEATURES && IsStatusFeature(kroFeature))
    return m_poFeatureServices->GetStatusFeatureManager().IsSupported(SettingIdentifier(kroParent, kroFeature));
  Settings::SettingsStateEnum eSettingsState = Settings::SSET_NONEXISTENT;
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  const ListOfFeaturesSettingsReference oList =
      GetFeatureIdListForCapability(kroParent, eCapabilityType, eSettingsState, fTakenFromParent, fCopiedFromParent,
                                    false, fCopyFromParent, false);
  if (eSettingsState == Settings::SSET_NONEXISTENT) return fAnswerIfNoList;
  return oList.GetAsSharedFeatureIdIndexedSets().IsFeatureIdInAnySet(kroFeature);
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetFeatureIdListForCapability(
    const SettingIdentifier& kroParent, DM::CapabilityTypeEnum eCapabilityType,
    Settings::SettingsStateEnum& reSettingsState, bool& rfTakenFromParent, bool& rfCopiedFromParent,
    bool fIncludeStatusFeatures, bool fCopyFromParentIfNecessary, bool fCopyOption) {
  reSettingsState = Settings::SSET_NONEXISTENT;
  rfTakenFromParent = false;
  rfCopiedFromParent = false;
  Settings& roCapabilities = GetCapabilitiesSettings();
  const OdqUniquePtr<SettingIdentifier> apoCapability = CreateFeatureIdListCapabilityId(kroParent, eCapabilityType);
  if (!apoCapability) return ListOfFeaturesSettingsReference(roCapabilities, kroParent);
  ListOfFeaturesSettingsReference oList(roCapabilities, *apoCapability);

  const DM::tagFeatureEnum eOwner = apoCapability->GetLeafFeatureEnum();
  const bool fCanOwnList = eOwner == DM::FEAT_PRINT_Jtkf ||
                           FeatureId::GetFeatureIdRef(eOwner).GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES;
  X_VERIFY((fCanOwnList),
           u"Only a list of attributes or kvnd-print-jtkf holds a list of features; none is read for %s.",
           apoCapability->GetDumpDisplayString());
  if (!fCanOwnList) return oList;

  const bool fJtkfParent = !kroParent.IsFeatJob() && kroParent.GetLeafFeatureEnum() == DM::FEAT_PRINT_Jtkf;
  if (fCopyFromParentIfNecessary) {
    ListOfFeaturesCapabilitiesHelper oHelper(*this, eCapabilityType, oList);
    reSettingsState = GetCapabilitiesAndCopyFromParentIfNecessary(kroParent, oHelper, *apoCapability,
                                                                  rfTakenFromParent, rfCopiedFromParent, fCopyOption);
    if (rfTakenFromParent && eCapabilityType == DM::CAPTYPE_SUPPORTED_FEATURES && !fJtkfParent) ClearIsSupportedCache();
  } else {
    oList = roCapabilities.GetListOfFeatureValues(*apoCapability, reSettingsState);
  }
  X_ASSERT((reSettingsState != Settings::SSET_UNSPECIFIED), kUnspecified, apoCapability->GetDumpDisplayString());
  if (fIncludeStatusFeatures && eCapabilityType == DM::CAPTYPE_SUPPORTED_FEATURES && !fJtkfParent) {
    SharedFeatureIdSet oStatusFeatures;
    m_poFeatureServices->GetStatusFeatureManager().GetStatusSettings().GetSpecifiedStatusFeaturesInContext(
        kroParent, oStatusFeatures);
    oList.AddFeaturesAtSpecificIndex(oStatusFeatures, 1);
  }
  return oList;
}

OdqUniquePtr<SettingIdentifier> CapabilitiesManager::CreateFeatureIdListCapabilityId(
    const SettingIdentifier& kroParent, DM::CapabilityTypeEnum eCapabilityType) {
  switch (eCapabilityType) {
    case DM::CAPTYPE_REQUIRED_FEATURES:
    case DM::CAPTYPE_USER_DEFINABLE:
      return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(kroParent, DM::FEAT_JOB, eCapabilityType));
    case DM::CAPTYPE_SUPPORTED_FEATURES:
      return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(kroParent, eCapabilityType));
    default:
      X_UNREACHABLE(u"The specified CapabilityType (%s) does NOT identify a list of Features! This method should not "
                    u"be used for this CapabilityType. The specified feature is: %s",
                    CapabilityId::GetCapTypeDebugDisplayString(eCapabilityType), kroParent.GetDumpDisplayString());
      return OdqUniquePtr<SettingIdentifier>();
  }
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetSupportedFeaturesCapability(const SettingIdentifier& kroParent,
                                                                                    bool& rfTakenFromParent,
                                                                                    bool& rfCopiedFromParent,
                                                                                    bool fIncludeStatusFeatures,
                                                                                    bool fCopyOption) {
  ListOfFeaturesSettingsReference oList(GetCapabilitiesSettings(),
                                       SettingIdentifier(kroParent, DM::CAPTYPE_SUPPORTED_FEATURES));
  Settings::SettingsStateEnum eSettingsState = Settings::SSET_NONEXISTENT;
  oList = GetFeatureIdListForCapability(kroParent, DM::CAPTYPE_SUPPORTED_FEATURES, eSettingsState, rfTakenFromParent,
                                        rfCopiedFromParent, fIncludeStatusFeatures, true, fCopyOption);
  return oList;
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetRequiredFeaturesCapability(const SettingIdentifier& kroParent) {
  return ReadListOfFeatures(kroParent, DM::CAPTYPE_REQUIRED_FEATURES);
}

bool CapabilitiesManager::IsSpecificallyRequired(const SettingIdentifier& kroSettingIdWithContext) {
  const bool fIsJob = kroSettingIdWithContext.IsFeatJob();
  X_VERIFY((!fIsJob), kNoParentOfJob);
  if (fIsJob) return false;
  return IsFeatureIdInList(kroSettingIdWithContext.GetContextCopy(), DM::CAPTYPE_REQUIRED_FEATURES,
                           kroSettingIdWithContext.GetFeatureIdByRef(), true, false);
}

OdqSharedPtr<std::vector<OdqSharedPtr<const FeatureId>>> CapabilitiesManager::GetRequiredFeaturesForThisParentOnly(
    const SettingIdentifier& kroParent) {
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  const ListOfFeaturesSettingsReference oSupported =
      GetSupportedFeaturesCapability(kroParent, fTakenFromParent, fCopiedFromParent, false, false);
  const ListOfFeaturesSettingsReference oRequired = GetRequiredFeaturesCapability(kroParent);
  const SharedFeatureIdIndexedSets& kroSupportedSets = oSupported.GetAsSharedFeatureIdIndexedSets();
  const SharedFeatureIdIndexedSets& kroRequiredSets = oRequired.GetAsSharedFeatureIdIndexedSets();
  OdqSharedPtr<std::vector<OdqSharedPtr<const FeatureId>>> shpvResult(new std::vector<OdqSharedPtr<const FeatureId>>());
  for (uint32_t uiSet = 0; uiSet < kroSupportedSets.GetNumSharedFeatureIdSets(); ++uiSet) {
    for (const OdqSharedPtr<const FeatureId>& krshpoFeature : kroSupportedSets.GetSharedFeatureIdSetRef(uiSet).GetSetRef()) {
      switch (krshpoFeature->GetRequiredPolicyEnum()) {
        case DM::E_REQUIRED_ALWAYS:
          shpvResult->push_back(krshpoFeature);
          break;
        case DM::E_REQUIRED_NEVER: {
          const bool fListed = kroRequiredSets.IsFeatureIdInAnySet(krshpoFeature);
          X_ASSERT((!fListed),
                   u"%s is not allowed to be required according to the FeatureDictionary, but it's in the required "
                   u"feature list for this context: %s",
                   krshpoFeature->GetDumpDisplayString(true), kroParent.GetDumpDisplayString());
          break;
        }
        default:
          if (kroRequiredSets.IsFeatureIdInAnySet(krshpoFeature)) shpvResult->push_back(krshpoFeature);
          break;
      }
    }
  }
  return shpvResult;
}

// ---- Inheritance ------------------------------------------------------------------

Settings::SettingsStateEnum CapabilitiesManager::GetCapabilitiesAndCopyFromParentIfNecessary(
    const SettingIdentifier& kroQuery, CapabilitiesHelper& roHelper, const SettingIdentifier& kroRequested,
    bool& rfTakenFromParent, bool& rfCopiedFromParent, bool fCopyOption) {
  const DM::CapabilityTypeEnum eType = roHelper.GetCapabilityType();
  rfTakenFromParent = false;
  rfCopiedFromParent = false;
  if (eType != DM::CAPTYPE_SUPPORTED_FEATURES && !IsSupported(kroQuery, true, true)) return Settings::SSET_NONEXISTENT;
  Settings& roCapabilities = GetCapabilitiesSettings();
  bool fFoundAtRequested = true;
  const SettingIdentifier koParent = kroRequested.GetContextCopy();
  SettingIdentifier oSearch(kroRequested);
  bool fHaveSearch = true;
  OdqUniquePtr<CapabilityAndDefaultReferenceContextGenerator> apoGenerator;
  // The features supported in the query's context and in the reference
  // context last read unconverted, for the required and user-definable lists.
  const bool fFilterBySupport = eType == DM::CAPTYPE_REQUIRED_FEATURES || eType == DM::CAPTYPE_USER_DEFINABLE;
  OdqUniquePtr<SharedFeatureIdIndexedSets> apoParentSupported;
  OdqUniquePtr<SharedFeatureIdIndexedSets> apoReferenceSupported;

  Settings::SettingsStateEnum eSettingsState = roHelper.GetCapabilities(roCapabilities, oSearch);
  for (;;) {
    if (eSettingsState == Settings::SSET_NONEXISTENT) {
      fFoundAtRequested = false;
      if (!apoGenerator) apoGenerator.reset(new CapabilityAndDefaultReferenceContextGenerator(koParent, true));
      fHaveSearch = false;
      while (apoGenerator->MoreContextsAvailable()) {
        const OdqUniquePtr<SettingIdentifier> apoReference = apoGenerator->GenerateNextReferenceContext();
        if (fFilterBySupport) {
          if (!apoParentSupported) {
            Settings::SettingsStateEnum eParentState = Settings::SSET_NONEXISTENT;
            bool fTaken = false;
            bool fCopied = false;
            apoParentSupported.reset(new SharedFeatureIdIndexedSets(
                GetFeatureIdListForCapability(koParent, DM::CAPTYPE_SUPPORTED_FEATURES, eParentState, fTaken, fCopied,
                                              false, true, false)
                    .GetAsSharedFeatureIdIndexedSets()));
          }
          if (!apoReferenceSupported || apoGenerator->WasLastContextUnconverted()) {
            bool fTaken = false;
            bool fCopied = false;
            const SettingIdentifier koReference = apoReference->ContainsQtsyContextSettings()
                                                      ? apoReference->GetWithoutQtsyContextSettings()
                                                      : *apoReference;
            apoReferenceSupported.reset(new SharedFeatureIdIndexedSets(
                GetSupportedFeaturesCapability(koReference, fTaken, fCopied, false, false)
                    .GetAsSharedFeatureIdIndexedSets()));
          }
          if (apoReferenceSupported->GetIntersection(*apoParentSupported).IsEmpty()) continue;
        }
        oSearch = SettingIdentifier(*apoReference, kroRequested.GetCapabilityIdByRef());
        fHaveSearch = true;
        break;
      }
    }
    if (!fHaveSearch || eSettingsState != Settings::SSET_NONEXISTENT) {
      X_ASSERT((eSettingsState != Settings::SSET_UNSPECIFIED), kUnspecified, oSearch.GetDumpDisplayString());
      break;
    }
    // The job's own supported features are never looked for elsewhere.
    if (eType == DM::CAPTYPE_SUPPORTED_FEATURES &&
        (oSearch.IsFeatJob() || oSearch.GetLeafFeatureEnum() == DM::FEAT_JOB)) {
      eSettingsState = Settings::SSET_NONEXISTENT;
      break;
    }
    eSettingsState = roHelper.GetCapabilities(roCapabilities, oSearch);
  }

  if (!fCopyOption && !m_fDataModelPopulated) {
    rfTakenFromParent = !fFoundAtRequested;
  } else if (!fFoundAtRequested && eSettingsState != Settings::SSET_NONEXISTENT) {
    rfCopiedFromParent = true;
    roHelper.CopyParentCapabilities(roCapabilities, oSearch, kroRequested, kroQuery);
    rfTakenFromParent = true;
  }
  if (eSettingsState == Settings::SSET_NONEXISTENT) rfTakenFromParent = false;
  return eSettingsState;
}

// ---- Change reports of lists of features -----------------------------------------

void CapabilitiesManager::NotifyListOfFeaturesChanges(const SettingIdentifier& kroSettingIdWithContext,
                                                      const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
                                                      const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures,
                                                      ChangeMap& rmapChanges, bool) {
  if (kroAddedFeatures.empty() && kroRemovedFeatures.empty()) return;
  const bool fCapability = kroSettingIdWithContext.IsCapabilityIdentifier();
  X_VERIFY((fCapability),
           u"This method only expects to be called with CapabilityIdWithContext objects, but kroSettingIdWithContext "
           u"is: %s. Tell Selvo if you see this message.",
           kroSettingIdWithContext.GetDumpDisplayString());
  if (!fCapability) return;
  if (kroSettingIdWithContext.GetLeafFeatureEnum() == DM::FEAT_PRINT_Jtkf) return;
  const DM::CapabilityTypeEnum eType = kroSettingIdWithContext.GetCapabilityTypeEnum();
  DM::FeatureChangeEnum eChange;
  switch (eType) {
    case DM::CAPTYPE_SUPPORTED_FEATURES:
      eChange = DM::FEAT_CHANGE_SUPPORTED_CHANGED;
      // Answers of the support test may have changed, whoever wrote the list.
      ClearIsSupportedCache();
      break;
    case DM::CAPTYPE_REQUIRED_FEATURES:
      eChange = DM::FEAT_CHANGE_REQUIRED_CHANGED;
      break;
    case DM::CAPTYPE_USER_DEFINABLE:
      eChange = DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED;
      break;
    default:
      X_UNREACHABLE(u"This method is not expecting this type of CapabilityTypeEnum, %s, which is part of %s! Tell Selvo "
                    u"if you see this message.",
                    CapabilityId::GetCapTypeDebugDisplayString(eType), kroSettingIdWithContext.GetDumpDisplayString());
      return;
  }
  for (DM::FeatureChangeEnum eKind : {DM::FEAT_CHANGE_VALUE_CHANGED, DM::FEAT_CHANGE_SUPPORTED_CHANGED,
                                      DM::FEAT_CHANGE_REQUIRED_CHANGED, DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED}) {
    if (rmapChanges.find(eKind) == rmapChanges.end())
      rmapChanges.emplace(eKind, OdqSharedPtr<SetOfSettingIds>(new SetOfSettingIds()));
  }
  const SettingIdentifier koOwner = kroSettingIdWithContext.GetFeatureIdWithContextFromCapability();
  const Settings& kroCapabilities = GetCapabilitiesSettings();
  SetOfSettingIds oAdded;
  SetOfSettingIds oRemoved;
  for (const auto* kpSet : {&kroAddedFeatures, &kroRemovedFeatures}) {
    SetOfSettingIds& roCollected = kpSet == &kroAddedFeatures ? oAdded : oRemoved;
    for (const OdqSharedPtr<const FeatureId>& krshpoFeature : *kpSet) {
      if (eType == DM::CAPTYPE_REQUIRED_FEATURES && krshpoFeature->GetRequiredPolicyEnum() != DM::E_REQUIRED_MAYBE)
        continue;
      roCollected.InsertSetting(kroCapabilities.GetUpdatedContextForAttribute(koOwner, *krshpoFeature, false));
    }
  }
  rmapChanges[eChange]->InsertSettings(oAdded);
  rmapChanges[eChange]->InsertSettings(oRemoved);
  if (eType == DM::CAPTYPE_SUPPORTED_FEATURES) {
    rmapChanges[DM::FEAT_CHANGE_REQUIRED_CHANGED]->InsertSettings(oAdded);
    rmapChanges[DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED]->InsertSettings(oAdded);
  }
}

void CapabilitiesManager::NotifyAndReportListOfFeaturesChanges(
    const SettingIdentifier& kroSettingIdWithContext, const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
    const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures, bool fWithoutSupportedFeatureNotificationManager) {
  if (kroAddedFeatures.empty() && kroRemovedFeatures.empty()) return;
  ChangeMap mapChanges;
  NotifyListOfFeaturesChanges(kroSettingIdWithContext, kroAddedFeatures, kroRemovedFeatures, mapChanges,
                              fWithoutSupportedFeatureNotificationManager);
  SettingsNotificationManager& roNotifications = GetCapabilitiesSettings().GetSettingsContext();
  for (const auto& krEntry : mapChanges) roNotifications.ReportSettingsChanged(*krEntry.second, FeatureChangeId(krEntry.first));
}

void CapabilitiesManager::SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(
    SupportedFeatureNotificationManager* poManager) {
  if (m_poSupportedFeatureNotificationManager == nullptr) {
    m_poSupportedFeatureNotificationManager = poManager;
    return;
  }
  X_ASSERT((m_poSupportedFeatureNotificationManager == poManager),
           u"The existing SupportedFeatureNotificationManager member pointer is 0x%p, but the incoming one is "
           u"different (0x%p)!",
           static_cast<const void*>(m_poSupportedFeatureNotificationManager), static_cast<const void*>(poManager));
}

void CapabilitiesManager::ProcessNotification(const INotification&, unsigned int) {}

// ---- Operations that come with adding capabilities, clones and definitions ------

void CapabilitiesManager::ReportUnavailable(const char16_t* kpszOperation) {
  X_UNREACHABLE(u"CapabilitiesManager::%s is not available in this model; nothing was changed.", kpszOperation);
}

void CapabilitiesManager::AddSupportedFeatureCapability(const SettingIdentifier&, const FeatureId&, bool) {
  ReportUnavailable(u"AddSupportedFeatureCapability");
}
bool CapabilitiesManager::AddListOfFeaturesSupportedCapability(const SettingIdentifier&, const FeatureIdList&, bool) {
  ReportUnavailable(u"AddListOfFeaturesSupportedCapability");
  return false;
}
void CapabilitiesManager::AddRequiredFeatureCapability(const SettingIdentifier&, const FeatureId&, bool) {
  ReportUnavailable(u"AddRequiredFeatureCapability");
}
void CapabilitiesManager::AddListOfFeaturesRequiredCapability(const SettingIdentifier&, const FeatureIdList&, bool) {
  ReportUnavailable(u"AddListOfFeaturesRequiredCapability");
}
void CapabilitiesManager::AddFeatureSupportingUserDefinedValuesCapability(const SettingIdentifier&, const FeatureId&,
                                                                          bool) {
  ReportUnavailable(u"AddFeatureSupportingUserDefinedValuesCapability");
}
void CapabilitiesManager::AddListOfFeaturesSupportingUserDefinedValuesCapability(const SettingIdentifier&,
                                                                                 const FeatureIdList&, bool) {
  ReportUnavailable(u"AddListOfFeaturesSupportingUserDefinedValuesCapability");
}
void CapabilitiesManager::AddIntegerRangeCapability(const SettingIdentifier&, int, int) {
  ReportUnavailable(u"AddIntegerRangeCapability");
}
void CapabilitiesManager::AddDimensionRangeCapability(const SettingIdentifier&, const Dimension&, const Dimension&) {
  ReportUnavailable(u"AddDimensionRangeCapability");
}
void CapabilitiesManager::AddResolutionsCapability(const SettingIdentifier&, const std::vector<Resolution>&, bool) {
  ReportUnavailable(u"AddResolutionsCapability");
}
void CapabilitiesManager::AddListOfRangesCapability(const SettingIdentifier&, const std::vector<RangeOfInteger>&, bool) {
  ReportUnavailable(u"AddListOfRangesCapability");
}
void CapabilitiesManager::AddOptionsCapability(const SettingIdentifier&, const std::vector<ValueId>&, bool) {
  ReportUnavailable(u"AddOptionsCapability");
}
void CapabilitiesManager::AddSupportedCharactersCapability(const SettingIdentifier&, const CXString&) {
  ReportUnavailable(u"AddSupportedCharactersCapability");
}
void CapabilitiesManager::AddIsSupportedCapability(const SettingIdentifier&, const bool&) {
  ReportUnavailable(u"AddIsSupportedCapability");
}
void CapabilitiesManager::RemoveOptionsCapability(const SettingIdentifier&, const std::vector<ValueId>&) {
  ReportUnavailable(u"RemoveOptionsCapability");
}
void CapabilitiesManager::RemoveResolutionsCapability(const SettingIdentifier&, const std::vector<Resolution>&) {
  ReportUnavailable(u"RemoveResolutionsCapability");
}
void CapabilitiesManager::RemoveListOfRangesCapability(const SettingIdentifier&, const std::vector<RangeOfInteger>&) {
  ReportUnavailable(u"RemoveListOfRangesCapability");
}
void CapabilitiesManager::RemoveFeatureCapability(const SettingIdentifier&) {
  ReportUnavailable(u"RemoveFeatureCapability");
}
void CapabilitiesManager::BeginFeatureClone(const SettingIdentifier&, const SettingIdentifier&) {
  ReportUnavailable(u"BeginFeatureClone");
}
void CapabilitiesManager::EndFeatureClone(const SettingIdentifier&) { ReportUnavailable(u"EndFeatureClone"); }
bool CapabilitiesManager::IsFeatureClone(const SettingIdentifier&, SettingIdentifier&) {
  // No clone can have been registered.
  return false;
}
void CapabilitiesManager::CopyListOfAttributesCapabilities(const SettingIdentifier&, const SettingIdentifier&) {
  ReportUnavailable(u"CopyListOfAttributesCapabilities");
}
void CapabilitiesManager::CopyOptionCapabilities(const SettingIdentifier&, const SettingIdentifier&) {
  ReportUnavailable(u"CopyOptionCapabilities");
}
void CapabilitiesManager::CopyRangeOfIntegerCapabilities(const SettingIdentifier&, const SettingIdentifier&) {
  ReportUnavailable(u"CopyRangeOfIntegerCapabilities");
}
void CapabilitiesManager::CopyRangeOfDimensionCapabilities(const SettingIdentifier&, const SettingIdentifier&) {
  ReportUnavailable(u"CopyRangeOfDimensionCapabilities");
}
void CapabilitiesManager::CopySupportedCharactersCapabilities(const SettingIdentifier&, const SettingIdentifier&) {
  ReportUnavailable(u"CopySupportedCharactersCapabilities");
}
void CapabilitiesManager::CopyIsSupportedCapabilities(const SettingIdentifier&, const SettingIdentifier&) {
  ReportUnavailable(u"CopyIsSupportedCapabilities");
}
FeatureId CapabilitiesManager::DefineFeature(const CXString&, AttributeValue::AttributeValueEnum, const QtsySyntax&,
                                             DM::DataModelModeEnum, bool) {
  ReportUnavailable(u"DefineFeature");
  return FeatureId();
}
void CapabilitiesManager::DefineStateOnlyFeatures(const std::vector<std::pair<CXString, DM::tagFeatureEnum>>&,
                                                  DM::DataModelModeEnum, bool) {
  ReportUnavailable(u"DefineStateOnlyFeatures");
}
FeatureId CapabilitiesManager::DefineStateOnlyFeature(const CXString&, DM::tagFeatureEnum, DM::DataModelModeEnum, bool) {
  ReportUnavailable(u"DefineStateOnlyFeature");
  return FeatureId();
}
FeatureId CapabilitiesManager::DefinePrivateFeature(
    const CXString&, DM::tagFeatureEnum, AttributeValue::AttributeValueEnum, DM::DriverDefaultsParticipationEnum,
    const QtsySyntax&, DM::RequiredPolicyEnum, DM::ImmutablePolicyEnum, DM::CodeDrivenFlagEnum,
    DM::DevmodeParticipationEnum, DM::SavedSettingsParticipationEnum, DM::DefaultSettingsParticipationEnum,
    DM::StockListParticipateEnum, DM::CapabilitiesValidationPolicyEnum, DM::ParentTypeEnum, DM::XxxDefaultFlagEnum,
    const FeatureIdList&, DM::DataModelModeEnum, const FeatureId*) {
  ReportUnavailable(u"DefinePrivateFeature");
  return FeatureId();
}
ValueId CapabilitiesManager::DefinePrivateValue(const FeatureId&, const CXString&, DM::tagValueEnum, const CXString*) {
  ReportUnavailable(u"DefinePrivateValue");
  return ValueId();
}
ValueId CapabilitiesManager::GetOrDefineValue(const FeatureId&, const CXString&, const CXString*) {
  ReportUnavailable(u"GetOrDefineValue");
  return ValueId();
}
void CapabilitiesManager::ChangeAssociatedDisplayString(const ValueId&, const CXString&) {
  ReportUnavailable(u"ChangeAssociatedDisplayString");
}
MediaHandler& CapabilitiesManager::GetMediaHandlerRef() {
  X_THROW(ExceptionAccessPriorToInitialization, u"The model's media handler is not available.");
}
