#include "UIImageControlData.h"

UIImageControlData::UIImageControlData(const UIControlRecord* pRecord)
    : UIControlData(pRecord), m_pKind(static_cast<const UIImageRecord*>(pRecord->pKindRecord)) {
  if (m_pKind == nullptr || m_pKind->pFeatures == nullptr) return;
  for (int32_t i = 0; i < m_pKind->iFeatureCount; ++i)
    m_vFeatures.push_back(std::make_unique<UISimpleFeatureData>(&m_pKind->pFeatures[i]));
}

UIImageControlData::~UIImageControlData() = default;

std::vector<UIFeatureReference> UIImageControlData::getFeatureReferences() const {
  std::vector<UIFeatureReference> v;
  for (const auto& kapo : m_vFeatures) v.push_back(kapo->getFeature());
  return v;
}
