/*
 * Implements a condition that compares one feature with something by a comparison enum, and
 * supplies helpers for conditions that involve further features. A condition starts with its own
 * feature and options; Specialize later binds it to a feature info from a list, and the support,
 * applicability, change and state-clearing methods dereference that binding, so they must run
 * after it. The support checks also leave an evaluation override in the condition, which
 * EvaluateOverride later turns into a fixed state. Copies share feature, binding and options by
 * pointer until ForgetBinding separates them.
 */
#include "SimpleCondition.h"

#include "AttributeValue.h"
#include "ConstrainableFeature.h"
#include "FeatureId.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "FeatureInfo.h"
#include "IConstraintEngineMkIIHost.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Ties a comparison to its logical negation and its debug name, so one lookup serves both
// GetInverseComparisonEnum and GetDebugDisplayStringForComparisonEnum.
struct ComparisonRow {
  DM::tagComparisonEnum eComparison;
  DM::tagComparisonEnum eInverse;
  const char16_t* pszName;
};

// The inverse is a negation, not a swap of operands: LESS_THAN pairs with
// GREATER_THAN_OR_EQUAL_TO, so equal operands satisfy exactly one of the two. Inverting twice must
// give back the first comparison, so a new comparison needs a row for itself and one for its
// inverse.
const ComparisonRow kaComparisons[] = {
    {DM::EQUAL_TO, DM::NOT_EQUAL_TO, u"EQUAL_TO"},
    {DM::NOT_EQUAL_TO, DM::EQUAL_TO, u"NOT_EQUAL_TO"},
    {DM::LESS_THAN, DM::GREATER_THAN_OR_EQUAL_TO, u"LESS_THAN"},
    {DM::GREATER_THAN, DM::LESS_THAN_OR_EQUAL_TO, u"GREATER_THAN"},
    {DM::LESS_THAN_OR_EQUAL_TO, DM::GREATER_THAN, u"LESS_THAN_OR_EQUAL_TO"},
    {DM::GREATER_THAN_OR_EQUAL_TO, DM::LESS_THAN, u"GREATER_THAN_OR_EQUAL_TO"},
    {DM::EQUAL_TO_INVERSE_OF, DM::NOT_EQUAL_TO_INVERSE_OF, u"EQUAL_TO_INVERSE_OF"},
    {DM::NOT_EQUAL_TO_INVERSE_OF, DM::EQUAL_TO_INVERSE_OF, u"NOT_EQUAL_TO_INVERSE_OF"},
    {DM::CONTAINS, DM::DOES_NOT_CONTAIN, u"CONTAINS"},
    {DM::DOES_NOT_CONTAIN, DM::CONTAINS, u"DOES_NOT_CONTAIN"},
};

// Returns null for a comparison without a row; both callers test for that and report it.
const ComparisonRow* FindComparison(DM::tagComparisonEnum eComparison) {
  for (const ComparisonRow& krRow : kaComparisons)
    if (krRow.eComparison == eComparison) return &krRow;
  return nullptr;
}

}  // namespace

// Leaves feature, binding and options null. Methods such as DoesFeatureParticipate and
// SetTreatmentOfUnspecified dereference them unchecked, so such an object has to be assigned from
// a complete condition before use.
SimpleCondition::SimpleCondition()
    : IConditionMkII(SINGLE_VALUE_CONDITION),
      m_shpoFeature(),
      m_shpoFeatureInfo(),
      m_shpoOptions(),
      m_eComparison(DM::EQUAL_TO) {}

// Copies the feature and clones the options, so the caller's objects may change or die afterwards.
// The binding stays null until Specialize sets it.
SimpleCondition::SimpleCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                 const ConditionOptions& kroOptions, DerivedClassEnum eDerivedClass)
    : IConditionMkII(eDerivedClass),
      m_shpoFeature(new ConstrainableFeature(kroFeature)),
      m_shpoFeatureInfo(),
      m_shpoOptions(kroOptions.Clone().release()),
      m_eComparison(eComparison) {}

// A shallow copy: both conditions then point to the same feature, feature info and options, so a
// change written into the options through one is seen by the other.
SimpleCondition::SimpleCondition(const SimpleCondition& kroOther)
    : IConditionMkII(kroOther),
      m_shpoFeature(kroOther.m_shpoFeature),
      m_shpoFeatureInfo(kroOther.m_shpoFeatureInfo),
      m_shpoOptions(kroOther.m_shpoOptions),
      m_eComparison(kroOther.m_eComparison) {}

