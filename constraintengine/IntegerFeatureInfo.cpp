#include "IntegerFeatureInfo.h"

#include <algorithm>
#include <climits>

#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "IConstraintEngineMkIIHost.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfIntegerValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;
typedef std::pair<int64_t, int64_t> WideRange;

bool IsType(const AttributeValue* kpoValue, AttributeValue::AttributeValueEnum eType) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == eType;
}

bool IsSpecifiedIntegerValue(const AttributeValue* kpoValue) {
  return IsType(kpoValue, AttributeValue::AVTE_INTEGER) && kpoValue->IsSpecified();
}

bool IsSpecifiedRange(const AttributeValue* kpoValue) {
  return IsType(kpoValue, AttributeValue::AVTE_RANGEOFINTEGER) && kpoValue->IsSpecified();
}

const RangeOfIntegerValue& AsRange(const AttributeValue* kpoValue) { return *static_cast<const RangeOfIntegerValue*>(kpoValue); }

bool IsInside(int64_t iValue, int64_t iLow, int64_t iHigh) { return iLow <= iValue && iValue <= iHigh; }

// A new range keeps its bounds in order.
IntegerFeatureInfo::IntegerRange Ordered(int64_t iLow, int64_t iHigh) {
  if (iLow > iHigh) std::swap(iLow, iHigh);
  return IntegerFeatureInfo::IntegerRange(static_cast<int32_t>(iLow), static_cast<int32_t>(iHigh));
}

const char16_t kszIntegerEntirelyUnsupported[] =
    u"Constraint #%u is attempting to restrict the supported range for feature (%s) to a range that is entirely "
    u"unsupported.\n Developers should contact Dorrin for additional details and help resolving this.";

}  // namespace

IntegerFeatureInfo::IntegerFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : ValueBaseFeatureInfo(INTEGER_FEATURE_INFO, kroSetting, poEngine) {}

IntegerFeatureInfo::~IntegerFeatureInfo() = default;

int32_t IntegerFeatureInfo::IntegerOf(const AttributeValue* kpoValue) {
  if (IsType(kpoValue, AttributeValue::AVTE_INTEGER)) return static_cast<const IntegerValue*>(kpoValue)->GetValue();
  if (IsType(kpoValue, AttributeValue::AVTE_RANGEOFINTEGER)) return AsRange(kpoValue).GetLowerBound();
  return 0;
}

// ---- Cached values ----

int32_t IntegerFeatureInfo::GetCurrentInteger() {
  if (!m_shpiCurrentInteger) m_shpiCurrentInteger = OdqSharedPtr<int32_t>(new int32_t(IntegerOf(GetCurrentValue().get())));
  return *m_shpiCurrentInteger;
}

const IntegerFeatureInfo::VecRangeType& IntegerFeatureInfo::GetSupportedRanges() {
  if (!m_shpvSupportedRanges) {
    m_shpvSupportedRanges = OdqSharedPtr<VecRangeType>(
        new VecRangeType());
    if (IConstraintEngineMkIIHost* poHost = GetHost()) poHost->GetIntegerRanges(GetSettingIdentifier(), *m_shpvSupportedRanges);
  }
  return *m_shpvSupportedRanges;
}

bool IntegerFeatureInfo::IsValueInSupportedRanges(int32_t iValue) {
  const auto& krvRanges = GetSupportedRanges();
  if (krvRanges.empty()) return true;
  return std::any_of(krvRanges.begin(), krvRanges.end(),
                     [iValue](const IntegerRange& kro) { return IsInside(iValue, kro.first, kro.second); });
}

bool IntegerFeatureInfo::IsIntegerValueFixed(int32_t iValue) {
  if (IsFeatureImmutable()) return true;
  const auto& krvRanges = GetSupportedRanges();
  return krvRanges.size() == 1 && krvRanges.front() == IntegerRange(iValue, iValue);
}

