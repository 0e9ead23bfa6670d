#pragma once
// The reference of a resolution setting. Reads give the stored resolution
// (or, for a missing setting, the default) and whether the setting is
// specified; the default comes from the default settings (a resolution
// only), else from the first supported resolution of a supported setting,
// else 0, 0, 0. Writes store the resolution as given.
#include "FeatureRef.h"
#include "HubmodelExport.h"

class Resolution;
class ResolutionCapability;

class HUBMODEL_API ResolutionFeatureRef : public FeatureRef {
 public:
  ResolutionFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  ResolutionFeatureRef(const ResolutionFeatureRef& kroOther);
  ResolutionFeatureRef& operator=(const ResolutionFeatureRef& kroOther);
  ~ResolutionFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_RESOLUTION_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  // A ResolutionValue of the default, specified as GetDefaultValue says.
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  bool GetValue(int& riCrossFeed, int& riFeed, int& riUnits,
                DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetValue(Resolution& roResolution, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(int& riCrossFeed, int& riFeed, int& riUnits,
                       DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(Resolution& roResolution, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  void SetValue(const Resolution& kroResolution);
  void SetValue(int iCrossFeed, int iFeed, int iUnits);
  OdqUniquePtr<const ResolutionCapability> GetResolutionCapabilities() const;
};
