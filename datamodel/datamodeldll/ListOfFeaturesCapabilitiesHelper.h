#pragma once
// A list of features of a context (supported, required or user-definable
// features) for the inheritance search. An inherited required or
// user-definable list is copied down with only the features the destination
// supports; the output reference then refers to the list in place.
#include "CapabilitiesHelper.h"

class CapabilitiesManager;
class ListOfFeaturesSettingsReference;

class HUBMODEL_API ListOfFeaturesCapabilitiesHelper : public CapabilitiesHelper {
 public:
  ListOfFeaturesCapabilitiesHelper(CapabilitiesManager& roManager, DataModelIds::CapabilityTypeEnum eCapabilityType,
                                   ListOfFeaturesSettingsReference& roList)
      : m_roManager(roManager), m_eCapabilityType(eCapabilityType), m_roList(roList) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return m_eCapabilityType; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;
  // None for the job level; past the outermost context, the job-level list.
  OdqUniquePtr<SettingIdentifier> GetParentCapabilityId(
      const SettingIdentifier& kroCapabilityIdWithContext) const override;
  void CopyParentCapabilities(Settings& roCapabilities, const SettingIdentifier& kroFoundAt,
                              const SettingIdentifier& kroRequested, const SettingIdentifier& kroQuery) override;

 private:
  CapabilitiesManager& m_roManager;
  DataModelIds::CapabilityTypeEnum m_eCapabilityType;
  ListOfFeaturesSettingsReference& m_roList;
};
