#include "BooleanCapability.h"

BooleanCapability::BooleanCapability(const SettingIdentifier& kroFeatureIdWithContext,
                                     const FeaturePolicies& kroFeaturePolicies,
                                     CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager)
    : CapabilitiesNode(kroFeatureIdWithContext, kroFeaturePolicies, roCapabilities, poStateInfoManager) {}

BooleanCapability::~BooleanCapability() = default;
