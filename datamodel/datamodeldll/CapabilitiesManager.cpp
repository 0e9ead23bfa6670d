/*
 * Answers what the settings of a model can hold and whether they are supported, required or
 * read-only, from a capabilities store made on first use. Reads share one inheritance search that
 * falls back to reference contexts and can copy what it finds down to the place asked for.
 * Remembered answers stand in front of it: a support cache, dropped when supported lists change,
 * and kept reads, valid for one generation of the store. Writers refuse status features, send
 * clones to their masters, store and then notify observers. Those notices return to this object,
 * which brings the clones in line.
 */
#include "CapabilitiesManager.h"

#include <algorithm>
#include <set>

#include "BooleanValue.h"
#include "CapabilitiesHelper.h"
#include "CapabilityAndDefaultReferenceContextGenerator.h"
#include "CapabilityId.h"
#include "CharactersCapabilitiesHelper.h"
#include "CoreDllPerThreadStorage.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "IsSupportedCapabilitiesHelper.h"
#include "ListOfFeaturesCapabilitiesHelper.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValues.h"
#include "ListOfValuesCapabilitiesHelper.h"
#include "ListOfValuesSettingsReference.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "QtsySyntax.h"
#include "RangeOfDimensionValuesCapabilitiesHelper.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValue.h"
#include "RangeOfIntegerValuesCapabilitiesHelper.h"
#include "RangeValuesCapabilitiesHelper.h"
#include "Resolution.h"
#include "ResolutionValuesCapabilitiesHelper.h"
#include "SetOfSettingIds.h"
#include "SettingsContext.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "StatusFeatureManager.h"
#include "StringValue.h"
#include "SupportedFeatureNotificationManager.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

const char16_t kNonExistent[] =
    u"The requested capability information came back as 'non-existent'. If the feature is supported then this kind "
    u"of capability information should probably exist. Bring this assertion up to Selvo if you believe otherwise: %s";
const char16_t kUnspecified[] =
    u"The requested capability information came back as 'unspecified', which doesn't make any sense: %s";
// Declared ahead of their definitions, which stand with the clone code further down, because the
// handling of notifications already compares identifiers.
bool IsSameIdentifier(const SettingIdentifier& kroLeft, const SettingIdentifier& kroRight);
bool HasWildcards(const SettingIdentifier& kroSetting);
bool DefinesCapability(const SettingIdentifier& kroSetting, DM::CapabilityTypeEnum eCapabilityType);

const char16_t kNoParentOfJob[] =
    u"Attempted to get the parent of FEAT_JOB, for which there is no parent. This method will return 'false' if you "
    u"ignore this assertion.";

}  // namespace

// Construction only records its arguments and names the caches; the store is not made here. The
// feature services come as a reference, so that pointer is set from the start. The two observer
// managers come as pointers and are dereferenced when the store is made, so both must be non-null
// by then.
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
      m_fDataModelPopulated(false),
      m_fKeepIsSupportedCacheOnListChange(false) {}

CapabilitiesManager::~CapabilitiesManager() = default;

// ---- Store -----------------------------------------------------------------

Settings& CapabilitiesManager::GetCapabilitiesSettings() {
  // Made on the first call and then kept. The manager passes itself into the store's context, so
  // the store must not be used beyond the manager's life. FindKeptRead touches the member directly
  // and relies on an earlier call of this method.
  if (!m_apoCapabilitiesSettings) {
    m_apoCapabilitiesSettings.reset(new Settings(SettingsContext(
        SettingsInstanceId(DM::SETTINGS_CAPABILITIES), *m_poFeatureChangeObserverManager, *m_poEventObserverManager,
        nullptr, false, false, m_poFeatureServices, this, nullptr, this, false, DM::IOECONTEXT_EXCLUSIVE,
        DefaultSettings::DEFAULT_SETTINGS_ACTIVE)));
  }
  return *m_apoCapabilitiesSettings;
}

// Answers true when the operation may go on. For a status feature it reports the operation's name
// with the setting and answers false, upon which the callers return without reading or writing the
// store.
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
  // The flag silences the report and has no influence on the answer. An unspecified state counts
  // as existing here, since false is given for the non-existent state alone.
  X_ASSERT((fAllowNonExistentWithoutAssertion || (eSettingsState != Settings::SSET_NONEXISTENT)), kNonExistent,
           kroSettingIdWithContext.GetDumpDisplayString());
  return eSettingsState != Settings::SSET_NONEXISTENT;
}

// ---- Queries ---------------------------------------------------------------

Settings::SettingsStateEnum CapabilitiesManager::ReadCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                                CapabilitiesHelper& roHelper) {
  // The setting's path is joined with the capability type the helper handles. Both forms go to the
  // search: the plain setting for the support test, and the joined one as the place to read.
  const SettingIdentifier koCapability(kroSettingIdWithContext, roHelper.GetCapabilityType());
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  return GetCapabilitiesAndCopyFromParentIfNecessary(kroSettingIdWithContext, roHelper, koCapability,
                                                     fTakenFromParent, fCopiedFromParent, false);
}

// The list reference is bound to the capability first, and the helper then writes into it during
// the search, so it has to be declared before the helper. The type must name a list of features,
// because for any other type the identifier is null and is dereferenced here.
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
  // Context settings of the Qtsy kind are taken out of the path first, as the support test does,
  // so that both look at the same stored list.
  const ListOfFeaturesSettingsReference oList =
      kroSettingIdWithContext.ContainsQtsyContextSettings()
          ? GetSupportedFeaturesCapability(kroSettingIdWithContext.GetWithoutQtsyContextSettings(), fTakenFromParent,
                                           fCopiedFromParent, fIncludeStatusFeatures, false)
          : GetSupportedFeaturesCapability(kroSettingIdWithContext, fTakenFromParent, fCopiedFromParent,
                                           fIncludeStatusFeatures, false);
  // The caller gets sets of its own, constructed from those of the list, and not the reference
  // into the store.
  return OdqSharedPtr<SharedFeatureIdIndexedSets>(new SharedFeatureIdIndexedSets(oList.GetAsSharedFeatureIdIndexedSets()));
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetListOfFeaturesSupportingUserDefinedValues(
    const SettingIdentifier& kroSettingIdWithContext) {
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) {
    // The list stored for the context itself.
    Settings::SettingsStateEnum eSettingsState = Settings::SSET_NONEXISTENT;
    // Read straight from the store: a status context does not go through the inheritance search,
    // so no reference context is consulted for it.
    return GetCapabilitiesSettings().GetListOfFeatureValues(
        *CreateFeatureIdListCapabilityId(kroSettingIdWithContext, DM::CAPTYPE_USER_DEFINABLE), eSettingsState);
  }
  return ReadListOfFeatures(kroSettingIdWithContext, DM::CAPTYPE_USER_DEFINABLE);
}

namespace {

// The number of a setting that is one top-level feature, or -1.
int32_t TopLevelNumber(const SettingIdentifier& kroSetting) {
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroSetting.GetFeatIndexPairs();
  // The number serves as an index into the slot table, so it may not be negative. A longer path, a
  // list item index or an identifier that is not a plain feature gives -1, which sends the setting
  // to the map of kept reads instead.
  if (krvPairs.size() != 1 || krvPairs[0].second != SettingIdentifier::kNoItemIndex || krvPairs[0].first < 0 ||
      !kroSetting.IsFeatureIdentifier())
    return -1;
  return krvPairs[0].first;
}

}  // namespace

void CapabilitiesManager::ClearKeptReads() {
  m_mapKeptReads.clear();
  // Only the slots in use are set back to 0, found through the list of kept entries, so the cost
  // follows the number of entries and not the size of the table. This has to happen before the
  // list is cleared; otherwise the old slots would point into an empty list.
  for (const auto& krEntry : m_vKeptTopLevel) m_vKeptSlotByFeature[static_cast<size_t>(krEntry.first)] = 0;
  m_vKeptTopLevel.clear();
}

const CapabilitiesManager::KeptRead* CapabilitiesManager::FindKeptRead(const SettingIdentifier& kroSettingIdWithContext) {
  // Besides saving work, this protects the next line, which uses the store pointer without a test.
  // Something can be kept only after KeepRead has run, and KeepRead makes the store.
  if (m_mapKeptReads.empty() && m_vKeptTopLevel.empty()) return nullptr;
  // A different generation means that the store has changed since the answers were kept, so all of
  // them are dropped together and the caller reads afresh.
  if (m_apoCapabilitiesSettings->GetGeneration() != m_ulKeptReadsGeneration) {
    ClearKeptReads();
    return nullptr;
  }
  if (const int32_t iNumber = TopLevelNumber(kroSettingIdWithContext); iNumber >= 0) {
    const size_t uiNumber = static_cast<size_t>(iNumber);
    // A slot holds the position in the list plus one, so that 0 can mean nothing kept: slot 3
    // stands for element 2. A number beyond the table was never kept and counts as 0 as well.
    const uint32_t uiSlot = uiNumber < m_vKeptSlotByFeature.size() ? m_vKeptSlotByFeature[uiNumber] : 0;
    return uiSlot == 0 ? nullptr : &m_vKeptTopLevel[uiSlot - 1].second;
  }
  const auto it = m_mapKeptReads.find(kroSettingIdWithContext);
  return it == m_mapKeptReads.end() ? nullptr : &it->second;
}

// Gives the entry to fill for a setting, made when there is none, or null when the answer must not
// be kept. The pointer leads into a container that a later call may enlarge, so it has to be used
// at once. One entry can hold both a range and a list of values; the caller sets the flag of the
// part it fills and leaves the other part alone.
CapabilitiesManager::KeptRead* CapabilitiesManager::KeepRead(const SettingIdentifier& kroSettingIdWithContext) {
  // The support test of a setting inside a status feature asks the status
  // settings, which change apart from the capabilities.
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroSettingIdWithContext.GetFeatIndexPairs();
  // Tests the contexts and not the leaf: for a path of three elements, elements 0 and 1 are looked
  // at. A status leaf does not get this far, because the readers that keep answers turn to the
  // status manager earlier.
  for (size_t i = 0; i + 1 < krvPairs.size(); ++i)
    if (IsStatusFeature(FeatureId::GetFeatureIdRef(krvPairs[i].first))) return nullptr;
  // Taken after the read: a copy down from a reference context is a change.
  const uint64_t ulGeneration = GetCapabilitiesSettings().GetGeneration();
  // Entries of the earlier generation are cleared before the new number is recorded. With the
  // number alone renewed, the old answers would pass as current.
  if (ulGeneration != m_ulKeptReadsGeneration) {
    ClearKeptReads();
    m_ulKeptReadsGeneration = ulGeneration;
  }
  const int32_t iNumber = TopLevelNumber(kroSettingIdWithContext);
  if (iNumber < 0) return &m_mapKeptReads[kroSettingIdWithContext];
  const size_t uiNumber = static_cast<size_t>(iNumber);
  // Grows the table just far enough, with empty slots: feature number 40 on a table of 10 gives 41
  // slots, and the added ones start at 0.
  if (uiNumber >= m_vKeptSlotByFeature.size()) m_vKeptSlotByFeature.resize(uiNumber + 1, 0);
  uint32_t& ruiSlot = m_vKeptSlotByFeature[uiNumber];
  if (ruiSlot == 0) {
    m_vKeptTopLevel.emplace_back(iNumber, KeptRead());
    // The size is taken after the append, which makes it the new element's position plus one, the
    // form FindKeptRead expects.
    ruiSlot = static_cast<uint32_t>(m_vKeptTopLevel.size());
  }
  return &m_vKeptTopLevel[ruiSlot - 1].second;
}

bool CapabilitiesManager::FindKeptIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riLower,
                                               int& riUpper) {
  // False means that no range is kept, not that the setting has none; the outputs are then
  // untouched and the caller has to do the full read.
  const KeptRead* kpoKept = FindKeptRead(kroSettingIdWithContext);
  if (kpoKept == nullptr || !kpoKept->fRange) return false;
  riLower = kpoKept->iLower;
  riUpper = kpoKept->iUpper;
  return true;
}

bool CapabilitiesManager::IsAmongKeptSupportedValues(const SettingIdentifier& kroSettingIdWithContext,
                                                     DM::tagValueEnum eValue) {
  const KeptRead* kpoKept = FindKeptRead(kroSettingIdWithContext);
  if (kpoKept == nullptr || !kpoKept->fValueNumbers) return false;
  // Relies on the numbers having been sorted by ViewSupportedValues. A false answer does not tell
  // an absent value from a list that was not kept, so it cannot by itself show that a value is
  // unsupported.
  return std::binary_search(kpoKept->veValueNumbers.begin(), kpoKept->veValueNumbers.end(),
                            static_cast<int32_t>(eValue));
}