void IntegerFeatureInfo::ClearCapabilityStates() {
  m_shpvSupportedRanges = OdqSharedPtr<VecRangeType>();
  ValueBaseFeatureInfo::ClearCapabilityStates();
}

void IntegerFeatureInfo::ClearCurrentValueCache() {
  m_shpiCurrentInteger = OdqSharedPtr<int32_t>();
  ValueBaseFeatureInfo::ClearCurrentValueCache();
}

// ---- Tests of one value ----

bool IntegerFeatureInfo::DoesValuePassConditionTest(int32_t iValue, DM::tagComparisonEnum eComparison, int32_t iTest) {
  switch (eComparison) {
    case DM::EQUAL_TO: return iValue == iTest;
    case DM::NOT_EQUAL_TO: return iValue != iTest;
    case DM::LESS_THAN: return iValue < iTest;
    case DM::GREATER_THAN: return iValue > iTest;
    case DM::LESS_THAN_OR_EQUAL_TO: return iValue <= iTest;
    case DM::GREATER_THAN_OR_EQUAL_TO: return iValue >= iTest;
    default:
      X_UNREACHABLE();
      return true;
  }
}

bool IntegerFeatureInfo::DoesEntryExclude(int32_t iValue, const RestrictionEntry& kroEntry) {
  const AttributeValue* kpoValue = kroEntry.shpoValue.get();
  if (kpoValue == nullptr) return false;
  if (IsType(kpoValue, AttributeValue::AVTE_OPTION)) return kroEntry.eComparison == DM::EQUAL_TO;
  if (IsType(kpoValue, AttributeValue::AVTE_RANGEOFINTEGER)) {
    const bool fInside = IsInside(iValue, AsRange(kpoValue).GetLowerBound(), AsRange(kpoValue).GetUpperBound());
    switch (kroEntry.eComparison) {
      case DM::EQUAL_TO: return !fInside;
      case DM::NOT_EQUAL_TO: return fInside;
      default:
        X_UNREACHABLE();
        return true;
    }
  }
  if (IsType(kpoValue, AttributeValue::AVTE_INTEGER))
    return !DoesValuePassConditionTest(iValue, kroEntry.eComparison, IntegerOf(kpoValue));
  return false;
}

bool IntegerFeatureInfo::IsValueRestricted(int32_t iValue, const RestrictionMap& krmapRestrictions) const {
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryExclude(iValue, kroEntry.second)) return true;
  return false;
}

FeaturePriority IntegerFeatureInfo::GetPriorityOfRestrictingConstraints(const ValuePtr& kshpoValue,
                                                                        const RestrictionMap& krmapRestrictions) {
  const int32_t iValue = IntegerOf(kshpoValue.get());
  ConstraintSet setExcluding;
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryExclude(iValue, kroEntry.second)) setExcluding.insert(kroEntry.first);
  return GetHighestPriorityOfConstraints(setExcluding);
}

bool IntegerFeatureInfo::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, int32_t iValue) const {
  for (const auto& kroEntry : GetPreferences()) {
    const AttributeValue* kpoPreferred = kroEntry.second.shpoValue.get();
    if (kroEntry.first == kpoConstraint || kpoPreferred == nullptr || IsType(kpoPreferred, AttributeValue::AVTE_OPTION))
      continue;
    const DM::tagComparisonEnum eComparison = kroEntry.second.eComparison;
    if (IsType(kpoPreferred, AttributeValue::AVTE_INTEGER)) {
      switch (eComparison) {
        case DM::EQUAL_TO:
        case DM::NOT_EQUAL_TO:
        case DM::LESS_THAN:
        case DM::GREATER_THAN:
        case DM::LESS_THAN_OR_EQUAL_TO:
        case DM::GREATER_THAN_OR_EQUAL_TO:
          if (DoesValuePassConditionTest(iValue, eComparison, IntegerOf(kpoPreferred))) return true;
          break;
        default:
          break;
      }
    } else if (IsType(kpoPreferred, AttributeValue::AVTE_RANGEOFINTEGER)) {
      const bool fInside = IsInside(iValue, AsRange(kpoPreferred).GetLowerBound(), AsRange(kpoPreferred).GetUpperBound());
      if ((eComparison == DM::EQUAL_TO && fInside) || (eComparison == DM::NOT_EQUAL_TO && !fInside)) return true;
    } else {
      X_UNREACHABLE();
    }
  }
  return false;
}

