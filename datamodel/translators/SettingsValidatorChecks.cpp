// The check of one setting against the capabilities of its feature.
#include <climits>
#include <vector>

#include "Attribute.h"
#include "AttributeId.h"
#include "AttributeValue.h"
#include "CapabilitiesManager.h"
#include "CapabilityId.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesSettingsReference.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValue.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsValidator.h"
#include "SharedFeatureIdIndexedSets.h"
#include "ValueId.h"

namespace DM = DataModelIds;
using AV = AttributeValue;

namespace {

// Media names of user-definable media pass in these contexts whatever they hold.
bool IsFreeMediaNameInContext(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eContext) {
  const bool fMediaName = eFeature == DM::FEAT_MEDIA || eFeature == DM::FEAT_MEDIA_KEY ||
                          eFeature == DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME;
  const bool fContext = eContext == DM::FEAT_NEW_EDIT_NAMED_PAPER_COL || eContext == DM::FEAT_JOB ||
                        eContext == DM::FEAT_MEDIA_COL;
  return fMediaName && fContext;
}

// Which value kinds a capability type checks; the others are no business of
// that type (pass) or cannot carry it (a failed check).
enum class Cell { Pass, Fail, Check };

Cell CellFor(DM::CapabilityTypeEnum eType, AV::AttributeValueEnum eKind) {
  switch (eType) {
    case DM::CAPTYPE_INT_RANGE:
      if (eKind == AV::AVTE_INTEGER || eKind == AV::AVTE_RANGEOFINTEGER) return Cell::Check;
      return (eKind == AV::AVTE_OPTION || eKind == AV::AVTE_STRING || eKind == AV::AVTE_BYTES) ? Cell::Pass : Cell::Fail;
    case DM::CAPTYPE_DIMENSION_RANGE:
      return (eKind == AV::AVTE_DIMENSION || eKind == AV::AVTE_RANGEOFDIMENSION) ? Cell::Check : Cell::Fail;
    case DM::CAPTYPE_SUPPORTED_VALUES:
      if (eKind == AV::AVTE_OPTION) return Cell::Check;
      return eKind == AV::AVTE_RESOLUTION ? Cell::Pass : Cell::Fail;
    case DM::CAPTYPE_LIST_OF_RANGES:
      return eKind == AV::AVTE_INTEGER ? Cell::Check : Cell::Pass;
    default:
      return Cell::Check;
  }
}

}  // namespace

