/*
 * Implements features whose values can be tested only for equality, as one template instantiated
 * for booleans, byte strings and date-times. A candidate is tested against the condition first,
 * then against the hard and the light restrictions, all through the same comparison. Values arrive
 * as the general base type, so the type tag is checked before each static cast. An option value
 * can stand in for a value of the kind and marks the unspecified case. The current value is cached
 * and must be cleared when it changes.
 */
#include "EqualityValueFeatureInfo.h"

#include <vector>

#include "BooleanFeatureInfo.h"
#include "BooleanValue.h"
#include "BytesFeatureInfo.h"
#include "BytesValue.h"
#include "ConditionOptions.h"
#include "DateTimeFeatureInfo.h"
#include "DateTimeValue.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

// Null counts as no option value, so callers need no null test of their own.
bool IsOptionValue(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}

// What a value of the kind holds, as the value class gives it out (a
// reference to a byte string, a bool by value).
template <class TValue>
decltype(auto) ValueOf(const AttributeValue* kpoValue) {
  // The cast is unchecked: the caller must have established the kind first, normally with
  // IsOfKind.
  return static_cast<const TValue*>(kpoValue)->GetValue();
}

}  // namespace

template <class TValue, class T>
EqualityValueFeatureInfo<TValue, T>::EqualityValueFeatureInfo(DerivedClassEnum eDerivedClass,
                                                              const SettingIdentifier& kroSetting,
                                                              IConstraintsIntegratorMkII* poEngine)
    : SimpleValueBaseFeatureInfo(eDerivedClass, kroSetting, poEngine) {}

template <class TValue, class T>
EqualityValueFeatureInfo<TValue, T>::~EqualityValueFeatureInfo() = default;

// This test is what makes the static casts to TValue valid; null fails it.
template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::IsOfKind(const AttributeValue* kpoValue) const {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == GetValueType();
}

// Null, an option value and a value of another kind all become T(). For a boolean feature that is
// false, so callers of this method cannot tell unspecified from false.
template <class TValue, class T>
T EqualityValueFeatureInfo<TValue, T>::ValueOrDefault(const AttributeValue* kpoValue) const {
  return IsOfKind(kpoValue) ? ValueOf<TValue>(kpoValue) : T();
}

// A null cache pointer means not read yet. The default is cached like a real value, so a feature
// without a current value is also looked up only once.
template <class TValue, class T>
T EqualityValueFeatureInfo<TValue, T>::GetCurrentValueOfKind() {
  if (!m_shpoCurrentValue) m_shpoCurrentValue = OdqSharedPtr<T>(new T(ValueOrDefault(GetCurrentValue().get())));
  return *m_shpoCurrentValue;
}

// Must run whenever the current value changes, or GetCurrentValueOfKind goes on returning the old
// one.
template <class TValue, class T>
void EqualityValueFeatureInfo<TValue, T>::ClearCurrentValueCache() {
  m_shpoCurrentValue = OdqSharedPtr<T>();
  SimpleValueBaseFeatureInfo::ClearCurrentValueCache();
}

// Inequality is derived from ==, so T needs no other operator. The default branch counts as
// passed, which means that DoesEntryRestrict finds no restriction for such a comparison.
template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::DoesValuePassConditionTest(const T& kroValue,
                                                                     DM::tagComparisonEnum eComparison,
                                                                     const T& kroConditionValue) {
  switch (eComparison) {
    case DM::EQUAL_TO: return kroValue == kroConditionValue;
    case DM::NOT_EQUAL_TO: return !(kroValue == kroConditionValue);
    default: X_UNREACHABLE(); return true;
  }
}

// An entry holds the condition a value must meet, so a value is restricted when it fails the test.
// With an entry EQUAL_TO true, false is restricted and true is not. An entry EQUAL_TO the
// unspecified marker restricts any value passed in, NOT_EQUAL_TO the marker restricts none, and an
// entry of another kind is ignored.
template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::DoesEntryRestrict(const T& kroValue, const RestrictionEntry& kroEntry) const {
  const AttributeValue* kpoValue = kroEntry.shpoValue.get();
  if (IsUnspecifiedOptionValue(kpoValue)) return kroEntry.eComparison == DM::EQUAL_TO;
  return IsOfKind(kpoValue) && !DoesValuePassConditionTest(kroValue, kroEntry.eComparison, ValueOf<TValue>(kpoValue));
}

