#pragma once
// The five services of one model that every feature reference works
// through: the feature services, the settings its reads and writes go to,
// the feature policies, the capabilities manager and the default settings.
// A bundle only lends them; they live as long as the model.
#include "HubmodelExport.h"

class CapabilitiesManager;
class DataModelFeatureServices;
class DefaultSettings;
class FeaturePolicies;
class FeatureServices;
class Settings;

class HUBMODEL_API FeatureRefComponents {
 public:
  FeatureRefComponents(DataModelFeatureServices& roFeatureServices, Settings& roSettings,
                       FeaturePolicies& roFeaturePolicies, CapabilitiesManager& roCapabilities,
                       DefaultSettings& roDefaultSettings);
  FeatureRefComponents(const FeatureRefComponents& kroOther) = default;
  FeatureRefComponents& operator=(const FeatureRefComponents& kroOther) = default;

  DataModelFeatureServices& GetDataModelFeatureServicesRef() const { return *m_poFeatureServices; }
  FeatureServices& GetFeatureServicesRef() const;
  Settings& GetSettingsRef() const { return *m_poSettings; }
  FeaturePolicies& GetFeaturePoliciesRef() const { return *m_poFeaturePolicies; }
  CapabilitiesManager& GetCapabilitiesRef() const { return *m_poCapabilities; }
  DefaultSettings& GetDefaultSettingsRef() const { return *m_poDefaultSettings; }

 private:
  DataModelFeatureServices* m_poFeatureServices;
  Settings* m_poSettings;
  FeaturePolicies* m_poFeaturePolicies;
  CapabilitiesManager* m_poCapabilities;
  DefaultSettings* m_poDefaultSettings;
};
