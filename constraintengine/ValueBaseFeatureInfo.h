#pragma once
// The base of the kinds whose values are plain values (integer, dimension,
// text, Boolean, bytes, date-time). Per constraint it keeps what a
// restriction demands of the feature (hard: restriction type; light: every
// other restricting type) and what a preference prefers, and it holds the
// one repair routine all value kinds share: the condition value itself when
// it can be the answer, else the first free value among the preferred
// alternate, the preferred, previous, default, specific default and
// unspecified values and the kind's own candidates; when none is free the
// least restricted one, light restrictions giving way before hard ones.
// A refusal leaves the value alone and tells the blocking priority.
#include <cstdint>
#include <map>
#include <vector>

#include "AttributeValue.h"
#include "FeatureInfo.h"

class HUBMODEL_API ValueBaseFeatureInfo : public FeatureInfo {
 public:
  // What one constraint demands of, or prefers for, the feature.
  struct RestrictionEntry {
    DataModelIds::tagComparisonEnum eComparison;
    OdqSharedPtr<const AttributeValue> shpoValue;
  };
  typedef std::map<const ConstraintMkII*, RestrictionEntry> RestrictionMap;
  // How a candidate meets a condition.
  enum CandidateEnum : int32_t {
    CANDIDATE_FAILS = 0,
    CANDIDATE_FREE = 1,
    CANDIDATE_HARD_RESTRICTED = 2,
    CANDIDATE_LIGHT_RESTRICTED = 3,
  };

  ~ValueBaseFeatureInfo() override;

