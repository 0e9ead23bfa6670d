/*
 * Judges text values against conditions, recorded restrictions and preferences, and proposes
 * candidate texts when a condition has to be met. The current text is read once and cached until
 * ClearCurrentValueCache drops it. Evaluation settles the question of specified values first and
 * compares texts only if that leaves the answer open. The candidate search relies on the same
 * entry-by-entry exclusion test that also yields the restriction kind and the restricting
 * priority.
 */
#include "StringFeatureInfo.h"

#include "ConditionOptions.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

// Accepts null and answers false, so callers can test a pointer and its kind in one step.
bool IsText(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_STRING;
}

// The cast is unchecked: call this only after IsText has returned true. The reference stays valid
// only as long as the value object does.
const CXString& TextOf(const AttributeValue* kpoValue) { return static_cast<const StringValue*>(kpoValue)->GetValue(); }

}  // namespace

StringFeatureInfo::StringFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : SimpleValueBaseFeatureInfo(STRING_FEATURE_INFO, kroSetting, poEngine) {}

StringFeatureInfo::~StringFeatureInfo() = default;

CXString StringFeatureInfo::GetCurrentString() {
  // A missing value or one of another kind is cached as an empty text, so callers that must tell
  // "no value" from an empty text have to check that separately.
  if (!m_shpcsCurrentString) {
    const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue();
    m_shpcsCurrentString = OdqSharedPtr<CXString>(new CXString(IsText(shpoCurrent.get()) ? TextOf(shpoCurrent.get()) : CXString()));
  }
  return *m_shpcsCurrentString;
}

void StringFeatureInfo::ClearCurrentValueCache() {
  // The text has to go together with the base's cached value; otherwise later comparisons would
  // still use the old text.
  m_shpcsCurrentString = OdqSharedPtr<CXString>();
  SimpleValueBaseFeatureInfo::ClearCurrentValueCache();
}

FeatureInfo::ConditionSatisfiedEnum StringFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                           const VecValueType& krvValues,
                                                                           const ConditionOptions& kroOptions) {
  const ConditionSatisfiedEnum eBySpecified = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (eBySpecified != CONDITION_DEPENDS_ON_VALUE) return eBySpecified;
  // Any other operator is reported and then counts as satisfied.
  if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) {
    X_ASSERT((false), u"Malformed constraint:  String conditions can only use operators { ==, != }.");
    return CONDITION_SATISFIED;
  }
  CXString csJudged = GetCurrentString();
  bool fJobLevel = false;
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  // The job-level text stands in only when this feature has no current value and the options
  // either leave the special-page treatment unset or ask for the job-level value. The kind check
  // makes the cast below valid.
  if (poJobLevel != nullptr && poJobLevel->GetDerivedClassEnum() == STRING_FEATURE_INFO && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE)) {
    csJudged = static_cast<StringFeatureInfo*>(poJobLevel)->GetCurrentString();
    fJobLevel = true;
  }
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  CXString csCondition;
  // An option value takes part through its name, and a condition without a usable value compares
  // as empty text.
  if (IsText(kpoCondition))
    csCondition = TextOf(kpoCondition);
  else if (kpoCondition != nullptr && kpoCondition->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
    csCondition = static_cast<const OptionValue*>(kpoCondition)->GetValueIdValueIncludeUnspecified().GetValueName();
  const bool fEqual = csJudged.Compare(csCondition.GetLpcwstr()) == 0;
  // One test serves both operators. With the texts "A" and "B", fEqual is false: EQUAL_TO then
  // fails, while NOT_EQUAL_TO gives false on both sides and goes on to a satisfied answer.
  if (fEqual != (eComparison == DM::EQUAL_TO)) return CONDITION_NOT_SATISFIED;
  // This comes before the immutability check, so a match borrowed from the job level is not
  // reported as holding always.
  if (fJobLevel) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  return IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
}

bool StringFeatureInfo::DoesValuePassConditionTest(const CXString& krcsText, DM::tagComparisonEnum eComparison,
                                                   const CXString& krcsRecorded) {
  switch (eComparison) {
    case DM::EQUAL_TO:
      return krcsText.Compare(krcsRecorded.GetLpcwstr()) == 0;
    case DM::NOT_EQUAL_TO:
      return krcsText.Compare(krcsRecorded.GetLpcwstr()) != 0;
    default:
      X_UNREACHABLE();
      return true;
  }
}

// An entry records what a constraint demands, so a text is excluded when it fails that demand.
// EQUAL_TO "A" excludes "B", while NOT_EQUAL_TO "A" excludes only "A". An entry without a value
// excludes nothing.
bool StringFeatureInfo::DoesEntryExclude(const CXString& krcsText, const RestrictionEntry& kroEntry) {
  const AttributeValue* kpoValue = kroEntry.shpoValue.get();
  if (kpoValue == nullptr) return false;
  // A demand of no value excludes every text.
  if (kpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION) return kroEntry.eComparison == DM::EQUAL_TO;
  if (IsText(kpoValue)) return !DoesValuePassConditionTest(krcsText, kroEntry.eComparison, TextOf(kpoValue));
  return false;
}

bool StringFeatureInfo::IsExcludedByMap(const CXString& krcsText, const RestrictionMap& krmapRestrictions) {
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryExclude(krcsText, kroEntry.second)) return true;
  return false;
}

