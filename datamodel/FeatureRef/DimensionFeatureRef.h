#pragma once
// The reference to a setting of syntax AVTE_DIMENSION. Reads hand out the
// stored value (also when unspecified); an absent setting reads as its
// default. The default comes from the default settings; one of another
// syntax is reported and reads as a zero length; without one it is the
// lower bound of the capabilities' range (a zero length when unsupported),
// never specified.
#include "FeatureRef.h"

class Dimension;
class RangeOfDimensionCapability;

class HUBMODEL_API DimensionFeatureRef : public FeatureRef {
 public:
  DimensionFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  DimensionFeatureRef(const DimensionFeatureRef& kroOther);
  DimensionFeatureRef& operator=(const DimensionFeatureRef& kroOther);
  ~DimensionFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_DIMENSION_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  // True when the setting holds a specified value; roValue is always written.
  bool GetValue(Dimension& roValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(Dimension& roValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // Stores the value as specified, in one change frame.
  void SetValue(const Dimension& kroValue);
  OdqUniquePtr<RangeOfDimensionCapability> GetRangeOfDimensionCapabilities() const;
};
