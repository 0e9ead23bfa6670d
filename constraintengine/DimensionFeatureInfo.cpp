/*
 * Judges a length setting against constraints and narrows the lengths it may take. Restrictions
 * and preferences are conditions: an operator with a length, a range or an option, where an option
 * stands for an unspecified length. To find a value, FindValueToSatisfyCondition has
 * NarrowForCondition shrink the supported range through ApplyConditionToPossibleValues, and
 * PickValidValue then walks what is left, past the excluded ranges. The current length and the
 * supported range are cached on first use and stay until the two Clear methods drop them.
 * RemoveCapabilities instead writes a narrower range to the host.
 */
#include "DimensionFeatureInfo.h"

#include <cmath>

#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "DimensionValue.h"
#include "IConstraintEngineMkIIHost.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimensionValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

// Preferences and capability changes are judged in millimetres, while the test for lying inside a
// range uses the finer unit.
constexpr Dimension::UnitsEnum kMillimetres = Dimension::UNITS_MMS;
constexpr Dimension::UnitsEnum kMicrometres = Dimension::UNITS_THOUSANDTHS_OF_MMS;

// A null value is of no type, so the three tests below double as null checks.
bool IsOfType(const AttributeValue* kpoValue, AttributeValue::AttributeValueEnum eType) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == eType;
}
bool IsLength(const AttributeValue* kpoValue) { return IsOfType(kpoValue, AttributeValue::AVTE_DIMENSION); }
bool IsRange(const AttributeValue* kpoValue) { return IsOfType(kpoValue, AttributeValue::AVTE_RANGEOFDIMENSION); }
bool IsOption(const AttributeValue* kpoValue) { return IsOfType(kpoValue, AttributeValue::AVTE_OPTION); }
// The cast is unchecked and the pointer is dereferenced, so callers must have passed IsRange
// first.
const RangeOfDimensionValue& RangeOf(const AttributeValue* kpoValue) {
  return *static_cast<const RangeOfDimensionValue*>(kpoValue);
}

// A length or the lower end of a range; 0 inches for anything else.
Dimension LengthOf(const AttributeValue* kpoValue) {
  if (IsLength(kpoValue)) return static_cast<const DimensionValue*>(kpoValue)->GetValue();
  if (IsRange(kpoValue)) return RangeOf(kpoValue).GetLowerBound();
  return Dimension(0.0, Dimension::UNITS_INCHES);
}

// The units in which a condition's value is judged; millimetres for no length.
Dimension::UnitsEnum UnitsOf(const AttributeValue* kpoValue) {
  return IsLength(kpoValue) || IsRange(kpoValue) ? LengthOf(kpoValue).GetUnits() : kMillimetres;
}

// The units set how coarse equality is: two lengths that differ in thousandths of a millimetre can
// still be equivalent in millimetres.
bool Equivalent(const Dimension& kroA, const Dimension& kroB, Dimension::UnitsEnum eUnits) {
  return Dimension::IsEquivalent(kroA, kroB, eUnits, 0, 0.499999);
}

// Converted to the units and rounded half away from zero, plus iSteps units.
Dimension Rounded(const Dimension& kro, Dimension::UnitsEnum eUnits, int iSteps = 0) {
  // The steps are added after rounding, so the result is a whole number of units: 12.6 mm with one
  // step gives 14 mm, not 13.6 mm.
  return Dimension(std::round(kro.GetDoubleValue(eUnits)) + iSteps, eUnits);
}

// Both ends in order, inclusive at thousandths of a millimetre.
bool IsInsideOrdered(const Dimension& kroLength, const Dimension& kroLow, const Dimension& kroHigh) {
  // Equivalence is tried beside the strict comparison so that a length that misses an end by a
  // conversion error still counts as inside.
  return (Equivalent(kroLength, kroLow, kMicrometres) || kroLength > kroLow) &&
         (Equivalent(kroLength, kroHigh, kMicrometres) || kroLength < kroHigh);
}

// Both texts take the constraint number first and the setting's display string second; the calls
// below must pass them in that order.
const char16_t kszEntirelyUnsupported[] =
    u"Constraint #%u is attempting to restrict the supported range for feature (%s) to a range that is entirely "
    u"unsupported.\n Developers should contact Dorrin for additional details and help resolving this.";
const char16_t kszSplit[] =
    u"Constraint #%u is attempting to restrict the supported range for feature (%s) by breaking it into multiple "
    u"supported ranges.\nThis is not currently supported by the system. Developers should contact Dorrin for "
    u"additional details and help resolving this.";

}  // namespace

DimensionFeatureInfo::DimensionFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : ValueBaseFeatureInfo(DIMENSION_FEATURE_INFO, kroSetting, poEngine) {}

DimensionFeatureInfo::~DimensionFeatureInfo() = default;

Dimension DimensionFeatureInfo::GetCurrentDimension() {
  // Reads the current value once and keeps its length. A missing value, or one that is neither a
  // length nor a range, is cached as 0 inches, so callers that must tell this from a real zero
  // have to ask HasCurrentValue.
  if (!m_shpoCurrentDimension) m_shpoCurrentDimension = OdqSharedPtr<Dimension>(new Dimension(LengthOf(GetCurrentValue().get())));
  return *m_shpoCurrentDimension;
}

