#pragma once
// The engine's view of one setting that takes part in a constraint. It asks
// the model through the engine host once and caches the answer (tri-states:
// 1 not asked, 2 no, 3 yes) until the host says the model changed; all items
// of a list share one answering object (the item-0 template). It also keeps
// what the constraints do to the setting: the constraints that name it and
// their run priorities, the restrictions that disable it or forbid leaving
// it unspecified, and the removals to apply around the next run. Constraints
// are referred to by raw pointer and never owned. Objects are ordered by
// their setting.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "DataModelIds.h"
#include "FeaturePriority.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class AttributeValue;
class ConditionOptions;
class ConstraintEngineMkII;
class ConstraintMkII;
class IConstraintEngineMkIIHost;
class IConstraintMsgRequest;
class IConstraintsIntegratorMkII;
class InterpretedState;

class HUBMODEL_API FeatureInfo {
 public:
  enum DerivedClassEnum : int32_t {
    BOOLEAN_FEATURE_INFO = 0,
    CONTEXT_FEATURE_INFO = 1,
    DIMENSION_FEATURE_INFO = 2,
    INTEGER_FEATURE_INFO = 3,
    OPTION_FEATURE_INFO = 4,
    MULTI_OPTION_FEATURE_INFO = 5,
    STRING_FEATURE_INFO = 6,
    BYTES_FEATURE_INFO = 7,
    DATETIME_FEATURE_INFO = 8,
  };
  // The answer to a comparison; not the numbers of DataModelIds::ConditionStateEnum.
  enum ConditionSatisfiedEnum : int32_t {
    CONDITION_NOT_SATISFIED = 0,
    CONDITION_SATISFIED = 1,
    CONDITION_SATISFIED_ALWAYS = 2,
    CONDITION_NOT_SATISFIED_ALWAYS = 3,
    CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE = 4,
    CONDITION_DEPENDS_ON_VALUE = 5,
  };
  enum TriStateEnum : int32_t { TRI_STATE_NOT_ASKED = 1, TRI_STATE_NO = 2, TRI_STATE_YES = 3 };

  // Rules in the order they were made, so the messages a feature shows keep
  // one order from run to run (addresses differ between runs).
  struct ConstraintOrderLess {
    bool operator()(const ConstraintMkII* kpoLeft, const ConstraintMkII* kpoRight) const;
  };
  typedef std::set<const ConstraintMkII*, ConstraintOrderLess> ConstraintSet;
  // The values a condition compares with.
  typedef std::vector<OdqSharedPtr<const AttributeValue>> VecValueType;
  typedef std::multimap<int32_t, OdqSharedPtr<IConstraintMsgRequest>> MsgRequestMap;

  // A new object of the class the setting's syntax calls for; empty (and
  // reported) for a syntax no class takes, and for the kinds not built yet.
  static OdqSharedPtr<FeatureInfo> CreateFeatureInfo(const SettingIdentifier& kroSetting,
                                                     IConstraintsIntegratorMkII* poEngine);

