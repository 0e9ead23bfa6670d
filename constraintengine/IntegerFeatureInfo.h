#pragma once
// The feature information of an integer setting (a number of copies, say).
// Conditions compare it with an integer, a range of integers or the
// unspecified marker. The supported ranges (inclusive, in the host's order;
// none means nothing restricts the feature) and the current integer are
// fetched once and cached until the engine drops them. The kind's search for
// a satisfying integer narrows the supported ranges by every recorded
// restriction and then by the condition, and picks from the first range left.
// Capability constraints keep the feature at one supported range: a request
// that would split it, leave it empty or turn it upside down is refused with
// a report and changes nothing; all range arithmetic is done in 64 bits.
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "ValueBaseFeatureInfo.h"

class HUBMODEL_API IntegerFeatureInfo : public ValueBaseFeatureInfo {
 public:
  typedef std::pair<int32_t, int32_t> IntegerRange;
  typedef std::list<IntegerRange> ListOfRanges;
  // As the host gives them.
  typedef std::vector<IntegerRange> VecRangeType;

  IntegerFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~IntegerFeatureInfo() override;

  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  void ClearCapabilityStates() override;
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  // With ranges, LESS_THAN and GREATER_THAN (and their OR_EQUAL forms) are
  // judged against the smallest low and the greatest high of the ranges.
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                              const ConditionOptions& kroOptions) override;
  void ClearCurrentValueCache() override;

  // A specified range candidate is judged by its low end, the integer that
  // would be written.
  int32_t DoesValueSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                    const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                    DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment) override;
  FeaturePriority GetPriorityOfRestrictingConstraints(const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                      const RestrictionMap& krmapRestrictions) override;
  // A range becomes the integer of its low end.
  void ConvertRangeToValue(OdqSharedPtr<const AttributeValue>& rshpoValue) override;
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fAlsoLightRestrictions) override;
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override;
  bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_INTEGER; }
  // A candidate the search could only find against restrictions is searched
  // for again against the hard ones alone: found there, it is only lightly
  // restricted; else it competes by its hard-restriction priority.
  void ConsiderRestrictedCandidate(int32_t eClass, const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                   DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                   const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                   FeaturePriority& roBestHardPriority, OdqSharedPtr<const AttributeValue>& rshpoBestHard,
                                   FeaturePriority& roBestLightPriority,
                                   OdqSharedPtr<const AttributeValue>& rshpoBestLight) override;
  void SetPreviousValueToUnspecified() override;

  // The current integer, 0 when there is none.
  int32_t GetCurrentInteger();
  const VecRangeType& GetSupportedRanges();
  bool IsIntegerValueFixed(int32_t iValue);
  // True with no ranges.
  bool IsValueInSupportedRanges(int32_t iValue);
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, int32_t iValue) const;
  bool IsValueRestricted(int32_t iValue, const RestrictionMap& krmapRestrictions) const;
  static bool DoesValuePassConditionTest(int32_t iValue, DataModelIds::tagComparisonEnum eComparison, int32_t iTest);
  // Narrows the list in place by the comparison with the value.
  static void ApplyConditionToPossibleValues(DataModelIds::tagComparisonEnum eComparison,
                                             const OdqSharedPtr<const AttributeValue>& kshpoValue, ListOfRanges& rlstRanges);
  // The integer the search writes from a range: the one nearest 0, but
  // never the very lowest 32-bit value while the range has another.
  static int32_t PickValidValue(const IntegerRange& kroRange);
  // Narrows the one supported range; refuses (reported) what it cannot be.
  void RemoveCapabilities(DataModelIds::tagComparisonEnum eComparison,
                          const OdqSharedPtr<const AttributeValue>& kshpoValue, int32_t eTreatment,
                          const ConstraintMkII* kpoConstraint);

 private:
  // Whether one recorded entry excludes the integer.
  static bool DoesEntryExclude(int32_t iValue, const RestrictionEntry& kroEntry);
  // The integer of a value: its own, a range's low end, else 0.
  static int32_t IntegerOf(const AttributeValue* kpoValue);
  // The supported ranges, or the one whole 32-bit range when there are none.
  ListOfRanges GetStartingRanges();

  OdqSharedPtr<VecRangeType> m_shpvSupportedRanges;
  OdqSharedPtr<int32_t> m_shpiCurrentInteger;
};
