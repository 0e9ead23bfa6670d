#pragma once
// Completes imported capabilities for every supported context: each
// supported context feature gets its own list of attributes (with any
// missing parent lists), each capability a supported feature needs in a
// context is copied in from the nearest enclosing context that has it (one
// present is never overwritten), and the required and user-definable lists
// of each context keep only features supported there. The changes are
// reported as one import. A context feature already on the path of the walk
// is not entered again, and the walk goes no deeper than 16 contexts: both
// are reported and their siblings still processed.
#include <memory>
#include <vector>

#include "AttributeTransformer.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class CapabilityId;
class FeatureId;
class FeaturePolicies;
class ListValue;
class ParentLists;
class SettingIdentifier;
class Settings;

class HUBMODEL_API CapabilitiesTransformer : public AttributeTransformer {
 public:
  static constexpr size_t kMaxContextDepth = 16;

  // Both belong to the model and outlive the transformer.
  CapabilitiesTransformer(const FeaturePolicies& kroFeaturePolicies, Settings& roCapabilities);
  ~CapabilitiesTransformer() override;
  CapabilitiesTransformer(const CapabilitiesTransformer&) = delete;
  CapabilitiesTransformer& operator=(const CapabilitiesTransformer&) = delete;

  void FullyPopulateCapabilities();

 private:
  using FeatureVector = std::vector<OdqSharedPtr<const FeatureId>>;

  void FullyPopulateContext(SingleSettingsImportState& roState, const ParentLists& kroParents,
                            const SettingIdentifier& kroParentId, ListValue& roParentList, const FeatureId& kroContext,
                            bool fReport);
  void ProcessSupportedFeatures(SingleSettingsImportState& roState, ParentLists oParents,
                                const SettingIdentifier& kroContextId, ListValue& roList,
                                const FeatureVector& krvSupported, bool fReport);
  bool EstablishCapabilityInThisContext(SingleSettingsImportState& roState, const ParentLists& kroParents,
                                        const SettingIdentifier& kroContextId, ListValue& roList,
                                        const CapabilityId& kroCapability, bool fReport);
  bool GetListOfFeatures(const ListValue& kroList, const CapabilityId& kroCapability, FeatureVector& rvFeatures) const;
  bool FilterFeatureListWithSupportedFeatures(SingleSettingsImportState& roState, const SettingIdentifier& kroContextId,
                                              const FeatureVector& krvSupported, const FeatureVector& krvList,
                                              const CapabilityId& kroCapability, ListValue& roList, bool fReport);

  const FeaturePolicies& m_kroFeaturePolicies;
  Settings& m_roSettings;
};
