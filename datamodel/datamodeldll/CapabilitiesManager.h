#pragma once
// The capabilities of one model: what the printer can do with each feature
// in each context, kept as settings of the capabilities instance (made, empty,
// on first use). It answers the typed capability queries, the support test
// (cached per feature with context, the cache emptied whenever a list of
// supported features changes), the required, read-only and job-ticket
// policies, and finds a capability missing in a context in the context's
// reference contexts, copying it down once the model is populated. Status
// features have no capabilities: their questions go to the model's
// status-feature manager. Checks report and go on with the empty answer; no
// query throws on its own. One thread uses a model at a time.
#include <map>
#include <unordered_map>
#include <vector>

#include "DataModelIds.h"
#include "FeaturePolicies.h"
#include "GenericCache.h"
#include "HubmodelExport.h"
#include "ICapabilitiesIntegrator.h"
#include "IListOfFeaturesNotifier.h"
#include "IObserver.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"
#include "Settings.h"

class CapabilitiesHelper;
class DataModelFeatureServices;
class ListOfValues;
class EventObserverManager;
class FeatureChangeObserverManager;
class SupportedFeatureNotificationManager;

class HUBMODEL_API CapabilitiesManager : public ICapabilitiesIntegrator,
                                         public FeaturePolicies,
                                         public IListOfFeaturesNotifier,
                                         public IObserver {
 public:
  // Stores no capability and registers with no observer manager; the
  // feature services and both observer managers outlive the manager.
  CapabilitiesManager(DataModelFeatureServices& roFeatureServices, DataModelIds::DataModelModeEnum eMode,
                      bool fReadOnly, FeatureChangeObserverManager* poFeatureChangeObserverManager,
                      EventObserverManager* poEventObserverManager);
  ~CapabilitiesManager() override;
  CapabilitiesManager(const CapabilitiesManager&) = delete;
  CapabilitiesManager& operator=(const CapabilitiesManager&) = delete;

  // ICapabilitiesIntegrator: queries.
  OdqSharedPtr<SharedFeatureIdIndexedSets> GetSupportedFeatures(const SettingIdentifier& kroSettingIdWithContext,
                                                                bool fIncludeStatusFeatures) override;
  ListOfFeaturesSettingsReference GetListOfFeaturesSupportingUserDefinedValues(
      const SettingIdentifier& kroSettingIdWithContext) override;
  // Status features answer through the status-feature manager once the type fits.
  bool GetIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riLower, int& riUpper) override;
  // The next three report a missing capability unless allowed; a status
  // feature is reported and answers false.
  bool GetDimensionRange(const SettingIdentifier& kroSettingIdWithContext, Dimension& roLeast, Dimension& roGreatest,
                         bool fAllowNonExistentWithoutAssertion) override;
  bool GetResolutions(const SettingIdentifier& kroSettingIdWithContext, std::vector<Resolution>& rvResolutions,
                      bool fAllowNonExistentWithoutAssertion) override;
  bool GetListOfRanges(const SettingIdentifier& kroSettingIdWithContext, std::vector<RangeOfInteger>& rvRanges,
                       bool fAllowNonExistentWithoutAssertion) override;
  bool GetSupportedValues(const SettingIdentifier& kroSettingIdWithContext, std::vector<ValueId>& rvValues) override;
  // A reference to a private copy: changing it leaves the capability as it is.
  ListOfValuesSettingsReference GetSupportedValuesReference(const SettingIdentifier& kroSettingIdWithContext,
                                                            bool* pfExists) override;
  // The stored list itself, for reading: no copy is made. It stays valid
  // until the capabilities change; change nothing through it.
  ListOfValuesSettingsReference ViewSupportedValues(const SettingIdentifier& kroSettingIdWithContext, bool* pfExists);
  // The answers an earlier GetIntegerRange or ViewSupportedValues found and
  // keeps for the setting, without a read: false when none is kept (then
  // ask those). The supported values are known to hold the value only when
  // they are a kept list of options alone.
  bool FindKeptIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riLower, int& riUpper);
  bool IsAmongKeptSupportedValues(const SettingIdentifier& kroSettingIdWithContext, DataModelIds::tagValueEnum eValue);
  CXString GetSupportedCharacters(const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) override;
  bool GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(const SettingIdentifier& kroSettingIdWithContext,
                                                                  bool* pfExists) override;
  // Every feature of the job-level list is taken out again: always empty.
  void GetUnknownFeatures(std::vector<FeatureId>& rvFeatures) override;
  void GetAllSupportedContextsForFeature(const FeatureId& kroFeature,
                                         std::vector<SettingIdentifier>& rvContexts) override;
  bool AreUserDefinedValuesSupportedInContext(const SettingIdentifier& kroContext, const FeatureId& kroFeature,
                                              bool fFlag) override;
  bool AreUserDefinedValuesSupported(const SettingIdentifier& kroSettingIdWithContext, bool fFlag) override;

  // ICapabilitiesIntegrator: adding and removing. A status feature is
  // reported and nothing is stored; adds and removes of values for a
  // registered clone go to its master. A type that does not fit the feature
  // is reported and stored all the same. Each operation releases the pending
  // notifications (the required-features list and the removes only when
  // something changed).
  void AddSupportedFeatureCapability(const SettingIdentifier& kroSettingIdWithContext, const FeatureId& kroFeature,
                                     bool fMerge) override;
  bool AddListOfFeaturesSupportedCapability(const SettingIdentifier& kroSettingIdWithContext,
                                            const FeatureIdList& kroFeatures, bool fMerge) override;
  void AddRequiredFeatureCapability(const SettingIdentifier& kroSettingIdWithContext, const FeatureId& kroFeature,
                                    bool fMerge) override;
  void AddListOfFeaturesRequiredCapability(const SettingIdentifier& kroSettingIdWithContext,
                                           const FeatureIdList& kroFeatures, bool fMerge) override;
  void AddFeatureSupportingUserDefinedValuesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                       const FeatureId& kroFeature, bool fMerge) override;
  void AddListOfFeaturesSupportingUserDefinedValuesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                              const FeatureIdList& kroFeatures, bool fMerge) override;
  void AddIntegerRangeCapability(const SettingIdentifier& kroSettingIdWithContext, int iLower, int iUpper) override;
  void AddDimensionRangeCapability(const SettingIdentifier& kroSettingIdWithContext, const Dimension& kroLeast,
                                   const Dimension& kroGreatest) override;
  void AddResolutionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                const std::vector<Resolution>& krvResolutions, bool fMerge) override;
  void AddListOfRangesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                 const std::vector<RangeOfInteger>& krvRanges, bool fMerge) override;
  void AddOptionsCapability(const SettingIdentifier& kroSettingIdWithContext, const std::vector<ValueId>& krvValues,
                            bool fMerge) override;
  void AddSupportedCharactersCapability(const SettingIdentifier& kroSettingIdWithContext,
                                        const CXString& krcsCharacters) override;
  void AddIsSupportedCapability(const SettingIdentifier& kroSettingIdWithContext, const bool& krfValue) override;
  void RemoveOptionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                               const std::vector<ValueId>& krvValues) override;
  void RemoveResolutionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                   const std::vector<Resolution>& krvResolutions) override;
  void RemoveListOfRangesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                    const std::vector<RangeOfInteger>& krvRanges) override;
  void RemoveFeatureCapability(const SettingIdentifier& kroSettingIdWithContext) override;
  // Clones follow their master's capabilities: synchronised when paired and
  // whenever the master's capabilities change. A status feature, or a master
  // that is (or is cloned from) the clone itself, is reported and not paired.
  void BeginFeatureClone(const SettingIdentifier& kroClone, const SettingIdentifier& kroMasterFeature) override;
  void EndFeatureClone(const SettingIdentifier& kroClone) override;
  bool IsFeatureClone(const SettingIdentifier& kroClone, SettingIdentifier& roMaster) override;
  void CopyListOfAttributesCapabilities(const SettingIdentifier& kroSource,
                                        const SettingIdentifier& kroDestination) override;
  void CopyOptionCapabilities(const SettingIdentifier& kroSource, const SettingIdentifier& kroDestination) override;
  void CopyRangeOfIntegerCapabilities(const SettingIdentifier& kroSource,
                                      const SettingIdentifier& kroDestination) override;
  void CopyRangeOfDimensionCapabilities(const SettingIdentifier& kroSource,
                                        const SettingIdentifier& kroDestination) override;
  void CopySupportedCharactersCapabilities(const SettingIdentifier& kroSource,
                                           const SettingIdentifier& kroDestination) override;
  void CopyIsSupportedCapabilities(const SettingIdentifier& kroSource, const SettingIdentifier& kroDestination) override;
  // Run-time features and values. A name or number already in the calling
  // thread's dictionary gives the existing entry (a conflict between them is
  // reported); a number outside its range, or a spent counter, throws
  // ExceptionIndexOutOfBounds and defines nothing. With the job flag the
  // features join the root job feature's supported features.
  FeatureId DefineFeature(const CXString& krcsName, AttributeValue::AttributeValueEnum eSyntax,
                          const QtsySyntax& kroQtsySyntax, DataModelIds::DataModelModeEnum eMode,
                          bool fAddToJobSupportedFeatures) override;
  void DefineStateOnlyFeatures(const std::vector<std::pair<CXString, DataModelIds::tagFeatureEnum>>& krvFeatures,
                               DataModelIds::DataModelModeEnum eMode, bool fAddToJobSupportedFeatures) override;
  FeatureId DefineStateOnlyFeature(const CXString& krcsName, DataModelIds::tagFeatureEnum eFeature,
                                   DataModelIds::DataModelModeEnum eMode, bool fAddToJobSupportedFeatures) override;
  FeatureId DefinePrivateFeature(
      const CXString& krcsName, DataModelIds::tagFeatureEnum eFeature, AttributeValue::AttributeValueEnum eSyntax,
      DataModelIds::DriverDefaultsParticipationEnum eDriverDefaults, const QtsySyntax& kroQtsySyntax,
      DataModelIds::RequiredPolicyEnum eRequired, DataModelIds::ImmutablePolicyEnum eImmutable,
      DataModelIds::CodeDrivenFlagEnum eCodeDriven, DataModelIds::DevmodeParticipationEnum eDevmode,
      DataModelIds::SavedSettingsParticipationEnum eSavedSettings,
      DataModelIds::DefaultSettingsParticipationEnum eDefaultSettings, DataModelIds::StockListParticipateEnum eStockList,
      DataModelIds::CapabilitiesValidationPolicyEnum eValidation, DataModelIds::ParentTypeEnum eParentType,
      DataModelIds::XxxDefaultFlagEnum eXxxDefault, const FeatureIdList& kroSameValues,
      DataModelIds::DataModelModeEnum eMode, const FeatureId* kpoParent) override;
  ValueId DefinePrivateValue(const FeatureId& kroFeature, const CXString& krcsName, DataModelIds::tagValueEnum eValue,
                             const CXString* kpcsDisplayString) override;
  ValueId GetOrDefineValue(const FeatureId& kroFeature, const CXString& krcsName,
                           const CXString* kpcsDisplayString) override;
  // The value of that keyword for a fresh identifier of the same feature.
  ValueId GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsValue) override;
  void ChangeAssociatedDisplayString(const ValueId& kroValue, const CXString& krcsDisplayString) override;
  // The feature services' media handler.
  MediaHandler& GetMediaHandlerRef() override;

  // ICapabilitiesIntegrator: required and supported features of a context.
  ListOfFeaturesSettingsReference GetRequiredFeaturesCapability(const SettingIdentifier& kroParent) override;
  bool IsSupported(const SettingIdentifier& kroParent, const FeatureId& kroFeature, bool fUseCache,
                   bool fUseCacheForAncestors) override;
  bool IsSupported(const SettingIdentifier& kroSettingIdWithContext, bool fUseCache,
                   bool fUseCacheForAncestors) override;

  // FeaturePolicies. The root is required; a never-required feature listed
  // as required is reported and not required.
  bool IsRequired(const SettingIdentifier& kroSettingIdWithContext, bool fFlag) const override;
  // Also true for a required feature whose capabilities leave one choice.
  bool IsReadOnly(const SettingIdentifier& kroSettingIdWithContext, bool fAllowNonExistentWithoutAssertion) const override;
  // The job-ticket participation of the feature: exported, imported, and
  // printed unless the job-ticket printing feature of its context has a
  // supported-features list that leaves it out.
  bool IsSavedInJtkf(const SettingIdentifier& kroSettingIdWithContext) const override;
  bool IsLoadedFromJtkf(const SettingIdentifier& kroSettingIdWithContext) const override;
  bool IsPrintedInJtkf(const SettingIdentifier& kroSettingIdWithContext) const override;
  bool IsPrintedJtkfCapable(const SettingIdentifier& kroSettingIdWithContext) const;

  // IListOfFeaturesNotifier. Every change of a supported-features list empties
  // the support cache, whoever wrote the list. The members a list gained or
  // lost also go to the supported-feature notification manager, unless the
  // caller switches it off.
  void ClearIsSupportedCache() override { m_oIsSupportedCache.ClearCache(); }
  void NotifyListOfFeaturesChanges(const SettingIdentifier& kroSettingIdWithContext,
                                   const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
                                   const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures, ChangeMap& rmapChanges,
                                   bool fWithoutSupportedFeatureNotificationManager) override;
  void NotifyAndReportListOfFeaturesChanges(const SettingIdentifier& kroSettingIdWithContext,
                                            const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
                                            const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures,
                                            bool fWithoutSupportedFeatureNotificationManager) override;

  // Kept once, during start-up; another manager later is reported and ignored.
  void SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(
      SupportedFeatureNotificationManager* poManager);

  // IObserver: a change of a master's capabilities synchronises its clones.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // Lists of features of a parent context.
  OdqSharedPtr<std::vector<OdqSharedPtr<const FeatureId>>> GetRequiredFeaturesForThisParentOnly(
      const SettingIdentifier& kroParent);
  // The root has no parent: reported, false.
  bool IsSpecificallyRequired(const SettingIdentifier& kroSettingIdWithContext);
  bool IsFeatureIdInList(const SettingIdentifier& kroParent, DataModelIds::CapabilityTypeEnum eCapabilityType,
                         const FeatureId& kroFeature, bool fCopyFromParent, bool fAnswerIfNoList);
  ListOfFeaturesSettingsReference GetFeatureIdListForCapability(const SettingIdentifier& kroParent,
                                                                DataModelIds::CapabilityTypeEnum eCapabilityType,
                                                                Settings::SettingsStateEnum& reSettingsState,
                                                                bool& rfTakenFromParent, bool& rfCopiedFromParent,
                                                                bool fIncludeStatusFeatures,
                                                                bool fCopyFromParentIfNecessary, bool fCopyOption);
  // Null, after a report, for a type that names no list of features.
  OdqUniquePtr<SettingIdentifier> CreateFeatureIdListCapabilityId(const SettingIdentifier& kroParent,
                                                                  DataModelIds::CapabilityTypeEnum eCapabilityType);
  ListOfFeaturesSettingsReference GetSupportedFeaturesCapability(const SettingIdentifier& kroParent,
                                                                 bool& rfTakenFromParent, bool& rfCopiedFromParent,
                                                                 bool fIncludeStatusFeatures, bool fCopyOption);
  Settings& GetCapabilitiesSettings();
  bool HasCapabilitiesSettings() const { return m_apoCapabilitiesSettings.get() != nullptr; }
  // How many support answers are cached.
  size_t GetIsSupportedCacheEntryCount() const { return m_oIsSupportedCache.GetEntryCount(); }

  // Reads the capability at the requested identifier or, when it is not
  // there, in the first reference context of the query's context that holds
  // it; an inherited capability is copied down once the model is populated
  // (or when fCopyOption asks). The state of the final read comes back, the
  // value in the helper's outputs.
  Settings::SettingsStateEnum GetCapabilitiesAndCopyFromParentIfNecessary(const SettingIdentifier& kroQuery,
                                                                          CapabilitiesHelper& roHelper,
                                                                          const SettingIdentifier& kroRequested,
                                                                          bool& rfTakenFromParent,
                                                                          bool& rfCopiedFromParent, bool fCopyOption);

  // Writes the features into the context's supported-features list (merged
  // or replacing); true, with the support cache emptied, when the list
  // changed or an inherited list was copied in.
  bool AddListOfFeaturesSupportedCapabilityHelper(const SettingIdentifier& kroParent,
                                                  const SharedFeatureIdSet::FeatureIdSet& krsetFeatures, bool fMerge);
  // Copies the master's capabilities onto the clone (wildcards resolved
  // against the contexts where the features are supported).
  void SynchronizeCloneWithMaster(const SettingIdentifier& kroClone, const SettingIdentifier& kroMaster);

  // Set by the data-model manager once the model holds its data; never
  // cleared. Reads then copy inherited capabilities down, so no read is kept
  // across it.
  void SetDataModelPopulated(bool fPopulated) {
    m_fDataModelPopulated = fPopulated;
    ClearKeptReads();
  }
  bool IsDataModelPopulated() const { return m_fDataModelPopulated; }

  // True unless the setting's leaf is a status feature; then reported (naming
  // the operation) and false.
  static bool AssertNoStatusFeaturesBeingUsed(const CXString& krcsOperation, const CapabilitiesManager& kroManager,
                                              const SettingIdentifier& kroSettingIdWithContext);

 private:
  // The support test is asked for nearly every setting touched, and for
  // every capability read: its cache is hashed on what
  // SettingIdentifier::operator< compares (the capability type and the
  // feature/index path).
  struct IsSupportedKeyHash {
    size_t operator()(const SettingIdentifier& kroKey) const {
      size_t uiHash = static_cast<size_t>(kroKey.GetCapabilityTypeEnum());
      for (const auto& krPair : kroKey.GetFeatIndexPairs())
        uiHash = (uiHash * 1000003u) ^ ((static_cast<size_t>(krPair.first) << 16) ^ static_cast<uint16_t>(krPair.second));
      return uiHash;
    }
  };
  struct IsSupportedKeyEqual {
    bool operator()(const SettingIdentifier& kroLeft, const SettingIdentifier& kroRight) const {
      return kroLeft.GetCapabilityTypeEnum() == kroRight.GetCapabilityTypeEnum() &&
             kroLeft.GetFeatIndexPairs() == kroRight.GetFeatIndexPairs();
    }
  };
  typedef GenericCache<SettingIdentifier, bool,
                       std::unordered_map<SettingIdentifier, std::pair<bool, CacheEntryStatsType>, IsSupportedKeyHash,
                                          IsSupportedKeyEqual>>
      IsSupportedCacheType;

  // A found (specified) integer range or supported-values list of one
  // setting, kept while the capabilities settings keep their generation:
  // validation asks for the same few per setting every run. Nothing that
  // involves a status feature is kept, nor an answer that reports.
  struct KeptRead {
    bool fRange = false;
    int iLower = 0;
    int iUpper = 0;
    bool fValues = false;
    ListOfValues* poValues = nullptr;
    // The values' numbers, ascending; only for a list of options alone.
    bool fValueNumbers = false;
    std::vector<int32_t> veValueNumbers;
  };
  typedef std::unordered_map<SettingIdentifier, KeptRead, IsSupportedKeyHash, IsSupportedKeyEqual> KeptReadMap;
  // Null when nothing is kept for the setting in this generation.
  const KeptRead* FindKeptRead(const SettingIdentifier& kroSettingIdWithContext);
  void ClearKeptReads();
  // The entry to fill; null when the setting's answers may not be kept.
  KeptRead* KeepRead(const SettingIdentifier& kroSettingIdWithContext);

  // The policies are asked through a const view, but answering may create
  // the capabilities settings, fill the support cache and copy down.
  CapabilitiesManager& Self() const { return const_cast<CapabilitiesManager&>(*this); }
  bool IsRequiredHelper(const SettingIdentifier& kroSettingIdWithContext);
  bool IsReadOnlyHelper(const SettingIdentifier& kroSettingIdWithContext, bool fAllowNonExistentWithoutAssertion);
  bool IsPrintedJtkfCapableHelper(const SettingIdentifier& kroSettingIdWithContext);
  // The capability of the helper's type for the setting, read through the
  // inheritance without a copy forced.
  Settings::SettingsStateEnum ReadCapability(const SettingIdentifier& kroSettingIdWithContext,
                                             CapabilitiesHelper& roHelper);
  // The list of that type of a parent context, read the same way.
  ListOfFeaturesSettingsReference ReadListOfFeatures(const SettingIdentifier& kroParent,
                                                     DataModelIds::CapabilityTypeEnum eCapabilityType);
  // The report of a capability the caller expected to exist; true when it does.
  static bool AssertExistingCapability(Settings::SettingsStateEnum eSettingsState,
                                       bool fAllowNonExistentWithoutAssertion,
                                       const SettingIdentifier& kroSettingIdWithContext);
  static void ValidateCapabilityIdWithContext(const FeatureId& kroFeature, DataModelIds::CapabilityTypeEnum eCapabilityType,
                                              const CXString& krcsDisplay);
  // False when the operation stops here: a status feature (reported) or a
  // clone, whose master is then in roMaster.
  bool ResolveAddOrRemove(const char16_t* kpszOperation, const SettingIdentifier& kroSettingIdWithContext,
                          SettingIdentifier& roMaster);
  void StoreSingleValue(const SettingIdentifier& kroSettingIdWithContext,
                        DataModelIds::CapabilityTypeEnum eCapabilityType, OdqUniquePtr<AttributeValue> apoValue);
  // The required or user-definable list of the context; true when it changed.
  bool StoreListOfFeatures(const SettingIdentifier& kroSettingIdWithContext,
                           DataModelIds::CapabilityTypeEnum eCapabilityType, const FeatureIdList& kroFeatures,
                           bool fMerge);
  // The list stored at the capability (specified) holds exactly these features.
  bool HoldsExactly(const SettingIdentifier& kroCapability, const SharedFeatureIdSet::FeatureIdSet& krsetFeatures);
  void RegisterMasterObservations(const SettingIdentifier& kroMaster, bool fRegister);
  void CopyCapability(const SettingIdentifier& kroSource, const SettingIdentifier& kroDestination,
                      DataModelIds::CapabilityTypeEnum eCapabilityType);
  void CopySimpleCapability(const char16_t* kpszOperation, const SettingIdentifier& kroSource,
                            const SettingIdentifier& kroDestination, DataModelIds::CapabilityTypeEnum eCapabilityType);
  // The supported values stored for the setting itself; empty when none are.
  void ReadOptions(const SettingIdentifier& kroSetting, std::vector<ValueId>& rvValues);

  DataModelFeatureServices* m_poFeatureServices;
  FeatureChangeObserverManager* m_poFeatureChangeObserverManager;
  EventObserverManager* m_poEventObserverManager;
  OdqUniquePtr<Settings> m_apoCapabilitiesSettings;
  bool m_fReadOnly;
  std::multimap<SettingIdentifier, SettingIdentifier> m_oFeatureCapabilityCloneMap;
  SupportedFeatureNotificationManager* m_poSupportedFeatureNotificationManager;
  IsSupportedCacheType m_oIsSupportedCache;
  GenericCache<SettingIdentifier, bool> m_oIsReadOnlyCache;
  GenericCache<SettingIdentifier, bool> m_oRequiredFeatureListCache;
  bool m_fDataModelPopulated;
  bool m_fKeepIsSupportedCacheOnListChange;
  KeptReadMap m_mapKeptReads;
  // A top-level feature's entry is found by its number: 1 + its index in
  // m_vKeptTopLevel, 0 for none.
  std::vector<uint32_t> m_vKeptSlotByFeature;
  std::vector<std::pair<int32_t, KeptRead>> m_vKeptTopLevel;
  uint64_t m_ulKeptReadsGeneration = 0;
};
