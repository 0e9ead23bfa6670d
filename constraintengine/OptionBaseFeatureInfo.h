#pragma once
// The engine's view of a feature holding one option value. It keeps the
// supported values (the capabilities, plus the wildcard while the feature is
// not required), each with the restriction constraints that currently
// disable it, and per value the preference constraints that prefer it and
// the default restrictions that exclude it. A restricted value stays
// supported; only capability constraints make values unsupported. From this
// it answers support and satisfiability questions and gives each value its
// user-interface state.
#include <cstdint>
#include <map>
#include <vector>

#include "FeatureInfo.h"
#include "ValueId.h"

class ValSet;

class HUBMODEL_API OptionBaseFeatureInfo : public FeatureInfo {
 public:
  // Per value, the constraints acting on it.
  typedef std::map<ValueId, ConstraintSet> ValueConstraintMap;

  ~OptionBaseFeatureInfo() override;

  // An option value other than the wildcard is supported when listed, or
  // when made at run time and the feature takes user-defined values; the
  // wildcard (and no value) while the feature is not required. Another kind
  // of value is reported and unsupported.
  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) override;
  // Drops the supported values (rebuilt on the next question) and the
  // preference and default-restriction records; nothing is reported.
  void ClearCapabilityStates() override;
  using FeatureInfo::UpdateDisablingConstraint;
  // A disable condition naming values of this feature: DBE_DISABLE_VALUES_ONLY
  // (or no behaviour on a restriction) disables the supported values in the
  // set (IN_SET) or outside it while the mode is CONDITION_SATISFIED; other
  // behaviours disable the feature as the base does.
  void UpdateDisablingConstraint(DataModelIds::ConditionStateEnum eDesiredState, const ConstraintMkII* kpoConstraint,
                                 const ValSet& kroValues, DataModelIds::tagSetIncludeOrExcludeEnum eIncludeOrExclude);
  void RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) override;
  // Whether some allowed value could meet the comparison with the first value.
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                              const ConditionOptions& kroOptions) override;
  // The values of the list as a set, IN_SET for EQUAL_TO.
  bool IsConditionSatisfiedBasedOnRestrictedValues(DataModelIds::tagComparisonEnum eComparison,
                                                   const VecValueType& krvValues,
                                                   const ConditionOptions& kroOptions) override;
  // Whether the values the set names (in it, or the supported ones outside
  // it) are all disabled, by restrictions or default restrictions.
  bool IsConditionSatisfiedBasedOnRestrictedValues(const ValSet& kroValues,
                                                   DataModelIds::tagSetIncludeOrExcludeEnum eIncludeOrExclude);

  // Built from the host on first use and kept until ClearCapabilityStates.
  virtual ValueConstraintMap& GetSupportedValues();
  // The constraint's target condition holds now.
  virtual bool IsTargetConditionTrue(const ConstraintMkII* kpoConstraint) = 0;

  // Whether every supported value lies in the set (a negated condition then
  // involves only unsupported values).
  bool InvolvesOnlyUnsupportedValues(const ValSet& kroValues);
  // Marks or releases the values a restriction or default restriction
  // disables, by comparison and by the feature's role in the constraint;
  // mode 2 or 4 is in force, mode 3 changes nothing.
  void RecordValueRestrictions(DataModelIds::ConditionStateEnum eDesiredState, DataModelIds::tagComparisonEnum eComparison,
                               const ValSet& kroValues, const ConstraintMkII* kpoConstraint);
  // Starts the preference afresh and files the supported values it prefers.
  void RecordValuePreferences(DataModelIds::ConditionStateEnum eDesiredState, DataModelIds::tagComparisonEnum eComparison,
                              const ValSet& kroValues, const ConstraintMkII* kpoConstraint);
  // Appends one state per value; with constraints disabling values, the
  // information and restriction-button texts of all of them come back once.
  // Without fEvaluateRestrictions every value gets the default state.
  void GetInterpretedStatesOfValues(const std::vector<ValueId>& krvValues, std::vector<InterpretedState>& rvStates,
                                    bool fEvaluateRestrictions, CXString& rcsInfoText, CXString& rcsCbrText);

  // The value's id; an unspecified option (or no value) is the wildcard.
  static ValueId GetOptionId(const AttributeValue* kpoValue);
  const ValueConstraintMap& GetPreferredValues() const { return m_mapPreferredValues; }
  const ValueConstraintMap& GetDefaultRestrictedValues() const { return m_mapDefaultRestrictedValues; }

 protected:
  OptionBaseFeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                        IConstraintsIntegratorMkII* poEngine);

  void ReplaceSupportedValues(OdqSharedPtr<ValueConstraintMap> shpmapValues) { m_shpmapSupportedValues = shpmapValues; }
  ValueConstraintMap& PreferredValues() { return m_mapPreferredValues; }
  ValueConstraintMap& DefaultRestrictedValues() { return m_mapDefaultRestrictedValues; }
  // Supported and restricted, or default-restricted.
  bool IsValueDisabled(const ValueId& kroValue);

 private:
  OdqSharedPtr<ValueConstraintMap> m_shpmapSupportedValues;
  ValueConstraintMap m_mapPreferredValues;
  ValueConstraintMap m_mapDefaultRestrictedValues;
};