// Asks the host for the two ends on first use and caches the range after MakeValid. Without a host
// the range is built from two default lengths, and that result is cached as well.
const RangeOfDimension& DimensionFeatureInfo::GetSupportedRange() {
  if (!m_shpoSupportedRange) {
    Dimension oMinimum, oMaximum;
    if (GetHost() != nullptr) GetHost()->GetDimensionRange(GetSettingIdentifier(), oMinimum, oMaximum);
    m_shpoSupportedRange = OdqSharedPtr<RangeOfDimension>(new RangeOfDimension(oMinimum, oMaximum));
    m_shpoSupportedRange->MakeValid();
  }
  return *m_shpoSupportedRange;
}

void DimensionFeatureInfo::ClearCapabilityStates() {
  // Frees the range behind the reference that GetSupportedRange returned, so such a reference must
  // not be used after this call.
  m_shpoSupportedRange = OdqSharedPtr<RangeOfDimension>();
  ValueBaseFeatureInfo::ClearCapabilityStates();
}

void DimensionFeatureInfo::ClearCurrentValueCache() {
  // The cached length is derived from the base's current value, so both have to be dropped
  // together or GetCurrentDimension would go on returning the old length.
  m_shpoCurrentDimension = OdqSharedPtr<Dimension>();
  ValueBaseFeatureInfo::ClearCurrentValueCache();
}

bool DimensionFeatureInfo::Compare(const Dimension& kroLeft, DM::tagComparisonEnum eComparison, const Dimension& kroRight,
                                   Dimension::UnitsEnum eUnits) {
  // Equality is settled first and overrides the strict order. A length slightly below the other
  // yet equivalent in eUnits is therefore not LESS_THAN, but it is LESS_THAN_OR_EQUAL_TO; the six
  // operators thus never contradict one another.
  const bool fEqual = Equivalent(kroLeft, kroRight, eUnits);
  switch (eComparison) {
    case DM::EQUAL_TO: return fEqual;
    case DM::NOT_EQUAL_TO: return !fEqual;
    case DM::LESS_THAN: return !fEqual && kroLeft < kroRight;
    case DM::GREATER_THAN: return !fEqual && kroLeft > kroRight;
    case DM::LESS_THAN_OR_EQUAL_TO: return fEqual || kroLeft < kroRight;
    case DM::GREATER_THAN_OR_EQUAL_TO: return fEqual || kroLeft > kroRight;
    default:
      X_UNREACHABLE();
      return false;
  }
}

// A null or unspecified value is supported exactly when the feature is not required. A length must
// lie inside the supported range with both ends included, and a range needs both of its ends
// inside. Whatever remains, such as an option, is judged as an unspecified marker.
bool DimensionFeatureInfo::IsValueSupported(const ValuePtr& rshpoAttributeValue) {
  const AttributeValue* kpoValue = rshpoAttributeValue.get();
  if (kpoValue == nullptr) return !IsFeatureRequired();
  const RangeOfDimension& kroSupported = GetSupportedRange();
  if (IsLength(kpoValue)) {
    if (!kpoValue->IsSpecified()) return !IsFeatureRequired();
    return IsInsideOrdered(LengthOf(kpoValue), kroSupported.GetLowerBound(), kroSupported.GetUpperBound());
  }
  if (IsRange(kpoValue)) {
    if (!kpoValue->IsSpecified()) return !IsFeatureRequired();
    return kroSupported.IsInRange(RangeOf(kpoValue).GetLowerBound()) && kroSupported.IsInRange(RangeOf(kpoValue).GetUpperBound());
  }
  return IsUnspecifiedMarkerSupported(rshpoAttributeValue);
}

FeatureInfo::ConditionSatisfiedEnum DimensionFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                              const VecValueType& krvValues,
                                                                              const ConditionOptions& kroOptions) {
  // The base first settles what follows from values being specified or not; the lengths are
  // compared only when it reports that the answer depends on them.
  const ConditionSatisfiedEnum eBySpecified = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (eBySpecified != CONDITION_DEPENDS_ON_VALUE) return eBySpecified;
  // Relies on the six ordinary operators being contiguous in the enumeration, and keeps the
  // inverse operators away from Compare, which has no case for them.
  if (eComparison < DM::EQUAL_TO || eComparison > DM::GREATER_THAN_OR_EQUAL_TO) {
    X_UNREACHABLE();
    return CONDITION_SATISFIED;
  }
  DimensionFeatureInfo* poSource = this;
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  // The job-level length stands in only when this feature has no current value of its own, the
  // job-level feature is also a dimension (which the cast below needs), and the special-pages
  // treatment is either absent or asks for the job-level value.
  if (poJobLevel != nullptr && poJobLevel->GetDerivedClassEnum() == DIMENSION_FEATURE_INFO && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE))
    poSource = static_cast<DimensionFeatureInfo*>(poJobLevel);
  const Dimension oCurrent = poSource->GetCurrentDimension();
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  const Dimension oCondition = LengthOf(kpoCondition);
  // The condition's own units decide the precision, so a condition written in coarser units is
  // matched more loosely.
  if (!Compare(oCurrent, eComparison, oCondition, oCondition.GetUnits())) return CONDITION_NOT_SATISFIED;
  // Must precede the next test: a result borrowed from the job level says nothing about whether
  // this feature's own value is fixed.
  if (poSource != this) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  const RangeOfDimension& kroSupported = GetSupportedRange();
  // The answer cannot change when the feature is immutable or when the supported range has shrunk
  // to the current length alone. The ends are compared exactly here, not by equivalence.
  if (IsFeatureImmutable() || (kroSupported.GetLowerBound() == oCurrent && kroSupported.GetUpperBound() == oCurrent))
    return CONDITION_SATISFIED_ALWAYS;
  return CONDITION_SATISFIED;
}

