/*
 * Reads, defaults and writes one integer setting. A read asks the current settings first; for an
 * absent setting it falls back on GetDefaultValue, which tries the default settings and then the
 * range capabilities. Every write ends in SetValue, the one place here that opens a change frame;
 * SetDimensionValue and SetValueWithinCapabilities only settle the number before it. The range
 * capabilities are made anew at each request, so no answer is kept between calls.
 */
#include "IntegerFeatureRef.h"

#include <algorithm>

#include "Attribute.h"
#include "Dimension.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OrdanAssert.h"
#include "RangeCapability.h"
#include "RangeOfInteger.h"
#include "Settings.h"

namespace DM = DataModelIds;

namespace {

// The rounding of a length to whole thousandths of a millimetre.
constexpr double kdRoundingThreshold = 0.499999;

}  // namespace

IntegerFeatureRef::IntegerFeatureRef(const FeatureRefComponents& kroComponents,
                                     const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_INTEGER_FEATURE) {}

IntegerFeatureRef::IntegerFeatureRef(const IntegerFeatureRef& kroOther) = default;

IntegerFeatureRef& IntegerFeatureRef::operator=(const IntegerFeatureRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

IntegerFeatureRef::~IntegerFeatureRef() = default;

bool IntegerFeatureRef::GetValue(int& riValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  // The checked policy replaces the argument, so the nested GetDefaultValue gets the replacement
  // and not an out-of-range number from the caller.
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  CheckCurrentSettings();
  // Seeded with the caller's number, so a read that leaves iValue alone leaves riValue as it was.
  int32_t iValue = riValue;
  const Settings::SettingsStateEnum keState = GetCurrentSettingsRef().GetIntegerValue(GetFeatureIdWithContextRef(), iValue);
  riValue = iValue;
  // The answer is false even when the default is itself specified: an absent setting with a
  // specified default of 5 gives riValue 5 and false.
  if (keState == Settings::SSET_NONEXISTENT) {
    GetDefaultValue(riValue, eAssertionPolicy);
    return false;
  }
  return keState == Settings::SSET_SPECIFIED;
}

bool IntegerFeatureRef::GetDefaultValue(int& riValue, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  eAssertionPolicy = CheckAssertionPolicy(eAssertionPolicy);
  const OdqUniquePtr<AttributeValue> kapoDefault = GetDefaultValueFromDefaultSettings();
  if (kapoDefault) {
    const AttributeValue::AttributeValueEnum keSyntax = kapoDefault->GetAttributeValueType();
    if (keSyntax == AttributeValue::AVTE_INTEGER) {
      riValue = static_cast<const IntegerValue&>(*kapoDefault).GetValue();
      return kapoDefault->IsSpecified();
    }
    const ListOfValues* kpoList =
        keSyntax == AttributeValue::AVTE_LISTOFVALUES ? static_cast<const ListOfValues*>(kapoDefault.get()) : nullptr;
    // A list whose item syntax is AVTE_UNSPECIFIED is let in as well, which is why the first
    // item's own type is tested again before the cast.
    if (kpoList != nullptr && (kpoList->GetItemSyntax() == AttributeValue::AVTE_INTEGER ||
                               kpoList->GetItemSyntax() == AttributeValue::AVTE_UNSPECIFIED)) {
      const ListOfValues& roDefaultListOfValues = *kpoList;
      X_ASSERT((roDefaultListOfValues.GetSize() <= 1),
               u"There's more than one (%ld) default OptionValue in this ListOfValues, %s. This class only supports a "
               u"single value. We're probably going to need a new ListOfIntegersFeatureRef class and a bunch of other "
               u"changes to support this.",
               static_cast<LONG>(roDefaultListOfValues.GetSize()),
               GetFeatureIdWithContextRef().GetDumpDisplayString(true).GetLpcwstr());
      // No first item, or one of another type, falls through to the range fallback below without a
      // report of its own.
      const Attribute* kpoFirst = roDefaultListOfValues.FindAttributeByIndex(0);
      if (kpoFirst != nullptr && kpoFirst->GetAttributeValue().GetAttributeValueType() == AttributeValue::AVTE_INTEGER) {
        const AttributeValue& kroItem = kpoFirst->GetAttributeValue();
        riValue = static_cast<const IntegerValue&>(kroItem).GetValue();
        // Both states count: a specified item in an unspecified list is still an unspecified
        // default.
        return roDefaultListOfValues.IsSpecified() && kroItem.IsSpecified();
      }
    } else if (kpoList != nullptr) {
      X_UNREACHABLE(u"Received a %s value for %s, but this class expects AVTE_INTEGER or AVTE_LISTOFVALUES of "
                    u"AVTE_INTEGER!",
                    kapoDefault->GetDumpDisplayString(true).GetLpcwstr(), u"");
    } else {
      X_UNREACHABLE(u"Received a %s value for %s, but this class expects AVTE_INTEGER!",
                    kapoDefault->GetDumpDisplayString(true).GetLpcwstr(), u"");
    }
  }
  // No usable default: zero when the capabilities' ranges hold it, else
  // their smallest bound.
  const bool kfIsSupported = IsFeatureSupported();
  CheckUnsupportedFeature(eAssertionPolicy, kfIsSupported);
  riValue = 0;
  if (kfIsSupported) {
    // Only reached for a supported setting. A span of 25 to 400 gives 25, while -5 to 5 keeps the
    // 0 set above.
    const RangeOfInteger koRange = GetRangeCapabilities()->GetLargestAndSmallestRangeValues();
    const int kiLower = koRange.GetLowerBound();
    const int kiUpper = koRange.GetUpperBound();
    if (!(kiLower <= 0 && kiUpper >= 0)) riValue = kiLower;
  }
  return false;
}

void IntegerFeatureRef::SetValue(int iValue) {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValue(GetFeatureIdWithContextRef(), OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
  // Reached only when the write did not throw; without it the frame's destructor would discard the
  // value just stored.
  oFrame.Commit();
}

// With ranges 1 to 10 and 20 to 30, iLeast 5 and a value of 15, a *kpiInstead of 25 is stored.
// Without it a default of 3 fails on iLeast, 0 fails too, and the larger of 1 and 5 is stored: 5.
int IntegerFeatureRef::SetValueWithinCapabilities(int iValue, int iLeast, const int* kpiInstead) {
  const OdqUniquePtr<RangeCapability> kapoRanges = GetRangeCapabilities();
  // Tests range by range and not by the overall span, so a number in a gap between two ranges is
  // refused. Both bounds belong to a range, and with no ranges nothing is admitted.
  auto fnAdmits = [&](int i) {
    if (i < iLeast) return false;
    for (unsigned int u = 0; u < kapoRanges->GetNumberOfValues(); ++u) {
      const RangeOfInteger& kroRange = kapoRanges->GetRangeValueByIndex(u);
      if (i >= kroRange.GetLowerBound() && i <= kroRange.GetUpperBound()) return true;
    }
    return false;
  };
  const bool kfAdmitted = fnAdmits(iValue);
  int iStored = iValue;
  if (!kfAdmitted && kpiInstead != nullptr && fnAdmits(*kpiInstead)) {
    iStored = *kpiInstead;
  } else if (!kfAdmitted) {
    // Only the number matters here, so the specified state is dropped, and E_UNSUPPORTED_OK keeps
    // this lookup from reporting an unsupported setting.
    GetDefaultValue(iStored, DM::E_UNSUPPORTED_OK);
    if (!fnAdmits(iStored))
      iStored =
          fnAdmits(0) ? 0 : std::max(kapoRanges->GetLargestAndSmallestRangeValues().GetLowerBound(), iLeast);
  }
  // Stands after the choice because the message names the replacement.
  X_ASSERT(kfAdmitted,
           u"The value %d given for %s is outside what the model admits; %d is stored in its place.", iValue,
           GetFeatureIdWithContextRef().GetDumpDisplayString(true).GetLpcwstr(), iStored);
  SetValue(iStored);
  return iStored;
}

OdqUniquePtr<RangeCapability> IntegerFeatureRef::GetRangeCapabilities() const {
  return OdqUniquePtr<RangeCapability>(new RangeCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(),
                                                           GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

// The release hands the object from one owning pointer to the other, so it has one owner
// throughout.
OdqUniquePtr<CapabilitiesNode> IntegerFeatureRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(GetRangeCapabilities().release());
}

OdqUniquePtr<AttributeValue> IntegerFeatureRef::GetDefaultAttributeValue(
    DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  int iValue = 0;
  const bool kfSpecified = GetDefaultValue(iValue, eAssertionPolicy);
  OdqUniquePtr<AttributeValue> apoValue(new IntegerValue(iValue));
  // An IntegerValue made from a number counts as specified, so the default's own state is put on
  // afterwards; a number taken from the ranges goes out unspecified.
  apoValue->SetIsSpecified(kfSpecified);
  return apoValue;
}

OdqUniquePtr<FeatureRef> IntegerFeatureRef::Clone() const {
  return OdqUniquePtr<FeatureRef>(new IntegerFeatureRef(*this));
}

// A stored 210000 comes back as a length of 210 mm. The length is written even when the answer is
// false.
bool IntegerFeatureRef::GetDimensionValue(Dimension& roValue,
                                          DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  int iValue = 0;
  const bool kfSpecified = GetValue(iValue, eAssertionPolicy);
  roValue = Dimension(static_cast<double>(iValue), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  return kfSpecified;
}

bool IntegerFeatureRef::GetDefaultDimensionValue(Dimension& roValue,
                                                 DM::UnsupportedFeatureAssertEnum eAssertionPolicy) const {
  int iValue = 0;
  const bool kfSpecified = GetDefaultValue(iValue, eAssertionPolicy);
  roValue = Dimension(static_cast<double>(iValue), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  return kfSpecified;
}

void IntegerFeatureRef::SetDimensionValue(const Dimension& kroValue) {
  // A count beyond 32 bits would be stored truncated, as another length.
  const double kdThousandths = kroValue.GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS);
  // The 32-bit limits are widened by 0.49, less than half a unit: 2147483647.4 is still taken,
  // 2147483648 is refused. A NaN fails the comparisons and is refused too.
  const bool kfFits = kdThousandths >= -2147483648.49 && kdThousandths <= 2147483647.49;
  X_ASSERT(kfFits,
           u"The length of %.3f thousandths of a millimetre does not fit the integer setting %s; the setting is left "
           u"as it is.",
           kdThousandths, GetFeatureIdWithContextRef().GetDumpDisplayString(true).GetLpcwstr());
  // Leaves before SetValue, so no transaction is opened for a refused length.
  if (!kfFits) return;
  SetValue(kroValue.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(kdRoundingThreshold));
}
