#include "MediaSizeTypeCondition.h"

#include <algorithm>

#include "FeatureInfo.h"
#include "MediaConditionKey.h"
#include "MediaSizeTypeConditionHandler.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "ValSet.h"

namespace DM = DataModelIds;

MediaSizeTypeCondition::MediaSizeTypeCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                               DM::PageSizeTypeEnum ePageSizeType,
                                               MediaSizeTypeConditionHandler& roHandler,
                                               const ConditionOptions& kroOptions, DerivedClassEnum eDerivedClass)
    : MultiValueCondition(kroFeature, eComparison, ValSet(), kroOptions, eDerivedClass),
      m_vPageSizeTypes(ExpandPageSizeType(ePageSizeType)),
      m_poHandler(&roHandler) {}

MediaSizeTypeCondition::MediaSizeTypeCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                               const VecPageSizeTypesType& krvPageSizeTypes,
                                               MediaSizeTypeConditionHandler& roHandler,
                                               const ConditionOptions& kroOptions, DerivedClassEnum eDerivedClass)
    : MultiValueCondition(kroFeature, eComparison, ValSet(), kroOptions, eDerivedClass),
      m_vPageSizeTypes(krvPageSizeTypes),
      m_poHandler(&roHandler) {}

MediaSizeTypeCondition::MediaSizeTypeCondition(const MediaSizeTypeCondition& kroOther) = default;
MediaSizeTypeCondition::~MediaSizeTypeCondition() = default;

MediaSizeTypeCondition::VecPageSizeTypesType MediaSizeTypeCondition::ExpandPageSizeType(
    DM::PageSizeTypeEnum ePageSizeType) {
  switch (ePageSizeType) {
    case DM::PAGE_SIZE_TYPE_ANY_CUSTOM:
      return {DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT, DM::PAGE_SIZE_TYPE_MS_CUSTOM};
    case DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED:
      return {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE};
    case DM::PAGE_SIZE_TYPE_ANY_ODQ_OR_MS_NAMED:
      return {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD};
    case DM::PAGE_SIZE_TYPE_ANY_STANDARD_SIZE:
      return {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_MS_STANDARD};
    default:
      return {ePageSizeType};
  }
}

DM::PageSizeTypeEnum MediaSizeTypeCondition::GetPageSizeType() const {
  // Presence of 25001 to 25008, by offset.
  bool afPresent[8] = {};
  for (DM::PageSizeTypeEnum eType : m_vPageSizeTypes) {
    if (eType < DM::PAGE_SIZE_TYPE_ODQ_STANDARD || eType > DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES)
      X_UNREACHABLE();
    else
      afPresent[eType - DM::PAGE_SIZE_TYPE_ODQ_STANDARD] = true;
  }
  auto Has = [&afPresent](DM::PageSizeTypeEnum eType) { return afPresent[eType - DM::PAGE_SIZE_TYPE_ODQ_STANDARD]; };
  switch (m_vPageSizeTypes.size()) {
    case 3:
      if (Has(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM) && Has(DM::PAGE_SIZE_TYPE_TRANSIENT) && Has(DM::PAGE_SIZE_TYPE_MS_CUSTOM))
        return DM::PAGE_SIZE_TYPE_ANY_CUSTOM;
      if (Has(DM::PAGE_SIZE_TYPE_ODQ_STANDARD) && Has(DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE) &&
          Has(DM::PAGE_SIZE_TYPE_MS_STANDARD))
        return DM::PAGE_SIZE_TYPE_ANY_ODQ_OR_MS_NAMED;
      break;
    case 2:
      if (Has(DM::PAGE_SIZE_TYPE_ODQ_STANDARD)) {
        if (Has(DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE)) return DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED;
        if (Has(DM::PAGE_SIZE_TYPE_MS_STANDARD)) return DM::PAGE_SIZE_TYPE_ANY_STANDARD_SIZE;
      }
      break;
    case 1: {
      const DM::PageSizeTypeEnum kaOrder[] = {
          DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT,
          DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_MS_STANDARD, DM::PAGE_SIZE_TYPE_MS_CUSTOM,
          DM::PAGE_SIZE_TYPE_PRIVATE,      DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES};
      for (DM::PageSizeTypeEnum eType : kaOrder)
        if (Has(eType)) return eType;
      break;
    }
    default:
      break;
  }
  X_UNREACHABLE();
  return DM::PAGE_SIZE_TYPE_ODQ_STANDARD;
}

OdqSharedPtr<SettingIdentifier> MediaSizeTypeCondition::GetMediaSizeOptionFeature() const {
  const OdqSharedPtr<FeatureInfo>& shpoFeatureInfo = GetFeatureInfo();
  if (!shpoFeatureInfo.get()) {
    X_VERIFY(shpoFeatureInfo.get());
    return OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
  }
  const SettingIdentifier& kroSetting = shpoFeatureInfo->GetSettingIdentifier();
  const auto& krvComponents = kroSetting.GetFeatIndexPairs();
  const bool fOnLaterItem = std::any_of(krvComponents.begin(), krvComponents.end(), [](const auto& kroComponent) {
    return kroComponent.second >= 1;
  });
  if (fOnLaterItem)
    return OdqSharedPtr<SettingIdentifier>(
        new SettingIdentifier(kroSetting.GetCopyWhereParentListOfValuesHaveItemIdsOfZero()));
  return OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroSetting));
}

void MediaSizeTypeCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos,
                                        uint32_t& ruiIndex, bool fIsTrigger) {
  MultiValueCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  m_poHandler->RegisterMediaSizeTypeCondition(*this);
}

OdqSharedPtr<IConditionMkII> MediaSizeTypeCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new MediaSizeTypeCondition(*this));
}

OdqSharedPtr<IConditionMkII> MediaSizeTypeCondition::CloneToPreSpecializeState() const {
  return OdqSharedPtr<IConditionMkII>(new MediaSizeTypeCondition(GetConstrainableFeature(), GetComparisonEnum(),
                                                                 m_vPageSizeTypes, *m_poHandler,
                                                                 GetConditionOptions(), MEDIA_SIZE_TYPE_CONDITION));
}

bool MediaSizeTypeCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (!MultiValueCondition::IsEqual(kroOther)) return false;
  const auto* kpoOther = dynamic_cast<const MediaSizeTypeCondition*>(&kroOther);
  return kpoOther != nullptr && m_vPageSizeTypes == kpoOther->m_vPageSizeTypes;
}

bool MediaSizeTypeCondition::operator==(const MediaSizeTypeCondition& kroOther) const {
  return MediaConditionKey(*this) == MediaConditionKey(kroOther) && m_vPageSizeTypes == kroOther.m_vPageSizeTypes;
}

bool MediaSizeTypeCondition::operator<(const MediaSizeTypeCondition& kroOther) const {
  const MediaConditionKey oThis(*this), oOther(kroOther);
  if (oThis < oOther) return true;
  if (!(oThis == oOther)) return false;
  return m_vPageSizeTypes < kroOther.m_vPageSizeTypes;
}
