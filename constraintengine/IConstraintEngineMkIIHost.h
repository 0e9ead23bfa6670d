#pragma once
// The engine's way into the model. The virtual operations read and change
// the model (the data-model manager implements them); the base keeps the
// engine's bookkeeping: one feature information per setting, one shared
// instance per constrainable feature, and the queue of feature informations
// whose constraints wait to run, per observer priority. Feature informations
// are refused (reported, empty answer) until SetConstraintEngine has given the
// host its engine. List changes move registry entries by taking them out and
// re-inserting them, so no two entries ever share a setting.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "DataModelIds.h"
#include "FeaturePriority.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"

class AttributeValue;
class ConstrainableFeature;
class ConstraintEngineMkII;
class DeferSettingsNotifications;
class Dimension;
class FeatureChangeId;
class FeatureId;
class FeatureInfo;
class ListOfValuesItemId;
class ListOfValuesSettingsReference;
class RangeOfDimension;
class RangeOfInteger;
class ValueId;

class HUBMODEL_API IConstraintEngineMkIIHost {
 public:
  typedef std::map<SettingIdentifier, OdqSharedPtr<FeatureInfo>, SettingIdWithContextConceptualLessThanComparator>
      FeatureInfoMap;
  typedef std::set<OdqSharedPtr<FeatureInfo>> FeatureInfoSet;
  typedef std::vector<std::pair<int32_t, int32_t>> VecIntegerRangeType;
  typedef std::pair<ListOfValuesItemId, ListOfValuesItemId> ReorderEntry;

  virtual ~IConstraintEngineMkIIHost();

  // The model's answers about a setting.
  virtual bool IsApplicable(const SettingIdentifier& kroSetting) = 0;
  virtual bool IsNotStatusFeature(const FeatureId& kroFeature) = 0;
  virtual bool IsSettingAvailable(const SettingIdentifier& kroSetting) = 0;
  virtual bool IsSupported(const SettingIdentifier& kroSetting) = 0;
  virtual bool IsRequired(const SettingIdentifier& kroSetting) = 0;
  virtual bool AreUserDefinedValuesSupported(const SettingIdentifier& kroSetting) = 0;
  virtual bool IsReadOnly(const SettingIdentifier& kroSetting) = 0;
  virtual bool IsFeatureStateOnly(const SettingIdentifier& kroSetting) = 0;
  virtual bool IsImmutable(const SettingIdentifier& kroSetting) = 0;
  virtual bool IsSpecified(const SettingIdentifier& kroSetting) = 0;
  virtual unsigned int GetNumberOfChildren(const SettingIdentifier& kroSetting) = 0;
  // Empty when the current settings hold no value.
  virtual OdqSharedPtr<AttributeValue> GetCurrentValue(const SettingIdentifier& kroSetting) = 0;
  virtual OdqSharedPtr<AttributeValue> GetDefaultValue(const SettingIdentifier& kroSetting) = 0;
  // Empty when the default is the option wildcard.
  virtual OdqSharedPtr<AttributeValue> GetSpecificDefaultValue(const SettingIdentifier& kroSetting) = 0;
  virtual void GetAllContextsForFeature(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvoContexts) = 0;
  virtual FeaturePriority GetNaturalFeaturePriority(const SettingIdentifier& kroSetting) = 0;
  virtual void GetIntegerRanges(const SettingIdentifier& kroSetting, VecIntegerRangeType& rvoRanges) = 0;
  // The option values the capabilities list for the feature.
  virtual ListOfValuesSettingsReference GetSupportedValuesReference(const SettingIdentifier& kroSetting) = 0;
  virtual void GetDimensionRange(const SettingIdentifier& kroSetting, Dimension& roMinimum, Dimension& roMaximum) = 0;
  // Notifications of the current settings wait while the answer lives.
  virtual OdqUniquePtr<DeferSettingsNotifications> DeferCurrentSettingsNotifications() = 0;