bool IntegerFeatureInfo::IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) {
  return IsValuePreferredByAnotherConstraint(kpoConstraint, GetCurrentInteger());
}

bool IntegerFeatureInfo::IsValueOnlyLightlyRestricted(const ValuePtr& kshpoValue) {
  const int32_t iValue = IntegerOf(kshpoValue.get());
  return !IsValueRestricted(iValue, GetHardRestrictions()) && IsValueRestricted(iValue, GetLightRestrictions());
}

void IntegerFeatureInfo::SetPreviousValueToUnspecified() { SetPreviousValue(OdqSharedPtr<AttributeValue>(new IntegerValue())); }

void IntegerFeatureInfo::ConvertRangeToValue(ValuePtr& rshpoValue) {
  if (IsType(rshpoValue.get(), AttributeValue::AVTE_RANGEOFINTEGER))
    rshpoValue = ValuePtr(new IntegerValue(AsRange(rshpoValue.get()).GetLowerBound()));
}

// ---- Conditions ----

bool IntegerFeatureInfo::IsValueSupported(const ValuePtr& rshpoAttributeValue) {
  const AttributeValue* kpoValue = rshpoAttributeValue.get();
  if (kpoValue == nullptr) return !IsFeatureRequired();
  const auto& krvRanges = GetSupportedRanges();
  if (IsSpecifiedIntegerValue(kpoValue)) {
    const int32_t iValue = IntegerOf(kpoValue);
    return std::any_of(krvRanges.begin(), krvRanges.end(),
                       [iValue](const IntegerRange& kro) { return IsInside(iValue, kro.first, kro.second); });
  }
  if (IsSpecifiedRange(kpoValue)) {
    const RangeOfIntegerValue& kroRange = AsRange(kpoValue);
    return std::any_of(krvRanges.begin(), krvRanges.end(), [&kroRange](const IntegerRange& kro) {
      return !(kroRange.GetUpperBound() < kro.first || kro.second < kroRange.GetLowerBound());
    });
  }
  if (IsType(kpoValue, AttributeValue::AVTE_INTEGER) || IsType(kpoValue, AttributeValue::AVTE_RANGEOFINTEGER))
    return !IsFeatureRequired();
  return IsUnspecifiedMarkerSupported(rshpoAttributeValue);
}