bool CapabilitiesManager::GetIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riLower, int& riUpper) {
  const FeatureId& kroLeaf = kroSettingIdWithContext.GetFeatureIdByRef();
  // Tested before anything else, so a feature without an integer range in its definition costs
  // neither a read nor a report, whether it is a status feature or not.
  if (!CapabilityId::DoesCapabilityIdExist(kroLeaf, DM::CAPTYPE_INT_RANGE)) return false;
  if (IsStatusFeature(kroLeaf))
    return m_poFeatureServices->GetStatusFeatureManager().GetIntegerRange(kroSettingIdWithContext, riLower, riUpper);
  if (FindKeptIntegerRange(kroSettingIdWithContext, riLower, riUpper)) return true;
  // The helper writes straight into the caller's two numbers, which are therefore already set when
  // the state is examined below.
  RangeValuesCapabilitiesHelper oHelper(riLower, riUpper);
  const Settings::SettingsStateEnum eState = ReadCapability(kroSettingIdWithContext, oHelper);
  // Only a specified range is kept for later calls. An unspecified one still makes this call
  // answer true, but it is searched for again next time.
  if (eState == Settings::SSET_SPECIFIED) {
    if (KeptRead* poKept = KeepRead(kroSettingIdWithContext)) {
      poKept->fRange = true;
      poKept->iLower = riLower;
      poKept->iUpper = riUpper;
    }
  }
  return eState != Settings::SSET_NONEXISTENT;
}

bool CapabilitiesManager::GetDimensionRange(const SettingIdentifier& kroSettingIdWithContext, Dimension& roLeast,
                                            Dimension& roGreatest, bool fAllowNonExistentWithoutAssertion) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::GetDimensionRange"), *this,
                                       kroSettingIdWithContext))
    return false;
  // The helper fills the caller's two dimensions directly, and only when the capability is there,
  // so after a false answer they hold what they held before the call.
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
  // Cleared after the status check, so a refused call leaves the caller's list as it was, while a
  // search that finds nothing leaves it empty.
  rvResolutions.clear();
  ResolutionValuesCapabilitiesHelper oHelper(rvResolutions);
  const Settings::SettingsStateEnum eSettingsState = ReadCapability(kroSettingIdWithContext, oHelper);
  return AssertExistingCapability(eSettingsState, fAllowNonExistentWithoutAssertion, kroSettingIdWithContext);
}

bool CapabilitiesManager::GetListOfRanges(const SettingIdentifier& kroSettingIdWithContext,
                                          std::vector<RangeOfInteger>& rvRanges,
                                          bool fAllowNonExistentWithoutAssertion) {
  rvRanges.clear();
  // A feature whose definition has no list of ranges is answered with false and an empty list,
  // without a report. The status check comes after this, so it speaks up just for features that
  // could have such a list.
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
  // The answer tells whether the capability exists, which is not the same as having values: a
  // stored list without members still gives true.
  bool fExists = false;
  ViewSupportedValues(kroSettingIdWithContext, &fExists).GetVectorOfValues(rvValues);
  return fExists;
}

ListOfValuesSettingsReference CapabilitiesManager::GetSupportedValuesReference(
    const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) {
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) return ViewSupportedValues(kroSettingIdWithContext, pfExists);
  bool fExists = false;
  // Read with a flag of its own, because the caller may pass none and the decision whether to copy
  // depends on it.
  const ListOfValuesSettingsReference oStored = ViewSupportedValues(kroSettingIdWithContext, &fExists);
  if (pfExists != nullptr) *pfExists = fExists;
  if (!fExists) return oStored;
  // A copy, so that the caller never changes the capability through it.
  return ListOfValuesSettingsReference(OdqSharedPtr<ListOfValues>(new ListOfValues(oStored.GetListOfValuesRef())),
                                       oStored.IsInUnspecified());
}

// Gives a view of the supported values without copying the members, for use inside this class: the
// reference may lead to the very list the store holds, so nothing may be changed through it.
// GetSupportedValuesReference is the form that copies. For a status feature the status manager
// fills the result and nothing is kept.
ListOfValuesSettingsReference CapabilitiesManager::ViewSupportedValues(const SettingIdentifier& kroSettingIdWithContext,
                                                                       bool* pfExists) {
  const bool fStatus = IsStatusFeatureIdWithContext(kroSettingIdWithContext);
  if (const KeptRead* kpoKept = fStatus ? nullptr : FindKeptRead(kroSettingIdWithContext);
      kpoKept != nullptr && kpoKept->fValues) {
    // Only specified lists are kept, so a hit also proves that the capability exists.
    if (pfExists != nullptr) *pfExists = true;
    return ListOfValuesSettingsReference(kpoKept->poValues, false);
  }
  ListOfValuesSettingsReference oValues;
  if (fStatus) {
    m_poFeatureServices->GetStatusFeatureManager().GetSupportedValues(oValues, kroSettingIdWithContext, pfExists);
    return oValues;
  }
  ListOfValuesCapabilitiesHelper oHelper(oValues);
  const Settings::SettingsStateEnum eState = ReadCapability(kroSettingIdWithContext, oHelper);
  const bool fExists = eState != Settings::SSET_NONEXISTENT;
  if (pfExists != nullptr) *pfExists = fExists;
  // A specified list lies in the store (never in the view's own empty list).
  if (eState == Settings::SSET_SPECIFIED && !oValues.IsInUnspecified()) {
    if (KeptRead* poKept = KeepRead(kroSettingIdWithContext)) {
      poKept->fValues = true;
      // Points at the list the store holds and not at a copy. It may be used only while the
      // store's generation stands, which FindKeptRead compares before it hands the entry out.
      poKept->poValues = const_cast<ListOfValues*>(&oValues.GetListOfValuesRef());
      // Other members are reported by every membership test, so such a
      // list is always asked again.
      poKept->fValueNumbers = true;
      poKept->veValueNumbers.clear();
      const ListOfValues& kroList = *poKept->poValues;
      // Stops at the first member that is not a plain value. The numbers gathered so far may then
      // stay behind, but with the flag false IsAmongKeptSupportedValues does not look at them.
      for (unsigned int i = 0; i < kroList.GetSize() && poKept->fValueNumbers; ++i) {
        const AttributeValue& kroMember = kroList.GetAttributeByIndex(i).GetAttributeValue();
        // The order of the two tests matters: the cast to an option value is reached only after
        // the member's type has been confirmed.
        poKept->fValueNumbers =
            kroMember.GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
            static_cast<const OptionValue&>(kroMember).GetValue().GetAttributeIdType() == AttributeId::AIDTE_VALUE;
        if (poKept->fValueNumbers)
          poKept->veValueNumbers.push_back(static_cast<const OptionValue&>(kroMember).GetValueIdValue().GetValueEnum());
      }
      // IsAmongKeptSupportedValues uses a binary search, so the numbers must be in ascending
      // order; the store's own order is left as it is.
      std::sort(poKept->veValueNumbers.begin(), poKept->veValueNumbers.end());
    }
  }
  // One object leaves by every path, so that it is handed out without a copy.
  if (!fExists) oValues = ListOfValuesSettingsReference();
  return oValues;
}

CXString CapabilitiesManager::GetSupportedCharacters(const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) {
  const FeatureId& kroLeaf = kroSettingIdWithContext.GetFeatureIdByRef();
  // A status feature, and likewise a feature without this capability type, gives an empty text
  // without the existence flag being written. A caller that passes the flag should therefore give
  // it a starting value.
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
  // Starts as false, because the helper writes only when the capability is there. The existence
  // flag is what tells a stored false from no stored value. The result is the value of that one
  // capability and does not look at the supported lists, as IsSupported does.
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
  // With the last argument false, a context that has no such list allows no user-defined values.
  // The argument before the feature's answer allows the list of a reference context to be used
  // when the context has none of its own.
  return IsFeatureIdInList(kroContext, DM::CAPTYPE_USER_DEFINABLE, kroFeature, true, false);
}

bool CapabilitiesManager::AreUserDefinedValuesSupported(const SettingIdentifier& kroSettingIdWithContext, bool fFlag) {
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) return false;
  const bool fIsJob = kroSettingIdWithContext.IsFeatJob();
  X_VERIFY((!fIsJob), kNoParentOfJob);
  // The job has no context to ask in, so it has to be turned away before the path is split below
  // into the context and the leaf.
  if (fIsJob) return false;
  return AreUserDefinedValuesSupportedInContext(kroSettingIdWithContext.GetContextCopy(),
                                                kroSettingIdWithContext.GetFeatureIdByRef(), fFlag);
}

ValueId CapabilitiesManager::GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsValue) {
  return ValueId::GetValueIdForStringValue(FeatureId(kroFeature.GetFeatureEnum()), krcsValue);
}

// ---- Policies ----------------------------------------------------------------

bool CapabilitiesManager::IsRequired(const SettingIdentifier& kroSettingIdWithContext, bool) const {
  // The test may fill caches and copy inherited lists down, so it works on the changeable object
  // that Self gives although the query itself is const. The other const policy queries with a
  // helper do the same.
  return Self().IsRequiredHelper(kroSettingIdWithContext);
}

