#pragma once
// The feature information of a byte-string setting: values compared for
// equality only (same length, same bytes), as EqualityValueFeatureInfo
// tells. A missing byte string reads as an empty one; an empty byte string,
// unspecified, is a repair candidate of its own.
#include "ByteBuffer.h"
#include "EqualityValueFeatureInfo.h"

class BytesValue;

extern template class EqualityValueFeatureInfo<BytesValue, ByteBuffer>;

class HUBMODEL_API BytesFeatureInfo : public EqualityValueFeatureInfo<BytesValue, ByteBuffer> {
 public:
  BytesFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~BytesFeatureInfo() override;

  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison,
                                              const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_BYTES; }

  // The current byte string, empty when there is none.
  ByteBuffer GetCurrentBytes();
  bool IsBytesRestricted(const ByteBuffer& krbufValue, const RestrictionMap& krmapRestrictions) const;

 protected:
  bool TriesDefaultValue() const override { return true; }
};