FeatureInfo::ConditionSatisfiedEnum IntegerFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                            const VecValueType& krvValues,
                                                                            const ConditionOptions& kroOptions) {
  const ConditionSatisfiedEnum eBySpecified = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (eBySpecified != CONDITION_DEPENDS_ON_VALUE) return eBySpecified;

  int32_t iJudged = GetCurrentInteger();
  bool fJobLevel = false;
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  if (poJobLevel != nullptr && poJobLevel->GetDerivedClassEnum() == INTEGER_FEATURE_INFO && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE)) {
    iJudged = static_cast<IntegerFeatureInfo*>(poJobLevel)->GetCurrentInteger();
    fJobLevel = true;
  }
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  bool fPasses = false;
  if (IsType(kpoCondition, AttributeValue::AVTE_RANGEOFINTEGER)) {
    const bool fInside = IsInside(iJudged, AsRange(kpoCondition).GetLowerBound(), AsRange(kpoCondition).GetUpperBound());
    switch (eComparison) {
      case DM::EQUAL_TO: fPasses = fInside; break;
      case DM::NOT_EQUAL_TO: fPasses = !fInside; break;
      default:
        X_UNREACHABLE();
        return CONDITION_SATISFIED;
    }
  } else {
    const int64_t iCondition = IntegerOf(kpoCondition);
    switch (eComparison) {
      case DM::EQUAL_TO:
      case DM::NOT_EQUAL_TO:
        fPasses = DoesValuePassConditionTest(iJudged, eComparison, static_cast<int32_t>(iCondition));
        break;
      case DM::LESS_THAN:
      case DM::GREATER_THAN:
      case DM::LESS_THAN_OR_EQUAL_TO:
      case DM::GREATER_THAN_OR_EQUAL_TO:
        // The job-level case is not reported for these.
        if (!DoesValuePassConditionTest(iJudged, eComparison, static_cast<int32_t>(iCondition)))
          return CONDITION_NOT_SATISFIED;
        return IsIntegerValueFixed(iJudged) ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
      case DM::EQUAL_TO_INVERSE_OF:
        X_UNREACHABLE();
        return iJudged == -iCondition ? CONDITION_SATISFIED : CONDITION_NOT_SATISFIED;
      case DM::NOT_EQUAL_TO_INVERSE_OF:
        X_UNREACHABLE();
        return iJudged != -iCondition ? CONDITION_SATISFIED : CONDITION_NOT_SATISFIED;
      default:
        X_UNREACHABLE();
        return CONDITION_SATISFIED;
    }
  }
  if (!fPasses) return CONDITION_NOT_SATISFIED;
  if (fJobLevel) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  return IsIntegerValueFixed(iJudged) ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
}

bool IntegerFeatureInfo::IsConditionSatisfiable(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                const ConditionOptions&) {
  const auto& krvRanges = GetSupportedRanges();
  if (krvRanges.empty()) return true;
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  if (IsType(kpoCondition, AttributeValue::AVTE_OPTION)) {
    switch (eComparison) {
      case DM::EQUAL_TO: return !IsFeatureRequired();
      case DM::NOT_EQUAL_TO: return true;
      default:
        X_UNREACHABLE();
        return false;
    }
  }
  if (IsType(kpoCondition, AttributeValue::AVTE_RANGEOFINTEGER)) {
    switch (eComparison) {
      case DM::NOT_EQUAL_TO: {
        int64_t iLow = AsRange(kpoCondition).GetLowerBound();
        int64_t iHigh = AsRange(kpoCondition).GetUpperBound();
        for (const IntegerRange& kroRange : krvRanges) {
          iLow = std::max<int64_t>(iLow, kroRange.first);
          iHigh = std::min<int64_t>(iHigh, kroRange.second);
          if (iLow > iHigh) return false;
        }
        return true;
      }
      case DM::EQUAL_TO:
        return true;
      default:
        X_UNREACHABLE();
        return false;
    }
  }
  const int32_t iValue = IntegerOf(kpoCondition);
  // The bounds start from the first range, so that a condition no range
  // can meet is never taken for satisfiable.
  int32_t iSmallestLow = krvRanges.front().first;
  int32_t iGreatestHigh = krvRanges.front().second;
  for (const IntegerRange& kroRange : krvRanges) {
    iSmallestLow = std::min(iSmallestLow, kroRange.first);
    iGreatestHigh = std::max(iGreatestHigh, kroRange.second);
  }
  switch (eComparison) {
    case DM::EQUAL_TO:
      return std::any_of(krvRanges.begin(), krvRanges.end(),
                         [iValue](const IntegerRange& kro) { return IsInside(iValue, kro.first, kro.second); });
    case DM::NOT_EQUAL_TO:
      if (!IsFeatureRequired() || !IsValueInSupportedRanges(iValue)) return true;
      return !std::all_of(krvRanges.begin(), krvRanges.end(),
                          [iValue](const IntegerRange& kro) { return kro == IntegerRange(iValue, iValue); });
    case DM::LESS_THAN: return iSmallestLow < iValue;
    case DM::GREATER_THAN: return iGreatestHigh > iValue;
    case DM::LESS_THAN_OR_EQUAL_TO: return iSmallestLow <= iValue;
    case DM::GREATER_THAN_OR_EQUAL_TO: return iGreatestHigh >= iValue;
    default:
      X_UNREACHABLE();
      return true;
  }
}