bool CapabilitiesManager::IsRequiredHelper(const SettingIdentifier& kroSettingIdWithContext) {
  // The job is answered first because it has no parent whose required list could be read;
  // IsSpecificallyRequired would report it.
  if (kroSettingIdWithContext.IsFeatJob()) return true;
  // The feature's policy in the dictionary comes before the capabilities. The required list of the
  // context has a say only under the maybe policy.
  const DM::RequiredPolicyEnum ePolicy = kroSettingIdWithContext.GetFeatureIdByRef().GetRequiredPolicyEnum();
  switch (ePolicy) {
    case DM::E_REQUIRED_ALWAYS:
      return true;
    case DM::E_REQUIRED_MAYBE:
      return IsSpecificallyRequired(kroSettingIdWithContext);
    case DM::E_REQUIRED_NEVER: {
      // The list is read here just to report a contradiction between the dictionary and the
      // capabilities. The answer is false in either case.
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

// Goes from general reasons to particular ones: the manager's own switch, status features, the
// model's mode, the feature's policies, and last the capabilities. The early reasons need no read
// of the capabilities, so their order also keeps the expensive part for settings that got past all
// the others.
bool CapabilitiesManager::IsReadOnlyHelper(const SettingIdentifier& kroSettingIdWithContext,
                                           bool fAllowNonExistentWithoutAssertion) {
  if (m_fReadOnly) return true;
  if (IsStatusFeatureIdWithContext(kroSettingIdWithContext)) return true;
  // A model of one mode may change only the settings that belong to that mode. In DM_MODE_DOCUMENT
  // a setting that is not document-only is read-only; in DM_MODE_DOC_AND_DEVICE neither half
  // applies and the tests below decide.
  if ((GetMode() == DM::DM_MODE_DOCUMENT && !IsDocumentOnly(kroSettingIdWithContext)) ||
      (GetMode() == DM::DM_MODE_DEVICE && !IsDeviceOnly(kroSettingIdWithContext)))
    return true;
  const FeatureId& kroLeaf = kroSettingIdWithContext.GetFeatureIdByRef();
  if (IsCodeDriven(kroLeaf)) return true;
  if (IsImmutable(kroSettingIdWithContext)) return true;
  // An optional setting stays writable even if its capabilities allow a single value; the tests
  // for one remaining choice are for required settings.
  if (!IsRequiredHelper(kroSettingIdWithContext)) return false;
  // A required feature whose capabilities leave one choice; bounds that do
  // not exist leave no choice to judge.
  switch (kroLeaf.GetSyntax()) {
    case AttributeValue::AVTE_OPTION: {
      std::vector<ValueId> vValues;
      // One supported value leaves no choice unless the user may define others, so a single value
      // together with user-defined support keeps the setting writable. A missing list gives false,
      // and so does a list without members.
      return GetSupportedValues(kroSettingIdWithContext, vValues) && vValues.size() == 1 &&
             !AreUserDefinedValuesSupported(kroSettingIdWithContext, true);
    }
    case AttributeValue::AVTE_INTEGER:
    case AttributeValue::AVTE_RANGEOFINTEGER: {
      int iLower = 0;
      int iUpper = 0;
      // Equal bounds mean one possible number: 5 to 5 is read-only, 5 to 6 is not. Without a range
      // the answer is writable.
      return GetIntegerRange(kroSettingIdWithContext, iLower, iUpper) && iLower == iUpper;
    }
    case AttributeValue::AVTE_DIMENSION:
    case AttributeValue::AVTE_RANGEOFDIMENSION: {
      Dimension oLeast;
      Dimension oGreatest;
      // The flag is handed on so that a missing range is reported, or not, as the caller wished;
      // the result is writable in both cases.
      return GetDimensionRange(kroSettingIdWithContext, oLeast, oGreatest, fAllowNonExistentWithoutAssertion) &&
             oLeast == oGreatest;
    }
    // Texts, booleans, resolutions and the remaining kinds are not judged by their capabilities,
    // so a required setting of such a kind is writable once it has got this far.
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
  // The feature's general policy can rule the setting out before any list is read.
  if (!IsPrintedJtkfCapable_ThisDoesNotConsiderCapabilities(kroSettingIdWithContext)) return false;
  // The list asked is the one belonging to FEAT_PRINT_Jtkf in the setting's own context. The two
  // flags below mean that no reference context is searched and that a missing list counts as yes,
  // so a device that lists nothing restricts nothing.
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
  // The question is asked again without the context settings, and the inner call does the caching.
  // The result is therefore stored under the shortened path and not under the one given.
  if (kroSettingIdWithContext.ContainsQtsyContextSettings()) {
    // A context feature without a parent feature stays: asking again would not end.
    const SettingIdentifier koWithout = kroSettingIdWithContext.GetWithoutQtsyContextSettings();
    if (koWithout != kroSettingIdWithContext) return IsSupported(koWithout, fUseCache, fUseCacheForAncestors);
  }
  // The job is supported by definition, which is also where the climb through the ancestors ends.
  // For other settings the path is split into context and leaf for the other overload, and the
  // caller's choice for ancestors is used there for both of its cache arguments.
  const bool fSupported =
      kroSettingIdWithContext.IsFeatJob() ||
      IsSupported(kroSettingIdWithContext.GetContextCopy(), kroSettingIdWithContext.GetFeatureIdByRef(),
                  fUseCacheForAncestors, fUseCacheForAncestors);
  if (fUseCache) m_oIsSupportedCache.AddCacheEntry(kroSettingIdWithContext, fSupported);
  return fSupported;
}

// Decides support step by step towards the job: the parent must be supported itself, and the
// feature must be in the parent's supported list. For a path a/b/c this asks for c in the list of
// a/b, for b in the list of a, and for a in the list of the job.
bool CapabilitiesManager::IsSupported(const SettingIdentifier& kroParent, const FeatureId& kroFeature, bool fUseCache,
                                      bool fUseCacheForAncestors) {
  if (IsStatusFeature(kroFeature))
    return m_poFeatureServices->GetStatusFeatureManager().IsSupported(SettingIdentifier(kroParent, kroFeature));
  if (kroParent.ContainsQtsyContextSettings()) {
    const SettingIdentifier koWithout = kroParent.GetWithoutQtsyContextSettings();
    if (koWithout != kroParent) return IsSupported(koWithout, kroFeature, fUseCache, fUseCacheForAncestors);
  }
  // The parent and the feature are joined into the whole identifier, the same form in which the
  // other overload looks up and stores its answers.
  const SettingIdentifier koKey(kroParent, kroFeature);
  if (fUseCache && m_oIsSupportedCache.GetEntryCount() != 0) {
    if (const bool* kpfCached = m_oIsSupportedCache.CheckCacheEntry(koKey)) return *kpfCached;
  }
  bool fSupported = false;
  // An unsupported ancestor settles the answer as false, and the feature's own list is then not
  // read at all.
  if (kroParent.IsFeatJob() || IsSupported(kroParent, fUseCacheForAncestors, fUseCacheForAncestors)) {
    OdqUniquePtr<FeatureId> apoParentFeature;
    // A context feature of this kind is not looked up under its own number: the list is asked for
    // the parent feature it corresponds to. When no parent can be found the feature itself is
    // looked up.
    if (kroFeature.GetParentTypeEnum() == DM::E_QTSY_XXX_CONTEXT_PARENT)
      apoParentFeature = kroFeature.TryToGetParentFeatureCorrespondingToThisContextFeature();
    // A parent without any supported list, neither its own nor an inherited one, supports nothing,
    // as the last argument says.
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
  // Status features are not held in the capabilities, so a question about their support goes to
  // the status manager. For the required and user-definable lists they are looked up like other
  // features.
  if (eCapabilityType == DM::CAPTYPE_SUPPORTED_FEATURES && IsStatusFeature(kroFeature))
    return m_poFeatureServices->GetStatusFeatureManager().IsSupported(SettingIdentifier(kroParent, kroFeature));
  Settings::SettingsStateEnum eSettingsState = Settings::SSET_NONEXISTENT;
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  const ListOfFeaturesSettingsReference oList =
      GetFeatureIdListForCapability(kroParent, eCapabilityType, eSettingsState, fTakenFromParent, fCopiedFromParent,
                                    false, fCopyFromParent, false);
  // A missing list and an empty list differ: without a list the caller's chosen answer is given,
  // while an existing list without the feature gives false.
  if (eSettingsState == Settings::SSET_NONEXISTENT) return fAnswerIfNoList;
  return oList.GetAsSharedFeatureIdIndexedSets().IsFeatureIdInAnySet(kroFeature);
}

ListOfFeaturesSettingsReference CapabilitiesManager::GetFeatureIdListForCapability(
    const SettingIdentifier& kroParent, DM::CapabilityTypeEnum eCapabilityType,
    Settings::SettingsStateEnum& reSettingsState, bool& rfTakenFromParent, bool& rfCopiedFromParent,
    bool fIncludeStatusFeatures, bool fCopyFromParentIfNecessary, bool fCopyOption) {
  // All three outputs are set before the first return, so that a caller sees a missing list and no
  // inheritance when the method leaves early.
  reSettingsState = Settings::SSET_NONEXISTENT;
  rfTakenFromParent = false;
  rfCopiedFromParent = false;
  Settings& roCapabilities = GetCapabilitiesSettings();
  const OdqUniquePtr<SettingIdentifier> apoCapability = CreateFeatureIdListCapabilityId(kroParent, eCapabilityType);
  // A type that names no list of features was already reported; the caller gets a reference bound
  // to the parent, with the state still non-existent.
  if (!apoCapability) return ListOfFeaturesSettingsReference(roCapabilities, kroParent);
  ListOfFeaturesSettingsReference oList(roCapabilities, *apoCapability);

  const DM::tagFeatureEnum eOwner = apoCapability->GetLeafFeatureEnum();
  // A list of features makes sense only under a feature that can contain others. Any other owner
  // is reported and left unread, and the state stays non-existent.
  const bool fCanOwnList = eOwner == DM::FEAT_PRINT_Jtkf ||
                           FeatureId::GetFeatureIdRef(eOwner).GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES;
  X_VERIFY((fCanOwnList),
           u"Only a list of attributes or kvnd-print-jtkf holds a list of features; none is read for %s.",
           apoCapability->GetDumpDisplayString());
  if (!fCanOwnList) return oList;

  const bool fJtkfParent = !kroParent.IsFeatJob() && kroParent.GetLeafFeatureEnum() == DM::FEAT_PRINT_Jtkf;
  if (fCopyFromParentIfNecessary) {
    ListOfFeaturesCapabilitiesHelper oHelper(*this, eCapabilityType, oList);
    // The list reference is filled through the helper while the search runs. With the copy option
    // set, a list found in a reference context is stored under this parent; without it, that
    // depends on whether the model is populated.
    reSettingsState = GetCapabilitiesAndCopyFromParentIfNecessary(kroParent, oHelper, *apoCapability,
                                                                  rfTakenFromParent, rfCopiedFromParent, fCopyOption);
    // The supported list came from another context, so support answers remembered until now may no
    // longer hold and are dropped. Lists under FEAT_PRINT_Jtkf are left out here, as they are in
    // the change reports.
    if (rfTakenFromParent && eCapabilityType == DM::CAPTYPE_SUPPORTED_FEATURES && !fJtkfParent) ClearIsSupportedCache();
  } else {
    // Without the search only the list stored for exactly this parent counts, and the two
    // inheritance flags stay false.
    oList = roCapabilities.GetListOfFeatureValues(*apoCapability, reSettingsState);
  }
  X_ASSERT((reSettingsState != Settings::SSET_UNSPECIFIED), kUnspecified, apoCapability->GetDumpDisplayString());
  // The status features specified in this context go into the set with index 1, apart from the
  // other features, and only when the caller asks for them. The tests of this class on required
  // and supported features ask without them.
  if (fIncludeStatusFeatures && eCapabilityType == DM::CAPTYPE_SUPPORTED_FEATURES && !fJtkfParent) {
    SharedFeatureIdSet oStatusFeatures;
    m_poFeatureServices->GetStatusFeatureManager().GetStatusSettings().GetSpecifiedStatusFeaturesInContext(
        kroParent, oStatusFeatures);
    oList.AddFeaturesAtSpecificIndex(oStatusFeatures, 1);
  }
  return oList;
}

// Builds the identifier under which a list of features is stored for a parent. The supported list
// belongs to the parent directly, while the required and user-definable lists are named by the job
// feature placed in that parent. Readers and writers both come through here or build the same
// form, since a list written under another form would not be found.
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
  // Starts as a reference to this parent's own list and is then replaced by the result of the
  // shared reader. The reader is told to search the reference contexts in all cases; the caller
  // decides on the copying and on the status features.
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
  // The job has no parent list, so it is reported and answered with false before the path is
  // split.
  if (fIsJob) return false;
  return IsFeatureIdInList(kroSettingIdWithContext.GetContextCopy(), DM::CAPTYPE_REQUIRED_FEATURES,
                           kroSettingIdWithContext.GetFeatureIdByRef(), true, false);
}

// Works from the supported list of the parent and not from the required one, so a feature that is
// listed as required but not supported is left out. With supported features one (always), two
// (maybe) and three (maybe), and a required list holding three, the result is one and three.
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
      // The policy decides whether the required list matters: an always feature is taken without
      // it, a never feature is left out and reported if listed, and any other policy depends on
      // the list.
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
  // The gate below refuses capabilities of unsupported settings, even if the store holds some. It
  // must not apply to supported lists: IsSupported reads such lists through this very method, and
  // with the gate in the way that would not end.
  const DM::CapabilityTypeEnum eType = roHelper.GetCapabilityType();
  rfTakenFromParent = false;
  rfCopiedFromParent = false;
  // The is-supported capability speaks for a feature the supported list
  // leaves out, so it is read whatever the list says.
  if (eType != DM::CAPTYPE_SUPPORTED_FEATURES && eType != DM::CAPTYPE_IS_SUPPORTED && !IsSupported(kroQuery, true, true))
    return Settings::SSET_NONEXISTENT;
  Settings& roCapabilities = GetCapabilitiesSettings();
  // Most reads find the capability where it was asked for: the search
  // identifiers are made only when the reference contexts are walked.
  Settings::SettingsStateEnum eSettingsState = roHelper.GetCapabilities(roCapabilities, kroRequested);
  // Found in its own place: both inheritance flags stay false and nothing is copied.
  if (eSettingsState != Settings::SSET_NONEXISTENT) {
    X_ASSERT((eSettingsState != Settings::SSET_UNSPECIFIED), kUnspecified, kroRequested.GetDumpDisplayString());
    return eSettingsState;
  }
  bool fFoundAtRequested = true;
  // The context of the requested capability, from which the generator derives the reference
  // contexts to try.
  const SettingIdentifier koParent = kroRequested.GetContextCopy();
  SettingIdentifier oSearch(kroRequested);
  bool fHaveSearch = true;
  OdqUniquePtr<CapabilityAndDefaultReferenceContextGenerator> apoGenerator;
  // The features supported in the query's context and in the reference
  // context last read unconverted, for the required and user-definable lists.
  const bool fFilterBySupport = eType == DM::CAPTYPE_REQUIRED_FEATURES || eType == DM::CAPTYPE_USER_DEFINABLE;
  // These two sets are filled only when a list type needs them, and then used again on later
  // rounds of the loop.
  OdqUniquePtr<SharedFeatureIdIndexedSets> apoParentSupported;
  OdqUniquePtr<SharedFeatureIdIndexedSets> apoReferenceSupported;

  // Each round picks the next usable reference context and reads the capability there; the loop
  // ends when something is found or no context is left. The first round always enters the block
  // below, since the direct read above found nothing.
  for (;;) {
    if (eSettingsState == Settings::SSET_NONEXISTENT) {
      fFoundAtRequested = false;
      // Made once and kept over all rounds, because it remembers how far it has got; a new
      // generator would offer the first context again.
      if (!apoGenerator) apoGenerator.reset(new CapabilityAndDefaultReferenceContextGenerator(koParent, true));
      fHaveSearch = false;
      while (apoGenerator->MoreContextsAvailable()) {
        const OdqUniquePtr<SettingIdentifier> apoReference = apoGenerator->GenerateNextReferenceContext();
        // A required or user-definable list is taken over only from a context that supports at
        // least one feature in common with the asking one. If the asking context supports one and
        // two, a reference context supporting only three is passed over, while one supporting two
        // and three is used.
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
          // The generator can offer converted forms of a context after the context itself. The
          // supported features are read anew only for an unconverted context, and the converted
          // forms are judged by the set read last.
          if (!apoReferenceSupported || apoGenerator->WasLastContextUnconverted()) {
            bool fTaken = false;
            bool fCopied = false;
            // The supported list is looked up without Qtsy context settings, in the same way as in
            // GetSupportedFeatures, while the search itself goes on with the reference context as
            // generated.
            const SettingIdentifier koReference = apoReference->ContainsQtsyContextSettings()
                                                      ? apoReference->GetWithoutQtsyContextSettings()
                                                      : *apoReference;
            apoReferenceSupported.reset(new SharedFeatureIdIndexedSets(
                GetSupportedFeaturesCapability(koReference, fTaken, fCopied, false, false)
                    .GetAsSharedFeatureIdIndexedSets()));
          }
          if (apoReferenceSupported->GetIntersection(*apoParentSupported).IsEmpty()) continue;
        }
        // The same capability in another place: the path comes from the reference context, the
        // feature and the type from what was requested.
        oSearch = SettingIdentifier(*apoReference, kroRequested.GetCapabilityIdByRef());
        fHaveSearch = true;
        break;
      }
    }
    // Two ways out: no context was left to try, or the last read found something. In the first
    // case the state is still non-existent.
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
    // Read at the bottom of the loop, so the state is judged at the top of the next round, which
    // either ends the loop or moves on to another context.
    eSettingsState = roHelper.GetCapabilities(roCapabilities, oSearch);
  }

  // While the model is being filled, an inherited capability is only reported as taken from
  // elsewhere. Copying it now would freeze a value in this context although the reference context
  // may still change. Once the model is populated, or when the caller insists, the branch below
  // makes it the context's own.
  if (!fCopyOption && !m_fDataModelPopulated) {
    rfTakenFromParent = !fFoundAtRequested;
  } else if (!fFoundAtRequested && eSettingsState != Settings::SSET_NONEXISTENT) {
    rfCopiedFromParent = true;
    // After the copy the next read finds the capability where it is asked for and the walk is not
    // repeated. The copy is a change of the store, so it also ends the validity of kept reads.
    roHelper.CopyParentCapabilities(roCapabilities, oSearch, kroRequested, kroQuery);
    rfTakenFromParent = true;
  }
  // The first branch above sets the flag whenever the direct read failed, even if the walk found
  // nothing either; nothing can have been taken from a parent in that case.
  if (eSettingsState == Settings::SSET_NONEXISTENT) rfTakenFromParent = false;
  return eSettingsState;
}

// ---- Change reports of lists of features -----------------------------------------

void CapabilitiesManager::NotifyListOfFeaturesChanges(const SettingIdentifier& kroSettingIdWithContext,
                                                      const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
                                                      const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures,
                                                      ChangeMap& rmapChanges,
                                                      bool fWithoutSupportedFeatureNotificationManager) {
  // Without a difference there is nothing to report and no cached answer is touched.
  if (kroAddedFeatures.empty() && kroRemovedFeatures.empty()) return;
  // Support decides every kept answer; a list may also change through a
  // root its writer kept.
  ClearKeptReads();
  const bool fCapability = kroSettingIdWithContext.IsCapabilityIdentifier();
  X_VERIFY((fCapability),
           u"This method only expects to be called with CapabilityIdWithContext objects, but kroSettingIdWithContext "
           u"is: %s. Tell Selvo if you see this message.",
           kroSettingIdWithContext.GetDumpDisplayString());
  if (!fCapability) return;
  // Lists under FEAT_PRINT_Jtkf produce no change reports and do not touch the support cache; the
  // kept reads have already been dropped by then.
  if (kroSettingIdWithContext.GetLeafFeatureEnum() == DM::FEAT_PRINT_Jtkf) return;
  const DM::CapabilityTypeEnum eType = kroSettingIdWithContext.GetCapabilityTypeEnum();
  DM::FeatureChangeEnum eChange;
  switch (eType) {
    case DM::CAPTYPE_SUPPORTED_FEATURES:
      eChange = DM::FEAT_CHANGE_SUPPORTED_CHANGED;
      // Answers of the support test may have changed, whoever wrote the list;
      // a feature's own removal corrects the cache itself.
      if (!m_fKeepIsSupportedCacheOnListChange) ClearIsSupportedCache();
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
  // Makes sure that there is a set for each kind, so that the lookups further down do not meet a
  // null pointer. Sets already in the map are kept, which lets a caller gather the changes of
  // several lists in one map.
  for (DM::FeatureChangeEnum eKind : {DM::FEAT_CHANGE_VALUE_CHANGED, DM::FEAT_CHANGE_SUPPORTED_CHANGED,
                                      DM::FEAT_CHANGE_REQUIRED_CHANGED, DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED}) {
    if (rmapChanges.find(eKind) == rmapChanges.end())
      rmapChanges.emplace(eKind, OdqSharedPtr<SetOfSettingIds>(new SetOfSettingIds()));
  }
  // Drops the capability part, leaving the feature whose list has changed; the changed features
  // are placed in its context.
  const SettingIdentifier koOwner = kroSettingIdWithContext.GetFeatureIdWithContextFromCapability();
  const Settings& kroCapabilities = GetCapabilitiesSettings();
  SetOfSettingIds oAdded;
  SetOfSettingIds oRemoved;
  for (const auto* kpSet : {&kroAddedFeatures, &kroRemovedFeatures}) {
    // The address of the set being walked tells whether its features count as added or removed.
    SetOfSettingIds& roCollected = kpSet == &kroAddedFeatures ? oAdded : oRemoved;
    for (const OdqSharedPtr<const FeatureId>& krshpoFeature : *kpSet) {
      // Being in the required list matters only for features with the maybe policy. IsRequired
      // answers for the always and never policies from the dictionary, so a change of the list
      // does not change their answer.
      if (eType == DM::CAPTYPE_REQUIRED_FEATURES && krshpoFeature->GetRequiredPolicyEnum() != DM::E_REQUIRED_MAYBE)
        continue;
      roCollected.InsertSetting(kroCapabilities.GetUpdatedContextForAttribute(koOwner, *krshpoFeature, false));
    }
  }
  rmapChanges[eChange]->InsertSettings(oAdded);
  rmapChanges[eChange]->InsertSettings(oRemoved);
  // A feature that becomes supported is also reported as changed in its required and
  // user-definable state. One added feature thus appears in three sets, a removed one in the
  // supported set alone.
  if (eType == DM::CAPTYPE_SUPPORTED_FEATURES) {
    rmapChanges[DM::FEAT_CHANGE_REQUIRED_CHANGED]->InsertSettings(oAdded);
    rmapChanges[DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED]->InsertSettings(oAdded);
  }
  // The listening manager may not have announced itself yet, and a caller may ask to leave it out.
  // It is called only if some setting was collected.
  if (!fWithoutSupportedFeatureNotificationManager && m_poSupportedFeatureNotificationManager != nullptr &&
      (!oAdded.IsEmpty() || !oRemoved.IsEmpty()))
    m_poSupportedFeatureNotificationManager->SupportedFeaturesHaveChanged(koOwner, oAdded, oRemoved);
}

void CapabilitiesManager::NotifyAndReportListOfFeaturesChanges(
    const SettingIdentifier& kroSettingIdWithContext, const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
    const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures, bool fWithoutSupportedFeatureNotificationManager) {
  if (kroAddedFeatures.empty() && kroRemovedFeatures.empty()) return;
  // A map of its own for this one list; the collecting method fills it, and the reports are sent
  // afterwards in one go.
  ChangeMap mapChanges;
  NotifyListOfFeaturesChanges(kroSettingIdWithContext, kroAddedFeatures, kroRemovedFeatures, mapChanges,
                              fWithoutSupportedFeatureNotificationManager);
  SettingsNotificationManager& roNotifications = GetCapabilitiesSettings().GetSettingsContext();
  // Each kind in the map is reported, with an empty set where nothing fell into it. If the
  // collecting method left early, the map is empty and nothing is sent.
  for (const auto& krEntry : mapChanges) roNotifications.ReportSettingsChanged(*krEntry.second, FeatureChangeId(krEntry.first));
}

void CapabilitiesManager::SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(
    SupportedFeatureNotificationManager* poManager) {
  // The first manager to announce itself is kept. The same one may call again without effect, and
  // a different one is reported but does not replace it.
  if (m_poSupportedFeatureNotificationManager == nullptr) {
    m_poSupportedFeatureNotificationManager = poManager;
    return;
  }
  X_ASSERT((m_poSupportedFeatureNotificationManager == poManager),
           u"The existing SupportedFeatureNotificationManager member pointer is 0x%p, but the incoming one is "
           u"different (0x%p)!",
           static_cast<const void*>(m_poSupportedFeatureNotificationManager), static_cast<const void*>(poManager));
}

// Receives the changes of master features that RegisterMasterObservations signed up for, and
// copies the changed capabilities to the clones. Anything that is not a bundle ends the call, and
// anything unexpected inside a bundle is reported and passed over, so that the other changes in it
// are still handled.
void CapabilitiesManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  X_ASSERT((kpoBundle != nullptr),
           u"CapabilitiesManager received something other than a NotificationBundle and doesn't know what to do with "
           u"it.");
  if (kpoBundle == nullptr) return;
  NotificationBundleIterator itNotifications = kpoBundle->GetIterator();
  while (itNotifications.MoreNotifications()) {
    const FeatureChangeNotification* kpoChange =
        dynamic_cast<const FeatureChangeNotification*>(&itNotifications.GetNext());
    X_ASSERT((kpoChange != nullptr),
             u"CapabilitiesManager received a NotificationBundle containing something other than a "
             u"FeatureChangeNotification and doesn't know what to do with it.");
    if (kpoChange == nullptr) continue;
    const DM::SettingsEnum eInstance = kpoChange->GetSettingsInstanceId().GetSettingsEnum();
    X_ASSERT((eInstance == DM::SETTINGS_ANY || eInstance == DM::SETTINGS_CAPABILITIES),
             u"CapabilitiesManager is processing a FeatureChangeNotification containing something other than "
             u"capabilities changes and doesn't know what to do with it");
    // Accepts the kinds that are registered for masters. The continue in the default branch
    // belongs to the loop, so a change of another kind is skipped and the next one is taken.
    switch (kpoChange->GetFeatureChangeId().GetFeatureChangeEnum()) {
      case DM::FEAT_CHANGE_VALUE_CHANGED:
      case DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED:
      case DM::FEAT_CHANGE_REQUIRED_FEATURES_CHANGED:
      case DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED:
        break;
      default:
        continue;
    }
    const SettingIdentifier& kroMaster = kpoChange->GetSettingIdWithContext();
    // The clones are taken first: an observer reached while synchronising
    // may begin or end clones.
    std::vector<SettingIdentifier> vClones;
    // One master can have several clones, each as an entry of its own in the map, so the whole map
    // is searched.
    for (const auto& krEntry : m_oFeatureCapabilityCloneMap)
      if (IsSameIdentifier(krEntry.first, kroMaster)) vClones.push_back(krEntry.second);
    X_ASSERT((!vClones.empty()), u"The master feature was not registered in the FeatureCloneMap!\r\n\r\n%s",
             CXString());
    for (const SettingIdentifier& kroClone : vClones) SynchronizeCloneWithMaster(kroClone, kroMaster);
  }
}

// ---- Adding and removing capabilities -----------------------------------------

void CapabilitiesManager::ValidateCapabilityIdWithContext(const FeatureId& kroFeature,
                                                          DM::CapabilityTypeEnum eCapabilityType,
                                                          const CXString& krcsDisplay) {
  // A mismatch is reported and nothing is returned, so the caller goes on with its write.
  X_ASSERT((CapabilityId::DoesCapabilityIdExist(kroFeature, eCapabilityType)),
           u"The capability type (%s) is not compatible with the specified feature (%s)",
           CapabilityId::GetCapTypeDebugDisplayString(eCapabilityType), krcsDisplay);
}

// Answers true when the operation is to be carried out on the given setting itself. False has two
// causes: a status feature, with the master left unset, or a clone, with the master filled in.
// Callers tell them apart by asking for a status feature once more before they repeat the call on
// the master.
bool CapabilitiesManager::ResolveAddOrRemove(const char16_t* kpszOperation,
                                             const SettingIdentifier& kroSettingIdWithContext,
                                             SettingIdentifier& roMaster) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(kpszOperation), *this, kroSettingIdWithContext)) return false;
  return !IsFeatureClone(kroSettingIdWithContext, roMaster);
}

