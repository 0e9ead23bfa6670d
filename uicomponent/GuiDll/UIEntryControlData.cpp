/*
 * Finds summary items by feature number in a linear scan, and defines the spin descriptor's
 * destructor out of line.
 */
#include "UIEntryControlData.h"

const UISummaryItemRecord* UISummaryControlData::findItemForFeature(const ListOfFeaturesRef&, int32_t iFeature) const {
  for (int32_t i = 0; i < m_pKind->iItemCount && m_pKind->pItems != nullptr; ++i) {
    const UISummaryItemRecord& kr = m_pKind->pItems[i];
    int32_t iLast = static_cast<int32_t>(kr.feature);
    if (UIIsFeaturePath(kr.feature)) {
      const auto* kpPath = reinterpret_cast<const UIFeaturePathRecord*>(kr.feature);
      // A path without numbers is passed over; one holding 40, 7, 12 matches 12 alone.
      if (kpPath == nullptr || kpPath->iCount <= 0 || kpPath->piFeatures == nullptr) continue;
      iLast = kpPath->piFeatures[kpPath->iCount - 1];
    }
    if (iLast == iFeature) return &kr;
  }
  return nullptr;
}

UISpinControlData::~UISpinControlData() = default;
