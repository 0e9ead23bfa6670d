#include "ResolutionCapability.h"

#include "CapabilitiesManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

ResolutionCapability::ResolutionCapability(const SettingIdentifier& kroFeatureIdWithContext,
                                           const FeaturePolicies& kroFeaturePolicies,
                                           CapabilitiesManager& roCapabilities,
                                           IStateInfoManager* poStateInfoManager)
    : CapabilitiesNode(kroFeatureIdWithContext, kroFeaturePolicies, roCapabilities, poStateInfoManager) {
  roCapabilities.GetResolutions(GetFeatureIdWithContextRef(), m_voResolutions, false);
}

ResolutionCapability::~ResolutionCapability() = default;

const Resolution& ResolutionCapability::GetResolutionByIndex(unsigned int uiIndex) const {
  if (uiIndex >= m_voResolutions.size())
    X_THROW(ExceptionIndexOutOfBounds,
            u"The supplied index, %ld, is invalid given the number of capabilities there are (%ld) for %s!",
            static_cast<LONG>(uiIndex), static_cast<LONG>(m_voResolutions.size()),
            GetFeatureIdWithContextRef().GetDumpDisplayString());
  return m_voResolutions[uiIndex];
}

void ResolutionCapability::GetResolutions(std::vector<Resolution>& rvoResolutions) const {
  if (&rvoResolutions != &m_voResolutions) rvoResolutions = m_voResolutions;
}