// Common end of the operations that store one value for a setting. The value is handed over by
// move, so the caller has none afterwards, and observers are notified only once the new value is
// in the store, so that they read the new state.
void CapabilitiesManager::StoreSingleValue(const SettingIdentifier& kroSettingIdWithContext,
                                           DM::CapabilityTypeEnum eCapabilityType,
                                           OdqUniquePtr<AttributeValue> apoValue) {
  ValidateCapabilityIdWithContext(kroSettingIdWithContext.GetFeatureIdByRef(), eCapabilityType,
                                  kroSettingIdWithContext.GetDumpDisplayString());
  GetCapabilitiesSettings().SetValue(SettingIdentifier(kroSettingIdWithContext, eCapabilityType), std::move(apoValue));
  m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::AddSupportedFeatureCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                        const FeatureId& kroFeature, bool fMerge) {
  AddListOfFeaturesSupportedCapability(kroSettingIdWithContext, FeatureIdList(kroFeature), fMerge);
  m_poFeatureServices->NotifyObservers();
}

bool CapabilitiesManager::AddListOfFeaturesSupportedCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                               const FeatureIdList& kroFeatures, bool fMerge) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::AddListOfFeaturesSupportedCapability"), *this,
                                       kroSettingIdWithContext))
    return false;
  bool fChanged = false;
  // An empty list of features writes nothing, even without merging, so this call cannot be used to
  // empty a stored list. Observers are notified all the same, and the answer is false.
  if (kroFeatures.GetNumberOfFeatures() != 0) {
    SharedFeatureIdSet::FeatureIdSet setFeatures;
    for (unsigned int ui = 0; ui < kroFeatures.GetNumberOfFeatures(); ++ui)
      setFeatures.insert(OdqSharedPtr<const FeatureId>(new FeatureId(kroFeatures.GetFeature(ui))));
    fChanged = AddListOfFeaturesSupportedCapabilityHelper(kroSettingIdWithContext, setFeatures, fMerge);
  }
  m_poFeatureServices->NotifyObservers();
  return fChanged;
}

