#pragma once
// The supported option values of an option feature, as a view of the stored list.
#include "CapabilitiesHelper.h"

class ListOfValuesSettingsReference;

class HUBMODEL_API ListOfValuesCapabilitiesHelper : public CapabilitiesHelper {
 public:
  explicit ListOfValuesCapabilitiesHelper(ListOfValuesSettingsReference& roValues) : m_roValues(roValues) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_SUPPORTED_VALUES; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;

 private:
  ListOfValuesSettingsReference& m_roValues;
};
