#include "BytesFeatureRef.h"

#include "StringCapability.h"
#include "BytesValue.h"
#include "Settings.h"
#include "ByteBuffer.h"

namespace DM = DataModelIds;

BytesFeatureRef::BytesFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_BYTES_FEATURE) {}

BytesFeatureRef::BytesFeatureRef(const BytesFeatureRef& kroOther) = default;

BytesFeatureRef& BytesFeatureRef::operator=(const BytesFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

BytesFeatureRef::~BytesFeatureRef() = default;

bool BytesFeatureRef::GetValue(ByteBuffer& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum keState = GetCurrentSettingsRef().GetBytesValue(GetFeatureIdWithContextRef(), rValue);
  if (keState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(rValue, eAssertionPolicy);
    return false;
  }
  return keState == Settings::SSET_SPECIFIED;
}

bool BytesFeatureRef::GetDefaultValue(ByteBuffer& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  bool fOtherSyntax = false;
  const OdqUniquePtr<AttributeValue> kapoDefault =
      GetDefaultValueOfSyntax(AttributeValue::AVTE_BYTES, eAssertionPolicy, fOtherSyntax);
  if (!kapoDefault) {
    rValue = ByteBuffer();
    return false;
  }
  rValue = static_cast<const BytesValue&>(*kapoDefault).GetValue();
  return kapoDefault->IsSpecified();
}

void BytesFeatureRef::SetValue(const ByteBuffer& kroValue) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValue(GetFeatureIdWithContextRef(), OdqUniquePtr<AttributeValue>(new BytesValue(kroValue)));
  oFrame.Commit();
}

OdqUniquePtr<StringCapability> BytesFeatureRef::GetStringCapabilities() const {
  return OdqUniquePtr<StringCapability>(new StringCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(),
                                        GetStateInfoManagerPtr()));
}

OdqUniquePtr<CapabilitiesNode> BytesFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(GetStringCapabilities().release());
}

OdqUniquePtr<AttributeValue> BytesFeatureRef::GetDefaultAttributeValue(DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  ByteBuffer value{};
  const bool kfSpecified = GetDefaultValue(value, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new BytesValue(value));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> BytesFeatureRef::Clone() const { return OdqUniquePtr<FeatureRef>(new BytesFeatureRef(*this)); }