bool CapabilitiesManager::AddListOfFeaturesSupportedCapabilityHelper(const SettingIdentifier& kroParent,
                                                                     const SharedFeatureIdSet::FeatureIdSet& krsetFeatures,
                                                                     bool fMerge) {
  bool fCopiedFromParent = false;
  // A merge first copies an inherited list into this context. With a reference list of one and
  // two, merging three then gives one, two and three; without the copy the context would get a
  // list holding only three, which would hide the inherited one from later reads.
  if (fMerge) {
    bool fTakenFromParent = false;
    GetSupportedFeaturesCapability(kroParent, fTakenFromParent, fCopiedFromParent, false, true);
  }
  ValidateCapabilityIdWithContext(kroParent.GetFeatureIdByRef(), DM::CAPTYPE_SUPPORTED_FEATURES,
                                  kroParent.GetFeatureIdByRef().GetDumpDisplayString(true));
  const SettingIdentifier koCapability(kroParent, DM::CAPTYPE_SUPPORTED_FEATURES);
  // The store rewrites a replaced list even when it is the same; the same
  // list is no change, and keeps the support cache.
  if (!fMerge && !fCopiedFromParent && HoldsExactly(koCapability, krsetFeatures)) return false;
  const bool fChanged =
      GetCapabilitiesSettings().SetOrMergeListOfFeatureValuesHelper(koCapability, krsetFeatures, fMerge, nullptr);
  // Copying an inherited list in counts as a change even if the merge itself added nothing,
  // because the context now has a list of its own.
  if (!fChanged && !fCopiedFromParent) return false;
  // Support answers may rest on the list just written, for the listed features and for everything
  // below them.
  ClearIsSupportedCache();
  return true;
}

bool CapabilitiesManager::HoldsExactly(const SettingIdentifier& kroCapability,
                                       const SharedFeatureIdSet::FeatureIdSet& krsetFeatures) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  const ListOfFeaturesSettingsReference oStored = GetCapabilitiesSettings().GetListOfFeatureValues(kroCapability, eState);
  // Without a specified list the answer is false even for an empty set of features, so the caller
  // goes on and writes.
  if (eState != Settings::SSET_SPECIFIED) return false;
  std::vector<FeatureId> vStored;
  oStored.GetVectorOfFeatures(vStored);
  std::set<DM::tagFeatureEnum> setStored;
  // Both sides are turned into sets of feature numbers, so neither order nor repetition counts: a
  // stored 3, 5, 5 equals a given 5, 3.
  for (const FeatureId& kro : vStored) setStored.insert(kro.GetFeatureEnum());
  std::set<DM::tagFeatureEnum> setGiven;
  for (const OdqSharedPtr<const FeatureId>& krshpo : krsetFeatures) setGiven.insert(krshpo->GetFeatureEnum());
  return setStored == setGiven;
}

bool CapabilitiesManager::StoreListOfFeatures(const SettingIdentifier& kroSettingIdWithContext,
                                              DM::CapabilityTypeEnum eCapabilityType, const FeatureIdList& kroFeatures,
                                              bool fMerge) {
  // The type must be the required or the user-definable one: other types have either no list
  // identifier or a writer of their own, and the read before a merge below distinguishes just
  // these two.
  const OdqUniquePtr<SettingIdentifier> apoCapability =
      CreateFeatureIdListCapabilityId(kroSettingIdWithContext, eCapabilityType);
  // The list belongs to the context; its capability id names the job feature.
  ValidateCapabilityIdWithContext(FeatureId(DM::FEAT_JOB), eCapabilityType,
                                  kroSettingIdWithContext.GetFeatureIdByRef().GetDumpDisplayString(true));
  std::vector<FeatureId> vFeatures;
  vFeatures.reserve(kroFeatures.GetNumberOfFeatures());
  for (unsigned int ui = 0; ui < kroFeatures.GetNumberOfFeatures(); ++ui) vFeatures.push_back(kroFeatures.GetFeature(ui));
  // Without merging, the stored list is replaced, so an inherited list need not be read or copied
  // in first.
  if (!fMerge) return GetCapabilitiesSettings().SetListOfFeatureValues(*apoCapability, vFeatures);
  // Read first, so that an inherited list is copied in once the model is populated.
  if (eCapabilityType == DM::CAPTYPE_REQUIRED_FEATURES)
    GetRequiredFeaturesCapability(kroSettingIdWithContext);
  else
    GetListOfFeaturesSupportingUserDefinedValues(kroSettingIdWithContext);
  return GetCapabilitiesSettings().MergeListOfFeatureValues(*apoCapability, vFeatures);
}

void CapabilitiesManager::AddRequiredFeatureCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                       const FeatureId& kroFeature, bool fMerge) {
  AddListOfFeaturesRequiredCapability(kroSettingIdWithContext, FeatureIdList(kroFeature), fMerge);
}

void CapabilitiesManager::AddListOfFeaturesRequiredCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                              const FeatureIdList& kroFeatures, bool fMerge) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::AddListOfFeaturesRequiredCapability"), *this,
                                       kroSettingIdWithContext))
    return;
  // Observers hear of it only if the store reports a change, so setting the same list again causes
  // no notice.
  if (StoreListOfFeatures(kroSettingIdWithContext, DM::CAPTYPE_REQUIRED_FEATURES, kroFeatures, fMerge))
    m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::AddFeatureSupportingUserDefinedValuesCapability(
    const SettingIdentifier& kroSettingIdWithContext, const FeatureId& kroFeature, bool fMerge) {
  AddListOfFeaturesSupportingUserDefinedValuesCapability(kroSettingIdWithContext, FeatureIdList(kroFeature), fMerge);
}

void CapabilitiesManager::AddListOfFeaturesSupportingUserDefinedValuesCapability(
    const SettingIdentifier& kroSettingIdWithContext, const FeatureIdList& kroFeatures, bool fMerge) {
  if (!AssertNoStatusFeaturesBeingUsed(
          CXString(u"CapabilitiesManager::AddListOfFeaturesSupportingUserDefinedValuesCapability"), *this,
          kroSettingIdWithContext))
    return;
  StoreListOfFeatures(kroSettingIdWithContext, DM::CAPTYPE_USER_DEFINABLE, kroFeatures, fMerge);
  // Notifies whatever the store answered, unlike the operation for required features above.
  m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::AddIntegerRangeCapability(const SettingIdentifier& kroSettingIdWithContext, int iLower,
                                                    int iUpper) {
  SettingIdentifier oMaster;
  // A clone has no capabilities of its own to set. The range is added to its master, and the
  // resulting change report copies it back to the clone. A chain of clones is followed one step
  // per call, and it ends because BeginFeatureClone refuses pairings that lead back to their
  // start. The other add and remove operations use the same pattern.
  if (!ResolveAddOrRemove(u"CapabilitiesManager::AddIntegerRangeCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) AddIntegerRangeCapability(oMaster, iLower, iUpper);
    return;
  }
  StoreSingleValue(kroSettingIdWithContext, DM::CAPTYPE_INT_RANGE,
                   OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(iLower, iUpper)));
}

void CapabilitiesManager::AddDimensionRangeCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                      const Dimension& kroLeast, const Dimension& kroGreatest) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::AddDimensionRangeCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext))
      AddDimensionRangeCapability(oMaster, kroLeast, kroGreatest);
    return;
  }
  StoreSingleValue(kroSettingIdWithContext, DM::CAPTYPE_DIMENSION_RANGE,
                   OdqUniquePtr<AttributeValue>(new RangeOfDimensionValue(kroLeast, kroGreatest)));
}

void CapabilitiesManager::AddSupportedCharactersCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                           const CXString& krcsCharacters) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::AddSupportedCharactersCapability", kroSettingIdWithContext,
                          oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) AddSupportedCharactersCapability(oMaster, krcsCharacters);
    return;
  }
  StoreSingleValue(kroSettingIdWithContext, DM::CAPTYPE_SUPPORTED_CHARS,
                   OdqUniquePtr<AttributeValue>(new StringValue(krcsCharacters)));
}

void CapabilitiesManager::AddIsSupportedCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                   const bool& krfValue) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::AddIsSupportedCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) AddIsSupportedCapability(oMaster, krfValue);
    return;
  }
  // Stores the value that GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported reads back.
  // The supported lists, which IsSupported goes by, are not changed.
  StoreSingleValue(kroSettingIdWithContext, DM::CAPTYPE_IS_SUPPORTED,
                   OdqUniquePtr<AttributeValue>(new BooleanValue(krfValue)));
}

void CapabilitiesManager::AddResolutionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                   const std::vector<Resolution>& krvResolutions, bool fMerge) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::AddResolutionsCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) AddResolutionsCapability(oMaster, krvResolutions, fMerge);
    return;
  }
  ValidateCapabilityIdWithContext(kroSettingIdWithContext.GetFeatureIdByRef(), DM::CAPTYPE_SUPPORTED_VALUES,
                                  kroSettingIdWithContext.GetDumpDisplayString());
  // Resolutions share this capability type with option values, so a setting has one list of
  // supported values, whose members depend on the feature's syntax.
  const SettingIdentifier koCapability(kroSettingIdWithContext, DM::CAPTYPE_SUPPORTED_VALUES);
  // The two branches differ in form because the merge takes ready-made attribute values, which are
  // created from the resolutions first; replacing takes the resolutions as they are.
  if (fMerge) {
    std::vector<OdqUniquePtr<AttributeValue>> vValues;
    Settings::CreateResolutionValues(krvResolutions, vValues);
    GetCapabilitiesSettings().SetOrMergeListOfValuesHelper(koCapability, vValues, true, nullptr);
  } else {
    GetCapabilitiesSettings().SetListOfResolutionValues(koCapability, krvResolutions);
  }
  m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::AddListOfRangesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                    const std::vector<RangeOfInteger>& krvRanges, bool fMerge) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::AddListOfRangesCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) AddListOfRangesCapability(oMaster, krvRanges, fMerge);
    return;
  }
  ValidateCapabilityIdWithContext(kroSettingIdWithContext.GetFeatureIdByRef(), DM::CAPTYPE_LIST_OF_RANGES,
                                  kroSettingIdWithContext.GetDumpDisplayString());
  const SettingIdentifier koCapability(kroSettingIdWithContext, DM::CAPTYPE_LIST_OF_RANGES);
  if (fMerge)
    GetCapabilitiesSettings().MergeListOfRangeValues(koCapability, krvRanges);
  else
    GetCapabilitiesSettings().SetListOfRangeValues(koCapability, krvRanges);
  m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::AddOptionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                               const std::vector<ValueId>& krvValues, bool fMerge) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::AddOptionsCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) AddOptionsCapability(oMaster, krvValues, fMerge);
    return;
  }
  ValidateCapabilityIdWithContext(kroSettingIdWithContext.GetFeatureIdByRef(), DM::CAPTYPE_SUPPORTED_VALUES,
                                  kroSettingIdWithContext.GetDumpDisplayString());
  const SettingIdentifier koCapability(kroSettingIdWithContext, DM::CAPTYPE_SUPPORTED_VALUES);
  if (fMerge)
    GetCapabilitiesSettings().MergeListOfOptions(koCapability, krvValues);
  else
    GetCapabilitiesSettings().SetListOfOptions(koCapability, krvValues);
  m_poFeatureServices->NotifyObservers();
}

namespace {

// Takes out, for each item given, the first equal item still held; true
// when anything went.
template <typename T>
bool RemoveFirstEqualItems(std::vector<T>& rvHeld, const std::vector<T>& krvToRemove) {
  // Equal items are removed one by one: removing 2 and 4 from 1, 2, 2, 3 leaves 1, 2, 3, while
  // removing 2 twice leaves 1, 3. Items that are not held are ignored, and the order of the rest
  // is kept.
  bool fRemoved = false;
  for (const T& krItem : krvToRemove) {
    const auto it = std::find(rvHeld.begin(), rvHeld.end(), krItem);
    if (it == rvHeld.end()) continue;
    rvHeld.erase(it);
    fRemoved = true;
  }
  return fRemoved;
}

}  // namespace

