#pragma once
// The feature information of a setting that stands for a whole context (a
// collection, or a list whose items are collections). What counts is whether
// the context exists: conditions compare it with the unspecified marker only
// (EQUAL_TO: absent, NOT_EQUAL_TO: present), and satisfying one makes the
// context absent or present through the host. It records which constraints
// hold the context absent (the specified-restriction sets) or prefer it
// present, and reports changes of that to the model's observers.
#include <cstdint>

#include "FeatureInfo.h"

class HUBMODEL_API ContextFeatureInfo : public FeatureInfo {
 public:
  ContextFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~ContextFeatureInfo() override;

  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  bool AttemptToSatisfyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                 DataModelIds::tagComparisonEnum eComparison,
                                 const OdqSharedPtr<const AttributeValue>& kshpoValue, const ConditionOptions& kroOptions,
                                 const ConstraintMkII* kpoConstraint, bool fFlag, bool fAllowRestrictedValues,
                                 bool fFromRelation, FeaturePriority& roBlockingPriority) override;
  void RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) override;
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum, const VecValueType&, const ConditionOptions&) override {
    return true;
  }
  void Dump() const override {}
  void ClearCurrentValueCache() override;

  // The number of items of the list this feature stands for (0 for a
  // collection), fetched once.
  uint32_t GetListItemCount();
  uint32_t GetLastListItemCount() const { return m_uiLastListItemCount; }
  void RecordContextRestriction(DataModelIds::ConditionStateEnum eDesiredState, DataModelIds::tagComparisonEnum eComparison,
                                const ConstraintMkII* kpoConstraint, ConstraintSet& rsetTarget);

  const ConstraintSet& GetHardSpecifiedRestrictions() const { return m_setHardSpecifiedRestrictions; }
  const ConstraintSet& GetLightSpecifiedRestrictions() const { return m_setLightSpecifiedRestrictions; }
  const ConstraintSet& GetSpecifiedPreferences() const { return m_setSpecifiedPreferences; }

 private:
  // Empties a present list context and writes it back.
  void EmptyTheList(const ConstraintMkII* kpoConstraint, bool fFromRelation);

  OdqSharedPtr<uint32_t> m_shpuiListItemCount;
  uint32_t m_uiLastListItemCount;
  ConstraintSet m_setHardSpecifiedRestrictions;
  ConstraintSet m_setLightSpecifiedRestrictions;
  ConstraintSet m_setSpecifiedPreferences;
};