bool DimensionFeatureInfo::IsConditionSatisfiable(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                  const ConditionOptions&) {
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  const RangeOfDimension& kroSupported = GetSupportedRange();
  switch (eComparison) {
    case DM::EQUAL_TO:
      // Equality with an option asks for the feature to be unspecified, which is possible only
      // while it is not required.
      if (IsOption(kpoCondition)) return !IsFeatureRequired();
      return kroSupported.IsInRange(LengthOf(kpoCondition));
    case DM::NOT_EQUAL_TO:
      // Any length differs from an option, and a feature that is not required can be left
      // unspecified to avoid the given length.
      if (IsOption(kpoCondition) || !IsFeatureRequired()) return true;
      if (!kroSupported.IsInRange(LengthOf(kpoCondition))) return true;
      // The length is supported and the feature needs one, so another length must exist. With a
      // supported range of 10 to 10 mm, "not 10 mm" cannot be met; with 10 to 20 mm it can.
      return !Equivalent(kroSupported.GetLowerBound(), kroSupported.GetUpperBound(), kMillimetres);
    case DM::LESS_THAN:
    case DM::GREATER_THAN:
    case DM::LESS_THAN_OR_EQUAL_TO:
    case DM::GREATER_THAN_OR_EQUAL_TO:
      X_UNREACHABLE(u"A condition was encountered using LESS_THAN, GREATER_THAN, LESS_THAN_OR_EQUAL_TO, or "
                    u"GREATER_THAN_OR_EQUAL_TO. These operators are not supported in constraints. Compare against a "
                    u"RangeOfDimension instead.");
      return true;
    case DM::EQUAL_TO_INVERSE_OF:
    case DM::NOT_EQUAL_TO_INVERSE_OF:
      X_UNREACHABLE(u"A condition was encountered using EQUAL_TO_INVERSE_OF or NOT_EQUAL_TO_INVERSE_OF. These operators "
                    u"have not yet been implemented for support in constraints. Contact Dorrin if these are required.");
      return true;
    default:
      X_UNREACHABLE();
      return true;
  }
}

// Each entry is a condition that has to hold, so the length is restricted as soon as it breaks
// one. Entries whose value is null or of another type are passed over, and an empty map restricts
// nothing.
bool DimensionFeatureInfo::IsValueRestricted(const Dimension& kroLength, const RestrictionMap& krmapRestrictions) const {
  for (const auto& kroEntry : krmapRestrictions) {
    const AttributeValue* kpoValue = kroEntry.second.shpoValue.get();
    const DM::tagComparisonEnum eComparison = kroEntry.second.eComparison;
    if (IsOption(kpoValue)) {
      // This entry demands an unspecified feature, which no length can satisfy. With NOT_EQUAL_TO
      // it demands some length, and the one given will do.
      if (eComparison == DM::EQUAL_TO) return true;
    } else if (IsRange(kpoValue)) {
      const bool fInside = RangeOf(kpoValue).GetLowerBound() <= kroLength && RangeOf(kpoValue).GetUpperBound() >= kroLength;
      if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) {
        X_UNREACHABLE();
        return true;
      }
      // Restricted when being inside disagrees with what the operator wants. For a range of 10 to
      // 20 mm, EQUAL_TO restricts 25 mm (outside, but inside is wanted) and NOT_EQUAL_TO restricts
      // 15 mm (inside, but outside is wanted).
      if (fInside != (eComparison == DM::EQUAL_TO)) return true;
    } else if (IsLength(kpoValue)) {
      const Dimension oRecorded = LengthOf(kpoValue);
      if (!Compare(kroLength, eComparison, oRecorded, oRecorded.GetUnits())) return true;
    }
  }
  return false;
}

int32_t DimensionFeatureInfo::ClassifyLength(const Dimension& kroLength) const {
  // Hard restrictions are tested first, so a length that breaks both kinds is reported as hard.
  // IsValueOnlyLightlyRestricted depends on this order.
  if (IsValueRestricted(kroLength, GetHardRestrictions())) return CANDIDATE_HARD_RESTRICTED;
  if (IsValueRestricted(kroLength, GetLightRestrictions())) return CANDIDATE_LIGHT_RESTRICTED;
  return CANDIDATE_FREE;
}