void CapabilitiesManager::RemoveOptionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                  const std::vector<ValueId>& krvValues) {
  const bool fStatus = IsStatusFeatureIdWithContext(kroSettingIdWithContext);
  X_VERIFY((!fStatus),
           u"Status Features don't require capabilities. Components should not attempt to remove them. Talk to Selvo "
           u"if you see this message. %s",
           kroSettingIdWithContext.GetDumpDisplayString());
  if (fStatus) return;
  SettingIdentifier oMaster;
  if (IsFeatureClone(kroSettingIdWithContext, oMaster)) {
    RemoveOptionsCapability(oMaster, krvValues);
    return;
  }
  std::vector<ValueId> vValues;
  // Read with inheritance, so the list may come from a reference context. The shortened list is
  // written under this setting, which leaves the reference context as it was.
  GetSupportedValues(kroSettingIdWithContext, vValues);
  // If none of the given values was in the list, nothing is written and no observer is notified.
  // This also covers a setting without supported values.
  if (!RemoveFirstEqualItems(vValues, krvValues)) return;
  GetCapabilitiesSettings().SetListOfOptions(SettingIdentifier(kroSettingIdWithContext, DM::CAPTYPE_SUPPORTED_VALUES),
                                             vValues);
  m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::RemoveResolutionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                      const std::vector<Resolution>& krvResolutions) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::RemoveResolutionsCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) RemoveResolutionsCapability(oMaster, krvResolutions);
    return;
  }
  std::vector<Resolution> vResolutions;
  // With the flag false, a missing list is reported, since removing from a capability that does
  // not exist is unexpected. The list stays empty then and the next test ends the call.
  GetResolutions(kroSettingIdWithContext, vResolutions, false);
  if (!RemoveFirstEqualItems(vResolutions, krvResolutions)) return;
  std::vector<OdqUniquePtr<AttributeValue>> vValues;
  Settings::CreateResolutionValues(vResolutions, vValues);
  // Written as a replacement and not as a merge: merging the remaining resolutions into the stored
  // list would bring back the removed ones.
  GetCapabilitiesSettings().SetOrMergeListOfValuesHelper(
      SettingIdentifier(kroSettingIdWithContext, DM::CAPTYPE_SUPPORTED_VALUES), vValues, false, nullptr);
  m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::RemoveListOfRangesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                       const std::vector<RangeOfInteger>& krvRanges) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::RemoveListOfRangesCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) RemoveListOfRangesCapability(oMaster, krvRanges);
    return;
  }
  std::vector<RangeOfInteger> vRanges;
  GetListOfRanges(kroSettingIdWithContext, vRanges, false);
  // As with options, a removal that hits nothing ends here without a write; otherwise the
  // remaining ranges replace the stored list as a whole.
  if (!RemoveFirstEqualItems(vRanges, krvRanges)) return;
  GetCapabilitiesSettings().SetListOfRangeValues(SettingIdentifier(kroSettingIdWithContext, DM::CAPTYPE_LIST_OF_RANGES),
                                                 vRanges);
  m_poFeatureServices->NotifyObservers();
}

void CapabilitiesManager::RemoveFeatureCapability(const SettingIdentifier& kroSettingIdWithContext) {
  SettingIdentifier oMaster;
  if (!ResolveAddOrRemove(u"CapabilitiesManager::RemoveFeatureCapability", kroSettingIdWithContext, oMaster)) {
    if (!IsStatusFeatureIdWithContext(kroSettingIdWithContext)) RemoveFeatureCapability(oMaster);
    return;
  }
  // A remembered answer of unsupported means that there is nothing to take out. Without a
  // remembered answer the list itself is examined below.
  if (const bool* kpfCached = m_oIsSupportedCache.CheckCacheEntry(kroSettingIdWithContext)) {
    if (!*kpfCached) return;
  }
  const SettingIdentifier koContext = kroSettingIdWithContext.GetContextCopy();
  bool fTakenFromParent = false;
  bool fCopiedFromParent = false;
  ListOfFeaturesSettingsReference oList =
      GetSupportedFeaturesCapability(koContext, fTakenFromParent, fCopiedFromParent, false, false);
  // A list still read from a reference context is copied in first: the
  // feature goes from this context only.
  if (fTakenFromParent && !fCopiedFromParent)
    oList = GetSupportedFeaturesCapability(koContext, fTakenFromParent, fCopiedFromParent, false, true);
  const FeatureId& kroFeature = kroSettingIdWithContext.GetFeatureIdByRef();
  // This operation corrects the support cache itself, by the feature's parent type.
  m_fKeepIsSupportedCacheOnListChange = true;
  bool fRemoved = false;
  // The switch has to be set back on the failure path too. If it stayed on, later changes of
  // supported lists would no longer clear the support cache, and outdated answers would remain.
  try {
    fRemoved = GetCapabilitiesSettings().RemoveFeatureIdFromListOfFeatures(
        SettingIdentifier(koContext, DM::CAPTYPE_SUPPORTED_FEATURES), kroFeature, oList);
  } catch (...) {
    m_fKeepIsSupportedCacheOnListChange = false;
    throw;
  }
  m_fKeepIsSupportedCacheOnListChange = false;
  if (!fRemoved) return;
  // A feature that contains no others affects its own answer alone, so that one entry is set to
  // false and the rest of the cache stays useful. Removing a parent feature also ends the support
  // of everything below it, whose entries are not known here, so the whole cache is dropped.
  if (kroFeature.GetParentTypeEnum() == DM::E_NOT_A_PARENT)
    m_oIsSupportedCache.AddCacheEntry(kroSettingIdWithContext, false);
  else
    ClearIsSupportedCache();
  m_poFeatureServices->NotifyObservers();
}

// ---- Clones --------------------------------------------------------------------

namespace {

// Cloning compares paths and capability types only.
bool IsSameIdentifier(const SettingIdentifier& kroLeft, const SettingIdentifier& kroRight) {
  return kroLeft.GetCapabilityTypeEnum() == kroRight.GetCapabilityTypeEnum() &&
         kroLeft.GetFeatIndexPairs() == kroRight.GetFeatIndexPairs();
}

// A setting is a pattern when its capability type is the any type or when some element of its path
// is the any feature; such a setting must be resolved to real contexts before it can be copied.
bool HasWildcards(const SettingIdentifier& kroSetting) {
  if (kroSetting.GetCapabilityTypeEnum() == DM::CAPTYPE_ANY) return true;
  for (const auto& krPair : kroSetting.GetFeatIndexPairs())
    if (krPair.first == DM::FEAT_ANY) return true;
  return false;
}

// The leaf of an empty path is the job feature.
bool DefinesCapability(const SettingIdentifier& kroSetting, DM::CapabilityTypeEnum eCapabilityType) {
  return CapabilityId::DoesCapabilityIdExist(FeatureId(kroSetting.GetLeafFeatureEnum()), eCapabilityType);
}

}  // namespace

