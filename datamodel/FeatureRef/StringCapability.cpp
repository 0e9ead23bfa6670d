#include "StringCapability.h"

#include "CapabilitiesManager.h"

StringCapability::StringCapability(const SettingIdentifier& kroFeatureIdWithContext,
                                   const FeaturePolicies& kroFeaturePolicies,
                                   CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager)
    : CapabilitiesNode(kroFeatureIdWithContext, kroFeaturePolicies, roCapabilities, poStateInfoManager),
      m_iMinCharacters(0),
      m_iMaxCharacters(1024) {
  m_csSupportedCharacters = roCapabilities.GetSupportedCharacters(GetFeatureIdWithContextRef(), nullptr);
  roCapabilities.GetIntegerRange(GetFeatureIdWithContextRef(), m_iMinCharacters, m_iMaxCharacters);
}

StringCapability::~StringCapability() = default;
