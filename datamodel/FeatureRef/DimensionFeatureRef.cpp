#include "DimensionFeatureRef.h"

#include "Dimension.h"
#include "DimensionValue.h"
#include "RangeOfDimensionCapability.h"
#include "Settings.h"

namespace DM = DataModelIds;

DimensionFeatureRef::DimensionFeatureRef(const FeatureRefComponents& kroComponents,
                                         const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_DIMENSION_FEATURE) {}

DimensionFeatureRef::DimensionFeatureRef(const DimensionFeatureRef& kroOther) = default;

DimensionFeatureRef& DimensionFeatureRef::operator=(const DimensionFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

DimensionFeatureRef::~DimensionFeatureRef() = default;

bool DimensionFeatureRef::GetValue(Dimension& roValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum keState = GetCurrentSettingsRef().GetDimensionValue(GetFeatureIdWithContextRef(), roValue);
  if (keState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(roValue, eAssertionPolicy);
    return false;
  }
  return keState == Settings::SSET_SPECIFIED;
}

bool DimensionFeatureRef::GetDefaultValue(Dimension& roValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  bool fOtherSyntax = false;
  const OdqUniquePtr<AttributeValue> kapoDefault =
      GetDefaultValueOfSyntax(AttributeValue::AVTE_DIMENSION, eAssertionPolicy, fOtherSyntax);
  if (kapoDefault) {
    roValue = static_cast<const DimensionValue&>(*kapoDefault).GetValue();
    return kapoDefault->IsSpecified();
  }
  roValue = Dimension();
  if (!fOtherSyntax && IsFeatureSupported()) {
    Dimension oUpper;
    GetRangeOfDimensionCapabilities()->GetRangeValues(roValue, oUpper);
  }
  return false;
}

void DimensionFeatureRef::SetValue(const Dimension& kroValue) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValue(GetFeatureIdWithContextRef(), OdqUniquePtr<AttributeValue>(new DimensionValue(kroValue)));
  oFrame.Commit();
}

OdqUniquePtr<RangeOfDimensionCapability> DimensionFeatureRef::GetRangeOfDimensionCapabilities() const {
  return OdqUniquePtr<RangeOfDimensionCapability>(new RangeOfDimensionCapability(
      GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

OdqUniquePtr<CapabilitiesNode> DimensionFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(GetRangeOfDimensionCapabilities().release());
}

OdqUniquePtr<AttributeValue> DimensionFeatureRef::GetDefaultAttributeValue(
    DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  Dimension oValue;
  const bool kfSpecified = GetDefaultValue(oValue, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new DimensionValue(oValue));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> DimensionFeatureRef::Clone() const {
  return OdqUniquePtr<FeatureRef>(new DimensionFeatureRef(*this));
}