// Signs this object up for, or off from, the changes of one master. Both directions take the kinds
// from the same decision below, since signing off must name what was signed up.
void CapabilitiesManager::RegisterMasterObservations(const SettingIdentifier& kroMaster, bool fRegister) {
  // Changes of capabilities are delivered under the feature they belong to.
  std::vector<DM::FeatureChangeEnum> vKinds;
  // A feature that contains no others reports changes of its capabilities as value changes; a
  // parent feature reports them as changes of its lists. ProcessNotification lets exactly these
  // kinds through.
  if (FeatureId(kroMaster.GetLeafFeatureEnum()).GetParentTypeEnum() == DM::E_NOT_A_PARENT)
    vKinds = {DM::FEAT_CHANGE_VALUE_CHANGED};
  else
    vKinds = {DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, DM::FEAT_CHANGE_REQUIRED_FEATURES_CHANGED,
              DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED};
  const SettingsInstanceId koInstance(DM::SETTINGS_CAPABILITIES);
  for (DM::FeatureChangeEnum eKind : vKinds) {
    if (fRegister)
      m_poFeatureServices->RegisterObserver(*this, koInstance, kroMaster, FeatureChangeId(eKind),
                                            DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
    else
      m_poFeatureServices->UnregisterObserver(*this, koInstance, kroMaster, FeatureChangeId(eKind),
                                              DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  }
}

// Pairs a clone with a master after refusing status features and circular pairings. From then on
// the clone's capabilities are copied from the master, once right away and again whenever the
// master's change is reported.
void CapabilitiesManager::BeginFeatureClone(const SettingIdentifier& kroClone, const SettingIdentifier& kroMasterFeature) {
  // The checks name the test itself: that is the condition a report shows.
  X_VERIFY((!IsStatusFeatureIdWithContext(kroClone)),
           u"Status Features cannot participate in cloning. Talk to Selvo if you see this message. %s",
           kroClone.GetDumpDisplayString());
  if (IsStatusFeatureIdWithContext(kroClone)) return;
  X_VERIFY((!IsStatusFeatureIdWithContext(kroMasterFeature)),
           u"Status Features cannot participate in cloning. Talk to Selvo if you see this message. %s",
           kroMasterFeature.GetDumpDisplayString());
  if (IsStatusFeatureIdWithContext(kroMasterFeature)) return;
  // Adds for a clone go to its master: a master that is, or leads back to,
  // the clone would send them round for ever.
  bool fCycle = IsSameIdentifier(kroClone, kroMasterFeature);
  SettingIdentifier oStep(kroMasterFeature);
  // Follows the master up its own chain of masters. If K is a clone of M and M is now to become a
  // clone of K, the first step from K arrives at M, which is the requested clone, and the pairing
  // is refused. The count of steps is limited by the number of pairs, so the walk ends in any
  // case.
  for (size_t c = 0; !fCycle && c <= m_oFeatureCapabilityCloneMap.size(); ++c) {
    SettingIdentifier oNext;
    if (!IsFeatureClone(oStep, oNext)) break;
    fCycle = IsSameIdentifier(oNext, kroClone);
    oStep = oNext;
  }
  X_VERIFY((!fCycle),
           u"A feature cannot be cloned from itself or from one of its own clones; the pairing is refused. %s",
           kroClone.GetDumpDisplayString());
  if (fCycle) return;
  RegisterMasterObservations(kroMasterFeature, true);
  // A clone has one master at a time, so an earlier pairing is taken out before the new one is
  // entered.
  EndFeatureClone(kroClone);
  m_oFeatureCapabilityCloneMap.emplace(kroMasterFeature, kroClone);
  // Copies at once, so the clone does not have to wait for the first change of its master.
  SynchronizeCloneWithMaster(kroClone, kroMasterFeature);
}

// Takes out the pairing of a clone and does nothing if there is none. The capabilities copied so
// far stay with the former clone.
void CapabilitiesManager::EndFeatureClone(const SettingIdentifier& kroClone) {
  for (auto it = m_oFeatureCapabilityCloneMap.begin(); it != m_oFeatureCapabilityCloneMap.end(); ++it) {
    if (!IsSameIdentifier(it->second, kroClone)) continue;
    // Asked before the entry is erased, both because the count must still include it and because
    // the key is read from it. The observation ends only with the last clone of this master.
    if (m_oFeatureCapabilityCloneMap.count(it->first) == 1) RegisterMasterObservations(it->first, false);
    m_oFeatureCapabilityCloneMap.erase(it);
    return;
  }
}

bool CapabilitiesManager::IsFeatureClone(const SettingIdentifier& kroClone, SettingIdentifier& roMaster) {
  // The map is keyed by the master, so a clone has to be searched for entry by entry. The output
  // is written only when the answer is true.
  for (const auto& krEntry : m_oFeatureCapabilityCloneMap) {
    if (!IsSameIdentifier(krEntry.second, kroClone)) continue;
    if (&roMaster != &krEntry.first) roMaster = krEntry.first;
    return true;
  }
  return false;
}

void CapabilitiesManager::CopyCapability(const SettingIdentifier& kroSource, const SettingIdentifier& kroDestination,
                                         DM::CapabilityTypeEnum eCapabilityType) {
  Settings& roCapabilities = GetCapabilitiesSettings();
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  // Reads the source directly from the store, without the support test and the search of reference
  // contexts, so an inherited capability of the source is not found here. No observers are
  // notified either.
  roCapabilities.CopyValue(roCapabilities.GetValue(SettingIdentifier(kroSource, eCapabilityType), eState),
                           SettingIdentifier(kroDestination, eCapabilityType));
}

void CapabilitiesManager::SynchronizeCloneWithMaster(const SettingIdentifier& kroClone,
                                                     const SettingIdentifier& kroMaster) {
  SettingIdentifier oMaster(kroMaster);
  // A master given as a pattern is resolved to the first supported context of its leaf feature
  // that fits. If none fits, there is nothing to copy from and the clones stay as they are.
  if (HasWildcards(kroMaster)) {
    std::vector<SettingIdentifier> vContexts;
    m_poFeatureServices->GetAllSupportedContextsForFeature(FeatureId(kroMaster.GetLeafFeatureEnum()), vContexts);
    bool fResolved = false;
    for (const SettingIdentifier& kroContext : vContexts) {
      SettingIdentifier oCandidate(kroContext);
      // The contexts come without the feature itself, so the leaf is added before the comparison
      // with the pattern.
      oCandidate.PushFeature(kroMaster.GetLeafFeatureEnum());
      if (!oCandidate.IsEqualWithWildcards(kroMaster)) continue;
      oMaster = oCandidate;
      fResolved = true;
      break;
    }
    if (!fResolved) return;
  }
  std::vector<SettingIdentifier> vClones;
  // A clone pattern stands for each supported context that fits, in contrast to the master, where
  // the first fit is enough: with contexts P and Q the clone becomes two targets, the feature in P
  // and the feature in Q.
  if (HasWildcards(kroClone)) {
    std::vector<SettingIdentifier> vContexts;
    m_poFeatureServices->GetAllSupportedContextsForFeature(FeatureId(kroClone.GetLeafFeatureEnum()), vContexts);
    for (const SettingIdentifier& kroContext : vContexts) {
      SettingIdentifier oCandidate(kroContext);
      oCandidate.PushFeature(kroClone.GetLeafFeatureEnum());
      if (oCandidate.IsEqualWithWildcards(kroClone)) vClones.push_back(std::move(oCandidate));
    }
  } else {
    vClones.push_back(kroClone);
  }

  const AttributeValue::AttributeValueEnum eSyntax = FeatureId(oMaster.GetLeafFeatureEnum()).GetSyntax();
  // Sorts out the kinds that cannot be cloned before anything is written. The second switch below
  // therefore needs no case for them, and its default branch is left with the boolean kind.
  switch (eSyntax) {
    case AttributeValue::AVTE_OPTION:
    case AttributeValue::AVTE_INTEGER:
    case AttributeValue::AVTE_RANGEOFINTEGER:
    case AttributeValue::AVTE_DIMENSION:
    case AttributeValue::AVTE_RANGEOFDIMENSION:
    case AttributeValue::AVTE_STRING:
    case AttributeValue::AVTE_BYTES:
    case AttributeValue::AVTE_BOOLEAN:
      break;
    case AttributeValue::AVTE_RESOLUTION:
      X_UNREACHABLE(u"Feature cloning for resolution features haven't been implemented yet.");
      return;
    case AttributeValue::AVTE_LISTOFVALUES:
      X_UNREACHABLE(u"Unexpected syntax! In order to get here, you'd have to have a 'List of Values' feature contain "
                    u"attributes also of type 'List of Values'.");
      return;
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      X_UNREACHABLE(u"Feature cloning of Lists Of Attributes hasn't been implemented yet.");
      return;
    case AttributeValue::AVTE_DATETIME:
      X_UNREACHABLE(u"Feature cloning for DateTime features haven't been implemented yet.");
      return;
    default:
      X_ASSERT((false),
               u"A new AttributeValueEnum (%ld) was added to AttributeValue and must also be added to the "
               u"CapabilitiesManager::SynchronizeCloneWithMaster() implementation.",
               static_cast<LONG>(eSyntax));
      return;
  }

  // An optional capability is copied only when both features define its type; otherwise the copy
  // would name a capability that one of the two does not have.
  auto fnBoth = [&oMaster](const SettingIdentifier& kroTo, DM::CapabilityTypeEnum eType) {
    return DefinesCapability(oMaster, eType) && DefinesCapability(kroTo, eType);
  };
  // The master's supported values are read once per synchronisation.
  std::vector<ValueId> vMasterValues;
  if (eSyntax == AttributeValue::AVTE_OPTION) ReadOptions(oMaster, vMasterValues);
  bool fValuesWritten = false;
  for (const SettingIdentifier& kroTo : vClones) {
    // A clone pattern can also match the master itself, which must not be copied onto itself.
    if (IsSameIdentifier(kroTo, oMaster)) continue;
    switch (eSyntax) {
      case AttributeValue::AVTE_OPTION: {
        if (fnBoth(kroTo, DM::CAPTYPE_INT_RANGE)) CopyCapability(oMaster, kroTo, DM::CAPTYPE_INT_RANGE);
        if (fnBoth(kroTo, DM::CAPTYPE_SUPPORTED_CHARS)) CopyCapability(oMaster, kroTo, DM::CAPTYPE_SUPPORTED_CHARS);
        // The comparison is made before the first write only; once one target has received the
        // values, the others get them without another comparison.
        if (!fValuesWritten) {
          std::vector<ValueId> vCloneValues;
          ReadOptions(kroTo, vCloneValues);
          // An equal clone means the master's change left the values alone.
          if (vCloneValues == vMasterValues) return;
          fValuesWritten = true;
        }
        GetCapabilitiesSettings().SetListOfOptions(SettingIdentifier(kroTo, DM::CAPTYPE_SUPPORTED_VALUES),
                                                   vMasterValues);
        break;
      }
      case AttributeValue::AVTE_INTEGER:
      case AttributeValue::AVTE_RANGEOFINTEGER:
        // Whole-number features describe their limits either by one range or by a list of ranges.
        // The single range goes first, and the list is tried only if the two features do not share
        // the range.
        if (fnBoth(kroTo, DM::CAPTYPE_INT_RANGE))
          CopyCapability(oMaster, kroTo, DM::CAPTYPE_INT_RANGE);
        else if (fnBoth(kroTo, DM::CAPTYPE_LIST_OF_RANGES))
          CopyCapability(oMaster, kroTo, DM::CAPTYPE_LIST_OF_RANGES);
        break;
      case AttributeValue::AVTE_DIMENSION:
      case AttributeValue::AVTE_RANGEOFDIMENSION:
        CopyCapability(oMaster, kroTo, DM::CAPTYPE_DIMENSION_RANGE);
        break;
      case AttributeValue::AVTE_STRING:
      case AttributeValue::AVTE_BYTES:
        CopyCapability(oMaster, kroTo, DM::CAPTYPE_INT_RANGE);
        if (fnBoth(kroTo, DM::CAPTYPE_SUPPORTED_CHARS)) CopyCapability(oMaster, kroTo, DM::CAPTYPE_SUPPORTED_CHARS);
        if (fnBoth(kroTo, DM::CAPTYPE_IS_SUPPORTED)) CopyCapability(oMaster, kroTo, DM::CAPTYPE_IS_SUPPORTED);
        break;
      default:  // AVTE_BOOLEAN
        if (fnBoth(kroTo, DM::CAPTYPE_IS_SUPPORTED)) CopyCapability(oMaster, kroTo, DM::CAPTYPE_IS_SUPPORTED);
        break;
    }
  }
}

void CapabilitiesManager::ReadOptions(const SettingIdentifier& kroSetting, std::vector<ValueId>& rvValues) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  // Takes just what is stored for this very setting. No support test and no inheritance takes
  // part, so both sides of the comparison in SynchronizeCloneWithMaster are judged by their own
  // stored lists.
  GetCapabilitiesSettings()
      .GetListOfOptions(SettingIdentifier(kroSetting, DM::CAPTYPE_SUPPORTED_VALUES), eState)
      .GetVectorOfValues(rvValues);
}

// ---- Copies --------------------------------------------------------------------

void CapabilitiesManager::CopySimpleCapability(const char16_t* kpszOperation, const SettingIdentifier& kroSource,
                                               const SettingIdentifier& kroDestination,
                                               DM::CapabilityTypeEnum eCapabilityType) {
  // Shared by the copy operations below, which add the operation name for reports and the
  // capability type. Unlike the add operations, a copy is not redirected from a clone to its
  // master and does not notify observers itself.
  if (!AssertNoStatusFeaturesBeingUsed(CXString(kpszOperation), *this, kroSource)) return;
  CopyCapability(kroSource, kroDestination, eCapabilityType);
}

void CapabilitiesManager::CopyOptionCapabilities(const SettingIdentifier& kroSource,
                                                 const SettingIdentifier& kroDestination) {
  CopySimpleCapability(u"CapabilitiesManager::CopyOptionCapabilities", kroSource, kroDestination,
                       DM::CAPTYPE_SUPPORTED_VALUES);
}
void CapabilitiesManager::CopyRangeOfIntegerCapabilities(const SettingIdentifier& kroSource,
                                                         const SettingIdentifier& kroDestination) {
  CopySimpleCapability(u"CapabilitiesManager::CopyRangeOfIntegerCapabilities", kroSource, kroDestination,
                       DM::CAPTYPE_INT_RANGE);
}
void CapabilitiesManager::CopyRangeOfDimensionCapabilities(const SettingIdentifier& kroSource,
                                                           const SettingIdentifier& kroDestination) {
  CopySimpleCapability(u"CapabilitiesManager::CopyRangeOfDimensionCapabilities", kroSource, kroDestination,
                       DM::CAPTYPE_DIMENSION_RANGE);
}
void CapabilitiesManager::CopySupportedCharactersCapabilities(const SettingIdentifier& kroSource,
                                                              const SettingIdentifier& kroDestination) {
  CopySimpleCapability(u"CapabilitiesManager::CopySupportedCharactersCapabilities", kroSource, kroDestination,
                       DM::CAPTYPE_SUPPORTED_CHARS);
}
void CapabilitiesManager::CopyIsSupportedCapabilities(const SettingIdentifier& kroSource,
                                                      const SettingIdentifier& kroDestination) {
  CopySimpleCapability(u"CapabilitiesManager::CopyIsSupportedCapabilities", kroSource, kroDestination,
                       DM::CAPTYPE_IS_SUPPORTED);
}

namespace {

bool IsListOfAttributesSetting(const SettingIdentifier& kroSetting) {
  OdqUniquePtr<ListOfValuesItemId> apoItem;
  // Fills the item id when the path ends in an item of a list, which is why the item is declared
  // first and tested only after this call.
  const SettingId& kroLeaf = kroSetting.GetSetting(apoItem);
  // With an item, the syntax of one member counts; without one, the syntax of the feature as a
  // whole. A list of values whose members are lists of attributes is accepted only when the path
  // names one of its items.
  return apoItem ? kroLeaf.GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES
                 : kroLeaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES;
}

}  // namespace

void CapabilitiesManager::CopyListOfAttributesCapabilities(const SettingIdentifier& kroSource,
                                                           const SettingIdentifier& kroDestination) {
  if (!AssertNoStatusFeaturesBeingUsed(CXString(u"CapabilitiesManager::CopyListOfAttributesCapabilities"), *this,
                                       kroSource))
    return;
  const bool fSourceFits = IsListOfAttributesSetting(kroSource);
  X_VERIFY((fSourceFits),
           u"The source setting, %s, is NOT a ListOfAttributes. If this is a ListOfValues of ListOfAttributes feature "
           u"then you must specify a ListOfValuesItemId at the leaf of the incoming SettingIdWithContext to specify a "
           u"particular ListOfAttributes.",
           kroSource.GetDumpDisplayString());
  // Both ends are checked before anything is written, so a refused destination does not leave half
  // a copy behind.
  if (!fSourceFits) return;
  const bool fDestinationFits = IsListOfAttributesSetting(kroDestination);
  X_VERIFY((fDestinationFits),
           u"The destination setting, %s, is NOT a ListOfAttributes. If this is a ListOfValues of ListOfAttributes "
           u"feature then you must specify a ListOfValuesItemId at the leaf of the incoming SettingIdWithContext to "
           u"specify a particular ListOfAttributes.",
           kroDestination.GetDumpDisplayString());
  if (!fDestinationFits) return;
  // Two things are copied: first the list of supported features, then the value stored under the
  // plain setting without a capability type.
  CopyCapability(kroSource, kroDestination, DM::CAPTYPE_SUPPORTED_FEATURES);
  Settings& roCapabilities = GetCapabilitiesSettings();
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  roCapabilities.CopyValue(roCapabilities.GetValue(kroSource, eState), kroDestination);
  // The destination's supported list was replaced by a plain copy of a value, so remembered
  // support answers for the destination and what lies below it may be outdated.
  ClearIsSupportedCache();
}

// ---- Definitions of features and values ------------------------------------------

namespace {

const char16_t kPrivatePrefix[] = u"kvnd-priv-";

// The prefix must stand at the very beginning; found at a later position, it does not count.
bool HasPrivatePrefix(const CXString& krcsName) { return krcsName.Find(kPrivatePrefix) == 0; }

// A name that exists under another number than the caller's: the name wins.
void ReportNameKeptOverNumber(const CXString& krcsName, DM::tagFeatureEnum eFeature, const FeatureId& kroExisting) {
  // The other feature's name can be read only if the given number exists, so this is found out
  // first and the report falls back to a fixed text otherwise. The method only reports; the caller
  // goes on with the existing feature.
  const bool fNumberExists = FeatureId::DoesFeatureIdExist(eFeature);
  const LONG lGiven = static_cast<LONG>(eFeature);
  const LONG lExisting = static_cast<LONG>(kroExisting.GetFeatureEnum());
  X_ASSERT((lGiven == lExisting),
           u"The caller specified both a feature name (%s) and FeatureEnum (%ld, 0x%lx). A feature with that name "
           u"exists, but it corresponds to %ld (0x%lx). The a feature with the specified enum does%s exist (%s).",
           krcsName.GetLpcwstr(), lGiven, lGiven, lExisting, lExisting, fNumberExists ? u"" : u" NOT",
           fNumberExists ? FeatureId(eFeature).GetUniqueName().GetLpcwstr() : u"n/a");
}

// A number that exists under another name than the caller's: the number wins.
FeatureId TakeFeatureOfNumber(const CXString& krcsName, DM::tagFeatureEnum eFeature) {
  // The caller must have made sure that the number exists. A differing name is reported, but the
  // existing feature is returned all the same, and the given name is not added to the dictionary.
  const FeatureId oExisting(eFeature);
  X_ASSERT((CXString::CXStringEqualsCXString(oExisting.GetUniqueName(), krcsName)),
           u"A feature (%s) exists with the specified enum value of %ld (0x%lx), but the specified name (%s) doesn't "
           u"match.",
           oExisting.GetUniqueName().GetLpcwstr(), static_cast<LONG>(eFeature), static_cast<LONG>(eFeature),
           krcsName.GetLpcwstr());
  return oExisting;
}

}  // namespace

FeatureId CapabilitiesManager::DefineFeature(const CXString& krcsName, AttributeValue::AttributeValueEnum eSyntax,
                                             const QtsySyntax& kroQtsySyntax, DM::DataModelModeEnum eMode,
                                             bool fAddToJobSupportedFeatures) {
  FeatureId oFeature;
  // A known name gives back the existing feature as it is; the syntax and the mode passed in are
  // then not used or compared.
  if (FeatureId::DoesFeatureIdExist(krcsName)) {
    oFeature = FeatureId(krcsName);
  } else {
    oFeature = FeatureId::CreateNewFeature(
        krcsName, eSyntax, eMode, DM::E_CAPSOURCE_DEVICE, DM::E_NOT_QTSY_DEFINED, DM::E_REQUIRED_MAYBE,
        DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS, DM::E_Jtkf_PRINT_EXPORT_AND_IMPORT, DM::E_NOT_CODE_DRIVEN,
        DM::E_DEVMODE_SAVE_AND_LOAD, DM::E_SAVED_SETTINGS_SAVE_AND_LOAD, DM::E_DEFAULT_SETTINGS_SAVE_AND_LOAD,
        DM::E_DRIVER_DEFAULTS_FULL_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED,
        DM::E_NOT_STATE_ONLY, DM::E_NOT_A_PARENT, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), kroQtsySyntax);
    // Capabilities are stored under capability identifiers, and both the checks and the readers
    // ask whether these exist. A new feature therefore gets them before anything can be added for
    // it.
    CapabilityId::EnsureCapabilityIdsExistForFeature(oFeature);
  }
  // Adds to the job's supported list by merging, so that features already listed stay. This is
  // done for existing features too.
  if (fAddToJobSupportedFeatures) {
    ICapabilitiesIntegrator& roIntegrator = *this;
    roIntegrator.AddSupportedFeatureCapability(
        CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantSettingIdWithContext(DM::FEAT_JOB),
        oFeature, true);
  }
  return oFeature;
}

