#include "ResolutionFeatureRef.h"

#include "AttributeValue.h"
#include "Resolution.h"
#include "ResolutionCapability.h"
#include "ResolutionValue.h"
#include "Settings.h"

namespace DM = DataModelIds;

ResolutionFeatureRef::ResolutionFeatureRef(const FeatureRefComponents& kroComponents,
                                           const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_RESOLUTION_FEATURE) {}

ResolutionFeatureRef::ResolutionFeatureRef(const ResolutionFeatureRef& kroOther) = default;

ResolutionFeatureRef& ResolutionFeatureRef::operator=(const ResolutionFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

ResolutionFeatureRef::~ResolutionFeatureRef() = default;

OdqUniquePtr<CapabilitiesNode> ResolutionFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(const_cast<ResolutionCapability*>(GetResolutionCapabilities().release()));
}

OdqUniquePtr<const ResolutionCapability> ResolutionFeatureRef::GetResolutionCapabilities() const {
  return OdqUniquePtr<const ResolutionCapability>(new ResolutionCapability(
      GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

OdqUniquePtr<AttributeValue> ResolutionFeatureRef::GetDefaultAttributeValue(
    DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  int iCrossFeed = 0;
  int iFeed = 0;
  int iUnits = 0;
  const bool kfSpecified = GetDefaultValue(iCrossFeed, iFeed, iUnits, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new ResolutionValue(iCrossFeed, iFeed, iUnits));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> ResolutionFeatureRef::Clone() const {
  return OdqUniquePtr<FeatureRef>(new ResolutionFeatureRef(*this));
}

bool ResolutionFeatureRef::GetValue(int& riCrossFeed, int& riFeed, int& riUnits,
                                    DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum eState =
      GetCurrentSettingsRef().GetResolutionValues(GetFeatureIdWithContextRef(), riCrossFeed, riFeed, riUnits);
  if (eState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(riCrossFeed, riFeed, riUnits, eAssertionPolicy);
    return false;
  }
  return eState == Settings::SSET_SPECIFIED;
}

bool ResolutionFeatureRef::GetValue(Resolution& roResolution, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  int iCrossFeed = roResolution.GetCrossFeedValue();
  int iFeed = roResolution.GetFeedValue();
  int iUnits = roResolution.GetUnits();
  const bool kfSpecified = GetValue(iCrossFeed, iFeed, iUnits, eAssertionPolicy);
  roResolution = Resolution(iCrossFeed, iFeed, iUnits);
  return kfSpecified;
}

bool ResolutionFeatureRef::GetDefaultValue(int& riCrossFeed, int& riFeed, int& riUnits,
                                           DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  riCrossFeed = 0;
  riFeed = 0;
  riUnits = 0;
  bool fOtherSyntax = false;
  const OdqUniquePtr<AttributeValue> kapoDefault =
      GetDefaultValueOfSyntax(AttributeValue::AVTE_RESOLUTION, eAssertionPolicy, fOtherSyntax);
  if (kapoDefault) {
    const auto& kroValue = static_cast<const ResolutionValue&>(*kapoDefault);
    riCrossFeed = kroValue.GetCrossFeedValue();
    riFeed = kroValue.GetFeedValue();
    riUnits = kroValue.GetUnits();
    return kroValue.IsSpecified();
  }
  if (fOtherSyntax || !IsFeatureSupported()) return false;
  const OdqUniquePtr<const ResolutionCapability> kapoCapability = GetResolutionCapabilities();
  if (kapoCapability->GetNumberOfValues() > 0) {
    const Resolution& kroFirst = kapoCapability->GetResolutionByIndex(0);
    riCrossFeed = kroFirst.GetCrossFeedValue();
    riFeed = kroFirst.GetFeedValue();
    riUnits = kroFirst.GetUnits();
  }
  return false;
}

bool ResolutionFeatureRef::GetDefaultValue(Resolution& roResolution,
                                           DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  int iCrossFeed = 0;
  int iFeed = 0;
  int iUnits = 0;
  const bool kfSpecified = GetDefaultValue(iCrossFeed, iFeed, iUnits, eAssertionPolicy);
  roResolution = Resolution(iCrossFeed, iFeed, iUnits);
  return kfSpecified;
}

void ResolutionFeatureRef::SetValue(const Resolution& kroResolution) {
  SetValue(kroResolution.GetCrossFeedValue(), kroResolution.GetFeedValue(), kroResolution.GetUnits());
}

void ResolutionFeatureRef::SetValue(int iCrossFeed, int iFeed, int iUnits) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetResolutionValue(GetFeatureIdWithContextRef(), iCrossFeed, iFeed, iUnits);
  oFrame.Commit();
}