int32_t DimensionFeatureInfo::DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoConditionValue,
                                                        DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  // Null, an option and an unspecified length all count as having no length; LengthOf would
  // otherwise turn them into 0 inches and compare that.
  const auto fnUnspecified = [](const AttributeValue* kpo) { return kpo == nullptr || IsOption(kpo) || !kpo->IsSpecified(); };
  const ValuePtr shpoJudged = GetJudgedCandidate(kshpoCandidate, !fnUnspecified(kshpoCandidate.get()), eTreatment);
  const AttributeValue* kpoCondition = kshpoConditionValue.get();
  const bool fConditionIsOption = IsOption(kpoCondition);
  if (fnUnspecified(shpoJudged.get())) return ClassifyUnspecifiedCandidate(fConditionIsOption, eComparison, eTreatment);
  const Dimension oLength = LengthOf(shpoJudged.get());
  // A candidate with a length cannot equal an option. Under the other operators an option leaves
  // nothing to compare, so the checks on range and restrictions decide.
  if (fConditionIsOption && eComparison == DM::EQUAL_TO) return CANDIDATE_FAILS;
  if (!fConditionIsOption) {
    const Dimension oCondition = LengthOf(kpoCondition);
    if (!Compare(oLength, eComparison, oCondition, oCondition.GetUnits())) return CANDIDATE_FAILS;
  }
  // Meeting the condition is not enough: an unsupported length fails outright, before restrictions
  // are looked at, so a restricted result implies a supported length.
  if (!GetSupportedRange().IsInRange(oLength)) return CANDIDATE_FAILS;
  return ClassifyLength(oLength);
}

// Gathers the constraints whose entries the length breaks and returns the highest priority among
// them. The set may be empty when nothing restricts the length, and it is passed on as it is.
FeaturePriority DimensionFeatureInfo::GetPriorityOfRestrictingConstraints(const ValuePtr& kshpoValue,
                                                                          const RestrictionMap& krmapRestrictions) {
  const Dimension oLength = LengthOf(kshpoValue.get());
  ConstraintSet setRestricting;
  for (const auto& kroEntry : krmapRestrictions) {
    const AttributeValue* kpoValue = kroEntry.second.shpoValue.get();
    const DM::tagComparisonEnum eComparison = kroEntry.second.eComparison;
    bool fRestricts = false;
    if (IsOption(kpoValue)) {
      fRestricts = eComparison == DM::EQUAL_TO;
    } else if (IsRange(kpoValue)) {
      // MakeValid is applied to a copy, which leaves the recorded value untouched and gives
      // IsInsideOrdered the ordered ends it needs.
      RangeOfDimension oRange(RangeOf(kpoValue).GetLowerBound(), RangeOf(kpoValue).GetUpperBound());
      oRange.MakeValid();
      const bool fInside = IsInsideOrdered(oLength, oRange.GetLowerBound(), oRange.GetUpperBound());
      fRestricts = (eComparison == DM::EQUAL_TO && !fInside) || (eComparison == DM::NOT_EQUAL_TO && fInside);
    } else if (IsLength(kpoValue)) {
      const Dimension oRecorded = LengthOf(kpoValue);
      fRestricts = !Compare(oLength, eComparison, oRecorded, oRecorded.GetUnits());
    }
    if (fRestricts) setRestricting.insert(kroEntry.first);
  }
  return GetHighestPriorityOfConstraints(setRestricting);
}

void DimensionFeatureInfo::ConvertRangeToValue(ValuePtr& rshpoValue) {
  // The new length is built from the range before the pointer is replaced, so the range is still
  // alive while it is read. Null and values that are not ranges stay as they are.
  if (IsRange(rshpoValue.get())) rshpoValue = ValuePtr(new DimensionValue(RangeOf(rshpoValue.get()).GetLowerBound()));
}

// One matching preference is enough. The given constraint's own entries are skipped, and so are
// preferences without a value or with an option, since those say nothing about a particular
// length.
bool DimensionFeatureInfo::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint,
                                                               const Dimension& kroLength) const {
  for (const auto& kroEntry : GetPreferences()) {
    const AttributeValue* kpoPreferred = kroEntry.second.shpoValue.get();
    if (kroEntry.first == kpoConstraint || kpoPreferred == nullptr || IsOption(kpoPreferred)) continue;
    const DM::tagComparisonEnum eComparison = kroEntry.second.eComparison;
    if (IsLength(kpoPreferred)) {
      // The operator is checked before the call because Compare accepts just these six; a
      // preference with another operator is ignored. Millimetres are used here whatever units the
      // preferred length has.
      if (eComparison >= DM::EQUAL_TO && eComparison <= DM::GREATER_THAN_OR_EQUAL_TO &&
          Compare(kroLength, eComparison, LengthOf(kpoPreferred), kMillimetres))
        return true;
    } else if (IsRange(kpoPreferred)) {
      const Dimension oLow = RangeOf(kpoPreferred).GetLowerBound(), oHigh = RangeOf(kpoPreferred).GetUpperBound();
      // Both ends belong to the range, with equality judged in millimetres.
      const bool fInside = (kroLength < oHigh || Equivalent(kroLength, oHigh, kMillimetres)) &&
                           (kroLength > oLow || Equivalent(kroLength, oLow, kMillimetres));
      if ((eComparison == DM::EQUAL_TO && fInside) || (eComparison == DM::NOT_EQUAL_TO && !fInside)) return true;
    } else {
      X_UNREACHABLE();
    }
  }
  return false;
}

