#pragma once
// A condition on kvnd-watermark whose values are the watermarks of one type
// (1 bitmap, 2 text). Specialising registers the copy with its watermark
// feature, which installs and keeps the shared value set.
#include "MultiValueCondition.h"

class WatermarkVerticalFeature;

class WatermarkTypeCondition : public MultiValueCondition {
 public:
  // Starts with an empty value set.
  WatermarkTypeCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                         int iWatermarkType, WatermarkVerticalFeature& roFeature, const ConditionOptions& kroOptions);
  ~WatermarkTypeCondition() override;

  int GetWatermarkType() const { return m_iWatermarkType; }

  void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                  bool fIsTrigger) override;
  OdqSharedPtr<IConditionMkII> Clone() const override;
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override;
  bool IsEqual(const IConditionMkII& kroOther) const override;
  void Dump(bool, uint64_t) const override {}

 private:
  WatermarkTypeCondition(const WatermarkTypeCondition& kroOther);
  WatermarkTypeCondition& operator=(const WatermarkTypeCondition&) = delete;

  int m_iWatermarkType;
  WatermarkVerticalFeature* m_poFeature;
};
