#include "TrayTypeCondition.h"

#include "FeatureInfo.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "ValSet.h"
#include "TrayMediaTypeHandler.h"

namespace DM = DataModelIds;

TrayTypeCondition::TrayTypeCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                     int32_t iTrayType, TrayMediaTypeHandler& roHandler,
                                     const ConditionOptions& kroOptions)
    : MultiValueCondition(kroFeature, eComparison, ValSet(), kroOptions, TRAY_TYPE_CONDITION),
      m_iTrayType(iTrayType),
      m_poHandler(&roHandler) {}

TrayTypeCondition::TrayTypeCondition(const TrayTypeCondition& kroOther) = default;
TrayTypeCondition::~TrayTypeCondition() = default;

OdqSharedPtr<SettingIdentifier> TrayTypeCondition::GeInputTrayOptionFeature() const {
  const OdqSharedPtr<FeatureInfo>& shpoFeatureInfo = GetFeatureInfo();
  if (!shpoFeatureInfo.get()) {
    X_VERIFY(shpoFeatureInfo.get());
    return OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY));
  }
  return OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(shpoFeatureInfo->GetSettingIdentifier()));
}

void TrayTypeCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                                   bool fIsTrigger) {
  MultiValueCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  m_poHandler->RegisterTrayTypeCondition(*this);
}

OdqSharedPtr<IConditionMkII> TrayTypeCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new TrayTypeCondition(*this));
}

OdqSharedPtr<IConditionMkII> TrayTypeCondition::CloneToPreSpecializeState() const {
  return OdqSharedPtr<IConditionMkII>(new TrayTypeCondition(GetConstrainableFeature(), GetComparisonEnum(), m_iTrayType,
                                                            *m_poHandler, GetConditionOptions()));
}

bool TrayTypeCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (!MultiValueCondition::IsEqual(kroOther)) return false;
  const auto* kpoOther = dynamic_cast<const TrayTypeCondition*>(&kroOther);
  return kpoOther != nullptr && m_iTrayType == kpoOther->m_iTrayType;
}