bool DimensionFeatureInfo::IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) {
  return IsValuePreferredByAnotherConstraint(kpoConstraint, GetCurrentDimension());
}

bool DimensionFeatureInfo::IsValueOnlyLightlyRestricted(const ValuePtr& kshpoValue) {
  return ClassifyLength(LengthOf(kshpoValue.get())) == CANDIDATE_LIGHT_RESTRICTED;
}

void DimensionFeatureInfo::SetPreviousValueToUnspecified() {
  // Stores a default-built DimensionValue rather than a null pointer, so the previous value keeps
  // its type.
  SetPreviousValue(OdqSharedPtr<AttributeValue>(new DimensionValue()));
}

// Shrinks the possible lengths from roLower to roUpper by one condition, or appends to rvExcluded
// what cannot be expressed by moving an end. False means the condition leaves no length. The
// excluded list may already have grown by then, so callers should discard all three outputs.
bool DimensionFeatureInfo::ApplyConditionToPossibleValues(DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue,
                                                          Dimension& roLower, Dimension& roUpper,
                                                          VecExcludedRangesType& rvExcluded) const {
  const AttributeValue* kpoValue = kshpoValue.get();
  if (kpoValue == nullptr || IsOption(kpoValue) || !kpoValue->IsSpecified()) {
    // No length equals the unspecified marker, so EQUAL_TO leaves nothing, while NOT_EQUAL_TO is
    // met by every length and narrows nothing.
    if (eComparison == DM::EQUAL_TO) return false;
    if (eComparison == DM::NOT_EQUAL_TO) return true;
    X_UNREACHABLE();
    return false;
  }
  if (IsRange(kpoValue)) {
    RangeOfDimension oRange(RangeOf(kpoValue).GetLowerBound(), RangeOf(kpoValue).GetUpperBound());
    oRange.MakeValid();
    RangeOfDimension oPossible(roLower, roUpper);
    oPossible.MakeValid();
    const bool fOverlap = oRange.Compare(oPossible) != DM::RANGE_COMPARE_NO_OVERLAP;
    switch (eComparison) {
      case DM::EQUAL_TO: {
        // Keeps the common part: possible lengths of 10 to 20 mm with a condition of 15 to 30 mm
        // become 15 to 20 mm.
        if (!fOverlap) return false;
        const RangeOfDimension oBoth = oRange.Intersect(oPossible);
        roLower = oBoth.GetLowerBound();
        roUpper = oBoth.GetUpperBound();
        return true;
      }
      case DM::NOT_EQUAL_TO:
        if (!fOverlap) return true;
        // Each range is judged alone. With 10 to 20 mm possible, excluding 5 to 15 mm and then 14
        // to 25 mm succeeds both times although together they cover everything; PickValidValue is
        // what discovers that.
        rvExcluded.push_back(oRange);
        // Feasible while some possible length lies outside the excluded range.
        return oPossible.Compare(oRange) != DM::RANGE_COMPARE_INSIDE && oPossible.Compare(oRange) != DM::RANGE_COMPARE_EQUAL;
      default:
        X_UNREACHABLE();
        return false;
    }
  }
  if (!IsLength(kpoValue)) {
    X_UNREACHABLE();
    return false;
  }
  const Dimension oValue = LengthOf(kpoValue);
  const Dimension::UnitsEnum eUnits = oValue.GetUnits();
  // Every comparison for a plain length uses that length's units, the same units in which the ends
  // are moved below.
  const auto fnCmp = [eUnits](const Dimension& kroA, DM::tagComparisonEnum e, const Dimension& kroB) {
    return Compare(kroA, e, kroB, eUnits);
  };
  switch (eComparison) {
    case DM::EQUAL_TO:
      if (!fnCmp(oValue, DM::GREATER_THAN_OR_EQUAL_TO, roLower) || !fnCmp(oValue, DM::LESS_THAN_OR_EQUAL_TO, roUpper))
        return false;
      // Both ends collapse onto the condition's own length, so an end that was merely equivalent
      // to it is replaced by the exact figure.
      roLower = roUpper = oValue;
      return true;
    case DM::NOT_EQUAL_TO:
      // A length outside the possible ones needs no exclusion. One within them is recorded as a
      // range whose two ends coincide, even when it lies at an end.
      if (!fnCmp(oValue, DM::GREATER_THAN_OR_EQUAL_TO, roLower) || !fnCmp(oValue, DM::LESS_THAN_OR_EQUAL_TO, roUpper))
        return true;
      rvExcluded.push_back(RangeOfDimension(oValue, oValue));
      break;
    case DM::LESS_THAN:
      if (!fnCmp(roLower, DM::LESS_THAN, oValue)) return false;
      // The strict operators step one whole unit away from the length: with 10 to 20 mm possible,
      // "less than 15 mm" sets the upper end to 14 mm. An upper end already below the length
      // stays.
      if (fnCmp(roUpper, DM::GREATER_THAN_OR_EQUAL_TO, oValue)) roUpper = Rounded(oValue, eUnits, -1);
      break;
    case DM::GREATER_THAN:
      if (!fnCmp(roUpper, DM::GREATER_THAN, oValue)) return false;
      // The mirror case: "greater than 15 mm" raises the lower end from 10 to 16 mm.
      if (fnCmp(roLower, DM::LESS_THAN_OR_EQUAL_TO, oValue)) roLower = Rounded(oValue, eUnits, 1);
      break;
    case DM::LESS_THAN_OR_EQUAL_TO:
      if (!fnCmp(roLower, DM::LESS_THAN_OR_EQUAL_TO, oValue)) return false;
      // The length itself is allowed here, so the end moves onto it without rounding or a step.
      if (fnCmp(roUpper, DM::GREATER_THAN, oValue)) roUpper = oValue;
      break;
    case DM::GREATER_THAN_OR_EQUAL_TO:
      if (!fnCmp(roUpper, DM::GREATER_THAN_OR_EQUAL_TO, oValue)) return false;
      if (fnCmp(roLower, DM::LESS_THAN, oValue)) roLower = oValue;
      break;
    default:
      X_UNREACHABLE();
      return false;
  }
  // Nothing is left when only the excluded length itself was possible.
  return !(fnCmp(oValue, DM::EQUAL_TO, roLower) && fnCmp(oValue, DM::EQUAL_TO, roUpper) &&
           eComparison == DM::NOT_EQUAL_TO);
}