  // Empties the three records (each non-empty restriction record reported
  // once as an options-state change), then the base's tri-states.
  void ClearCapabilityStates() override;
  // Modes: 0 make the condition false; 2 and 4 make it true; 1 and 3 the
  // same without taking the condition value directly (3 is 2 for
  // preferences); 5 roll back. fFlag does the bookkeeping only;
  // fFromRelation files the constraint for removal around the next run.
  bool AttemptToSatisfyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                 DataModelIds::tagComparisonEnum eComparison,
                                 const OdqSharedPtr<const AttributeValue>& kshpoValue, const ConditionOptions& kroOptions,
                                 const ConstraintMkII* kpoConstraint, bool fFlag, bool fAllowRestrictedValues,
                                 bool fFromRelation, FeaturePriority& roBlockingPriority) override;
  // Forgets the constraint's records (with the flag only while its trigger
  // does not hold), then the base's sets.
  void RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) override;

  // The kinds' part.
  virtual int32_t DoesValueSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                            const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                            DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment) = 0;
  // The greatest trigger priority of the entries the value fails; empty for none.
  virtual FeaturePriority GetPriorityOfRestrictingConstraints(const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                              const RestrictionMap& krmapRestrictions) = 0;
  // Over the hard map.
  virtual FeaturePriority GetHardRestrictionPriority(const OdqSharedPtr<const AttributeValue>& kshpoValue);
  // Over the light map; for no value, over the light unspecified restrictions.
  virtual FeaturePriority GetLightRestrictionPriority(const OdqSharedPtr<const AttributeValue>& kshpoValue);
  // May replace the value about to be written (a range by one value).
  virtual void ConvertRangeToValue(OdqSharedPtr<const AttributeValue>& rshpoValue) = 0;
  // The kind's own candidates: CANDIDATE_FREE with the value found, else the
  // best class it met.
  virtual int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                              DataModelIds::tagComparisonEnum eComparison,
                                              const ConditionOptions& kroOptions,
                                              OdqSharedPtr<const AttributeValue>& rshpoFound, bool fFlag) = 0;
  virtual bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) = 0;
  virtual bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) = 0;
  virtual AttributeValue::AttributeValueEnum GetValueType() const = 0;
  // Keeps the candidate of class 2 or 3 as the best of its class when it is
  // restricted by less than the best so far. The condition is what the
  // kind's search was asked for, for kinds that search again.
  virtual void ConsiderRestrictedCandidate(int32_t eClass, const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                           DataModelIds::tagComparisonEnum eComparison,
                                           const ConditionOptions& kroOptions,
                                           const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                           FeaturePriority& roBestHardPriority,
                                           OdqSharedPtr<const AttributeValue>& rshpoBestHard,
                                           FeaturePriority& roBestLightPriority,
                                           OdqSharedPtr<const AttributeValue>& rshpoBestLight) = 0;
  virtual void SetPreviousValueToUnspecified() = 0;
  // The same value object, for comparing without a copy.
  virtual OdqSharedPtr<const AttributeValue> MakeCandidateFromConditionValue(
      const OdqSharedPtr<const AttributeValue>& kshpoConditionValue);

  // Files what a restricting constraint demands (mode 2: in force; any other
  // mode: withdrawn) in the map, the unspecified-restriction sets and the
  // disabling set, reporting each change.
  void RecordRestriction(DataModelIds::ConditionStateEnum eDesiredState, DataModelIds::tagComparisonEnum eComparison,
                         const OdqSharedPtr<const AttributeValue>& kshpoValue, const ConditionOptions& kroOptions,
                         const ConstraintMkII* kpoConstraint, RestrictionMap& rmapRestrictions);

  const RestrictionMap& GetHardRestrictions() const { return m_mapHardRestrictions; }
  const RestrictionMap& GetLightRestrictions() const { return m_mapLightRestrictions; }
  const RestrictionMap& GetPreferences() const { return m_mapPreferences; }

 protected:
  ValueBaseFeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                       IConstraintsIntegratorMkII* poEngine);

  RestrictionMap& HardRestrictions() { return m_mapHardRestrictions; }
  RestrictionMap& LightRestrictions() { return m_mapLightRestrictions; }
  RestrictionMap& Preferences() { return m_mapPreferences; }
  // A value not of the kind's type may only be the unspecified marker
  // (reported otherwise), supported while the feature is not required.
  bool IsUnspecifiedMarkerSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue);
  // A capability constraint on no value: EQUAL_TO removes a supported
  // feature, NOT_EQUAL_TO makes an optional one required; others do nothing.
  void RemoveOrRequireFeature(DataModelIds::tagComparisonEnum eComparison);

  // The rule by which a restricted candidate becomes the best of its class:
  // none kept yet, or a strictly lower restriction priority (an unspecified
  // candidate is measured by the unspecified-restriction set of its class).
  void KeepIfLeastRestricted(int32_t eClass, const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                             FeaturePriority& roBestHardPriority, OdqSharedPtr<const AttributeValue>& rshpoBestHard,
                             FeaturePriority& roBestLightPriority, OdqSharedPtr<const AttributeValue>& rshpoBestLight);
  // One candidate of the search: found when free (and nothing was found
  // before), else kept by KeepIfLeastRestricted.
  void TryCandidateValue(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                         const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                         OdqSharedPtr<const AttributeValue>& rshpoFound, OdqSharedPtr<const AttributeValue>& rshpoBestHard,
                         OdqSharedPtr<const AttributeValue>& rshpoBestLight, FeaturePriority& roBestHardPriority,
                         FeaturePriority& roBestLightPriority, DataModelIds::tagComparisonEnum eComparison,
                         int32_t eTreatment);
  // Tries the candidates in order: CANDIDATE_FREE with the first free one
  // in the out value, else the best class met (light before hard), the out
  // value left alone.
  int32_t SearchCandidates(const std::vector<OdqSharedPtr<const AttributeValue>>& krvCandidates,
                           const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                           DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment,
                           OdqSharedPtr<const AttributeValue>& rshpoFound);
  // The candidate a condition judges: the job-level value stands in for no
  // value when the treatment is "or unspecified".
  OdqSharedPtr<const AttributeValue> GetJudgedCandidate(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                                        bool fCandidateSpecified, int32_t eTreatment);
  // How no value meets a condition: it must fit (equal to no value, unequal
  // to a value, or the treatment "or unspecified") on an optional feature;
  // then classed by the unspecified restrictions.
  int32_t ClassifyUnspecifiedCandidate(bool fConditionIsOption, DataModelIds::tagComparisonEnum eComparison,
                                       int32_t eTreatment);

 private:
  void RecordPreference(DataModelIds::ConditionStateEnum eDesiredState, DataModelIds::tagComparisonEnum eComparison,
                        const OdqSharedPtr<const AttributeValue>& kshpoValue, const ConditionOptions& kroOptions,
                        const ConstraintMkII* kpoConstraint);
  void RollBack(DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment,
                const OdqSharedPtr<const AttributeValue>& kshpoValue, const ConditionOptions& kroOptions,
                const ConstraintMkII* kpoConstraint, bool fFromRelation);
  // Writes the value and keeps the previous value from before the first change.
  void ApplyValue(OdqSharedPtr<const AttributeValue> shpoValue, const ConstraintMkII* kpoConstraint, bool fFromRelation,
                  const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry);

  RestrictionMap m_mapHardRestrictions;
  RestrictionMap m_mapLightRestrictions;
  RestrictionMap m_mapPreferences;
};
