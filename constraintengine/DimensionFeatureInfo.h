#pragma once
// The feature information of a length setting (a length or a range of
// lengths; a range is read as its lower end wherever one length is taken).
// Its capabilities are one supported range. Equality is judged in the units
// of the length compared with, ordering in thousandths of a millimetre. The
// search for a value narrows the supported range by each recorded condition,
// keeps the lengths inequalities exclude, and picks the first free length in
// whole units; capability constraints narrow the supported range at one end
// only (splitting it is refused and reported). The supported range is cached
// until the capabilities change, the current length until the value changes.
#include <cstdint>
#include <vector>

#include "Dimension.h"
#include "RangeOfDimension.h"
#include "ValueBaseFeatureInfo.h"

class DimensionValue;

class HUBMODEL_API DimensionFeatureInfo : public ValueBaseFeatureInfo {
 public:
  typedef std::vector<RangeOfDimension> VecExcludedRangesType;

  DimensionFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~DimensionFeatureInfo() override;

  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) override;
  // Also forgets the supported range.
  void ClearCapabilityStates() override;
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  // Narrows the supported range (or removes or requires the feature) unless
  // the constraint prevents capability removal.
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                              const ConditionOptions& kroOptions) override;
  void ClearCurrentValueCache() override;

  int32_t DoesValueSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                    const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                    DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment) override;
  FeaturePriority GetPriorityOfRestrictingConstraints(const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                      const RestrictionMap& krmapRestrictions) override;
  // A range becomes its lower end.
  void ConvertRangeToValue(OdqSharedPtr<const AttributeValue>& rshpoValue) override;
  // 1 a length meets the condition and the restrictions (the light ones with
  // the flag), 2 only the condition, 0 none; the out value is set only when
  // a length was found. Never 3.
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fIncludeLight) override;
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override;
  bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_DIMENSION; }
  // Class 2 only: searches again without the light restrictions.
  void ConsiderRestrictedCandidate(int32_t eClass, const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                   DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                   const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                   FeaturePriority& roBestHardPriority, OdqSharedPtr<const AttributeValue>& rshpoBestHard,
                                   FeaturePriority& roBestLightPriority,
                                   OdqSharedPtr<const AttributeValue>& rshpoBestLight) override;
  void SetPreviousValueToUnspecified() override;

  // The current length; 0 inches when there is none.
  Dimension GetCurrentDimension();
  // From the host, ends in order.
  const RangeOfDimension& GetSupportedRange();
  // Equality by equivalence in eUnits, ordering in thousandths of a millimetre.
  static bool Compare(const Dimension& kroLeft, DataModelIds::tagComparisonEnum eComparison, const Dimension& kroRight,
                      Dimension::UnitsEnum eUnits);
  bool IsValueRestricted(const Dimension& kroLength, const RestrictionMap& krmapRestrictions) const;
  // Equivalence in whole millimetres.
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, const Dimension& kroLength) const;

  // Narrows [roLower, roUpper] by one condition, or adds the lengths it
  // excludes; false when no possible length can meet it.
  bool ApplyConditionToPossibleValues(DataModelIds::tagComparisonEnum eComparison,
                                      const OdqSharedPtr<const AttributeValue>& kshpoValue, Dimension& roLower,
                                      Dimension& roUpper, VecExcludedRangesType& rvExcluded) const;
  // The first length from kroLower on, then whole units (of the condition's
  // length, millimetres for anything else), outside every excluded range; an
  // excluded range is passed in one step. Empty (reported) when none is left.
  OdqSharedPtr<DimensionValue> PickValidValue(const Dimension& kroLower, const Dimension& kroUpper,
                                              const VecExcludedRangesType& krvExcluded,
                                              const OdqSharedPtr<const AttributeValue>& kshpoConditionValue) const;
  void RemoveCapabilities(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                          const ConstraintMkII* kpoConstraint);

 private:
  // 2 hard-restricted, 3 light-restricted, else 1.
  int32_t ClassifyLength(const Dimension& kroLength) const;
  // One search from the supported range: the entries applied first, then the condition.
  bool NarrowForCondition(DataModelIds::tagComparisonEnum eComparison,
                          const OdqSharedPtr<const AttributeValue>& kshpoConditionValue, bool fWithEntries,
                          bool fIncludeLight, Dimension& roLower, Dimension& roUpper, VecExcludedRangesType& rvExcluded);

  OdqSharedPtr<RangeOfDimension> m_shpoSupportedRange;
  OdqSharedPtr<Dimension> m_shpoCurrentDimension;
};
