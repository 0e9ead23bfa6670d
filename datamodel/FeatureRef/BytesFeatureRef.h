#pragma once
// The reference to a setting of syntax AVTE_BYTES. Reads hand out the stored
// value (also when unspecified); an absent setting reads as its default. The
// default comes from the default settings alone: a default of another
// syntax is reported, and without one the value is an empty buffer; both
// count as unspecified.
#include "FeatureRef.h"

class StringCapability;
class ByteBuffer;

class HUBMODEL_API BytesFeatureRef : public FeatureRef {
 public:
  BytesFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  BytesFeatureRef(const BytesFeatureRef& kroOther);
  BytesFeatureRef& operator=(const BytesFeatureRef& kroOther);
  ~BytesFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_BYTES_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  // True when the setting holds a specified value; rValue is always written.
  bool GetValue(ByteBuffer& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(ByteBuffer& rValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // Stores the value as specified, in one change frame.
  void SetValue(const ByteBuffer& kroValue);
  OdqUniquePtr<StringCapability> GetStringCapabilities() const;
};
