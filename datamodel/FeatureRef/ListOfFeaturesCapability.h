#pragma once
// What a collection setting may hold: the member features the printer
// supports (a deep copy of the capabilities' indexed sets, taken as one
// sequence, set after set, each in ascending feature number), and which of
// them the job-ticket document loads, saves and prints. The job-ticket sets
// stay empty while the print-job-ticket feature is unsupported. A snapshot:
// filled once at construction, never refreshed.
#include "CapabilitiesNode.h"
#include "HubmodelExport.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SharedFeatureIdSet.h"

class FeatureId;

class HUBMODEL_API ListOfFeaturesCapability : public CapabilitiesNode {
 public:
  ListOfFeaturesCapability(const SettingIdentifier& kroFeatureIdWithContext, const FeaturePolicies& kroFeaturePolicies,
                           CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager);
  ~ListOfFeaturesCapability() override;

  CapabilityEnum GetCapabilityType() const override { return CAPABILITY_LIST_OF_FEATURES; }
  void Dump() const override {}

  bool IsSupported(const FeatureId& kroFeatureId) const;
  // A feature in two sets counts twice.
  unsigned int GetNumberOfFeatures() const;
  // By the flat index over all sets; ExceptionIndexOutOfBounds at or past
  // GetNumberOfFeatures.
  const FeatureId& GetFeatureId(unsigned int uiIndex) const;
  bool IsLoadedFromJtkf(const FeatureId& kroFeatureId) const;
  bool IsSavedInJtkf(const FeatureId& kroFeatureId) const;
  bool IsPrintedInJtkf(const FeatureId& kroFeatureId) const;

 private:
  SharedFeatureIdIndexedSets m_oSupportedFeatures;
  SharedFeatureIdSet m_oLoadedFromJtkf;
  SharedFeatureIdSet m_oSavedInJtkf;
  SharedFeatureIdSet m_oPrintedInJtkf;
};