void SettingsValidator::ValidateAttributeInstance(Settings& roSettings, bool fCorrecting,
                                                  const SettingIdentifier& kroFeatureIdWithContext,
                                                  const SettingIdentifier& kroFeatureIdWithContextWithoutQtsyContext,
                                                  const FeatureListHolder& krshpoUserDefinable,
                                                  bool fAnyParentUnspecifiedNow, bool fNotify, Attribute& roAttribute,
                                                  SetOfSettingIds& rsetChanged) {
  AttributeValue& roValueToValidate = roAttribute.GetAttributeValue();
  if (roValueToValidate.IsList()) {
    X_VERIFY((!roValueToValidate.IsList()),
             u"Not expecting this method to be called with a list attribute, %s. Skipping this attribute, %s!",
             roValueToValidate.GetDumpDisplayString(true), kroFeatureIdWithContext.GetDumpDisplayString());
    return;
  }
  const SettingIdentifier& kroWithout = kroFeatureIdWithContextWithoutQtsyContext;
  const bool fSpecifiedAtEntry = roValueToValidate.IsSpecified();
  const AV::AttributeValueEnum avteSyntax = roValueToValidate.GetAttributeValueType();
  OdqUniquePtr<ListOfValuesItemId> apoItem;
  // Where the leaf is the attribute's own feature (no item), the attribute's
  // id is that feature: no dictionary look-up.
  const AttributeId& kroAttributeId = roAttribute.GetAttributeId();
  const bool fOwnFeature = kroAttributeId.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
                           kroWithout.IsFeatureIdentifier() && !kroWithout.IsLeafAListOfValuesItemId() &&
                           !kroWithout.GetFeatIndexPairs().empty() &&
                           kroWithout.GetFeatIndexPairs().back().first ==
                               static_cast<const FeatureId&>(kroAttributeId).GetFeatureEnum();
  const FeatureId& kroFeatureToValidate =
      fOwnFeature ? static_cast<const FeatureId&>(kroAttributeId) : kroWithout.GetFeatureIdByRef(apoItem);
  std::vector<DM::CapabilityTypeEnum>& veCapabilityTypes = m_veCapabilityTypes;
  CapabilityId::GetCapabilityTypes(kroFeatureToValidate.GetFeatureEnum(), veCapabilityTypes);
  if (veCapabilityTypes.empty()) {
    X_ASSERT_AS((!veCapabilityTypes.empty() || (AV::AVTE_BOOLEAN == kroFeatureToValidate.GetSyntax())),
                "(!veCapabilityTypes.empty() || (AttributeValue::AVTE_BOOLEAN == kroFeatureToValidate.GetSyntax()))",
             u"No capability types returned for this feature, %s. That's unexpected (except for AVTE_BOOLEAN "
             u"features). Let Selvo know if you run into this one. It should otherwise be safe to ignore.\r\n\r\n%s",
             kroFeatureToValidate.GetDumpDisplayString(true), CXString());
    return;
  }
  CapabilitiesManager& roCapabilities = GetCapabilities();
  auto fnDefault = [&]() {
    return roSettings.GetSettingsContext().GetSettingsDefaultAttributeValue(kroWithout, kroFeatureToValidate, apoItem,
                                                                            false);
  };
  // A default of another kind is reported; the check of that type is then
  // skipped and the value stays (no replacement is built from another kind).
  auto fnDefaultOfSameKind = [&]() {
    OdqUniquePtr<AttributeValue> apoReplacementValue = fnDefault();
    if (apoReplacementValue && avteSyntax == apoReplacementValue->GetAttributeValueType()) return apoReplacementValue;
    X_ASSERT_AS((avteSyntax == (apoReplacementValue ? apoReplacementValue->GetAttributeValueType() : AV::AVTE_UNSPECIFIED)),
                "(avteSyntax == apoReplacementValue->GetAttributeValueType())",
             u"Syntax mismatch between the current value %s and the default value %s for %s (WithoutQtsyContext: %s)",
             AV::GetDebugDisplayString(avteSyntax),
             apoReplacementValue ? apoReplacementValue->GetTypeDebugDisplayString() : CXString(u"(none)"),
             kroFeatureIdWithContext.GetDumpDisplayString(), kroWithout.GetDumpDisplayString());
    return OdqUniquePtr<AttributeValue>();
  };
  auto fnReportKind = [&](DM::CapabilityTypeEnum eType) {
    X_UNREACHABLE(u"Not expecting to encounter a value of type %s for a feature with a capability type of %s. Feature "
                  u"is: %s (WithoutQtsyContext: %s)",
                  AV::GetDebugDisplayString(avteSyntax), CapabilityId::GetCapTypeDebugDisplayString(eType),
                  kroFeatureIdWithContext.GetDumpDisplayString(), kroWithout.GetDumpDisplayString());
  };

  for (const DM::CapabilityTypeEnum eType : veCapabilityTypes) {
    OdqUniquePtr<AttributeValue> apoReplacementValue;
    bool fApply = false;
    bool fMaySpecify = true;
    const Cell eCell = CellFor(eType, avteSyntax);
    if (eCell == Cell::Fail) {
      fnReportKind(eType);
      continue;
    }
    if (eCell == Cell::Pass) continue;
    switch (eType) {
      case DM::CAPTYPE_ANY:
        X_UNREACHABLE(u"Not expecting to encounter CAPTYPE_ANY for any features, but %s has it! Talk to Selvo if you "
                      u"see this.",
                      kroFeatureToValidate.GetDumpDisplayString(true));
        break;
      case DM::CAPTYPE_INT_RANGE: {
        int iMinimum = INT_MIN;
        int iMaximum = INT_MAX;
        if (!roCapabilities.FindKeptIntegerRange(kroWithout, iMinimum, iMaximum) &&
            !roCapabilities.GetIntegerRange(kroWithout, iMinimum, iMaximum))
          break;
        auto fnInside = [&](int i) { return i >= iMinimum && i <= iMaximum; };
        const int iFallback = (iMinimum <= 0 && 0 <= iMaximum) ? 0 : iMinimum;
        if (avteSyntax == AV::AVTE_INTEGER) {
          if (fnInside(static_cast<IntegerValue&>(roValueToValidate).GetValue())) break;
          apoReplacementValue = fnDefaultOfSameKind();
          if (!apoReplacementValue) break;
          auto& roD = static_cast<IntegerValue&>(*apoReplacementValue);
          if (!fnInside(roD.GetValue())) roD.SetValue(iFallback);
        } else {
          const auto& kroRange = static_cast<RangeOfIntegerValue&>(roValueToValidate);
          if (fnInside(kroRange.GetLowerBound()) && fnInside(kroRange.GetUpperBound())) break;
          apoReplacementValue = fnDefaultOfSameKind();
          if (!apoReplacementValue) break;
          auto& roD = static_cast<RangeOfIntegerValue&>(*apoReplacementValue);
          if (!fnInside(roD.GetLowerBound()) || !fnInside(roD.GetUpperBound())) roD.SetValue(iFallback, iFallback);
        }
        fApply = true;
        break;
      }
      case DM::CAPTYPE_DIMENSION_RANGE: {
        Dimension oMinimum;
        Dimension oMaximum;
        if (!roCapabilities.GetDimensionRange(kroWithout, oMinimum, oMaximum, false)) break;
        auto fnInside = [&](const Dimension& d) { return !(d < oMinimum) && !(d > oMaximum); };
        const Dimension oFallback = fnInside(Dimension()) ? Dimension() : oMinimum;
        if (avteSyntax == AV::AVTE_DIMENSION) {
          if (fnInside(static_cast<DimensionValue&>(roValueToValidate).GetValue())) break;
          apoReplacementValue = fnDefaultOfSameKind();
          if (!apoReplacementValue) break;
          if (!fnInside(static_cast<DimensionValue&>(*apoReplacementValue).GetValue()))
            apoReplacementValue.reset(new DimensionValue(oFallback));
        } else {
          const auto& kroRange = static_cast<RangeOfDimensionValue&>(roValueToValidate);
          if (fnInside(kroRange.GetLowerBound()) && fnInside(kroRange.GetUpperBound())) break;
          apoReplacementValue = fnDefaultOfSameKind();
          if (!apoReplacementValue) break;
          const auto& kroD = static_cast<RangeOfDimensionValue&>(*apoReplacementValue);
          if (!fnInside(kroD.GetLowerBound()) || !fnInside(kroD.GetUpperBound())) {
            apoReplacementValue.reset(new RangeOfDimensionValue(oFallback, oFallback));
            static_cast<RangeOfDimensionValue&>(*apoReplacementValue).Normalize();
          }
        }
        fApply = true;
        break;
      }
      case DM::CAPTYPE_LIST_OF_RANGES: {
        std::vector<RangeOfInteger> vRanges;
        if (!roCapabilities.GetListOfRanges(kroWithout, vRanges, false)) break;
        int iLow = INT_MIN;
        int iHigh = INT_MAX;
        if (!vRanges.empty()) {
          iLow = INT_MAX;
          iHigh = INT_MIN;
          for (const RangeOfInteger& kroRange : vRanges) {
            if (kroRange.GetLowerBound() < iLow) iLow = kroRange.GetLowerBound();
            if (kroRange.GetUpperBound() > iHigh) iHigh = kroRange.GetUpperBound();
          }
        }
        auto fnInside = [&](int i) { return i >= iLow && i <= iHigh; };
        if (fnInside(static_cast<IntegerValue&>(roValueToValidate).GetValue())) break;
        apoReplacementValue = fnDefaultOfSameKind();
        if (!apoReplacementValue) break;
        auto& roD = static_cast<IntegerValue&>(*apoReplacementValue);
        if (!fnInside(roD.GetValue())) roD.SetValue((iLow <= 0 && 0 <= iHigh) ? 0 : iLow);
        fApply = true;
        break;
      }
      case DM::CAPTYPE_SUPPORTED_VALUES: {
        const auto& kroOptionValue = static_cast<OptionValue&>(roValueToValidate);
        if (kroOptionValue.GetValue().GetAttributeIdType() != AttributeId::AIDTE_VALUE) {
          X_VERIFY_AS((AttributeId::AIDTE_VALUE == kroOptionValue.GetValue().GetAttributeIdType()),
                      "(AttributeId::AIDTE_VALUE == roOptionValue.GetValue().GetAttributeIdType())",
                   u"This OptionValue does NOT contain a ValueId. It contains %s. There's nothing we can do here. %s",
                   roValueToValidate.GetDumpDisplayString(true), kroFeatureIdWithContext.GetDumpDisplayString());
          break;
        }
        const ValueId& kroValue = kroOptionValue.GetValueIdValue();
        // A supported value passes whatever else holds; the kept list
        // answers without a read.
        if (roCapabilities.IsAmongKeptSupportedValues(kroWithout, kroValue.GetValueEnum())) break;
        if (krshpoUserDefinable &&
            krshpoUserDefinable->GetAsSharedFeatureIdIndexedSets().IsFeatureIdInAnySet(kroFeatureToValidate)) {
          if (kroValue.IsDynamicallyGeneratedAttributeId()) break;
          if (IsFreeMediaNameInContext(kroFeatureToValidate.GetFeatureEnum(), kroWithout.GetContextFeatureEnum()))
            break;
        }
        if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) break;
        // A valid value is judged on the stored list; the list is copied out
        // only to pick a replacement.
        const ListOfValuesSettingsReference oSupported = roCapabilities.ViewSupportedValues(kroWithout, nullptr);
        if (oSupported.IsValueIdInList(kroValue)) break;
        std::vector<ValueId> vSupported;
        oSupported.GetVectorOfValues(vSupported);
        auto fnSupported = [&](DM::tagValueEnum eValue) {
          for (const ValueId& kro : vSupported)
            if (kro.GetValueEnum() == eValue) return true;
          return false;
        };
        apoReplacementValue = fnDefaultOfSameKind();
        if (!apoReplacementValue) break;
        auto& roD = static_cast<OptionValue&>(*apoReplacementValue);
        const DM::tagValueEnum eDefault = roD.GetValue().GetAttributeIdType() == AttributeId::AIDTE_VALUE
                                              ? roD.GetValueIdValue().GetValueEnum()
                                              : DM::VAL_UNSPECIFIED;
        if (eDefault == DM::VAL_UNSPECIFIED || !fnSupported(eDefault)) {
          const bool fRequired = roCapabilities.IsRequired(kroWithout, true);
          if (!fRequired) {
            if (eDefault != DM::VAL_UNSPECIFIED) {
              roD.SetValue(OdqUniquePtr<AttributeId>(new ValueId(DM::VAL_UNSPECIFIED)));
              fMaySpecify = false;
            }
          } else if (!vSupported.empty()) {
            roD.SetValue(OdqUniquePtr<AttributeId>(new ValueId(vSupported.front())));
          } else {
            X_ASSERT((fAnyParentUnspecifiedNow),
                     u"A supported and required feature with no supported options has been encountered:\r\n%s\r\n\r\n"
                     u"WithoutQtsyContext: %s\r\n\r\nIt's going to be set to VAL_UNSPECIFIED. Either the feature "
                     u"shouldn't be supported or supported values need to be provided. It's possible that Capability "
                     u"Constraints have removed all of the supported options.",
                     CXString(), CXString());
            roD.SetValue(OdqUniquePtr<AttributeId>(new ValueId(DM::VAL_UNSPECIFIED)));
            fMaySpecify = false;
          }
        }
        fApply = true;
        break;
      }
      case DM::CAPTYPE_SUPPORTED_CHARS:
        break;
      case DM::CAPTYPE_IS_SUPPORTED: {
        bool fCapabilityExists = false;
        X_ASSERT_AS((GetCapabilities().GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(
                         kroFeatureIdWithContextWithoutQtsyContext, &fCapabilityExists) ||
                     !fCapabilityExists),
                    "(GetCapabilities().GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported( "
                    "kroFeatureIdWithContextWithoutQtsyContext, &fCapabilityExists ) || !fCapabilityExists)",
                 u"We're not processing the CAPTYPE_IS_SUPPORTED capability type here, but the capability exists and "
                 u"came back false for %s. Tell Selvo if you see this.",
                 kroWithout.GetDumpDisplayString());
        break;
      }
      case DM::CAPTYPE_SUPPORTED_FEATURES:
        if (kroFeatureToValidate.GetFeatureEnum() == DM::FEAT_PRINT_Jtkf) break;
        [[fallthrough]];
      case DM::CAPTYPE_REQUIRED_FEATURES:
      case DM::CAPTYPE_USER_DEFINABLE:
        X_UNREACHABLE(u"Not expecting to encounter capability types related to ListOfAttributes features when "
                      u"validating non-list attributes, but %s has %s! Talk to Selvo if you see this.",
                      kroFeatureToValidate.GetDumpDisplayString(true), CapabilityId::GetCapTypeDebugDisplayString(eType));
        break;
      case DM::CAPTYPE_FEATURE_STATE:
      case DM::CAPTYPE_OPTION_STATE:
      case DM::CAPTYPE_UNSPECIFIED_STATE:
        X_UNREACHABLE(u"Not expecting to encounter any constraint engine state-related capability types for any "
                      u"features, but %s has %s! Talk to Selvo if you see this.",
                      kroFeatureToValidate.GetDumpDisplayString(true), CapabilityId::GetCapTypeDebugDisplayString(eType));
        break;
      default:
        X_UNREACHABLE(u"Unhandled CapabilityType %ld (0x%lx) for %s! Do we need to add a case for this type in this "
                      u"method? %s",
                      static_cast<LONG>(eType), static_cast<LONG>(eType), kroFeatureToValidate.GetDumpDisplayString(true),
                      CapabilityId::GetCapTypeDebugDisplayString(eType));
        break;
    }
    if (!fApply || !apoReplacementValue) continue;

    // An unspecified value stays unspecified; a specified one of a required
    // feature stays specified when the replacement allows it.
    if (!fSpecifiedAtEntry) apoReplacementValue->SetIsSpecified(false);
    if (fMaySpecify && fSpecifiedAtEntry && !apoReplacementValue->IsSpecified() && !fAnyParentUnspecifiedNow &&
        roCapabilities.IsRequired(kroWithout, true))
      apoReplacementValue->SetIsSpecified(true);  // refused where the value may not be specified
    const bool fReported = !fAnyParentUnspecifiedNow && fSpecifiedAtEntry;
    if (fCorrecting) {
      roValueToValidate.Assign(*apoReplacementValue);
      if (fNotify && fReported) rsetChanged.InsertSetting(kroFeatureIdWithContext);
    }
  }
}
