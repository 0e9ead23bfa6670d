#include "WatermarkTypeCondition.h"

#include "ValSet.h"
#include "WatermarkVerticalFeature.h"

WatermarkTypeCondition::WatermarkTypeCondition(const ConstrainableFeature& kroFeature,
                                               DataModelIds::tagComparisonEnum eComparison, int iWatermarkType,
                                               WatermarkVerticalFeature& roFeature, const ConditionOptions& kroOptions)
    : MultiValueCondition(kroFeature, eComparison, ValSet(), kroOptions, WATERMARK_TYPE_CONDITION),
      m_iWatermarkType(iWatermarkType),
      m_poFeature(&roFeature) {}

WatermarkTypeCondition::WatermarkTypeCondition(const WatermarkTypeCondition& kroOther) = default;
WatermarkTypeCondition::~WatermarkTypeCondition() = default;

void WatermarkTypeCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos,
                                        uint32_t& ruiIndex, bool fIsTrigger) {
  MultiValueCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  m_poFeature->RegisterWatermarkTypeCondition(*this);
}

OdqSharedPtr<IConditionMkII> WatermarkTypeCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new WatermarkTypeCondition(*this));
}

OdqSharedPtr<IConditionMkII> WatermarkTypeCondition::CloneToPreSpecializeState() const {
  return OdqSharedPtr<IConditionMkII>(new WatermarkTypeCondition(GetConstrainableFeature(), GetComparisonEnum(),
                                                                 m_iWatermarkType, *m_poFeature,
                                                                 GetConditionOptions()));
}

bool WatermarkTypeCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (!MultiValueCondition::IsEqual(kroOther)) return false;
  const auto* kpoOther = dynamic_cast<const WatermarkTypeCondition*>(&kroOther);
  return kpoOther != nullptr && m_iWatermarkType == kpoOther->m_iWatermarkType && m_poFeature == kpoOther->m_poFeature;
}
