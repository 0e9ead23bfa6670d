/*
 * Gives typed access to one text setting addressed by the identifier kept in the FeatureRef base.
 * A read asks the current settings first and turns to the default settings only when they call the
 * setting nonexistent; a default delivered that way still counts as unspecified. Writes run inside
 * a ChangeFrame, which has to be committed for the new value to stand. The factory methods hand
 * each new object to the caller, who owns it.
 */
#include "StringFeatureRef.h"

#include "StringCapability.h"
#include "StringValue.h"
#include "Settings.h"

namespace DM = DataModelIds;

StringFeatureRef::StringFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_STRING_FEATURE) {}

StringFeatureRef::StringFeatureRef(const StringFeatureRef& kroOther) = default;

StringFeatureRef& StringFeatureRef::operator=(const StringFeatureRef& kroOther) {
  // This class adds no data members, so the base decides alone what an assignment takes over.
  FeatureRef::operator=(kroOther);
  return *this;
}

StringFeatureRef::~StringFeatureRef() = default;

bool StringFeatureRef::GetValue(CXString& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum keState = GetCurrentSettingsRef().GetStringValue(GetFeatureIdWithContextRef(), rValue);
  // The result of GetDefaultValue is dropped: with a specified default "5" and no stored setting,
  // the caller gets "5" and false.
  if (keState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(rValue, eAssertionPolicy);
    return false;
  }
  return keState == Settings::SSET_SPECIFIED;
}

bool StringFeatureRef::GetDefaultValue(CXString& rValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  bool fOtherSyntax = false;
  const OdqUniquePtr<AttributeValue> kapoDefault =
      GetDefaultValueOfSyntax(AttributeValue::AVTE_STRING, eAssertionPolicy, fOtherSyntax);
  if (!kapoDefault) {
    rValue = CXString();
    return false;
  }
  // The unchecked cast relies on the lookup having been asked for AVTE_STRING, so that a non-null
  // result is a StringValue.
  rValue = static_cast<const StringValue&>(*kapoDefault).GetValue();
  return kapoDefault->IsSpecified();
}

void StringFeatureRef::SetValue(const CXString& kroValue) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValue(GetFeatureIdWithContextRef(), OdqUniquePtr<AttributeValue>(new StringValue(kroValue)));
  // Reached only when the store did not throw; otherwise the frame ends uncommitted.
  oFrame.Commit();
}

OdqUniquePtr<StringCapability> StringFeatureRef::GetStringCapabilities() const {
  return OdqUniquePtr<StringCapability>(new StringCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(),
                                        GetStateInfoManagerPtr()));
}

OdqUniquePtr<CapabilitiesNode> StringFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(GetStringCapabilities().release());
}

OdqUniquePtr<AttributeValue> StringFeatureRef::GetDefaultAttributeValue(DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  CXString value{};
  const bool kfSpecified = GetDefaultValue(value, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new StringValue(value));
  // Carries over the state of the default, so a missing default comes back as an unspecified empty
  // text and not as a null pointer.
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> StringFeatureRef::Clone() const { return OdqUniquePtr<FeatureRef>(new StringFeatureRef(*this)); }