  // Changes of the current settings; a constraint number other than 0 names
  // the constraint that made the change.
  virtual void SetValue(const SettingIdentifier& kroSetting, const AttributeValue& kroValue,
                        uint32_t uiConstraintNumber) = 0;
  virtual void SetSpecified(const SettingIdentifier& kroSetting, bool fSpecified, uint32_t uiConstraintNumber,
                            bool fNotify) = 0;
  virtual void SetValueList(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues, bool fFlag,
                            uint32_t uiConstraintNumber) = 0;
  // Stores the engine (a pointer that does not own it).
  virtual void SetConstraintEngine(const OdqSharedPtr<ConstraintEngineMkII>& kshpoEngine);
  // For a setting inside a special page, the feature information of the same
  // feature one level up; empty otherwise.
  virtual OdqSharedPtr<FeatureInfo> GetLinkedPageLevelFeatureInfo(const SettingIdentifier& kroSetting) = 0;
  virtual void RegisterFeatureInfo(const FeatureInfo& kroFeatureInfo) = 0;
  // The host is to be called back in the observer pass of that priority.
  virtual void ScheduleRunAtPriority(DataModelIds::ObserverPriorityEnum ePriority, bool fFirstTime) = 0;
  virtual void ReportFeatureChange(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange) = 0;
  virtual void ReportFeatureChange(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange) = 0;
  virtual void RemoveListOfRangesCapability(const SettingIdentifier& kroSetting, const VecIntegerRangeType& krvRanges) = 0;
  virtual void RemoveOptionsCapability(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues) = 0;
  // Makes the setting unspecified when it is specified, then unsupported.
  virtual void RemoveFeature(const SettingIdentifier& kroSetting) = 0;
  virtual void MakeFeatureRequiredInParent(const SettingIdentifier& kroSetting) = 0;
  virtual void AddDimensionRangeCapability(const SettingIdentifier& kroSetting, const RangeOfDimension& kroRange) = 0;
  virtual void AddIntegerRangeCapability(const SettingIdentifier& kroSetting, const RangeOfInteger& kroRange) = 0;
  // Replaces the supported range of an integer feature.
  virtual void SetSupportedIntegerRange(const SettingIdentifier& kroSetting, int32_t iLow, int32_t iHigh) = 0;
  virtual void AddGlobalFeaturePriorities(ConstraintEngineMkII& roEngine) = 0;
  virtual SettingIdentifier ResolveRelatedSetting(const SettingIdentifier& kroSetting, const SettingIdentifier& kroRelated,
                                                  bool& rfResolved) = 0;
  virtual bool IsRequiredUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) = 0;
  virtual bool IsReadOnlyUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) = 0;
  virtual bool IsImmutableSetting(const SettingIdentifier& kroSetting) = 0;
  virtual DataModelIds::tagFeatureEnum GetContextFeatureEnum(const SettingIdentifier& kroSetting, int& riFlag) = 0;
  virtual SettingIdentifier CreateSettingInOtherContext(const SettingIdentifier& kroSetting,
                                                        const SettingIdentifier& kroOther) = 0;
  // Brackets one constraint run: notifications wait until the matching end.
  virtual void BeginMassSet() = 0;
  virtual void EndMassSet() = 0;
  virtual void Dump() const {}

  // The feature information of the setting, created (and registered) when
  // asked to; empty when there is none and creation is refused, and always
  // empty (reported) before SetConstraintEngine.
  OdqSharedPtr<FeatureInfo> GetFeatureInfo(const SettingIdentifier& kroSetting, bool fCreate);
  // Replaces the pointer by the shared instance of an equal feature.
  void RegisterConstrainableFeature(OdqSharedPtr<ConstrainableFeature>& rshpoFeature);
  // Files the feature information at every priority its constraints run at.
  void RegisterFeatureInfoObservers(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo);
  // Runs what is filed at the priority, greatest feature priority first;
  // what is filed meanwhile runs in the same call.
  void RunConstraintsAtPriority(DataModelIds::ObserverPriorityEnum ePriority);
  void ClearAllCachedPreviousValues();

  // The settings whose value changed in the current settings (not owned).
  void ProcessChangesInCurrentSettings(const std::vector<const SettingIdentifier*>& krvpoChangedSettings);
  void ItemsDeletedFromList(const SettingIdentifier& kroList, const std::vector<ListOfValuesItemId>& krvDeletedItems);
  // Every record is applied: the moved entries are all taken out first and
  // then re-inserted under their new item ids.
  void ItemsReorderedInList(const SettingIdentifier& kroList, const std::vector<ReorderEntry>& krvReorderedItems);
  // Moves the feature informations inside the items of the list from the set
  // to the vector, in set order.
  static void ExtractItemFeatureInfos(FeatureInfoSet& rsetFeatureInfos, std::vector<OdqSharedPtr<FeatureInfo>>& rvoOut,
                                      const SettingIdentifier& kroList, const std::vector<ListOfValuesItemId>& krvItems);

  const OdqSharedPtr<ConstraintEngineMkII>& GetConstraintEngine() const { return m_shpoConstraintEngine; }
  bool IsPreviousValueRecordingSuspended() const { return m_fPreviousValueRecordingSuspended; }
  bool IsSynchronizationPhase() const { return m_fSynchronizationPhase; }
  const FeatureInfoMap& GetFeatureInfoMap() const { return m_mapFeatureInfos; }
  const std::map<DataModelIds::ObserverPriorityEnum, FeatureInfoSet>& GetRunQueue() const { return m_mapRunQueue; }
  const FeatureInfoSet& GetSetAsideFeatureInfos() const { return m_setSetAsideFeatureInfos; }
  size_t GetNumberOfConstrainableFeatures() const { return m_setConstrainableFeatures.size(); }

 protected:
  IConstraintEngineMkIIHost();
  // The model's host opens and closes the phase of user-intended changes,
  // in which previous values are not recorded.
  void SetPreviousValueRecordingSuspended(bool fSuspended) { m_fPreviousValueRecordingSuspended = fSuspended; }

 private:
  typedef std::set<OdqSharedPtr<ConstrainableFeature>> ConstrainableFeatureSet;

  // A new feature information joins the registry, is registered or linked to
  // its item-0 template, and gets its parent.
  void CompleteNewFeatureInfo(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo);

  void ContextChanged(const OdqSharedPtr<FeatureInfo>& kshpoContext);
  void TakeItemFeatureInfos(const SettingIdentifier& kroList, const std::vector<ListOfValuesItemId>& krvItems,
                            std::vector<OdqSharedPtr<FeatureInfo>>& rvoSetAside,
                            std::map<DataModelIds::ObserverPriorityEnum, std::vector<OdqSharedPtr<FeatureInfo>>>& rmapQueued);
  void PutItemFeatureInfosBack(
      std::vector<OdqSharedPtr<FeatureInfo>>& rvoSetAside,
      std::map<DataModelIds::ObserverPriorityEnum, std::vector<OdqSharedPtr<FeatureInfo>>>& rmapQueued);
  void InsertUnderCurrentSetting(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo);

  OdqSharedPtr<ConstraintEngineMkII> m_shpoConstraintEngine;
  FeatureInfoMap m_mapFeatureInfos;
  FeatureInfoSet m_setSetAsideFeatureInfos;
  FeatureInfoSet m_setSynchronizationFeatureInfos;
  ConstrainableFeatureSet m_setConstrainableFeatures;
  std::map<DataModelIds::ObserverPriorityEnum, FeatureInfoSet> m_mapRunQueue;
  bool m_fPreviousValueRecordingSuspended;
  bool m_fSynchronizationPhase;
};
