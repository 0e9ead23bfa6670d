#include "BytesFeatureInfo.h"

#include "BytesValue.h"
#include "ConditionOptions.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

bool IsBytes(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_BYTES;
}

bool IsOption(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}

const ByteBuffer& BytesOf(const AttributeValue* kpoValue) { return static_cast<const BytesValue*>(kpoValue)->GetValue(); }

ByteBuffer BytesOrEmpty(const AttributeValue* kpoValue) { return IsBytes(kpoValue) ? BytesOf(kpoValue) : ByteBuffer(); }

}  // namespace

BytesFeatureInfo::BytesFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : SimpleValueBaseFeatureInfo(BYTES_FEATURE_INFO, kroSetting, poEngine) {}

BytesFeatureInfo::~BytesFeatureInfo() = default;

ByteBuffer BytesFeatureInfo::GetCurrentBytes() {
  if (!m_shpbufCurrentBytes) m_shpbufCurrentBytes = OdqSharedPtr<ByteBuffer>(new ByteBuffer(BytesOrEmpty(GetCurrentValue().get())));
  return *m_shpbufCurrentBytes;
}

void BytesFeatureInfo::ClearCurrentValueCache() {
  m_shpbufCurrentBytes = OdqSharedPtr<ByteBuffer>();
  SimpleValueBaseFeatureInfo::ClearCurrentValueCache();
}

bool BytesFeatureInfo::DoesValuePassConditionTest(const ByteBuffer& krbufValue, DM::tagComparisonEnum eComparison,
                                                  const ByteBuffer& krbufConditionValue) {
  switch (eComparison) {
    case DM::EQUAL_TO: return krbufValue == krbufConditionValue;
    case DM::NOT_EQUAL_TO: return krbufValue != krbufConditionValue;
    default:
      X_UNREACHABLE();
      return true;
  }
}

bool BytesFeatureInfo::DoesEntryRestrict(const ByteBuffer& krbufValue, const RestrictionEntry& kroEntry) {
  const AttributeValue* kpoValue = kroEntry.shpoValue.get();
  if (IsUnspecifiedOptionValue(kpoValue)) return kroEntry.eComparison == DM::EQUAL_TO;
  return IsBytes(kpoValue) && !DoesValuePassConditionTest(krbufValue, kroEntry.eComparison, BytesOf(kpoValue));
}

bool BytesFeatureInfo::IsBytesRestricted(const ByteBuffer& krbufValue, const RestrictionMap& krmapRestrictions) const {
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(krbufValue, kroEntry.second)) return true;
  return false;
}

FeatureInfo::ConditionSatisfiedEnum BytesFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                          const VecValueType& krvValues,
                                                                          const ConditionOptions& kroOptions) {
  const ConditionSatisfiedEnum eBySpecified = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (eBySpecified != CONDITION_DEPENDS_ON_VALUE) return eBySpecified;
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  // Only a byte string is compared; an option other than the marker is no byte string.
  if ((eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) ||
      (kpoCondition != nullptr && !IsBytes(kpoCondition))) {
    X_ASSERT((false), u"Malformed constraint:  ByteBuffer conditions can only use operators { ==, != }.");
    return CONDITION_SATISFIED;
  }
  BytesFeatureInfo* poSource = this;
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  if (poJobLevel != nullptr && poJobLevel->GetDerivedClassEnum() == BYTES_FEATURE_INFO && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE))
    poSource = static_cast<BytesFeatureInfo*>(poJobLevel);
  const bool fEqual = poSource->GetCurrentBytes() == BytesOrEmpty(kpoCondition);
  if (fEqual != (eComparison == DM::EQUAL_TO)) return CONDITION_NOT_SATISFIED;
  if (poSource != this) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  return IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
}

int32_t BytesFeatureInfo::DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoConditionValue,
                                                    DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  const auto fnSpecified = [](const AttributeValue* kpo) { return IsBytes(kpo) && kpo->IsSpecified(); };
  const ValuePtr shpoJudged = GetJudgedCandidate(kshpoCandidate, fnSpecified(kshpoCandidate.get()), eTreatment);
  const AttributeValue* kpoCondition = kshpoConditionValue.get();
  const bool fConditionIsOption = IsOption(kpoCondition);
  if (!fConditionIsOption && !IsBytes(kpoCondition)) return CANDIDATE_FAILS;
  if (fnSpecified(shpoJudged.get())) {
    const ByteBuffer& krbufValue = BytesOf(shpoJudged.get());
    const bool fPasses = fConditionIsOption ? eComparison != DM::EQUAL_TO
                                            : DoesValuePassConditionTest(krbufValue, eComparison, BytesOf(kpoCondition));
    if (!fPasses) return CANDIDATE_FAILS;
    if (IsBytesRestricted(krbufValue, GetHardRestrictions())) return CANDIDATE_HARD_RESTRICTED;
    if (IsBytesRestricted(krbufValue, GetLightRestrictions())) return CANDIDATE_LIGHT_RESTRICTED;
    return CANDIDATE_FREE;
  }
  return ClassifyUnspecifiedCandidate(fConditionIsOption, eComparison, eTreatment);
}

FeaturePriority BytesFeatureInfo::GetPriorityOfRestrictingConstraints(const ValuePtr& kshpoValue,
                                                                      const RestrictionMap& krmapRestrictions) {
  const ByteBuffer bufValue = BytesOrEmpty(kshpoValue.get());
  ConstraintSet setRestricting;
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(bufValue, kroEntry.second)) setRestricting.insert(kroEntry.first);
  return GetHighestPriorityOfConstraints(setRestricting);
}

int32_t BytesFeatureInfo::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue, DM::tagComparisonEnum eComparison,
                                                      const ConditionOptions& kroOptions, ValuePtr& rshpoFound, bool) {
  std::vector<ValuePtr> vCandidates{ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))), ValuePtr(new BytesValue())};
  for (const auto& kroEntry : GetLightRestrictions())
    if (IsBytes(kroEntry.second.shpoValue.get())) vCandidates.push_back(kroEntry.second.shpoValue);
  return SearchCandidates(vCandidates, kshpoConditionValue, eComparison, kroOptions.GetInterpretedTreatmentOfUnspecified(),
                          rshpoFound);
}

bool BytesFeatureInfo::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint,
                                                           const ByteBuffer& krbufValue) const {
  for (const auto& kroEntry : GetPreferences()) {
    const AttributeValue* kpoPreferred = kroEntry.second.shpoValue.get();
    if (kroEntry.first == kpoConstraint || kpoPreferred == nullptr || IsOption(kpoPreferred)) continue;
    if (!IsBytes(kpoPreferred)) {
      X_UNREACHABLE();
      continue;
    }
    const bool fEqual = krbufValue == BytesOf(kpoPreferred);
    if ((kroEntry.second.eComparison == DM::EQUAL_TO && fEqual) ||
        (kroEntry.second.eComparison == DM::NOT_EQUAL_TO && !fEqual))
      return true;
  }
  return false;
}

bool BytesFeatureInfo::IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) {
  return IsValuePreferredByAnotherConstraint(kpoConstraint, GetCurrentBytes());
}

bool BytesFeatureInfo::IsValueOnlyLightlyRestricted(const ValuePtr& kshpoValue) {
  const ByteBuffer bufValue = BytesOrEmpty(kshpoValue.get());
  return !IsBytesRestricted(bufValue, GetHardRestrictions()) && IsBytesRestricted(bufValue, GetLightRestrictions());
}

void BytesFeatureInfo::SetPreviousValueToUnspecified() {
  SetPreviousValue(OdqSharedPtr<AttributeValue>(new BytesValue()));
}