int32_t IntegerFeatureInfo::DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoConditionValue,
                                                      DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  ValuePtr shpoJudged = kshpoCandidate;
  const auto fnIsUnspecified = [](const AttributeValue* kpo) { return kpo == nullptr || !kpo->IsSpecified(); };
  if (fnIsUnspecified(shpoJudged.get()) && eTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED) {
    FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
    if (poJobLevel != nullptr && poJobLevel->HasCurrentValue()) shpoJudged = ValuePtr::StaticCastFrom(poJobLevel->GetCurrentValue());
  }
  const AttributeValue* kpoJudged = shpoJudged.get();
  const AttributeValue* kpoCondition = kshpoConditionValue.get();
  if (IsSpecifiedIntegerValue(kpoJudged) || IsSpecifiedRange(kpoJudged)) {
    const int32_t iValue = IntegerOf(kpoJudged);
    bool fPasses = false;
    if (IsType(kpoCondition, AttributeValue::AVTE_OPTION)) {
      fPasses = eComparison != DM::EQUAL_TO;
    } else if (IsType(kpoCondition, AttributeValue::AVTE_RANGEOFINTEGER)) {
      const bool fInside = IsInside(iValue, AsRange(kpoCondition).GetLowerBound(), AsRange(kpoCondition).GetUpperBound());
      switch (eComparison) {
        case DM::EQUAL_TO: fPasses = fInside; break;
        case DM::NOT_EQUAL_TO: fPasses = !fInside; break;
        default: X_UNREACHABLE();
      }
    } else {
      fPasses = DoesValuePassConditionTest(iValue, eComparison, IntegerOf(kpoCondition));
    }
    if (!fPasses || !IsValueInSupportedRanges(iValue)) return CANDIDATE_FAILS;
    if (IsValueRestricted(iValue, GetHardRestrictions())) return CANDIDATE_HARD_RESTRICTED;
    if (IsValueRestricted(iValue, GetLightRestrictions())) return CANDIDATE_LIGHT_RESTRICTED;
    return CANDIDATE_FREE;
  }
  // No value: the condition must accept it, by its own terms or by the treatment.
  if (IsFeatureRequired()) return CANDIDATE_FAILS;
  const bool fAcceptsNoValue = IsType(kpoCondition, AttributeValue::AVTE_OPTION) ? eComparison == DM::EQUAL_TO
                                                                                 : eComparison == DM::NOT_EQUAL_TO;
  if (!fAcceptsNoValue && eTreatment != ConditionOptions::OR_VALUE_IS_UNSPECIFIED) return CANDIDATE_FAILS;
  if (!GetHardUnspecifiedRestrictions().empty()) return CANDIDATE_HARD_RESTRICTED;
  if (!GetLightUnspecifiedRestrictions().empty()) return CANDIDATE_LIGHT_RESTRICTED;
  return CANDIDATE_FREE;
}

// ---- The search ----