SimpleCondition& SimpleCondition::operator=(const SimpleCondition& kroOther) {
  if (this == &kroOther) return *this;
  IConditionMkII::operator=(kroOther);
  m_shpoFeature = kroOther.m_shpoFeature;
  m_shpoFeatureInfo = kroOther.m_shpoFeatureInfo;
  m_shpoOptions = kroOther.m_shpoOptions;
  m_eComparison = kroOther.m_eComparison;
  return *this;
}

SimpleCondition::~SimpleCondition() = default;

// Readies a copy for a new Specialize. Options without a treatment of unspecified are cloned,
// because SetTreatmentOfUnspecified writes in place and would otherwise change the conditions
// still sharing them. Options that already carry a treatment stay shared, and so does the feature.
void SimpleCondition::ForgetBinding() {
  m_shpoFeatureInfo = OdqSharedPtr<FeatureInfo>();
  if (m_shpoOptions && !m_shpoOptions->GetTreatmentOfUnspecified())
    m_shpoOptions = OdqSharedPtr<ConditionOptions>(m_shpoOptions->Clone().release());
}

// Writes into the options object itself, so every condition sharing that pointer sees the new
// treatment. Calling ForgetBinding first gives this condition its own options if no treatment was
// set yet.
void SimpleCondition::SetTreatmentOfUnspecified(ConditionOptions::TreatmentOfUnspecifiedEnum eTreatment) {
  m_shpoOptions->SetTreatmentOfUnspecifiedEnum(eTreatment);
}

// An unknown comparison is reported and answered with NOT_EQUAL_TO.
DM::tagComparisonEnum SimpleCondition::GetInverseComparisonEnum(DM::tagComparisonEnum eComparison) {
  if (const ComparisonRow* kpoRow = FindComparison(eComparison)) return kpoRow->eInverse;
  X_UNREACHABLE(u"Encountered an unknown comparison enum in SimpleCondition::GetInverseComparisonEnum(). This method may "
                u"need to be updated for the new enum.");
  return DM::NOT_EQUAL_TO;
}

CXString SimpleCondition::GetDebugDisplayStringForComparisonEnum(DM::tagComparisonEnum eComparison) {
  if (const ComparisonRow* kpoRow = FindComparison(eComparison)) return CXString(kpoRow->pszName);
  // The casts to LONG match the %ld and %lx in the message, since the arguments pass through a
  // variadic call.
  X_UNREACHABLE(u"Unrecognized GetDebugDisplayStringForComparisonEnum value of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayStringForComparisonEnum() with a recently added enum value.",
                static_cast<LONG>(eComparison), static_cast<LONG>(eComparison));
  return CXString(u"[not cached]!");
}

// True only for an "always" state in an inter-attribute restriction that does not prevent
// capability removal. The state is tested first, so the constraint is dereferenced only for the
// two "always" states.
bool SimpleCondition::IsCapabilityConstraint(DM::ConditionStateEnum eState, const ConstraintMkII* kpoConstraint) {
  if (eState != DM::CONDITION_NOT_SATISFIED_ALWAYS && eState != DM::CONDITION_SATISFIED_ALWAYS) return false;
  const ConstraintMkIIOptions& kroOptions = kpoConstraint->GetConstraintOptions();
  return kroOptions.GetConstraintType() == DM::CT_INTERATTRIBUTE_RESTRICTION &&
         kroOptions.GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_PREVENT_CAPABILITY_REMOVAL;
}

// Only reports; the condition is left as it is. It concerns option features, whose unspecified
// state is itself a value that can be listed in the condition's value set.
void SimpleCondition::CheckTreatmentOfUnspecified(const ConstrainableFeature& kroFeature,
                                                  const ConditionOptions& kroOptions) {
  if (!kroOptions.GetTreatmentOfUnspecified()) return;
  if (kroFeature.GetFeatureId().GetUniqueSyntax() != AttributeValue::AVTE_OPTION) return;
  X_ASSERT(false,
           u"Encountered a constraint condition involving an option feature where the ConditionOption "
           u"OR_VALUE_EQUAL_TO_UNSPECIFIED or AND_VALUE_NOT_EQUAL_TO_UNSPECIFIED was used.\nThis ConditionOption is "
           u"reserved for non-Option features only.\n\nFor conditions involving Option features, please use a ValSet "
           u"containing VAL_UNSPECIFIED if appropriate.");
}

bool SimpleCondition::DoesFeatureParticipate(const SettingIdentifier& kroSetting) const {
  return m_shpoFeature->IsRepresented(kroSetting);
}

bool SimpleCondition::DoesContextParticipate(const SettingIdentifier& kroSetting) const {
  return m_shpoFeature->IsContextInvolved(kroSetting);
}

