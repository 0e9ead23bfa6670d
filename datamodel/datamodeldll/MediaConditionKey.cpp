#include "MediaConditionKey.h"

#include "FeatureInfo.h"
#include "SimpleCondition.h"

MediaConditionKey::MediaConditionKey(const SimpleCondition& kroCondition)
    : m_eTreatment(kroCondition.GetConditionOptions().GetInterpretedTreatmentOfUnspecified()) {
  if (const OdqSharedPtr<FeatureInfo>& kshpoInfo = kroCondition.GetFeatureInfo())
    m_oSetting = kshpoInfo->GetSettingIdentifier();
}

bool MediaConditionKey::operator==(const MediaConditionKey& kroOther) const {
  return m_oSetting == kroOther.m_oSetting && m_eTreatment == kroOther.m_eTreatment;
}

bool MediaConditionKey::operator<(const MediaConditionKey& kroOther) const {
  if (m_oSetting < kroOther.m_oSetting) return true;
  if (!(m_oSetting == kroOther.m_oSetting)) return false;
  return m_eTreatment < kroOther.m_eTreatment;
}