int32_t StringFeatureInfo::GetRestrictionKind(const CXString& krcsText) const {
  // Hard restrictions are checked first, so a text excluded by both maps is reported as 1.
  if (IsExcludedByMap(krcsText, GetHardRestrictions())) return 1;
  if (IsExcludedByMap(krcsText, GetLightRestrictions())) return 2;
  return 0;
}

FeaturePriority StringFeatureInfo::GetPriorityOfRestrictingConstraints(const ValuePtr& kshpoValue,
                                                                       const RestrictionMap& krmapRestrictions) {
  const CXString csText = IsText(kshpoValue.get()) ? TextOf(kshpoValue.get()) : CXString();
  ConstraintSet setExcluding;
  // The loop does not stop at the first match, because the highest priority can only be found
  // among all the excluding constraints. A value that is not text is tested as an empty text.
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryExclude(csText, kroEntry.second)) setExcluding.insert(kroEntry.first);
  return GetHighestPriorityOfConstraints(setExcluding);
}

int32_t StringFeatureInfo::DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoConditionValue,
                                                     DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  // The treatment may put another value in place of the candidate, so the checks below use the
  // judged value rather than the one passed in.
  const ValuePtr shpoJudged =
      GetJudgedCandidate(kshpoCandidate, IsText(kshpoCandidate.get()) && kshpoCandidate->IsSpecified(), eTreatment);
  const AttributeValue* kpoJudged = shpoJudged.get();
  const bool fConditionIsText = IsText(kshpoConditionValue.get());
  // No value: the condition must accept it, by its own terms or by the treatment.
  if (!IsText(kpoJudged) || !kpoJudged->IsSpecified())
    return ClassifyUnspecifiedCandidate(!fConditionIsText, eComparison, eTreatment);
  const CXString& krcsText = TextOf(kpoJudged);
  // When the condition names no text, a specified text can meet only NOT_EQUAL_TO. Restrictions
  // are consulted after the condition itself is met, so a failing candidate is not reported as
  // merely restricted.
  if (fConditionIsText ? !DoesValuePassConditionTest(krcsText, eComparison, TextOf(kshpoConditionValue.get()))
                       : eComparison != DM::NOT_EQUAL_TO)
    return CANDIDATE_FAILS;
  switch (GetRestrictionKind(krcsText)) {
    case 1: return CANDIDATE_HARD_RESTRICTED;
    case 2: return CANDIDATE_LIGHT_RESTRICTED;
    default: return CANDIDATE_FREE;
  }
}

int32_t StringFeatureInfo::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue,
                                                       DM::tagComparisonEnum eComparison,
                                                       const ConditionOptions& kroOptions, ValuePtr& rshpoFound, bool) {
  // The search is offered no value, the empty text and then each text named by a light
  // restriction. If one demands EQUAL_TO "A", both no value and the empty text violate it, so "A"
  // has to be among the candidates to satisfy it.
  std::vector<ValuePtr> vCandidates{ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))),
                                    ValuePtr(new StringValue(CXString()))};
  for (const auto& kroEntry : GetLightRestrictions())
    if (IsText(kroEntry.second.shpoValue.get())) vCandidates.push_back(kroEntry.second.shpoValue);
  return SearchCandidates(vCandidates, kshpoConditionValue, eComparison, kroOptions.GetInterpretedTreatmentOfUnspecified(),
                          rshpoFound);
}

bool StringFeatureInfo::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint,
                                                            const CXString& krcsText) const {
  for (const auto& kroEntry : GetPreferences()) {
    const AttributeValue* kpoPreferred = kroEntry.second.shpoValue.get();
    // The asking constraint's own preference is skipped, as are entries without a value or with an
    // option value, since those name no text to compare.
    if (kroEntry.first == kpoConstraint || kpoPreferred == nullptr ||
        kpoPreferred->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
      continue;
    if (!IsText(kpoPreferred)) {
      X_UNREACHABLE();
      continue;
    }
    // Preferences ignore case, unlike the tests for conditions and restrictions: "draft" meets a
    // preference for "Draft". A NOT_EQUAL_TO preference favours every text except the one it
    // names.
    const bool fEqual = krcsText.CompareNoCase(TextOf(kpoPreferred).GetLpcwstr()) == 0;
    if ((kroEntry.second.eComparison == DM::EQUAL_TO && fEqual) ||
        (kroEntry.second.eComparison == DM::NOT_EQUAL_TO && !fEqual))
      return true;
  }
  return false;
}

bool StringFeatureInfo::IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) {
  return IsValuePreferredByAnotherConstraint(kpoConstraint, GetCurrentString());
}

bool StringFeatureInfo::IsValueOnlyLightlyRestricted(const ValuePtr& kshpoValue) {
  // The answer is false for an unrestricted text and also for one that a hard restriction excludes
  // as well, since that is reported as 1.
  return GetRestrictionKind(IsText(kshpoValue.get()) ? TextOf(kshpoValue.get()) : CXString()) == 2;
}

void StringFeatureInfo::SetPreviousValueToUnspecified() {
  // A text value built without content is recorded instead of a null pointer, so the previous
  // value remains an object of the text kind.
  SetPreviousValue(OdqSharedPtr<AttributeValue>(new StringValue()));
}