bool SimpleCondition::DoesConditionReferenceUnsupportedFeatures() const {
  return !m_shpoFeatureInfo->IsFeatureSupported();
}

// Turns a treatment into an override and tells whether the condition is invalid. Treatment 1
// stores CEO_EVALUATE_AS_TRUE and returns false: the condition stays valid but its outcome is
// fixed. An unknown treatment is reported and counts as invalid.
bool SimpleCondition::ApplyTreatment(int32_t iTreatment) {
  // Both treatments number invalid 0, true 1 and false 2.
  switch (iTreatment) {
    case ConditionOptions::CONDITION_INVALID_IF_FEATURE_UNSUPPORTED:
      SetConditionEvaluationOverrideEnum(CEO_NONE);
      return true;
    case ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED:
      SetConditionEvaluationOverrideEnum(CEO_EVALUATE_AS_TRUE);
      return false;
    case ConditionOptions::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED:
      SetConditionEvaluationOverrideEnum(CEO_EVALUATE_AS_FALSE);
      return false;
  }
  X_UNREACHABLE();
  return true;
}

// Returns true only when an override decided the outcome. On false, reState is untouched and the
// condition has to be evaluated normally.
bool SimpleCondition::EvaluateOverride(DM::ConditionStateEnum& reState) const {
  switch (GetConditionEvaluationOverrideEnum()) {
    case CEO_EVALUATE_AS_TRUE:
      reState = DM::CONDITION_SATISFIED_ALWAYS;
      return true;
    case CEO_EVALUATE_AS_FALSE:
      reState = DM::CONDITION_NOT_SATISFIED_ALWAYS;
      return true;
    case CEO_NONE:
      return false;
    default:
      X_UNREACHABLE();
      return false;
  }
}

// For conditions with further features: the caller passes whether those are supported. If one is
// not, this condition's own treatment decides, without looking at its own feature. The qualified
// call runs this class's check even where a derived class overrides it, so an override can call
// this helper without recursing.
bool SimpleCondition::IsInvalidDueToUnsupportedFeatures(bool fOthersSupported) {
  SetConditionEvaluationOverrideEnum(CEO_NONE);
  if (fOthersSupported) return SimpleCondition::IsConditionInvalidDueToUnsupportedFeatures();
  return ApplyTreatment(GetTreatmentOfUnsupportedFeature());
}

// The same scheme as IsInvalidDueToUnsupportedFeatures, but with an executable state as the
// answer. With others unsupported and treatment 2, the override becomes CEO_EVALUATE_AS_FALSE, the
// result is CES_EXECUTABLE_FEATURE_UNSUPPORTED, and EvaluateOverride then yields
// CONDITION_NOT_SATISFIED_ALWAYS.
IConditionMkII::ConditionExecutableStateEnum SimpleCondition::GetExecutableState(bool fOthersSupported) {
  SetConditionEvaluationOverrideEnum(CEO_NONE);
  if (fOthersSupported) return SimpleCondition::GetConditionExecutableState();
  return ApplyTreatment(GetTreatmentOfUnsupportedFeature()) ? CES_INVALID_FEATURE_UNSUPPORTED
                                                            : CES_EXECUTABLE_FEATURE_UNSUPPORTED;
}

// Reports a constraint that has disabling turned on while this condition's feature is in its
// target condition. Without a constraint or a binding there is nothing to check.
void SimpleCondition::CheckDisabling(const ConstraintMkII* kpoConstraint, const char16_t* kpszClass) const {
  if (kpoConstraint == nullptr || !m_shpoFeatureInfo) return;
  if (kpoConstraint->GetConstraintDisableType() == ConstraintMkII::CONSTRAINT_DISABLE_NONE ||
      kpoConstraint->DoesFeatureParticipate(m_shpoFeatureInfo->GetSettingIdentifier()) != DM::FEATURE_IN_TARGET_CONDITION)
    return;
  CXString csMessage(u"A constraint was encountered that has disabling turned on in relation to a ");
  csMessage += kpszClass;
  csMessage += u". This is not supported as it's unclear which feature should be disabled.\nThis can be resolved by "
               u"turning off disabling on this constraint. If feature disabling is required for one or both target "
               u"features, add separate constraints to do so.\n\n%s\n%s\n";
  ORDAN_CHECK_FAIL_(Assert,
                    "false == (kpoConstraint->GetConstraintDisableType() != CONSTRAINT_DISABLE_NONE && "
                    "kpoConstraint->DoesFeatureParticipate(GetFeatureInfo()->GetFeature()) == "
                    "FEATURE_IN_TARGET_CONDITION)",
                    true, csMessage.GetLpcwstr(), kpoConstraint->GetDebugOriginMacroString().GetLpcwstr(),
                    kpoConstraint->GetDebugOriginLocationString().GetLpcwstr());
}