// Returns the lowest possible length outside all excluded ranges, or null when there is none. The
// first candidate is the exact lower end; later ones are whole numbers of the condition's units.
OdqSharedPtr<DimensionValue> DimensionFeatureInfo::PickValidValue(const Dimension& kroLower, const Dimension& kroUpper,
                                                                  const VecExcludedRangesType& krvExcluded,
                                                                  const ValuePtr& kshpoConditionValue) const {
  const Dimension::UnitsEnum eUnits = UnitsOf(kshpoConditionValue.get());
  Dimension oCandidate = kroLower;
  while (!(oCandidate > kroUpper)) {
    const RangeOfDimension* kpoHolding = nullptr;
    for (const RangeOfDimension& kroExcluded : krvExcluded)
      if (IsInsideOrdered(oCandidate, kroExcluded.GetLowerBound(), kroExcluded.GetUpperBound())) {
        // The first range that holds the candidate is enough; if the next candidate falls into
        // another one, the following pass deals with it.
        kpoHolding = &kroExcluded;
        break;
      }
    if (kpoHolding == nullptr) return OdqSharedPtr<DimensionValue>(new DimensionValue(oCandidate));
    // The whole units from here to the end of the excluded range all lie in it: pass them in one step.
    Dimension oNext = Rounded(oCandidate, eUnits, 1);
    // For example, from 10 mm with 8 to 12.5 mm excluded, one step gives 11 mm and the end gives
    // 12 + 1 = 13 mm, so 13 mm is tried next. The loop below goes on stepping while the new length
    // still counts as inside, which can happen when it is equivalent to the upper end.
    const Dimension oPastEnd(std::floor(kpoHolding->GetUpperBound().GetDoubleValue(eUnits)) + 1, eUnits);
    if (oPastEnd > oNext) oNext = oPastEnd;
    while (IsInsideOrdered(oNext, kpoHolding->GetLowerBound(), kpoHolding->GetUpperBound())) oNext = Rounded(oNext, eUnits, 1);
    // Rounding lowers a length by at most half a unit and a whole unit is added, so each candidate
    // exceeds the last and the walk ends.
    oCandidate = oNext;
  }
  X_UNREACHABLE();
  return OdqSharedPtr<DimensionValue>();
}

bool DimensionFeatureInfo::NarrowForCondition(DM::tagComparisonEnum eComparison, const ValuePtr& kshpoConditionValue,
                                              bool fWithEntries, bool fIncludeLight, Dimension& roLower,
                                              Dimension& roUpper, VecExcludedRangesType& rvExcluded) {
  // The outputs are reset on every call, so nothing from an earlier, failed narrowing is carried
  // over.
  roLower = GetSupportedRange().GetLowerBound();
  roUpper = GetSupportedRange().GetUpperBound();
  rvExcluded.clear();
  // Without entries the condition is weighed against the supported range alone. Light restrictions
  // take part only when both flags are set.
  if (fWithEntries) {
    for (const auto& kroEntry : GetHardRestrictions())
      if (!ApplyConditionToPossibleValues(kroEntry.second.eComparison, kroEntry.second.shpoValue, roLower, roUpper, rvExcluded))
        return false;
    if (fIncludeLight)
      for (const auto& kroEntry : GetLightRestrictions())
        if (!ApplyConditionToPossibleValues(kroEntry.second.eComparison, kroEntry.second.shpoValue, roLower, roUpper,
                                            rvExcluded))
          return false;
  }
  // True does not promise that a length is left, as earlier exclusions are not checked again. If a
  // restriction excludes 15 mm and the condition is "equal to 15 mm", both ends become 15 mm and
  // this succeeds, yet the one possible length is excluded.
  return ApplyConditionToPossibleValues(eComparison, kshpoConditionValue, roLower, roUpper, rvExcluded);
}

