#pragma once
// The reference to a setting of syntax AVTE_DATETIME. Reads hand out the stored
// value (also when unspecified); an absent setting reads as its default. The
// default comes from the default settings alone: a default of another
// syntax is reported, and without one the value is today at 00:00:00 local time; both
// count as unspecified.
#include "FeatureRef.h"

class BooleanCapability;
class UtcTime;

class HUBMODEL_API DateTimeFeatureRef : public FeatureRef {
 public:
  DateTimeFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  DateTimeFeatureRef(const DateTimeFeatureRef& kroOther);
  DateTimeFeatureRef& operator=(const DateTimeFeatureRef& kroOther);
  ~DateTimeFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_DATETIME_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  // True when the setting holds a specified value; rValue is always written.
  bool GetValue(UtcTime& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(UtcTime& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // Stores the value as specified, in one change frame.
  void SetValue(const UtcTime& kroValue);
  OdqUniquePtr<BooleanCapability> GetBooleanCapabilities() const;
};