void IntegerFeatureInfo::ApplyConditionToPossibleValues(DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue,
                                                        ListOfRanges& rlstRanges) {
  const AttributeValue* kpoValue = kshpoValue.get();
  if (!IsSpecifiedIntegerValue(kpoValue) && !IsSpecifiedRange(kpoValue)) {
    // The unspecified marker, or a value without a number.
    switch (eComparison) {
      case DM::EQUAL_TO: rlstRanges.clear(); return;
      case DM::NOT_EQUAL_TO: return;
      default:
        X_UNREACHABLE();
        return;
    }
  }
  if (IsSpecifiedRange(kpoValue)) {
    const int64_t iLow = AsRange(kpoValue).GetLowerBound();
    const int64_t iHigh = AsRange(kpoValue).GetUpperBound();
    if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) {
      X_UNREACHABLE();
      return;
    }
    for (auto it = rlstRanges.begin(); it != rlstRanges.end();) {
      const int64_t iRangeLow = it->first, iRangeHigh = it->second;
      const bool fDisjoint = iRangeHigh < iLow || iHigh < iRangeLow;
      if (eComparison == DM::EQUAL_TO) {
        if (fDisjoint) {
          it = rlstRanges.erase(it);
          continue;
        }
        *it = Ordered(std::max(iRangeLow, iLow), std::min(iRangeHigh, iHigh));
      } else if (!fDisjoint) {
        const bool fBelow = iRangeLow < iLow, fAbove = iRangeHigh > iHigh;
        if (!fBelow && !fAbove) {
          it = rlstRanges.erase(it);
          continue;
        }
        if (fBelow && fAbove) {
          rlstRanges.insert(it, Ordered(iHigh + 1, iRangeHigh));
          *it = Ordered(iRangeLow, iLow - 1);
        } else {
          *it = fBelow ? Ordered(iRangeLow, iLow - 1) : Ordered(iHigh + 1, iRangeHigh);
        }
      }
      ++it;
    }
    return;
  }
  const int64_t iValue = IntegerOf(kpoValue);
  for (auto it = rlstRanges.begin(); it != rlstRanges.end();) {
    const int64_t iRangeLow = it->first, iRangeHigh = it->second;
    bool fRemove = false;
    switch (eComparison) {
      case DM::EQUAL_TO:
        if (IsInside(iValue, iRangeLow, iRangeHigh))
          *it = Ordered(iValue, iValue);
        else
          fRemove = true;
        break;
      case DM::NOT_EQUAL_TO:
        if (!IsInside(iValue, iRangeLow, iRangeHigh)) break;
        if (iRangeLow == iRangeHigh) {
          fRemove = true;
        } else if (iValue == iRangeLow) {
          *it = Ordered(iValue + 1, iRangeHigh);
        } else if (iValue == iRangeHigh) {
          *it = Ordered(iRangeLow, iValue - 1);
        } else {
          *it = Ordered(iRangeLow, iValue - 1);
          rlstRanges.push_front(Ordered(iValue + 1, iRangeHigh));
        }
        break;
      case DM::LESS_THAN:
        if (iRangeLow >= iValue)
          fRemove = true;
        else if (iValue <= iRangeHigh)
          *it = Ordered(iRangeLow, iValue - 1);
        break;
      case DM::GREATER_THAN:
        if (iRangeHigh <= iValue)
          fRemove = true;
        else if (iRangeLow <= iValue)
          *it = Ordered(iValue + 1, iRangeHigh);
        break;
      case DM::LESS_THAN_OR_EQUAL_TO:
        if (iRangeLow > iValue)
          fRemove = true;
        else if (iValue < iRangeHigh)
          *it = Ordered(iRangeLow, iValue);
        break;
      case DM::GREATER_THAN_OR_EQUAL_TO:
        if (iRangeHigh < iValue)
          fRemove = true;
        else if (iRangeLow < iValue)
          *it = Ordered(iValue, iRangeHigh);
        break;
      default:
        break;
    }
    it = fRemove ? rlstRanges.erase(it) : std::next(it);
  }
}

int32_t IntegerFeatureInfo::PickValidValue(const IntegerRange& kroRange) {
  if (kroRange.first > 0) return kroRange.first;
  if (kroRange.second >= 0) return 0;
  return kroRange.first == INT32_MIN ? kroRange.second : kroRange.first;
}

IntegerFeatureInfo::ListOfRanges IntegerFeatureInfo::GetStartingRanges() {
  const auto& krvRanges = GetSupportedRanges();
  if (krvRanges.empty()) return ListOfRanges{IntegerRange(INT32_MIN, INT32_MAX)};
  return ListOfRanges(krvRanges.begin(), krvRanges.end());
}

