#pragma once
// The reference to a setting of syntax AVTE_STRING. Reads hand out the stored
// value (also when unspecified); an absent setting reads as its default. The
// default comes from the default settings alone: a default of another
// syntax is reported, and without one the value is an empty text; both
// count as unspecified.
#include "FeatureRef.h"

class StringCapability;

class HUBMODEL_API StringFeatureRef : public FeatureRef {
 public:
  StringFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  StringFeatureRef(const StringFeatureRef& kroOther);
  StringFeatureRef& operator=(const StringFeatureRef& kroOther);
  ~StringFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_STRING_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  // True when the setting holds a specified value; rValue is always written.
  bool GetValue(CXString& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(CXString& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // Stores the value as specified, in one change frame.
  void SetValue(const CXString& kroValue);
  OdqUniquePtr<StringCapability> GetStringCapabilities() const;
};
