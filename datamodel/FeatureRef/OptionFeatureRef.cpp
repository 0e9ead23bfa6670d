#include "OptionFeatureRef.h"

#include "Attribute.h"
#include "CapabilitiesManager.h"
#include "ListOfValues.h"
#include "OptionCapability.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "Settings.h"

namespace DM = DataModelIds;

OptionFeatureRef::OptionFeatureRef(const FeatureRefComponents& kroComponents,
                                   const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_OPTION_FEATURE) {}

OptionFeatureRef::OptionFeatureRef(const OptionFeatureRef& kroOther) = default;

OptionFeatureRef& OptionFeatureRef::operator=(const OptionFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

OptionFeatureRef::~OptionFeatureRef() = default;

bool OptionFeatureRef::GetValue(ValueId& roValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum keState = GetCurrentSettingsRef().GetOptionValue(GetFeatureIdWithContextRef(), roValue);
  if (keState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(roValue, eAssertionPolicy);
    return false;
  }
  return keState == Settings::SSET_SPECIFIED;
}

ValueId OptionFeatureRef::GetValue() const {
  CheckCurrentSettings(true);
  ValueId oValue;
  if (GetCurrentSettingsRef().GetOptionValue(GetFeatureIdWithContextRef(), oValue) != Settings::SSET_SPECIFIED)
    return ValueId(DM::VAL_UNSPECIFIED);
  return oValue;
}

bool OptionFeatureRef::GetDefaultFromDefaultSettings(ValueId& roValue, bool& rfSpecified, bool fCheckListSize) const {
  const OdqUniquePtr<AttributeValue> kapoDefault = GetDefaultValueFromDefaultSettings();
  if (!kapoDefault) return false;
  const AttributeValue::AttributeValueEnum keSyntax = kapoDefault->GetAttributeValueType();
  if (keSyntax == AttributeValue::AVTE_OPTION) {
    roValue = static_cast<const OptionValue&>(*kapoDefault).GetValueIdValue();
    rfSpecified = kapoDefault->IsSpecified();
    return true;
  }
  const ListOfValues* kpoList =
      keSyntax == AttributeValue::AVTE_LISTOFVALUES ? static_cast<const ListOfValues*>(kapoDefault.get()) : nullptr;
  if (kpoList != nullptr && (kpoList->GetItemSyntax() == AttributeValue::AVTE_OPTION ||
                             kpoList->GetItemSyntax() == AttributeValue::AVTE_UNSPECIFIED)) {
    const ListOfValues& roDefaultListOfValues = *kpoList;
    if (fCheckListSize) {
      X_ASSERT((roDefaultListOfValues.GetSize() <= 1),
               u"There's more than one (%ld) default OptionValue in this ListOfValues, %s. This class only supports a "
               u"single value. We're probably going to need a new ListOfOptionsFeatureRef class and a bunch of other "
               u"changes to support this.",
               static_cast<LONG>(roDefaultListOfValues.GetSize()),
               GetFeatureIdWithContextRef().GetDumpDisplayString(true).GetLpcwstr());
    }
    const Attribute* kpoFirst = roDefaultListOfValues.FindAttributeByIndex(0);
    if (kpoFirst == nullptr || kpoFirst->GetAttributeValue().GetAttributeValueType() != AttributeValue::AVTE_OPTION)
      return false;
    const AttributeValue& kroItem = kpoFirst->GetAttributeValue();
    roValue = static_cast<const OptionValue&>(kroItem).GetValueIdValue();
    rfSpecified = roDefaultListOfValues.IsSpecified() && kroItem.IsSpecified();
    return true;
  }
  if (kpoList != nullptr) {
    X_UNREACHABLE(u"Received a %s value for %s, but this class expects AVTE_OPTION or AVTE_LISTOFVALUES of AVTE_OPTION!",
                  kapoDefault->GetDumpDisplayString(true).GetLpcwstr(), u"");
  } else {
    X_UNREACHABLE(u"Received a %s value for %s, but this class expects AVTE_OPTION!",
                  kapoDefault->GetDumpDisplayString(true).GetLpcwstr(), u"");
  }
  return false;
}

bool OptionFeatureRef::GetDefaultValue(ValueId& roValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  bool fSpecified = false;
  if (GetDefaultFromDefaultSettings(roValue, fSpecified, true)) return fSpecified;
  if (!IsFeatureSupported()) {
    CheckUnsupportedFeature(eAssertionPolicy, false);
    roValue = ValueId(DM::VAL_UNSPECIFIED);
    return false;
  }
  const OdqUniquePtr<const OptionCapability> kapoCapability = GetOptionCapabilities();
  roValue = kapoCapability->GetNumberOfValues() > 0 ? kapoCapability->GetOptionWithState(0).GetValueId()
                                                    : ValueId(DM::VAL_UNSPECIFIED);
  return false;
}

ValueId OptionFeatureRef::GetDefaultValue() const {
  ValueId oValue(DM::VAL_UNSPECIFIED);
  bool fSpecified = false;
  if (!GetDefaultFromDefaultSettings(oValue, fSpecified, false)) return ValueId(DM::VAL_UNSPECIFIED);
  return oValue;
}

OdqUniquePtr<const OptionCapability> OptionFeatureRef::GetOptionCapabilities() const {
  return OdqUniquePtr<const OptionCapability>(new OptionCapability(
      GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

OdqUniquePtr<CapabilitiesNode> OptionFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(new OptionCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(),
                                                             GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

OdqUniquePtr<AttributeValue> OptionFeatureRef::GetDefaultAttributeValue(
    DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  ValueId oValue;
  const bool kfSpecified = GetDefaultValue(oValue, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new OptionValue(oValue));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> OptionFeatureRef::Clone() const { return OdqUniquePtr<FeatureRef>(new OptionFeatureRef(*this)); }

void OptionFeatureRef::SetValue(ValueId oValue, bool fIsSpecified, bool) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetOptionValue(GetFeatureIdWithContextRef(), oValue,
                                         fIsSpecified && oValue.GetValueEnum() != DM::VAL_UNSPECIFIED);
  oFrame.Commit();
}

ValueId OptionFeatureRef::SetValue(const CXString& krcsKeyword, bool fIsSpecified) {
  const ValueId koValue =
      GetCapabilitiesRef().GetValueIdForStringValue(GetFeatureIdWithContextRef().GetFeatureIdByRef(), krcsKeyword);
  SetValue(koValue, fIsSpecified, false);
  return koValue;
}