// Gives callers a non-null value in each case: a null input becomes a new option value holding
// VAL_UNSPECIFIED and marked as not specified, owned by the returned pointer.
OdqSharedPtr<const AttributeValue> SimpleCondition::ValueOrUnspecified(const OdqSharedPtr<AttributeValue>& kshpoValue) {
  if (kshpoValue) return OdqSharedPtr<const AttributeValue>::StaticCastFrom(kshpoValue);
  OptionValue* poUnspecified = new OptionValue(ValueId(DM::VAL_UNSPECIFIED));
  poUnspecified->SetIsSpecified(false);
  return OdqSharedPtr<const AttributeValue>(poUnspecified);
}

// Options without an explicit treatment make the condition invalid when its feature is
// unsupported.
int32_t SimpleCondition::GetTreatmentOfUnsupportedFeature() const {
  const auto shpeTreatment = m_shpoOptions->GetTreatmentOfUnsupportedFeature();
  return shpeTreatment ? *shpeTreatment : ConditionOptions::CONDITION_INVALID_IF_FEATURE_UNSUPPORTED;
}

int32_t SimpleCondition::GetTreatmentIfOnlyInvolvesUnsupportedValues() const {
  const auto shpeTreatment = m_shpoOptions->GetTreatmentIfOnlyInvolvesUnsupportedValues();
  return shpeTreatment ? *shpeTreatment : ConditionOptions::CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED;
}

bool SimpleCondition::IsConditionInvalidDueToUnsupportedFeatures() {
  // Clears what an earlier check left behind. Without this, a feature that has become supported
  // would still be answered by the old override.
  SetConditionEvaluationOverrideEnum(CEO_NONE);
  if (m_shpoFeatureInfo->IsFeatureSupported()) return false;
  return ApplyTreatment(GetTreatmentOfUnsupportedFeature());
}

// Feature support is tested before value support, and each has its own treatment. For a supported
// feature with only unsupported values and treatment 1, the override becomes CEO_EVALUATE_AS_TRUE
// and the result is CES_EXECUTABLE_ONLY_UNSUPPORTED_VALUES.
IConditionMkII::ConditionExecutableStateEnum SimpleCondition::GetConditionExecutableState() {
  SetConditionEvaluationOverrideEnum(CEO_NONE);
  if (m_shpoFeatureInfo->IsFeatureSupported()) {
    if (!IsConditionInvalidDueToInvolvingOnlyUnsupportedValues()) return CES_EXECUTABLE;
    return ApplyTreatment(GetTreatmentIfOnlyInvolvesUnsupportedValues()) ? CES_INVALID_ONLY_UNSUPPORTED_VALUES
                                                                          : CES_EXECUTABLE_ONLY_UNSUPPORTED_VALUES;
  }
  return ApplyTreatment(GetTreatmentOfUnsupportedFeature()) ? CES_INVALID_FEATURE_UNSUPPORTED
                                                            : CES_EXECUTABLE_FEATURE_UNSUPPORTED;
}

// Without a host the question cannot be answered, so the condition is kept out of capability
// constraints.
bool SimpleCondition::CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII& kroEngine) const {
  IConstraintEngineMkIIHost* poHost = kroEngine.GetMkIIHost();
  return poHost != nullptr && poHost->IsNotStatusFeature(m_shpoFeature->GetFeatureId());
}

bool SimpleCondition::AreFeaturesApplicable() const {
  return m_shpoFeatureInfo->IsFeatureApplicable() && m_shpoFeatureInfo->IsParentSpecified();
}

IConditionMkII::ValueChangeEnum SimpleCondition::IsValueChanged() const {
  return m_shpoFeatureInfo->IsValueChanged() ? VC_CHANGED : VC_UNCHANGED;
}

void SimpleCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const {
  rvoFeatures.push_back(m_shpoFeature->GetFeatureId());
}

void SimpleCondition::Initialize(ConstraintEngineMkII* poEngine, DM::ObserverPriorityEnum ePriority) {
  IConditionMkII::Initialize(poEngine, ePriority);
  RegisterWithHost(poEngine, m_shpoFeature);
}

// Does nothing without an engine or a host, so a condition can also be initialized on its own.
void SimpleCondition::RegisterWithHost(ConstraintEngineMkII* poEngine, OdqSharedPtr<ConstrainableFeature>& rshpoFeature) {
  if (poEngine == nullptr) return;
  if (IConstraintEngineMkIIHost* poHost = poEngine->GetMkIIHost()) poHost->RegisterConstrainableFeature(rshpoFeature);
}

