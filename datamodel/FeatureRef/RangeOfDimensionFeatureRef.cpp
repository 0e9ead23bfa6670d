#include "RangeOfDimensionFeatureRef.h"

#include "AttributeValue.h"
#include "Dimension.h"
#include "RangeOfDimensionCapability.h"
#include "RangeOfDimensionValue.h"
#include "Settings.h"

namespace DM = DataModelIds;

RangeOfDimensionFeatureRef::RangeOfDimensionFeatureRef(const FeatureRefComponents& kroComponents,
                                                       const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_RANGE_OF_DIMENSION_FEATURE) {}

RangeOfDimensionFeatureRef::RangeOfDimensionFeatureRef(const RangeOfDimensionFeatureRef& kroOther) = default;

RangeOfDimensionFeatureRef& RangeOfDimensionFeatureRef::operator=(const RangeOfDimensionFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

RangeOfDimensionFeatureRef::~RangeOfDimensionFeatureRef() = default;

OdqUniquePtr<CapabilitiesNode> RangeOfDimensionFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(
      const_cast<RangeOfDimensionCapability*>(GetRangeOfDimensionCapabilities().release()));
}

OdqUniquePtr<const RangeOfDimensionCapability> RangeOfDimensionFeatureRef::GetRangeOfDimensionCapabilities() const {
  return OdqUniquePtr<const RangeOfDimensionCapability>(new RangeOfDimensionCapability(
      GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

OdqUniquePtr<AttributeValue> RangeOfDimensionFeatureRef::GetDefaultAttributeValue(
    DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  Dimension oLower;
  Dimension oUpper;
  const bool kfSpecified = GetDefaultValue(oLower, oUpper, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new RangeOfDimensionValue(oLower, oUpper));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> RangeOfDimensionFeatureRef::Clone() const {
  return OdqUniquePtr<FeatureRef>(new RangeOfDimensionFeatureRef(*this));
}

bool RangeOfDimensionFeatureRef::GetValue(Dimension& roLowerBound, Dimension& roUpperBound,
                                          DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum eState =
      GetCurrentSettingsRef().GetDimensionRangeValues(GetFeatureIdWithContextRef(), roLowerBound, roUpperBound);
  if (eState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(roLowerBound, roUpperBound, eAssertionPolicy);
    return false;
  }
  return eState == Settings::SSET_SPECIFIED;
}

bool RangeOfDimensionFeatureRef::GetDefaultValue(Dimension& roLowerBound, Dimension& roUpperBound,
                                                 DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  bool fOtherSyntax = false;
  const OdqUniquePtr<AttributeValue> kapoDefault =
      GetDefaultValueOfSyntax(AttributeValue::AVTE_RANGEOFDIMENSION, eAssertionPolicy, fOtherSyntax);
  if (kapoDefault) {
    const auto& kroRange = static_cast<const RangeOfDimensionValue&>(*kapoDefault);
    roLowerBound = kroRange.GetLowerBound();
    roUpperBound = kroRange.GetUpperBound();
    return kroRange.IsSpecified();
  }
  roLowerBound = Dimension();
  roUpperBound = Dimension();
  if (!fOtherSyntax && IsFeatureSupported()) GetRangeOfDimensionCapabilities()->GetRangeValues(roLowerBound, roUpperBound);
  return false;
}

void RangeOfDimensionFeatureRef::SetValue(const Dimension& kroLowerBound, const Dimension& kroUpperBound) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetDimensionRangeValues(GetFeatureIdWithContextRef(), kroLowerBound, kroUpperBound);
  oFrame.Commit();
}
