#pragma once
// The capability node of a Boolean or date-time setting: the node's flags
// and states, no values of its own.
#include "CapabilitiesNode.h"

class HUBMODEL_API BooleanCapability : public CapabilitiesNode {
 public:
  BooleanCapability(const SettingIdentifier& kroFeatureIdWithContext, const FeaturePolicies& kroFeaturePolicies,
                    CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager);
  ~BooleanCapability() override;
  CapabilityEnum GetCapabilityType() const override { return CAPABILITY_BOOLEAN; }
  void Dump() const override {}
};