// With a single feature, its own priority is the lowest. An unbound condition is reported and gets
// a default-constructed priority.
FeaturePriority SimpleCondition::GetLowestNaturalPriority() const {
  if (!GetFeatureInfo()) {
    X_ASSERT(GetFeatureInfo().get());
    return FeaturePriority();
  }
  return GetFeatureInfo()->GetNaturalFeaturePriority();
}

FeaturePriority SimpleCondition::GetLowestPriority() const {
  if (!GetFeatureInfo()) {
    X_ASSERT(GetFeatureInfo().get());
    return FeaturePriority();
  }
  return GetFeatureInfo()->GetCurrentFeaturePriority();
}

// Adds one entry per feature: its represented features and a position within them.
void SimpleCondition::AddRepresentedEntry(const ConstrainableFeature& kroFeature,
                                          VecRepresentedFeaturesType& rvoEntries) {
  OdqSharedPtr<RepresentedFeaturesEntry> shpoEntry(new RepresentedFeaturesEntry());
  kroFeature.GetAllRepresentedFeatures(shpoEntry->first);
  // Must follow the filling, so that it marks the first feature. The iterator points into the
  // entry's own container, which is why entries are kept by pointer: copying one would leave the
  // iterator in the source's container.
  shpoEntry->second = shpoEntry->first.begin();
  rvoEntries.push_back(shpoEntry);
}

void SimpleCondition::GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const {
  AddRepresentedEntry(*m_shpoFeature, rvoEntries);
}

// Takes the next info from the list and registers the constraint with it. With three infos and
// index 2, it binds the last one and leaves the index at 3, ready for the next condition. A
// missing or null info is reported, and both binding and index stay unchanged.
bool SimpleCondition::BindFeatureInfo(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                                      OdqSharedPtr<FeatureInfo>& rshpoInfo) {
  if (ruiIndex >= kvoInfos.size() || !kvoInfos[ruiIndex]) {
    X_VERIFY(ruiIndex < kvoInfos.size() && kvoInfos[ruiIndex]);
    return false;
  }
  rshpoInfo = kvoInfos[ruiIndex++];
  rshpoInfo->AddConstraint(poConstraint);
  return true;
}

// Consumes one info, matching the one entry that GetRepresentedFeatures adds, so the shared index
// stays in step across conditions.
void SimpleCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                                 bool) {
  BindFeatureInfo(poConstraint, kvoInfos, ruiIndex, m_shpoFeatureInfo);
}

// Answers not listed here become CONDITION_NOT_SATISFIED, so this translation never yields
// CONDITION_NOT_SATISFIED_ALWAYS.
DM::ConditionStateEnum SimpleCondition::TranslateSatisfiedAnswer(int32_t eAnswer) {
  switch (eAnswer) {
    case FeatureInfo::CONDITION_SATISFIED_ALWAYS:
      return DM::CONDITION_SATISFIED_ALWAYS;
    case FeatureInfo::CONDITION_SATISFIED:
      return DM::CONDITION_SATISFIED;
    case FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE:
      return DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
    default:
      return DM::CONDITION_NOT_SATISFIED;
  }
}

// Compares feature, comparison and options only. Objects of derived classes pass the cast too, so
// a derived class with values must compare those itself.
bool SimpleCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  const auto* kpoOther = dynamic_cast<const SimpleCondition*>(&kroOther);
  if (kpoOther == nullptr) return false;
  bool fFeatureEqual;
  // Two bound conditions are compared by the setting they are bound to. If either is unbound, the
  // features decide, with the pointer test sparing a full comparison for copies that share one.
  if (m_shpoFeatureInfo && kpoOther->m_shpoFeatureInfo)
    fFeatureEqual = m_shpoFeatureInfo->GetSettingIdentifier() == kpoOther->m_shpoFeatureInfo->GetSettingIdentifier();
  else
    fFeatureEqual = m_shpoFeature.get() == kpoOther->m_shpoFeature.get() || *m_shpoFeature == *kpoOther->m_shpoFeature;
  return fFeatureEqual && m_eComparison == kpoOther->m_eComparison && *m_shpoOptions == *kpoOther->m_shpoOptions;
}

// The constraint's effects are held by the feature info, not by the condition, so the clearing is
// passed on; the condition must be bound.
void SimpleCondition::ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) {
  m_shpoFeatureInfo->RemoveConstraintEffects(kpoConstraint, fFlag);
}
