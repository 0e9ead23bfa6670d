/*
 * Keeps the addresses of the five services, so a bundle copies as five pointers and frees nothing.
 */
#include "FeatureRefComponents.h"

#include "DataModelFeatureServices.h"

FeatureRefComponents::FeatureRefComponents(DataModelFeatureServices& roFeatureServices, Settings& roSettings,
                                           FeaturePolicies& roFeaturePolicies, CapabilitiesManager& roCapabilities,
                                           DefaultSettings& roDefaultSettings)
    : m_poFeatureServices(&roFeatureServices),
      m_poSettings(&roSettings),
      m_poFeaturePolicies(&roFeaturePolicies),
      m_poCapabilities(&roCapabilities),
      m_poDefaultSettings(&roDefaultSettings) {}

// Out of line because turning the DataModelFeatureServices into a FeatureServices needs its full
// type, which the header only declares.
FeatureServices& FeatureRefComponents::GetFeatureServicesRef() const { return *m_poFeatureServices; }
