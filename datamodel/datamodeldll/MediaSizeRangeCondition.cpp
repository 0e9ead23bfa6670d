#include "MediaSizeRangeCondition.h"

#include "FeatureInfo.h"
#include "MediaConditionKey.h"
#include "MediaSizeRangeConditionHandler.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "ValSet.h"

namespace DM = DataModelIds;

namespace {

// Equal at the resolution media sizes are matched at.
bool IsEquivalentAtHundredthsOfMm(const Dimension& kroA, const Dimension& kroB) {
  return Dimension::IsEquivalent(kroA, kroB, Dimension::UNITS_HUNDREDTHS_OF_MMS, 0, 0.499999);
}

}  // namespace

MediaSizeRangeCondition::MediaSizeRangeCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                                 const Dimension& kroMinProcess, const Dimension& kroMaxProcess,
                                                 const Dimension& kroMinCrossProcess,
                                                 const Dimension& kroMaxCrossProcess,
                                                 MediaSizeRangeConditionHandler& roHandler,
                                                 const ConditionOptions& kroOptions, DerivedClassEnum eDerivedClass)
    : MultiValueCondition(kroFeature, eComparison, ValSet(), kroOptions, eDerivedClass),
      m_oMinProcess(kroMinProcess),
      m_oMaxProcess(kroMaxProcess),
      m_oMinCrossProcess(kroMinCrossProcess),
      m_oMaxCrossProcess(kroMaxCrossProcess),
      m_poHandler(&roHandler) {}

MediaSizeRangeCondition::MediaSizeRangeCondition(const MediaSizeRangeCondition& kroOther) = default;
MediaSizeRangeCondition::~MediaSizeRangeCondition() = default;

OdqSharedPtr<SettingIdentifier> MediaSizeRangeCondition::GetMediaSizeOptionFeature() const {
  const OdqSharedPtr<FeatureInfo>& shpoFeatureInfo = GetFeatureInfo();
  if (!shpoFeatureInfo.get()) {
    X_VERIFY(shpoFeatureInfo.get());
    return OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
  }
  return OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(shpoFeatureInfo->GetSettingIdentifier()));
}

void MediaSizeRangeCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos,
                                         uint32_t& ruiIndex, bool fIsTrigger) {
  MultiValueCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  m_poHandler->RegisterMediaSizeRangeCondition(*this);
}

OdqSharedPtr<IConditionMkII> MediaSizeRangeCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new MediaSizeRangeCondition(*this));
}

OdqSharedPtr<IConditionMkII> MediaSizeRangeCondition::CloneToPreSpecializeState() const {
  return OdqSharedPtr<IConditionMkII>(new MediaSizeRangeCondition(
      GetConstrainableFeature(), GetComparisonEnum(), m_oMinProcess, m_oMaxProcess, m_oMinCrossProcess,
      m_oMaxCrossProcess, *m_poHandler, GetConditionOptions(), MEDIA_SIZE_RANGE_CONDITION));
}

bool MediaSizeRangeCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (!MultiValueCondition::IsEqual(kroOther)) return false;
  const auto* kpoOther = dynamic_cast<const MediaSizeRangeCondition*>(&kroOther);
  return kpoOther != nullptr && m_oMinProcess == kpoOther->m_oMinProcess && m_oMaxProcess == kpoOther->m_oMaxProcess &&
         m_oMinCrossProcess == kpoOther->m_oMinCrossProcess && m_oMaxCrossProcess == kpoOther->m_oMaxCrossProcess;
}

bool MediaSizeRangeCondition::operator==(const MediaSizeRangeCondition& kroOther) const {
  if (this == &kroOther) return true;
  return MediaConditionKey(*this) == MediaConditionKey(kroOther) && m_oMinProcess == kroOther.m_oMinProcess &&
         m_oMaxProcess == kroOther.m_oMaxProcess && m_oMinCrossProcess == kroOther.m_oMinCrossProcess &&
         m_oMaxCrossProcess == kroOther.m_oMaxCrossProcess;
}

bool MediaSizeRangeCondition::operator<(const MediaSizeRangeCondition& kroOther) const {
  const MediaConditionKey oThis(*this), oOther(kroOther);
  if (oThis < oOther) return true;
  if (!(oThis == oOther)) return false;
  const std::pair<const Dimension*, const Dimension*> kaFirstThree[] = {
      {&m_oMinProcess, &kroOther.m_oMinProcess},
      {&m_oMaxProcess, &kroOther.m_oMaxProcess},
      {&m_oMinCrossProcess, &kroOther.m_oMinCrossProcess},
  };
  for (const auto& [kpoMine, kpoTheirs] : kaFirstThree) {
    if (*kpoMine < *kpoTheirs) return true;
    if (!IsEquivalentAtHundredthsOfMm(*kpoMine, *kpoTheirs)) return false;
  }
  return m_oMaxCrossProcess < kroOther.m_oMaxCrossProcess;
}
