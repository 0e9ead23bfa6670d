#include "RangeOfDimensionCapability.h"

#include "CapabilitiesManager.h"
#include "SettingIdentifier.h"

RangeOfDimensionCapability::RangeOfDimensionCapability(const SettingIdentifier& kroFeatureIdWithContext,
                                                       const FeaturePolicies& kroFeaturePolicies,
                                                       CapabilitiesManager& roCapabilities,
                                                       IStateInfoManager* poStateInfoManager)
    : CapabilitiesNode(kroFeatureIdWithContext, kroFeaturePolicies, roCapabilities, poStateInfoManager) {
  roCapabilities.GetDimensionRange(GetFeatureIdWithContextRef(), m_oLowerBound, m_oUpperBound, false);
}

RangeOfDimensionCapability::~RangeOfDimensionCapability() = default;

void RangeOfDimensionCapability::GetRangeValues(Dimension& roLowerBound, Dimension& roUpperBound) const {
  roLowerBound = m_oLowerBound;
  roUpperBound = m_oUpperBound;
}
