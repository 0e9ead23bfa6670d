#pragma once
// The reference of a length-range setting. Reads give the stored bounds (or,
// for a missing setting, the default) and whether the setting is specified;
// the default comes from the default settings (a range of lengths only),
// else from the dimension-range capability of a supported setting, else two
// default dimensions. Writes store the bounds in order.
#include "FeatureRef.h"
#include "HubmodelExport.h"

class Dimension;
class RangeOfDimensionCapability;

class HUBMODEL_API RangeOfDimensionFeatureRef : public FeatureRef {
 public:
  RangeOfDimensionFeatureRef(const FeatureRefComponents& kroComponents,
                             const SettingIdentifier& kroFeatureIdWithContext);
  RangeOfDimensionFeatureRef(const RangeOfDimensionFeatureRef& kroOther);
  RangeOfDimensionFeatureRef& operator=(const RangeOfDimensionFeatureRef& kroOther);
  ~RangeOfDimensionFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_RANGE_OF_DIMENSION_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  // A RangeOfDimensionValue of the default, specified as GetDefaultValue says.
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  bool GetValue(Dimension& roLowerBound, Dimension& roUpperBound,
                DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(Dimension& roLowerBound, Dimension& roUpperBound,
                       DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  void SetValue(const Dimension& kroLowerBound, const Dimension& kroUpperBound);
  OdqUniquePtr<const RangeOfDimensionCapability> GetRangeOfDimensionCapabilities() const;
};