int32_t IntegerFeatureInfo::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue,
                                                        DM::tagComparisonEnum eComparison, const ConditionOptions&,
                                                        ValuePtr& rshpoFound, bool fAlsoLightRestrictions) {
  ListOfRanges lstRanges = GetStartingRanges();
  for (const auto& kroEntry : GetHardRestrictions())
    ApplyConditionToPossibleValues(kroEntry.second.eComparison, kroEntry.second.shpoValue, lstRanges);
  if (fAlsoLightRestrictions)
    for (const auto& kroEntry : GetLightRestrictions())
      ApplyConditionToPossibleValues(kroEntry.second.eComparison, kroEntry.second.shpoValue, lstRanges);
  ApplyConditionToPossibleValues(eComparison, kshpoConditionValue, lstRanges);
  if (!lstRanges.empty()) {
    rshpoFound = ValuePtr(new IntegerValue(PickValidValue(lstRanges.front())));
    return CANDIDATE_FREE;
  }
  // Can the condition hold at all, against the restrictions?
  lstRanges = GetStartingRanges();
  ApplyConditionToPossibleValues(eComparison, kshpoConditionValue, lstRanges);
  if (lstRanges.empty()) return CANDIDATE_FAILS;
  rshpoFound = ValuePtr(new IntegerValue(PickValidValue(lstRanges.front())));
  return CANDIDATE_HARD_RESTRICTED;
}

void IntegerFeatureInfo::ConsiderRestrictedCandidate(int32_t eClass, const ValuePtr& kshpoConditionValue,
                                                     DM::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                                     const ValuePtr& kshpoCandidate, FeaturePriority& roBestHardPriority,
                                                     ValuePtr& rshpoBestHard, FeaturePriority& roBestLightPriority,
                                                     ValuePtr& rshpoBestLight) {
  if (eClass != CANDIDATE_HARD_RESTRICTED) {
    if (!rshpoBestLight) rshpoBestLight = kshpoCandidate;
    return;
  }
  // Is the value restricted by hard restrictions, or only by light ones?
  ValuePtr shpoCandidate = kshpoCandidate;
  switch (FindValueToSatisfyCondition(kshpoConditionValue, eComparison, kroOptions, shpoCandidate, false)) {
    case CANDIDATE_FREE:
      rshpoBestLight = shpoCandidate;
      roBestLightPriority = GetLightRestrictionPriority(shpoCandidate);
      return;
    case CANDIDATE_HARD_RESTRICTED: {
      const FeaturePriority oPriority = shpoCandidate && shpoCandidate->IsSpecified()
                                            ? GetHardRestrictionPriority(shpoCandidate)
                                            : GetHighestPriorityOfConstraints(GetHardUnspecifiedRestrictions());
      if (!rshpoBestHard || (oPriority.IsInitialized() && roBestHardPriority.IsInitialized() && oPriority < roBestHardPriority)) {
        rshpoBestHard = shpoCandidate;
        roBestHardPriority = oPriority;
      }
      return;
    }
    default:
      return;
  }
}

// ---- Capability constraints ----

void IntegerFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                       const ConditionOptions& kroOptions,
                                                       const ConstraintMkII* kpoConstraint) {
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  RemoveCapabilities(eComparison, krvValues.empty() ? ValuePtr() : krvValues.front(),
                     kroOptions.GetInterpretedTreatmentOfUnspecified(), kpoConstraint);
}

