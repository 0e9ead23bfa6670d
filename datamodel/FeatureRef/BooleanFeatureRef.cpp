#include "BooleanFeatureRef.h"

#include "BooleanCapability.h"
#include "BooleanValue.h"
#include "Settings.h"

namespace DM = DataModelIds;

BooleanFeatureRef::BooleanFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_BOOLEAN_FEATURE) {}

BooleanFeatureRef::BooleanFeatureRef(const BooleanFeatureRef& kroOther) = default;

BooleanFeatureRef& BooleanFeatureRef::operator=(const BooleanFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

BooleanFeatureRef::~BooleanFeatureRef() = default;

bool BooleanFeatureRef::GetValue(bool& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum keState = GetCurrentSettingsRef().GetBooleanValue(GetFeatureIdWithContextRef(), rValue);
  if (keState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(rValue, eAssertionPolicy);
    return false;
  }
  return keState == Settings::SSET_SPECIFIED;
}

bool BooleanFeatureRef::GetDefaultValue(bool& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  bool fOtherSyntax = false;
  const OdqUniquePtr<AttributeValue> kapoDefault =
      GetDefaultValueOfSyntax(AttributeValue::AVTE_BOOLEAN, eAssertionPolicy, fOtherSyntax);
  if (!kapoDefault) {
    rValue = false;
    return false;
  }
  rValue = static_cast<const BooleanValue&>(*kapoDefault).GetValue();
  return kapoDefault->IsSpecified();
}

void BooleanFeatureRef::SetValue(bool fValue) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValue(GetFeatureIdWithContextRef(), OdqUniquePtr<AttributeValue>(new BooleanValue(fValue)));
  oFrame.Commit();
}

OdqUniquePtr<BooleanCapability> BooleanFeatureRef::GetBooleanCapabilities() const {
  return OdqUniquePtr<BooleanCapability>(new BooleanCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(),
                                        GetStateInfoManagerPtr()));
}

OdqUniquePtr<CapabilitiesNode> BooleanFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(GetBooleanCapabilities().release());
}

OdqUniquePtr<AttributeValue> BooleanFeatureRef::GetDefaultAttributeValue(DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  bool value{};
  const bool kfSpecified = GetDefaultValue(value, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new BooleanValue(value));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> BooleanFeatureRef::Clone() const { return OdqUniquePtr<FeatureRef>(new BooleanFeatureRef(*this)); }