template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::IsValueRestricted(const T& kroValue,
                                                            const RestrictionMap& krmapRestrictions) const {
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(kroValue, kroEntry.second)) return true;
  return false;
}

// The return value says whether the condition could be judged at all; the judgement itself is in
// reAnswer. When false is returned, reAnswer still holds CONDITION_DEPENDS_ON_VALUE and must not
// be taken as a result.
template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::IsWellFormedConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                         const VecValueType& krvValues,
                                                                         const ConditionOptions& kroOptions,
                                                                         ConditionSatisfiedEnum& reAnswer) {
  reAnswer = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (reAnswer != CONDITION_DEPENDS_ON_VALUE) return true;
  // A missing condition value is accepted here and is later compared as T().
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  // Only a value of the kind is compared; an option other than the marker is none.
  if ((eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) ||
      (kpoCondition != nullptr && !IsOfKind(kpoCondition)))
    return false;
  EqualityValueFeatureInfo* poSource = this;
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  // The job level value stands in only when this feature has no current value and the special
  // pages treatment is unset or asks for it. The class check is also what permits the static cast
  // that follows.
  if (poJobLevel != nullptr && poJobLevel->GetDerivedClassEnum() == GetDerivedClassEnum() && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE))
    poSource = static_cast<EqualityValueFeatureInfo*>(poJobLevel);
  const bool fEqual = poSource->GetCurrentValueOfKind() == ValueOrDefault(kpoCondition);
  // Satisfied means that both sides agree. For NOT_EQUAL_TO with different values, fEqual is false
  // and the right side is false, so the condition holds; with equal values it is true against
  // false, and it fails.
  if (fEqual != (eComparison == DM::EQUAL_TO))
    reAnswer = CONDITION_NOT_SATISFIED;
  else if (poSource != this)
    reAnswer = CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  else
    reAnswer = IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
  return true;
}

template <class TValue, class T>
int32_t EqualityValueFeatureInfo<TValue, T>::DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate,
                                                                       const ValuePtr& kshpoConditionValue,
                                                                       DM::tagComparisonEnum eComparison,
                                                                       int32_t eTreatment) {
  const auto fnSpecified = [this](const AttributeValue* kpo) { return IsOfKind(kpo) && kpo->IsSpecified(); };
  // The judged value need not be the candidate passed in, so its kind is tested again below before
  // it is read.
  const ValuePtr shpoJudged = GetJudgedCandidate(kshpoCandidate, fnSpecified(kshpoCandidate.get()), eTreatment);
  const AttributeValue* kpoCondition = kshpoConditionValue.get();
  const bool fConditionIsOption = IsOptionValue(kpoCondition);
  // A condition value that is null or of a foreign kind fails every candidate. Past this line, a
  // value that is no option is known to be of the kind, which the cast in the comparison relies
  // on.
  if (!fConditionIsOption && !IsOfKind(kpoCondition)) return CANDIDATE_FAILS;
  if (fnSpecified(shpoJudged.get())) {
    // For a boolean the reference extends the life of a temporary; for a byte string it points
    // into the judged value, so shpoJudged must stay alive while it is used.
    const T& kroValue = ValueOf<TValue>(shpoJudged.get());
    // A specified value never equals an option value, so EQUAL_TO fails and any other comparison
    // passes.
    const bool fPasses = fConditionIsOption
                             ? eComparison != DM::EQUAL_TO
                             : DoesValuePassConditionTest(kroValue, eComparison, ValueOf<TValue>(kpoCondition));
    if (!fPasses) return CANDIDATE_FAILS;
    // Hard restrictions are tested first, so a value under both sorts is reported as
    // hard-restricted.
    if (IsValueRestricted(kroValue, GetHardRestrictions())) return CANDIDATE_HARD_RESTRICTED;
    if (IsValueRestricted(kroValue, GetLightRestrictions())) return CANDIDATE_LIGHT_RESTRICTED;
    return CANDIDATE_FREE;
  }
  return ClassifyUnspecifiedCandidate(fConditionIsOption, eComparison, eTreatment);
}

