#pragma once
// The feature information of a byte-string setting. Conditions compare with
// EQUAL_TO and NOT_EQUAL_TO only (same length, same bytes); a condition
// value that is neither a byte string nor the unspecified marker is
// malformed. No single byte string is ever removed by a capability
// constraint. The current byte string is cached until the value changes.
#include <cstdint>

#include "ByteBuffer.h"
#include "SimpleValueBaseFeatureInfo.h"

class HUBMODEL_API BytesFeatureInfo : public SimpleValueBaseFeatureInfo {
 public:
  BytesFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~BytesFeatureInfo() override;

  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum, const VecValueType&, const ConditionOptions&) override {
    return true;
  }
  void ClearCurrentValueCache() override;

  int32_t DoesValueSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                    const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                    DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment) override;
  FeaturePriority GetPriorityOfRestrictingConstraints(const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                      const RestrictionMap& krmapRestrictions) override;
  void ConvertRangeToValue(OdqSharedPtr<const AttributeValue>&) override {}
  // Tries no value, the empty string unspecified, then the byte strings the
  // light restrictions name; the out value only for a free one.
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fFlag) override;
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override;
  bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_BYTES; }
  void SetPreviousValueToUnspecified() override;

  // The current byte string, empty when there is none.
  ByteBuffer GetCurrentBytes();
  bool IsBytesRestricted(const ByteBuffer& krbufValue, const RestrictionMap& krmapRestrictions) const;
  static bool DoesValuePassConditionTest(const ByteBuffer& krbufValue, DataModelIds::tagComparisonEnum eComparison,
                                         const ByteBuffer& krbufConditionValue);
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, const ByteBuffer& krbufValue) const;

 private:
  static bool DoesEntryRestrict(const ByteBuffer& krbufValue, const RestrictionEntry& kroEntry);

  OdqSharedPtr<ByteBuffer> m_shpbufCurrentBytes;
};
