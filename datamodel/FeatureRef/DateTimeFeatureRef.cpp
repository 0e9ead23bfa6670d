#include "DateTimeFeatureRef.h"

#include "BooleanCapability.h"
#include "DateTimeValue.h"
#include "Settings.h"
#include "UtcTime.h"

namespace DM = DataModelIds;

namespace {

// The current time with hour, minute and second set to zero in the current zone.
UtcTime TodayAtMidnight() {
  UtcTime oToday;
  struct tm tmLocal = oToday.GetTimeInCurrentTimeZone();
  tmLocal.tm_hour = 0;
  tmLocal.tm_min = 0;
  tmLocal.tm_sec = 0;
  oToday.SetWithTmStructInCurrentTimeZone(tmLocal);
  return oToday;
}

}  // namespace

DateTimeFeatureRef::DateTimeFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_DATETIME_FEATURE) {}

DateTimeFeatureRef::DateTimeFeatureRef(const DateTimeFeatureRef& kroOther) = default;

DateTimeFeatureRef& DateTimeFeatureRef::operator=(const DateTimeFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

DateTimeFeatureRef::~DateTimeFeatureRef() = default;

bool DateTimeFeatureRef::GetValue(UtcTime& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum keState = GetCurrentSettingsRef().GetDateTimeValue(GetFeatureIdWithContextRef(), rValue);
  if (keState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(rValue, eAssertionPolicy);
    return false;
  }
  return keState == Settings::SSET_SPECIFIED;
}

bool DateTimeFeatureRef::GetDefaultValue(UtcTime& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  bool fOtherSyntax = false;
  const OdqUniquePtr<AttributeValue> kapoDefault =
      GetDefaultValueOfSyntax(AttributeValue::AVTE_DATETIME, eAssertionPolicy, fOtherSyntax);
  if (!kapoDefault) {
    rValue = TodayAtMidnight();
    return false;
  }
  rValue = static_cast<const DateTimeValue&>(*kapoDefault).GetValue();
  return kapoDefault->IsSpecified();
}

void DateTimeFeatureRef::SetValue(const UtcTime& kroValue) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValue(GetFeatureIdWithContextRef(), OdqUniquePtr<AttributeValue>(new DateTimeValue(kroValue)));
  oFrame.Commit();
}

OdqUniquePtr<BooleanCapability> DateTimeFeatureRef::GetBooleanCapabilities() const {
  return OdqUniquePtr<BooleanCapability>(new BooleanCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(),
                                        GetStateInfoManagerPtr()));
}

OdqUniquePtr<CapabilitiesNode> DateTimeFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(GetBooleanCapabilities().release());
}

OdqUniquePtr<AttributeValue> DateTimeFeatureRef::GetDefaultAttributeValue(DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  UtcTime value{};
  const bool kfSpecified = GetDefaultValue(value, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new DateTimeValue(value));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> DateTimeFeatureRef::Clone() const { return OdqUniquePtr<FeatureRef>(new DateTimeFeatureRef(*this)); }