// Unlike IsValueRestricted, this does not stop at the first restricting entry, since the highest
// priority can belong to a later one.
template <class TValue, class T>
FeaturePriority EqualityValueFeatureInfo<TValue, T>::GetPriorityOfRestrictingConstraints(
    const ValuePtr& kshpoValue, const RestrictionMap& krmapRestrictions) {
  const T oValue = ValueOrDefault(kshpoValue.get());
  ConstraintSet setRestricting;
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(oValue, kroEntry.second)) setRestricting.insert(kroEntry.first);
  return GetHighestPriorityOfConstraints(setRestricting);
}

template <class TValue, class T>
int32_t EqualityValueFeatureInfo<TValue, T>::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue,
                                                                         DM::tagComparisonEnum eComparison,
                                                                         const ConditionOptions& kroOptions,
                                                                         ValuePtr& rshpoFound, bool) {
  // The unspecified marker is listed first, then the default value if the feature tries one, then
  // the values from light restrictions. The unnamed last parameter has no influence on the list.
  std::vector<ValuePtr> vCandidates{ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED)))};
  // A default value of the kind is unspecified.
  if (TriesDefaultValue()) vCandidates.push_back(ValuePtr(new TValue()));
  // An entry EQUAL_TO x lets only x through, so x is worth trying. The candidates are clones, so a
  // value found does not depend on the restriction entry it came from.
  for (const auto& kroEntry : GetLightRestrictions())
    if (IsOfKind(kroEntry.second.shpoValue.get()))
      vCandidates.push_back(ValuePtr(kroEntry.second.shpoValue->Clone().release()));
  return SearchCandidates(vCandidates, kshpoConditionValue, eComparison,
                          kroOptions.GetInterpretedTreatmentOfUnspecified(), rshpoFound);
}

// The asking constraint's own preference is skipped, as it says nothing about the others. A
// preference EQUAL_TO true supports only true, while NOT_EQUAL_TO true supports false; other
// comparisons support nothing.
template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint,
                                                                              const T& kroValue) const {
  for (const auto& kroEntry : GetPreferences()) {
    const AttributeValue* kpoPreferred = kroEntry.second.shpoValue.get();
    if (kroEntry.first == kpoConstraint || kpoPreferred == nullptr || IsOptionValue(kpoPreferred)) continue;
    if (!IsOfKind(kpoPreferred)) {
      X_UNREACHABLE();
      continue;
    }
    const bool fEqual = kroValue == ValueOf<TValue>(kpoPreferred);
    if ((kroEntry.second.eComparison == DM::EQUAL_TO && fEqual) ||
        (kroEntry.second.eComparison == DM::NOT_EQUAL_TO && !fEqual))
      return true;
  }
  return false;
}

template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::IsCurrentValuePreferredByAnotherConstraint(
    const ConstraintMkII* kpoConstraint) {
  return IsValuePreferredByAnotherConstraint(kpoConstraint, GetCurrentValueOfKind());
}

// A value that a hard entry restricts as well does not qualify, because lifting the light
// restrictions would not free it.
template <class TValue, class T>
bool EqualityValueFeatureInfo<TValue, T>::IsValueOnlyLightlyRestricted(const ValuePtr& kshpoValue) {
  const T oValue = ValueOrDefault(kshpoValue.get());
  return !IsValueRestricted(oValue, GetHardRestrictions()) && IsValueRestricted(oValue, GetLightRestrictions());
}

template <class TValue, class T>
void EqualityValueFeatureInfo<TValue, T>::SetPreviousValueToUnspecified() {
  // A default value of the kind is unspecified.
  SetPreviousValue(OdqSharedPtr<AttributeValue>(new TValue()));
}

// The kinds' headers, included above, declare these extern: Clang refuses
// such a declaration after the definition, as a batch could otherwise read it.
template class EqualityValueFeatureInfo<BooleanValue, bool>;
// The member bodies exist only in this source file, so a further kind needs its own instantiation
// here, or code using it will not link.
template class EqualityValueFeatureInfo<BytesValue, ByteBuffer>;
template class EqualityValueFeatureInfo<DateTimeValue, UtcTime>;