void IntegerFeatureInfo::RemoveCapabilities(DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue, int32_t,
                                            const ConstraintMkII* kpoConstraint) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  const SettingIdentifier& kroSetting = GetSettingIdentifier();
  const uint32_t uiNumber = kpoConstraint->GetConstraintNumber();
  const CXString csSetting = kroSetting.GetDumpDisplayString();
  const auto& krvRanges = GetSupportedRanges();
  int64_t iLow = INT32_MIN, iHigh = INT32_MAX;
  if (krvRanges.size() > 1) {
    X_UNREACHABLE(u"MkII encountered a capabilities constraint involving an integer feature with multiple supported "
                  u"ranges. MkII is not currently able to handle this. Developers please contact Dorrin for assistance.");
  } else if (krvRanges.size() == 1) {
    iLow = krvRanges.front().first;
    iHigh = krvRanges.front().second;
  }
  // Writes the new range, or refuses one that would hold nothing.
  const auto fnNarrowTo = [&](int64_t iNewLow, int64_t iNewHigh) {
    if (iNewLow > iNewHigh) {
      X_ASSERT((false), kszIntegerEntirelyUnsupported, uiNumber, csSetting.GetLpcwstr());
      return;
    }
    poHost->SetSupportedIntegerRange(kroSetting, static_cast<int32_t>(iNewLow), static_cast<int32_t>(iNewHigh));
  };
  const AttributeValue* kpoValue = kshpoValue.get();
  if ((eComparison == DM::EQUAL_TO || eComparison == DM::NOT_EQUAL_TO) && IsUnspecifiedOptionValue(kpoValue)) {
    RemoveOrRequireFeature(eComparison);
    return;
  }
  switch (eComparison) {
    case DM::EQUAL_TO:
      if (IsSpecifiedIntegerValue(kpoValue)) {
        const int64_t iValue = IntegerOf(kpoValue);
        if (IsInside(iValue, iLow, iHigh))
          fnNarrowTo(iValue, iValue);
        else
          X_ASSERT((false), kszIntegerEntirelyUnsupported, uiNumber, csSetting.GetLpcwstr());
      } else if (IsSpecifiedRange(kpoValue)) {
        const int64_t iA = AsRange(kpoValue).GetLowerBound(), iB = AsRange(kpoValue).GetUpperBound();
        if (iA == iLow && iB == iHigh) return;
        if (iHigh > iB)
          fnNarrowTo(std::max(iLow, iA), iB);
        else if (iLow < iA)
          fnNarrowTo(iA, iHigh);
        else
          X_ASSERT((false), kszIntegerEntirelyUnsupported, uiNumber, csSetting.GetLpcwstr());
      } else {
        X_UNREACHABLE();
      }
      return;
    case DM::NOT_EQUAL_TO:
      if (IsSpecifiedIntegerValue(kpoValue)) {
        const int64_t iValue = IntegerOf(kpoValue);
        if (iValue == iLow)
          fnNarrowTo(iLow + 1, iHigh);
        else if (iValue == iHigh)
          fnNarrowTo(iLow, iHigh - 1);
        else if (iLow < iValue && iValue < iHigh)
          X_ASSERT((false),
                   u"Constraint #%u is attempting to restrict the supported range for feature (%s) by breaking it into "
                   u"multiple supported ranges.\nThis is not currently supported by MkII. Developers should contact "
                   u"Dorrin for additional details and help resolving this.",
                   uiNumber, csSetting.GetLpcwstr());
        else
          X_UNREACHABLE();
      } else if (IsSpecifiedRange(kpoValue)) {
        const int64_t iA = AsRange(kpoValue).GetLowerBound(), iB = AsRange(kpoValue).GetUpperBound();
        if (iB < iHigh && iA > iLow) {
          X_ASSERT((false),
                   u"Constraint #%u is attempting to restrict the supported range for feature (%s) by breaking it into "
                   u"multiple supported ranges.\nThis is not currently supported by the system. Developers should "
                   u"contact Dorrin for additional details and help resolving this.",
                   uiNumber, csSetting.GetLpcwstr());
        } else if (iB < iLow || iA > iHigh) {
          // Nothing supported is excluded.
        } else if (iA <= iLow) {
          fnNarrowTo(iB + 1, iHigh);
        } else {
          fnNarrowTo(iLow, iA - 1);
        }
      } else {
        X_UNREACHABLE();
      }
      return;
    default:
      X_ASSERT((false), u"Capability constraints involving <, >, <=, >= operators against Dimension features are not "
                        u"currently supported by MkII Constraint Engine.  Please report this assertion to Dorrin or "
                        u"Brannt for evaluation.");
      return;
  }
}