int32_t DimensionFeatureInfo::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue,
                                                          DM::tagComparisonEnum eComparison, const ConditionOptions&,
                                                          ValuePtr& rshpoFound, bool fIncludeLight) {
  Dimension oLower, oUpper;
  VecExcludedRangesType vExcluded;
  // The first pass honours the restrictions. The second drops them and looks for any supported
  // length that meets the condition, so its result is one that could not be had without setting
  // restrictions aside.
  for (const bool fWithEntries : {true, false}) {
    if (!NarrowForCondition(eComparison, kshpoConditionValue, fWithEntries, fIncludeLight, oLower, oUpper, vExcluded))
      continue;
    // No length left to pick: nothing was found here, whatever the narrowing said.
    const OdqSharedPtr<DimensionValue> shpoPicked = PickValidValue(oLower, oUpper, vExcluded, kshpoConditionValue);
    if (!shpoPicked) continue;
    rshpoFound = ValuePtr::StaticCastFrom(shpoPicked);
    // Free means free of the restrictions that were applied: with fIncludeLight false, the length
    // found may still break a light one.
    return fWithEntries ? CANDIDATE_FREE : CANDIDATE_HARD_RESTRICTED;
  }
  // rshpoFound is left untouched in this case, so the caller still holds whatever it passed in.
  return CANDIDATE_FAILS;
}

void DimensionFeatureInfo::ConsiderRestrictedCandidate(int32_t eClass, const ValuePtr& kshpoConditionValue,
                                                       DM::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                                       const ValuePtr& kshpoCandidate, FeaturePriority& roBestHardPriority,
                                                       ValuePtr& rshpoBestHard, FeaturePriority&, ValuePtr& rshpoBestLight) {
  // Looks for a better value in place of a hard-restricted candidate; candidates of other classes
  // need no replacement here.
  if (eClass != CANDIDATE_HARD_RESTRICTED) return;
  ValuePtr shpoCandidate = kshpoCandidate;
  // Light restrictions are left out of the search on purpose of the classes below: a free result
  // breaks no hard restriction and is therefore filed as the light choice.
  switch (FindValueToSatisfyCondition(kshpoConditionValue, eComparison, kroOptions, shpoCandidate, false)) {
    case CANDIDATE_FREE:
      // The first such value is kept; later ones do not replace it.
      if (!rshpoBestLight) rshpoBestLight = shpoCandidate;
      return;
    case CANDIDATE_HARD_RESTRICTED: {
      const FeaturePriority oPriority = shpoCandidate && shpoCandidate->IsSpecified()
                                            ? GetHardRestrictionPriority(shpoCandidate)
                                            : GetHighestPriorityOfConstraints(GetHardUnspecifiedRestrictions());
      // The first value found is taken even if its priority is uninitialized. After that, a value
      // wins only with an initialized priority that compares less than the best so far, so on a
      // tie the earlier one stays.
      if (!roBestHardPriority.IsInitialized() || (oPriority.IsInitialized() && oPriority < roBestHardPriority)) {
        roBestHardPriority = oPriority;
        rshpoBestHard = shpoCandidate;
      }
      return;
    }
    default:
      return;
  }
}

void DimensionFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                         const ConditionOptions&, const ConstraintMkII* kpoConstraint) {
  // Constraints that do not explicitly allow capability removal leave the supported range alone.
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  RemoveCapabilities(eComparison, krvValues, kpoConstraint);
}

