#pragma once
// The feature information of a list-of-values setting whose items are option
// values. Conditions compare the whole list with a value set: EQUAL_TO and
// NOT_EQUAL_TO as sets, CONTAINS and DOES_NOT_CONTAIN by inclusion. An empty
// condition set or {VAL_UNSPECIFIED} stands for "no value", and an absent or
// unspecified list reads as {VAL_UNSPECIFIED}. The current and supported sets
// are fetched once and cached until the engine drops them. Per constraint it
// keeps what the list must (not) be: the restriction, default-restriction and
// preferred-value maps, ordered by constraint identity; an entry is never
// overwritten while its constraint still has one. Capability constraints on
// lists are refused. A repair either writes a new list through the host or
// answers 0 with the priority of the restrictions that blocked it.
#include <cstdint>
#include <map>
#include <utility>

#include "FeatureInfo.h"
#include "ValSet.h"

class HUBMODEL_API MultiOptionFeatureInfo : public FeatureInfo {
 public:
  // What one constraint demands of the list: a comparison with a set.
  typedef std::pair<DataModelIds::tagComparisonEnum, OdqSharedPtr<const ValSet>> RestrictionEntry;
  typedef std::map<const ConstraintMkII*, RestrictionEntry> RestrictionMap;

  MultiOptionFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~MultiOptionFeatureInfo() override;

  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  void ClearCapabilityStates() override;
  // The single-value form: an option value id, VAL_UNSPECIFIED included.
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  // Only CONTAINS and DOES_NOT_CONTAIN; the others need the value-set form.
  bool AttemptToSatisfyCondition(DataModelIds::ConditionStateEnum eMode, DataModelIds::tagComparisonEnum eComparison,
                                 const OdqSharedPtr<const AttributeValue>& kshpoValue, const ConditionOptions& kroOptions,
                                 const ConstraintMkII* kpoConstraint, bool fBookkeepingOnly, bool fMayOverrideRestrictions,
                                 bool fRecordChangedBy, FeaturePriority& roBlockingPriority) override;
  void RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) override;
  // Refused (reported): lists have no capability constraints.
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                              const ConditionOptions& kroOptions) override;
  void ClearCurrentValueCache() override;

  const ValSet& GetCurrentValSet();
  // The capabilities, with VAL_UNSPECIFIED when the feature is not required.
  const ValSet& GetSupportedValSet();
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison,
                                              const OdqSharedPtr<const ValSet>& kshpoConditionValues,
                                              const ConditionOptions& kroOptions);
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, const ValSet& kroValues) const;
  static bool DoesValuePassConditionTest(const ValSet& kroCandidate, DataModelIds::tagComparisonEnum eComparison,
                                         const ValSet& kroTest);
  // Every value supported, or made at run time while the feature takes
  // user-defined values; true for an empty set.
  bool AreAllValuesSupported(const ValSet& kroValues);
  bool IsValSetSatisfiable(DataModelIds::tagComparisonEnum eComparison, const ValSet& kroValues);
  void RecordRestriction(DataModelIds::ConditionStateEnum eMode, DataModelIds::tagComparisonEnum eComparison,
                         const OdqSharedPtr<const ValSet>& kshpoConditionValues, const ConditionOptions& kroOptions,
                         const ConstraintMkII* kpoConstraint, RestrictionMap& rmapRestrictions);
  bool IsExcludedByRestrictionMap(const ValSet& kroCandidate, const RestrictionMap& krmapRestrictions) const;
  // 1 excluded by a restriction, 2 only by default restrictions, 0 neither.
  int32_t GetRestrictionKind(const ValSet& kroCandidate) const;
  // The greatest trigger priority of the entries the candidate fails; empty
  // when it fails none.
  FeaturePriority GetRestrictionPriority(const ValSet& kroCandidate, const RestrictionMap& krmapRestrictions) const;

  // The repair; returns 1 done, 0 refused (blocking priority filled).
  int32_t AttemptToSatisfyConditionWithValSet(DataModelIds::ConditionStateEnum eMode,
                                              DataModelIds::tagComparisonEnum eComparison,
                                              const OdqSharedPtr<const ValSet>& kshpoConditionValues,
                                              const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint,
                                              bool fBookkeepingOnly, bool fMayOverrideRestrictions, bool fRecordChangedBy,
                                              FeaturePriority& roBlockingPriority);
  // 0 fails, 1 satisfies unrestricted, 2 only against a restriction, 3 only
  // against default restrictions.
  int32_t DoesValSetSatisfyCondition(const ValSet& kroCandidate, const ValSet& kroConditionValues,
                                     DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment);
  // The working state of one search.
  struct Candidates {
    OdqSharedPtr<ValSet> shpoFound;
    OdqSharedPtr<ValSet> shpoBestRestricted;
    OdqSharedPtr<ValSet> shpoBestDefaultRestricted;
    FeaturePriority oRestrictedPriority;
    FeaturePriority oDefaultRestrictedPriority;
  };
  void TryCandidateValSet(const ValSet& kroCandidate, const ValSet& kroConditionValues, Candidates& roCandidates,
                          DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment);
  // 1 found (in the out set), else 3, 2 or 0 for the best kept candidate.
  int32_t FindValueInDefaultRestrictions(const ValSet& kroConditionValues, DataModelIds::tagComparisonEnum eComparison,
                                         const ConditionOptions& kroOptions, OdqSharedPtr<ValSet>& rshpoFound);

  const RestrictionMap& GetRestrictions() const { return m_mapRestrictions; }
  const RestrictionMap& GetDefaultRestrictions() const { return m_mapDefaultRestrictions; }
  const RestrictionMap& GetPreferredValues() const { return m_mapPreferredValues; }

  // Empty or exactly {VAL_UNSPECIFIED}.
  static bool IsUnspecifiedValSet(const ValSet& kroValues);

 private:
  // Erases the constraint's entry; 22004 when one was there.
  void EraseReportingEntry(RestrictionMap& rmapRestrictions, const ConstraintMkII* kpoConstraint);
  void RecordPreference(DataModelIds::ConditionStateEnum eMode, DataModelIds::tagComparisonEnum eComparison,
                        const OdqSharedPtr<const ValSet>& kshpoConditionValues, const ConditionOptions& kroOptions,
                        const ConstraintMkII* kpoConstraint);
  // Writes the list and keeps the previous value.
  void ApplyValSet(const ValSet& kroNew, const ConstraintMkII* kpoConstraint, bool fRecordChangedBy,
                   const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry);
  void RollBack(DataModelIds::tagComparisonEnum eComparison, const ValSet& kroConditionValues,
                const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint, bool fRecordChangedBy);
  // The job-level list judged in place of an unspecified one, when there is one.
  const ValSet* GetJobLevelValSet();

  OdqSharedPtr<ValSet> m_shpoCurrentValSet;
  OdqSharedPtr<ValSet> m_shpoSupportedValSet;
  RestrictionMap m_mapRestrictions;
  RestrictionMap m_mapDefaultRestrictions;
  RestrictionMap m_mapPreferredValues;
};
