#pragma once
// The resolutions a resolution setting supports, in the capability's order;
// possibly none. A snapshot: filled once at construction, never refreshed.
#include <vector>

#include "CapabilitiesNode.h"
#include "HubmodelExport.h"
#include "Resolution.h"

class HUBMODEL_API ResolutionCapability : public CapabilitiesNode {
 public:
  ResolutionCapability(const SettingIdentifier& kroFeatureIdWithContext, const FeaturePolicies& kroFeaturePolicies,
                       CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager);
  ~ResolutionCapability() override;

  CapabilityEnum GetCapabilityType() const override { return CAPABILITY_RESOLUTION; }
  void Dump() const override {}

  unsigned int GetNumberOfValues() const { return static_cast<unsigned int>(m_voResolutions.size()); }
  // ExceptionIndexOutOfBounds at or past the end.
  const Resolution& GetResolutionByIndex(unsigned int uiIndex) const;
  // Replaces the vector's contents by the node's resolutions.
  void GetResolutions(std::vector<Resolution>& rvoResolutions) const;

 private:
  std::vector<Resolution> m_voResolutions;
};