void DimensionFeatureInfo::RemoveCapabilities(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConstraintMkII* kpoConstraint) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  const uint32_t uiNumber = kpoConstraint->GetConstraintNumber();
  const CXString csSetting = GetSettingIdentifier().GetDumpDisplayString();
  Dimension oLow, oHigh;
  // Starts from the range the host reports now, not from the cached one, so successive constraints
  // narrow each other's results.
  poHost->GetDimensionRange(GetSettingIdentifier(), oLow, oHigh);
  const auto fnCmp = [](const Dimension& kroA, DM::tagComparisonEnum e, const Dimension& kroB) {
    return Compare(kroA, e, kroB, kMillimetres);
  };
  // Captures by reference, so it writes oLow and oHigh as they stand when it is called; the ends
  // must be moved first.
  const auto fnWrite = [&]() { poHost->AddDimensionRangeCapability(GetSettingIdentifier(), RangeOfDimension(oLow, oHigh)); };
  const AttributeValue* kpoValue = krvValues.empty() ? nullptr : krvValues.front().get();
  if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) {
    X_ASSERT((false), u"Capability constraints involving <, >, <=, >= operators against Dimension features are not "
                      u"currently supported by MkII Constraint Engine.  Please report this assertion to Dorrin or Brannt "
                      u"for evaluation.");
    return;
  }
  // An option concerns whether the feature may be unspecified, so it changes no range.
  if (IsOption(kpoValue)) {
    if (IsUnspecifiedOptionValue(kpoValue))
      RemoveOrRequireFeature(eComparison);
    else
      X_UNREACHABLE();
    return;
  }
  if (IsLength(kpoValue)) {
    const Dimension oValue = LengthOf(kpoValue);
    if (eComparison == DM::EQUAL_TO) {
      // A supported length reduces the range to that single length; otherwise the range stays as
      // it was and the conflict is reported.
      if (fnCmp(oValue, DM::GREATER_THAN_OR_EQUAL_TO, oLow) && fnCmp(oValue, DM::LESS_THAN_OR_EQUAL_TO, oHigh)) {
        oLow = oHigh = oValue;
        fnWrite();
      } else {
        X_ASSERT((false), kszEntirelyUnsupported, uiNumber, csSetting.GetLpcwstr());
      }
      return;
    }
    // Removing a length strictly between the ends would leave two ranges, and the host is given
    // one. It is refused and nothing is written.
    if (fnCmp(oValue, DM::LESS_THAN, oHigh) && fnCmp(oValue, DM::GREATER_THAN, oLow)) {
      X_ASSERT((false), kszSplit, uiNumber, csSetting.GetLpcwstr());
      return;
    }
    // Has to come before the tests of single ends: with 10 to 10 mm supported, removing 10 mm
    // would otherwise write a range of 11 to 10 mm.
    if (fnCmp(oValue, DM::EQUAL_TO, oLow) && fnCmp(oValue, DM::EQUAL_TO, oHigh)) {
      // Nothing would be left: the feature cannot be supported at all.
      X_ASSERT((false), kszEntirelyUnsupported, uiNumber, csSetting.GetLpcwstr());
      return;
    }
    if (fnCmp(oValue, DM::EQUAL_TO, oLow))
      oLow = Rounded(oLow, kMillimetres, 1);
    else if (fnCmp(oValue, DM::EQUAL_TO, oHigh))
      oHigh = Rounded(oHigh, kMillimetres, -1);
    else {
      X_UNREACHABLE();
      return;
    }
    // One end has moved by a whole millimetre: from 10 to 20 mm, removing 10 mm leaves 11 to 20 mm
    // and removing 20 mm leaves 10 to 19 mm.
    fnWrite();
    return;
  }
  if (!IsRange(kpoValue)) {
    X_UNREACHABLE();
    return;
  }
  const Dimension oRangeLow = RangeOf(kpoValue).GetLowerBound(), oRangeHigh = RangeOf(kpoValue).GetUpperBound();
  if (eComparison == DM::EQUAL_TO) {
    // The supported range already matches to the millimetre, so the host is not written to.
    if (Equivalent(oRangeLow, oLow, kMillimetres) && Equivalent(oRangeHigh, oHigh, kMillimetres)) return;
    if (oRangeHigh < oLow || oRangeLow > oHigh) {
      X_ASSERT((false), kszEntirelyUnsupported, uiNumber, csSetting.GetLpcwstr());
      return;
    }
    bool fMoved = false;
    // Each end moves inward only. With 10 to 20 mm supported, a constraint to 5 to 15 mm keeps 10
    // mm as the lower end and lowers the upper one to 15 mm.
    if (oLow < oRangeLow) {
      oLow = oRangeLow;
      fMoved = true;
    }
    if (oHigh > oRangeHigh) {
      oHigh = oRangeHigh;
      fMoved = true;
    }
    if (fMoved) fnWrite();
    return;
  }
  // From here on the range is to be removed. Each flag tells that it reaches at least as far as
  // that end of the supported range, equality in millimetres included.
  const bool fCoversLow = !fnCmp(oRangeLow, DM::GREATER_THAN, oLow);
  const bool fCoversHigh = !fnCmp(oRangeHigh, DM::LESS_THAN, oHigh);
  // The order of these branches matters. With 10 to 20 mm supported, removing 2 to 5 mm also sets
  // fCoversLow, and without the earlier test for lying wholly outside, the lower end would be
  // written as 6 mm.
  if (fnCmp(oRangeHigh, DM::LESS_THAN, oHigh) && fnCmp(oRangeLow, DM::GREATER_THAN, oLow)) {
    X_ASSERT((false), kszSplit, uiNumber, csSetting.GetLpcwstr());
  } else if (fnCmp(oRangeHigh, DM::LESS_THAN, oLow) || fnCmp(oRangeLow, DM::GREATER_THAN, oHigh)) {
    // Wholly outside: nothing supported is removed.
  } else if (fCoversLow && fCoversHigh) {
    X_ASSERT((false), kszEntirelyUnsupported, uiNumber, csSetting.GetLpcwstr());
  } else if (fCoversLow) {
    // Removing 5 to 14 mm from 10 to 20 mm leaves 15 to 20 mm: the new end lies one whole
    // millimetre past the removed range.
    oLow = Rounded(oRangeHigh, kMillimetres, 1);
    fnWrite();
  } else {
    // What remains is a range that covers the upper end alone: removing 16 to 25 mm from 10 to 20
    // mm leaves 10 to 15 mm.
    oHigh = Rounded(oRangeLow, kMillimetres, -1);
    fnWrite();
  }
}
