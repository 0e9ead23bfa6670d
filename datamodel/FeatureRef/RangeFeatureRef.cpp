#include "RangeFeatureRef.h"

#include "Attribute.h"
#include "AttributeValue.h"
#include "ListOfValues.h"
#include "OrdanAssert.h"
#include "RangeCapability.h"
#include "RangeOfIntegerValue.h"
#include "Settings.h"

namespace DM = DataModelIds;

RangeFeatureRef::RangeFeatureRef(const FeatureRefComponents& kroComponents,
                                 const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_RANGE_FEATURE) {}

RangeFeatureRef::RangeFeatureRef(const RangeFeatureRef& kroOther) = default;

RangeFeatureRef& RangeFeatureRef::operator=(const RangeFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

RangeFeatureRef::~RangeFeatureRef() = default;

OdqUniquePtr<CapabilitiesNode> RangeFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(const_cast<RangeCapability*>(GetRangeCapabilities().release()));
}

OdqUniquePtr<const RangeCapability> RangeFeatureRef::GetRangeCapabilities() const {
  return OdqUniquePtr<const RangeCapability>(new RangeCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(),
                                                                 GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

OdqUniquePtr<AttributeValue> RangeFeatureRef::GetDefaultAttributeValue(DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  int iLower = 0;
  int iUpper = 0;
  const bool kfSpecified = GetDefaultValue(iLower, iUpper, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new RangeOfIntegerValue(iLower, iUpper));
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> RangeFeatureRef::Clone() const { return OdqUniquePtr<FeatureRef>(new RangeFeatureRef(*this)); }

bool RangeFeatureRef::GetValue(int& riLowerBound, int& riUpperBound, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  const Settings::SettingsStateEnum eState =
      GetCurrentSettingsRef().GetRangeValues(GetFeatureIdWithContextRef(), riLowerBound, riUpperBound);
  if (eState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(riLowerBound, riUpperBound, eAssertionPolicy);
    return false;
  }
  return eState == Settings::SSET_SPECIFIED;
}

bool RangeFeatureRef::GetDefaultValue(int& riLowerBound, int& riUpperBound,
                                      DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  const OdqUniquePtr<AttributeValue> kapoDefault = GetDefaultValueFromDefaultSettings();
  if (kapoDefault) {
    const AttributeValue::AttributeValueEnum eSyntax = kapoDefault->GetAttributeValueType();
    if (eSyntax == AttributeValue::AVTE_RANGEOFINTEGER) {
      const auto& kroRange = static_cast<const RangeOfIntegerValue&>(*kapoDefault);
      riLowerBound = kroRange.GetLowerBound();
      riUpperBound = kroRange.GetUpperBound();
      return kroRange.IsSpecified();
    }
    if (eSyntax == AttributeValue::AVTE_LISTOFVALUES) {
      const auto& kroDefaultListOfValues = static_cast<const ListOfValues&>(*kapoDefault);
      const AttributeValue::AttributeValueEnum eItemSyntax = kroDefaultListOfValues.GetItemSyntax();
      if (eItemSyntax == AttributeValue::AVTE_RANGEOFINTEGER || eItemSyntax == AttributeValue::AVTE_UNSPECIFIED) {
        X_ASSERT((kroDefaultListOfValues.GetSize() <= 1),
                 u"There's more than one (%ld) default OptionValue in this ListOfValues, %s. This class only supports a "
                 u"single value. We're probably going to need a new ListOfRangesFeatureRef class and a bunch of other "
                 u"changes to support this.",
                 static_cast<LONG>(kroDefaultListOfValues.GetSize()), GetFeatureIdWithContextRef().GetDumpDisplayString());
        const Attribute* kpoFirst = kroDefaultListOfValues.FindAttributeByIndex(0);
        if (kpoFirst != nullptr &&
            kpoFirst->GetAttributeValue().GetAttributeValueType() == AttributeValue::AVTE_RANGEOFINTEGER) {
          const auto& kroRange = static_cast<const RangeOfIntegerValue&>(kpoFirst->GetAttributeValue());
          riLowerBound = kroRange.GetLowerBound();
          riUpperBound = kroRange.GetUpperBound();
          return kroDefaultListOfValues.IsSpecified() && kroRange.IsSpecified();
        }
      } else {
        X_UNREACHABLE(u"Received a %s value for %s, but this class expects AVTE_RANGEOFINTEGER or AVTE_LISTOFVALUES of "
                      u"AVTE_RANGEOFINTEGER!",
                      kapoDefault->GetDumpDisplayString(true), CXString());
      }
    } else {
      X_UNREACHABLE(u"Received a %s value for %s, but this class expects AVTE_RANGEOFINTEGER!",
                    kapoDefault->GetDumpDisplayString(true), CXString());
    }
  }
  const bool kfSupported = IsFeatureSupported();
  CheckUnsupportedFeature(eAssertionPolicy, kfSupported);
  if (kfSupported) {
    GetRangeCapabilities()->GetRangeValues(riLowerBound, riUpperBound);
  } else {
    riLowerBound = 0;
    riUpperBound = 0;
  }
  return false;
}

void RangeFeatureRef::SetValue(int iLowerBound, int iUpperBound) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetRangeValues(GetFeatureIdWithContextRef(), iLowerBound, iUpperBound);
  oFrame.Commit();
}
