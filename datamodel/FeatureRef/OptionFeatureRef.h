#pragma once
// The reference to a setting whose value is one option. Reads hand out the
// stored option (also when unspecified); an absent setting reads as its
// default: the default settings' option (specified as stored), else the
// first supported option, else 5001 (neither specified).
#include "FeatureRef.h"
#include "ValueId.h"

class OptionCapability;

class HUBMODEL_API OptionFeatureRef : public FeatureRef {
 public:
  OptionFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  OptionFeatureRef(const OptionFeatureRef& kroOther);
  OptionFeatureRef& operator=(const OptionFeatureRef& kroOther);
  ~OptionFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_OPTION_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  // True when the stored option is specified; roValue is always written.
  bool GetValue(ValueId& roValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // The specified option, else 5001; no default is consulted.
  ValueId GetValue() const;
  bool GetDefaultValue(ValueId& roValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // The default settings' option alone (whatever its specified state), else 5001.
  ValueId GetDefaultValue() const;
  OdqUniquePtr<const OptionCapability> GetOptionCapabilities() const;

  // Stored specified unless the value is 5001 or fIsSpecified is false. The
  // last argument has no effect.
  void SetValue(ValueId oValue, bool fIsSpecified, bool fUnused);
  // The feature's value of that keyword (a new run-time value when the
  // feature takes user-defined values and does not know it), stored as above.
  ValueId SetValue(const CXString& krcsKeyword, bool fIsSpecified);

 private:
  // The default settings' option; false when they give no usable one.
  bool GetDefaultFromDefaultSettings(ValueId& roValue, bool& rfSpecified, bool fCheckListSize) const;
};
