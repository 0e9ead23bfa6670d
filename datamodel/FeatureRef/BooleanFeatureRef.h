#pragma once
// The reference to a setting of syntax AVTE_BOOLEAN. Reads hand out the stored
// value (also when unspecified); an absent setting reads as its default. The
// default comes from the default settings alone: a default of another
// syntax is reported, and without one the value is false; both
// count as unspecified.
#include "FeatureRef.h"

class BooleanCapability;

class HUBMODEL_API BooleanFeatureRef : public FeatureRef {
 public:
  BooleanFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  BooleanFeatureRef(const BooleanFeatureRef& kroOther);
  BooleanFeatureRef& operator=(const BooleanFeatureRef& kroOther);
  ~BooleanFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_BOOLEAN_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  // True when the setting holds a specified value; rValue is always written.
  bool GetValue(bool& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(bool& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // Stores the value as specified, in one change frame.
  void SetValue(bool fValue);
  OdqUniquePtr<BooleanCapability> GetBooleanCapabilities() const;
};
