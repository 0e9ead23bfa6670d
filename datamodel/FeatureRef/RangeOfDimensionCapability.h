#pragma once
// What a length or length-range setting may hold: the two bounds of its
// dimension-range capability, or two default dimensions without one. A
// snapshot: filled once at construction, never refreshed.
#include "CapabilitiesNode.h"
#include "Dimension.h"
#include "HubmodelExport.h"

class HUBMODEL_API RangeOfDimensionCapability : public CapabilitiesNode {
 public:
  RangeOfDimensionCapability(const SettingIdentifier& kroFeatureIdWithContext,
                             const FeaturePolicies& kroFeaturePolicies,
                             CapabilitiesManager& roCapabilities,
                             IStateInfoManager* poStateInfoManager);
  ~RangeOfDimensionCapability() override;

  CapabilityEnum GetCapabilityType() const override { return CAPABILITY_RANGE_OF_DIMENSION; }
  void Dump() const override {}

  void GetRangeValues(Dimension& roLowerBound, Dimension& roUpperBound) const;

 private:
  Dimension m_oLowerBound;
  Dimension m_oUpperBound;
};