void CapabilitiesManager::DefineStateOnlyFeatures(
    const std::vector<std::pair<CXString, DM::tagFeatureEnum>>& krvFeatures, DM::DataModelModeEnum eMode,
    bool fAddToJobSupportedFeatures) {
  FeatureIdList oDefined;
  for (const auto& krPair : krvFeatures) {
    const CXString& krcsName = krPair.first;
    const DM::tagFeatureEnum eFeature = krPair.second;
    // A wrong prefix is reported, but the feature is still looked up or created below.
    X_ASSERT((HasPrivatePrefix(krcsName)),
             u"The specified name, '%s', is invalid. The name of a state-only feature must start with 'kvnd-priv-'.",
             krcsName.GetLpcwstr());
    FeatureId oFeature;
    // Looks for the name first, then for the number, and creates a feature only if neither is
    // known. FEAT_ANY as the number means that the caller asks for none in particular.
    if (!FeatureId::DoesFeatureIdExist(krcsName)) {
      if (eFeature != DM::FEAT_ANY && FeatureId::DoesFeatureIdExist(eFeature)) {
        oFeature = TakeFeatureOfNumber(krcsName, eFeature);
      } else {
        // The fixed policies keep a state-only feature out of the stored and exchanged forms of
        // the settings, such as the devmode, saved settings and defaults, and mark it as
        // immutable. The caller chooses the name, the number and the mode.
        oFeature = FeatureId::CreateNewFeature(
            krcsName, AttributeValue::AVTE_INTEGER, eMode, DM::E_CAPSOURCE_OTHER, DM::E_NOT_QTSY_DEFINED,
            DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_ALWAYS, DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION,
            DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION, DM::E_SAVED_SETTINGS_NO_PARTICIPATION,
            DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION, DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION,
            DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_NOT_VALIDATED, DM::E_IS_STATE_ONLY, DM::E_NOT_A_PARENT,
            DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), QtsySyntax(QtsySyntax::EQTSY_INTEGER), eFeature);
      }
    } else {
      oFeature = FeatureId(krcsName);
      if (eFeature != DM::FEAT_ANY) ReportNameKeptOverNumber(krcsName, eFeature, oFeature);
    }
    if (fAddToJobSupportedFeatures) oDefined.AddFeature(oFeature);
  }
  // The features are collected over the loop and added in one call, so the job's list changes once
  // and not once per feature.
  if (fAddToJobSupportedFeatures)
    AddListOfFeaturesSupportedCapability(
        CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantSettingIdWithContext(DM::FEAT_JOB),
        oDefined, true);
}

FeatureId CapabilitiesManager::DefineStateOnlyFeature(const CXString& krcsName, DM::tagFeatureEnum eFeature,
                                                      DM::DataModelModeEnum eMode, bool fAddToJobSupportedFeatures) {
  DefineStateOnlyFeatures({{krcsName, eFeature}}, eMode, fAddToJobSupportedFeatures);
  return FeatureId(eFeature);
}

FeatureId CapabilitiesManager::DefinePrivateFeature(
    const CXString& krcsName, DM::tagFeatureEnum eFeature, AttributeValue::AttributeValueEnum eSyntax,
    DM::DriverDefaultsParticipationEnum eDriverDefaults, const QtsySyntax& kroQtsySyntax,
    DM::RequiredPolicyEnum eRequired, DM::ImmutablePolicyEnum eImmutable, DM::CodeDrivenFlagEnum eCodeDriven,
    DM::DevmodeParticipationEnum eDevmode, DM::SavedSettingsParticipationEnum eSavedSettings,
    DM::DefaultSettingsParticipationEnum eDefaultSettings, DM::StockListParticipateEnum eStockList,
    DM::CapabilitiesValidationPolicyEnum eValidation, DM::ParentTypeEnum eParentType, DM::XxxDefaultFlagEnum eXxxDefault,
    const FeatureIdList& kroSameValues, DM::DataModelModeEnum eMode, const FeatureId* kpoParent) {
  // Reports a name without the prefix and then carries on with the lookup.
  X_ASSERT((HasPrivatePrefix(krcsName)),
           u"The specified name, '%s', is invalid. The name of a private feature must start with 'kvnd-priv-'.",
           krcsName.GetLpcwstr());
  if (FeatureId::DoesFeatureIdExist(krcsName)) {
    const FeatureId oExisting(krcsName);
    // A caller that asked for a number expects that number to belong to the name. If the name is
    // already there under another one, this is reported and the feature found by name is returned.
    if (eFeature != DM::FEAT_ANY) ReportNameKeptOverNumber(krcsName, eFeature, oExisting);
    return oExisting;
  }
  // The name is unknown but the number is taken, so the feature with that number is given back and
  // none is created.
  if (eFeature != DM::FEAT_ANY && FeatureId::DoesFeatureIdExist(eFeature)) return TakeFeatureOfNumber(krcsName, eFeature);
  // Run-time entries have no list-of-values parent to take.
  X_ASSERT((kpoParent == nullptr),
           u"A parent feature (%s) was given for the private feature '%s'; the feature is defined without a parent.",
           kpoParent != nullptr ? kpoParent->GetDumpDisplayString(true).GetLpcwstr() : u"", krcsName.GetLpcwstr());
  const FeatureId oFeature = FeatureId::CreateNewFeature(
      krcsName, eSyntax, eMode, DM::E_CAPSOURCE_OTHER, DM::E_NOT_QTSY_DEFINED, eRequired, eImmutable, DM::E_NOT_STATUS,
      DM::E_Jtkf_NO_PARTICIPATION, eCodeDriven, eDevmode, eSavedSettings, eDefaultSettings, eDriverDefaults, eStockList,
      eValidation, DM::E_NOT_STATE_ONLY, eParentType, eXxxDefault, kroSameValues, kroQtsySyntax, eFeature);
  // As in DefineFeature, the capability identifiers are made right after the feature, so that its
  // capabilities can be stored from then on.
  CapabilityId::EnsureCapabilityIdsExistForFeature(oFeature);
  return oFeature;
}

ValueId CapabilitiesManager::DefinePrivateValue(const FeatureId& kroFeature, const CXString& krcsName,
                                                DM::tagValueEnum eValue, const CXString* kpcsDisplayString) {
  // Values are looked up by name within the feature, so the same name under another feature does
  // not count. An existing value is returned unchanged: the display string given is not applied to
  // it, in contrast to GetOrDefineValue.
  if (ValueId::DoesValueIdExist(kroFeature, krcsName)) {
    const ValueId oExisting(kroFeature, krcsName);
    // VAL_UNSPECIFIED means that no number was asked for, so there is nothing to compare. If a
    // caller asks for 700 and the name already belongs to 650, this is reported and the value with
    // number 650 is returned.
    if (eValue != DM::VAL_UNSPECIFIED) {
      const bool fNumberExists = ValueId::DoesValueIdExist(eValue);
      const LONG lGiven = static_cast<LONG>(eValue);
      const LONG lExisting = static_cast<LONG>(oExisting.GetValueEnum());
      X_ASSERT((lGiven == lExisting),
               u"The caller specified both a value name (%s) and ValueEnum (%ld, 0x%lx) for '%s'. A value with that "
               u"name exists, but it corresponds to %ld (0x%lx). The a value with the specified enum does%s exist (%s).",
               krcsName.GetLpcwstr(), lGiven, lGiven, kroFeature.GetDumpDisplayString(true).GetLpcwstr(), lExisting,
               lExisting, fNumberExists ? u"" : u" NOT",
               fNumberExists ? ValueId(eValue).GetValueName().GetLpcwstr() : u"n/a");
    }
    return oExisting;
  }
  // The name is new to this feature but the number is in use. Numbers identify one value
  // throughout, so the existing one is returned and a differing name is only reported.
  if (eValue != DM::VAL_UNSPECIFIED && ValueId::DoesValueIdExist(eValue)) {
    const ValueId oExisting(eValue);
    X_ASSERT((CXString::CXStringEqualsCXString(oExisting.GetValueName(), krcsName)),
             u"A value (%s) exists with the specified enum value of %ld (0x%lx) for '%s', but the specified name (%s) "
             u"doesn't match.",
             oExisting.GetValueName().GetLpcwstr(), static_cast<LONG>(eValue), static_cast<LONG>(eValue),
             kroFeature.GetDumpDisplayString(true).GetLpcwstr(), krcsName.GetLpcwstr());
    return oExisting;
  }
  // The display string is optional; without one the value is created from its name and number
  // alone.
  return kpcsDisplayString != nullptr ? ValueId::CreateNewValue(kroFeature, krcsName, *kpcsDisplayString, eValue)
                                      : ValueId::CreateNewValue(kroFeature, krcsName, eValue);
}

ValueId CapabilitiesManager::GetOrDefineValue(const FeatureId& kroFeature, const CXString& krcsName,
                                              const CXString* kpcsDisplayString) {
  if (ValueId::DoesValueIdExist(kroFeature, krcsName)) {
    const ValueId oExisting(kroFeature, krcsName);
    // Here the caller's display string replaces that of an existing value; a null pointer leaves
    // it as it is.
    if (kpcsDisplayString != nullptr) oExisting.ChangeAssociatedDisplayString(*kpcsDisplayString);
    return oExisting;
  }
  const AttributeValue::AttributeValueEnum eSyntax = kroFeature.GetSyntax();
  // New values are defined for the option and text kinds only. The unspecified number passed along
  // means that the caller asks for no particular one.
  if (eSyntax == AttributeValue::AVTE_OPTION || eSyntax == AttributeValue::AVTE_STRING)
    return DefinePrivateValue(kroFeature, krcsName, DM::VAL_UNSPECIFIED, kpcsDisplayString);
  return ValueId(kroFeature, krcsName);
}

void CapabilitiesManager::ChangeAssociatedDisplayString(const ValueId& kroValue, const CXString& krcsDisplayString) {
  kroValue.ChangeAssociatedDisplayString(krcsDisplayString);
}

MediaHandler& CapabilitiesManager::GetMediaHandlerRef() { return m_poFeatureServices->GetMediaHandlerRef(); }
