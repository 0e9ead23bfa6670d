#pragma once
// The reference of an integer-range setting. Reads give the stored bounds
// (or, for a missing setting, the default) and whether the setting is
// specified; the default comes from the default settings (a range, or a
// one-item list of ranges), else from the range capability (its only range)
// of a supported setting, else (0, 0). Writes store the bounds in order.
#include "FeatureRef.h"
#include "HubmodelExport.h"

class RangeCapability;

class HUBMODEL_API RangeFeatureRef : public FeatureRef {
 public:
  RangeFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  RangeFeatureRef(const RangeFeatureRef& kroOther);
  RangeFeatureRef& operator=(const RangeFeatureRef& kroOther);
  ~RangeFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_RANGE_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  // A RangeOfIntegerValue of the default, specified as GetDefaultValue says.
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  bool GetValue(int& riLowerBound, int& riUpperBound, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(int& riLowerBound, int& riUpperBound,
                       DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  void SetValue(int iLowerBound, int iUpperBound);
  OdqUniquePtr<const RangeCapability> GetRangeCapabilities() const;
};