  virtual ~FeatureInfo();
  virtual bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& kshpoValue) = 0;
  virtual void OnCurrentValueChanged();
  virtual void ResetStates();
  virtual void ClearCapabilityStates();
  virtual void ClearPreviousValue();
  virtual ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison,
                                                      const VecValueType& krvValues, const ConditionOptions& kroOptions) = 0;
  // fFlag is the rectifying caller's flag; fAllowRestrictedValues allows
  // values other constraints restrict; fFromRelation marks calculated,
  // feature-relation and expression conditions.
  virtual bool AttemptToSatisfyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                         DataModelIds::tagComparisonEnum eComparison,
                                         const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                         const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint,
                                         bool fFlag, bool fAllowRestrictedValues, bool fFromRelation,
                                         FeaturePriority& roBlockingPriority) = 0;
  virtual void UpdateDisablingConstraint(DataModelIds::ConditionStateEnum eTriggerState,
                                         const ConstraintMkII* kpoConstraint);
  virtual void RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails);
  virtual void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                             const ConditionOptions& kroOptions,
                                             const ConstraintMkII* kpoConstraint) = 0;
  virtual bool IsParentSpecified();
  virtual bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                      const ConditionOptions& kroOptions) = 0;
  virtual bool IsConditionSatisfiedBasedOnRestrictedValues(DataModelIds::tagComparisonEnum eComparison,
                                                           const VecValueType& krvValues,
                                                           const ConditionOptions& kroOptions);
  virtual void Dump() const {}
  virtual void ClearCurrentValueCache();

  DerivedClassEnum GetDerivedClassEnum() const { return m_eDerivedClass; }
  const SettingIdentifier& GetSettingIdentifier() const { return m_oSetting; }
  bool operator<(const FeatureInfo& kroOther) const { return m_oSetting < kroOther.m_oSetting; }

  // The cached questions.
  bool IsFeatureApplicable();
  bool IsFeatureSupported();
  bool IsFeatureRequired();
  bool AreUserDefinedValuesSupported();
  bool IsFeatureImmutable();
  bool HasCurrentValue();
  bool RefersToSpecificItem();
  OdqSharedPtr<AttributeValue> GetCurrentValue();
  // Nothing while either phase flag of the host is set, nor when a value is
  // held and the new one is empty or equal to it.
  void SetPreviousValue(const OdqSharedPtr<AttributeValue>& kshpoValue);
  const OdqSharedPtr<AttributeValue>& GetPreviousValue() const { return m_shpoPreviousValue; }
  bool IsValueChanged() const { return m_fValueChanged; }
  // The end of a notification cycle lowers the flag again.
  void ClearValueChanged() { m_fValueChanged = false; }

  // This object when the setting names no item.
  FeatureInfo* GetZeroedItemsFeatureInfo();
  // Empty for the job level. Made at the first call and kept: the reference
  // lasts as long as this object.
  const OdqSharedPtr<FeatureInfo>& GetParentFeatureInfo();
  const OdqSharedPtr<FeatureInfo>& GetJobLevelFeatureInfo() const { return m_shpoJobLevelFeatureInfo; }
  void AddLinkedPageLevelFeatureInfo(const OdqSharedPtr<FeatureInfo>& rshpoLinkedFeatureInfo);
  const std::vector<OdqSharedPtr<SettingIdentifier>>& GetLinkedPageLevelSettings() const {
    return m_vshpoLinkedPageLevelSettings;
  }

  // Built once: [0 immutable / 1, 3, 5, own rank, ranks of the containing
  // collections].
  FeaturePriority& GetNaturalFeaturePriority();
  // The natural priority as changes mark it; filled from the natural one
  // when empty.
  FeaturePriority& GetCurrentFeaturePriority();
  void SetFeatureChangePriority(DWORD uiChangePriority);

  void RemapListOfValuesItemId(const SettingIdentifier& kroList,
                               const std::pair<ListOfValuesItemId, ListOfValuesItemId>& kroReorderEntry);
  void ShiftListOfValuesItemId(const SettingIdentifier& kroList, int32_t iDelta);

  // Constraint bookkeeping.
  void AddConstraint(ConstraintMkII* poConstraint);
  const std::vector<ConstraintMkII*>& GetConstraints() const { return m_vpoConstraints; }
  const std::set<DataModelIds::ObserverPriorityEnum>& GetRunPriorities() const { return m_setRunPriorities; }
  void AddDisablingConstraint(const ConstraintMkII* kpoConstraint);
  void RemoveDisablingConstraint(const ConstraintMkII* kpoConstraint);
  void RemoveHardUnspecifiedRestriction(const ConstraintMkII* kpoConstraint);
  void AddLightUnspecifiedRestriction(const ConstraintMkII* kpoConstraint);
  void RemoveLightUnspecifiedRestriction(const ConstraintMkII* kpoConstraint);
  void DeferConstraintRemoval(const ConstraintMkII* kpoConstraint);
  // Forgets the effects of every deferred removal and empties the set.
  void FlushDeferredConstraintRemovals();
  const ConstraintSet& GetDisablingConstraints() const { return m_setDisablingConstraints; }
  const ConstraintSet& GetHardUnspecifiedRestrictions() const { return m_setHardUnspecifiedRestrictions; }
  const ConstraintSet& GetLightUnspecifiedRestrictions() const { return m_setLightUnspecifiedRestrictions; }
  const ConstraintSet& GetUnspecifiedPreferences() const { return m_setUnspecifiedPreferences; }
  const ConstraintSet& GetDeferredConstraintRemovals() const { return m_setDeferredRemovals; }
  void SetRunning(bool fRunning) { m_fRunning = fRunning; }
  bool IsRunning() const { return m_fRunning; }

  // Inserts or erases; rfReportDue tells whether the change must be
  // reported. Answers whether an erase removed something.
  static bool FileConstraintInSet(ConstraintSet& rsetConstraints, const ConstraintMkII* kpoConstraint, bool fInsert,
                                  bool& rfReportDue);
  // The greatest lowest priority of the constraints' if-parts; empty for none.
  static FeaturePriority GetHighestPriorityOfConstraints(const ConstraintSet& krsetConstraints);
  // The priority ranks strictly above the natural priority of the
  // constraint's trigger; false when either is empty.
  static bool OutranksTrigger(const FeaturePriority& kroPriority, const ConstraintMkII* kpoConstraint);
  // The shared first stage of a comparison: decides every comparison with
  // the unspecified marker and whatever the specified state alone decides.
  ConditionSatisfiedEnum IsConditionSatisfiedBasedOnSpecifiedValues(DataModelIds::tagComparisonEnum eComparison,
                                                                    const VecValueType& krvValues,
                                                                    const ConditionOptions& kroOptions);
  // An option value holding VAL_UNSPECIFIED: the unspecified marker.
  static bool IsUnspecifiedOptionValue(const AttributeValue* kpoValue);
  static DataModelIds::tagComparisonEnum FlipComparisonOperator(DataModelIds::tagComparisonEnum eComparison);
  static int32_t FlipTreatmentOfUnspecifiedConditionOption(int32_t eTreatment);

  // The user-interface state of the feature and of its unspecified choice.
  OdqSharedPtr<InterpretedState> GetFeatureState();
  OdqSharedPtr<InterpretedState> GetUnspecifiedInterpretedState();
  void GetStringsForConstraintMsgRequests(MsgRequestMap mmapRequests, CXString& rcsCbrText, CXString& rcsInfoText);

 protected:
  FeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  FeatureInfo(const FeatureInfo&) = delete;
  FeatureInfo& operator=(const FeatureInfo&) = delete;

  ConstraintEngineMkII* GetEngine() const;
  IConstraintEngineMkIIHost* GetHost() const;
  // Reports a change of this setting through the host.
  void ReportChange(DataModelIds::FeatureChangeEnum eChange);
  bool HasPreviousValue() const { return static_cast<bool>(m_shpoPreviousValue); }
  // The feature's default, and the default that can be set (empty when it is
  // the option wildcard): asked of the host while it gives none, then kept.
  const OdqSharedPtr<AttributeValue>& GetDefaultValue();
  const OdqSharedPtr<AttributeValue>& GetSpecificDefaultValue();
  // Files or withdraws the constraint in one of the sets and reports the
  // change when due (FileConstraintInSet's rule).
  void FileAndReport(ConstraintSet& rsetConstraints, const ConstraintMkII* kpoConstraint, bool fInsert,
                     DataModelIds::FeatureChangeEnum eChange);
  // The constraint's trigger does not hold (or cannot be judged): its
  // effects may be forgotten.
  static bool HasTriggerLapsed(const ConstraintMkII* kpoConstraint);
  // The constraint is filed in one of this class's sets. A setting whose
  // value changes asks every constraint it triggers to drop its effects on
  // the target once the trigger lapses; most targets hold none, and judging
  // the trigger costs far more than looking.
  bool HoldsBaseEffectsOf(const ConstraintMkII* kpoConstraint) const;
  // A rollback may restore the previous value: the parent setting has a
  // value, the constraint allows rollback, a previous value is held and the
  // value was not set from outside since.
  bool MayRollBack(const ConstraintMkII* kpoConstraint);
  // Writes the value for the constraint and drops the cached current value;
  // a relation's constraint is filed for removal around the next run.
  void WriteValue(const AttributeValue& kroValue, const ConstraintMkII* kpoConstraint, bool fFromRelation);
  // The same, keeping as previous value the one from before the first
  // change: the one held on entry, else the value before the write. True
  // when there was neither, for the kind to remember its unspecified value.
  bool WriteValueKeepingPrevious(const AttributeValue& kroValue, const ConstraintMkII* kpoConstraint, bool fFromRelation,
                                 const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry);
  // Gathers the constraint's message request and appends its information
  // text unless empty or already there.
  void CollectStateOf(const ConstraintMkII* kpoConstraint, MsgRequestMap& rmmapRequests, CXString& rcsInfoText,
                      CXString& rcsSeparator);

 private:
  template <class Ask>
  bool AskCached(TriStateEnum FeatureInfo::*peState, Ask fnAsk);
  void FetchCurrentValue();
  void ReplaceSetting(SettingIdentifier&& rroSetting);
  void BuildNaturalFeaturePriority();

  DerivedClassEnum m_eDerivedClass;
  SettingIdentifier m_oSetting;
  IConstraintsIntegratorMkII* m_poEngine;
  TriStateEnum m_eApplicable;
  TriStateEnum m_eSupported;
  TriStateEnum m_eRequired;
  TriStateEnum m_eUserDefinedValues;
  TriStateEnum m_eImmutable;
  TriStateEnum m_eStateOnly;
  TriStateEnum m_eCurrentValueState;
  TriStateEnum m_eSpecificItem;
  OdqSharedPtr<AttributeValue> m_shpoCurrentValue;
  OdqSharedPtr<AttributeValue> m_shpoPreviousValue;
  OdqSharedPtr<AttributeValue> m_shpoDefaultValue;
  OdqSharedPtr<AttributeValue> m_shpoSpecifiedDefaultValue;
  std::vector<ConstraintMkII*> m_vpoConstraints;
  std::set<DataModelIds::ObserverPriorityEnum> m_setRunPriorities;
  ConstraintSet m_setDisablingConstraints;
  ConstraintSet m_setHardUnspecifiedRestrictions;
  ConstraintSet m_setLightUnspecifiedRestrictions;
  ConstraintSet m_setUnspecifiedPreferences;
  FeaturePriority m_oNaturalPriority;
  FeaturePriority m_oCurrentPriority;
  bool m_fValueChanged;
  TriStateEnum m_eZeroedItemsState;
  OdqSharedPtr<FeatureInfo> m_shpoZeroedItemsFeatureInfo;
  OdqSharedPtr<FeatureInfo> m_shpoParentFeatureInfo;
  OdqSharedPtr<FeatureInfo> m_shpoJobLevelFeatureInfo;
  std::vector<OdqSharedPtr<SettingIdentifier>> m_vshpoLinkedPageLevelSettings;
  ConstraintSet m_setDeferredRemovals;
  bool m_fRunning;

 protected:
  // The sets the kinds' solvers fill.
  ConstraintSet& HardUnspecifiedRestrictions() { return m_setHardUnspecifiedRestrictions; }
  ConstraintSet& LightUnspecifiedRestrictions() { return m_setLightUnspecifiedRestrictions; }
  ConstraintSet& UnspecifiedPreferences() { return m_setUnspecifiedPreferences; }
  ConstraintSet& DeferredRemovals() { return m_setDeferredRemovals; }
  ConstraintSet& DisablingConstraints() { return m_setDisablingConstraints; }
  // For kinds whose fetched value can still mean "no value" (a list of only
  // the wildcard): HasCurrentValue answers false until the cache is cleared.
  void MarkCurrentValueAbsent() {
    FetchCurrentValue();
    m_eCurrentValueState = TRI_STATE_NO;
  }
};
