/*
 * Carries out the disabling of a feature, or of some values of an option feature, for one
 * constraint. The condition starts with only a feature description; Specialize binds it to the
 * live feature information and fixes its role as trigger or target. Evaluation, rectifying and the
 * applicability tests then work through that shared information and dereference it directly, so
 * they need the binding first. Nothing about being disabled is stored here: evaluation reads it
 * back from the feature information that rectifying changed.
 */
#include "DisableCondition.h"

#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "OptionBaseFeatureInfo.h"
#include "OrdanAssert.h"
#include "SimpleCondition.h"

namespace DM = DataModelIds;

namespace {

// The option kind judges and files against the named values.
OptionBaseFeatureInfo* AsOptionKind(FeatureInfo& roInfo) { return dynamic_cast<OptionBaseFeatureInfo*>(&roInfo); }

}  // namespace

DisableCondition::DisableCondition()
    : IConditionMkII(DISABLE_CONDITION),
      m_shpoFeature(new ConstrainableFeature()),
      m_eIncludeOrExclude(DM::IN_SET),
      m_fIsTarget(false) {}

// The feature is copied, so later changes to the caller's object do not reach this condition. The
// information pointer stays null until Specialize sets it.
DisableCondition::DisableCondition(const ConstrainableFeature& kroFeature, DM::tagSetIncludeOrExcludeEnum eIncludeOrExclude,
                                   const ValSet& kroValues)
    : IConditionMkII(DISABLE_CONDITION),
      m_shpoFeature(new ConstrainableFeature(kroFeature)),
      m_eIncludeOrExclude(eIncludeOrExclude),
      m_oValues(kroValues),
      m_fIsTarget(false) {}

DisableCondition::DisableCondition(const DisableCondition& kroOther) = default;
DisableCondition::~DisableCondition() = default;

DisableCondition& DisableCondition::operator=(const DisableCondition& kroOther) {
  if (this == &kroOther) return *this;
  IConditionMkII::operator=(kroOther);
  m_shpoFeature = kroOther.m_shpoFeature;
  m_shpoFeatureInfo = kroOther.m_shpoFeatureInfo;
  m_eIncludeOrExclude = kroOther.m_eIncludeOrExclude;
  m_oValues = kroOther.m_oValues;
  return *this;
}

bool DisableCondition::DoesFeatureParticipate(const SettingIdentifier& kroSetting) const {
  return m_shpoFeature->IsRepresented(kroSetting);
}

bool DisableCondition::DoesContextParticipate(const SettingIdentifier& kroSetting) const {
  return m_shpoFeature->IsContextInvolved(kroSetting);
}

bool DisableCondition::IsConditionInvalidDueToUnsupportedFeatures() { return !m_shpoFeatureInfo->IsFeatureSupported(); }

bool DisableCondition::DoesConditionReferenceUnsupportedFeatures() const { return !m_shpoFeatureInfo->IsFeatureSupported(); }

IConditionMkII::ConditionExecutableStateEnum DisableCondition::GetConditionExecutableState() {
  return m_shpoFeatureInfo->IsFeatureSupported() ? CES_EXECUTABLE : CES_INVALID_FEATURE_UNSUPPORTED;
}

// The parent test applies to the trigger role only, so the role must have been set by Specialize
// before the answer means anything for a target.
bool DisableCondition::AreFeaturesApplicable() const {
  if (!m_shpoFeatureInfo->IsFeatureApplicable()) return false;
  return m_fIsTarget || m_shpoFeatureInfo->IsParentSpecified();
}

IConditionMkII::ValueChangeEnum DisableCondition::IsValueChanged() const {
  return m_shpoFeatureInfo->IsValueChanged() ? VC_CHANGED : VC_UNCHANGED;
}

// Appends without clearing, so ids that the caller gathered from other conditions are kept.
void DisableCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const {
  rvoFeatures.push_back(m_shpoFeature->GetFeatureId());
}

// The registration uses the feature description, not the bound information, so this step does not
// depend on Specialize.
void DisableCondition::Initialize(ConstraintEngineMkII* poEngine, DM::ObserverPriorityEnum ePriority) {
  IConditionMkII::Initialize(poEngine, ePriority);
  SimpleCondition::RegisterWithHost(poEngine, m_shpoFeature);
}

// For the whole feature, one filed constraint is enough, whichever it is. If two constraints
// disable the feature and one is withdrawn, one entry remains and the condition still evaluates as
// satisfied. The include or exclude side plays no part in that case.
DM::ConditionStateEnum DisableCondition::EvaluateCondition() const {
  bool fDisabled;
  if (m_oValues.GetSize() == 0) {
    fDisabled = !m_shpoFeatureInfo->GetDisablingConstraints().empty();
  } else if (OptionBaseFeatureInfo* poOption = AsOptionKind(*m_shpoFeatureInfo)) {
    fDisabled = poOption->IsConditionSatisfiedBasedOnRestrictedValues(m_oValues, m_eIncludeOrExclude);
  } else {
    // Other kinds report the malformed constraint.
    fDisabled = m_shpoFeatureInfo->IsConditionSatisfiedBasedOnRestrictedValues(
        m_eIncludeOrExclude == DM::IN_SET ? DM::EQUAL_TO : DM::NOT_EQUAL_TO, FeatureInfo::VecValueType(),
        ConditionOptions());
  }
  return fDisabled ? DM::CONDITION_SATISFIED : DM::CONDITION_NOT_SATISFIED;
}

// The unnamed parameters include the blocking priority and the blocking condition: neither is ever
// written, so a caller finds in them what it put there. The desired state is passed on and decides
// what becomes of the constraint in the feature information.
IConditionMkII::RectifyConditionResultEnum DisableCondition::AttemptToRectifyCondition(
    DM::ConditionStateEnum eDesiredState, const ConstraintMkII* kpoConstraint, bool, RectifyConditionEnum,
    FeaturePriority&, OdqSharedPtr<IConditionMkII>&) {
  // An option feature gets the value set even when it is empty, so the whole-feature case is told
  // apart on its side. Other kinds are given only the constraint.
  if (OptionBaseFeatureInfo* poOption = AsOptionKind(*m_shpoFeatureInfo))
    poOption->UpdateDisablingConstraint(eDesiredState, kpoConstraint, m_oValues, m_eIncludeOrExclude);
  else
    m_shpoFeatureInfo->UpdateDisablingConstraint(eDesiredState, kpoConstraint);
  return RCR_SUCCEEDED;
}

FeaturePriority DisableCondition::GetLowestNaturalPriority() const {
  if (!m_shpoFeatureInfo) {
    X_ASSERT(m_shpoFeatureInfo.get());
    return FeaturePriority();
  }
  return m_shpoFeatureInfo->GetNaturalFeaturePriority();
}

FeaturePriority DisableCondition::GetLowestPriority() const {
  if (!m_shpoFeatureInfo) {
    X_ASSERT(m_shpoFeatureInfo.get());
    return FeaturePriority();
  }
  return m_shpoFeatureInfo->GetCurrentFeaturePriority();
}

void DisableCondition::GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const {
  SimpleCondition::AddRepresentedEntry(*m_shpoFeature, rvoEntries);
}

// The role is recorded only after a successful binding; when BindFeatureInfo returns false, the
// earlier role stays.
void DisableCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                                  bool fIsTrigger) {
  if (SimpleCondition::BindFeatureInfo(poConstraint, kvoInfos, ruiIndex, m_shpoFeatureInfo)) m_fIsTarget = !fIsTrigger;
}

OdqSharedPtr<IConditionMkII> DisableCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new DisableCondition(*this));
}

// Goes through the public constructor instead of the copy constructor that Clone uses: the feature
// is copied, the information pointer is null and the role is back to its default, ready for a new
// Specialize.
OdqSharedPtr<IConditionMkII> DisableCondition::CloneToPreSpecializeState() const {
  return OdqSharedPtr<IConditionMkII>(new DisableCondition(*m_shpoFeature, m_eIncludeOrExclude, m_oValues));
}

// Two bound conditions are compared by the setting they are bound to; if either is unbound, the
// descriptions decide, with the same pointer as a shortcut. The role is not compared, so a trigger
// and a target with equal feature, side and values count as equal.
bool DisableCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (kroOther.GetDerivedClassEnum() != DISABLE_CONDITION) return false;
  const auto* kpoOther = dynamic_cast<const DisableCondition*>(&kroOther);
  if (kpoOther == nullptr) return false;
  bool fFeatureEqual;
  if (m_shpoFeatureInfo && kpoOther->m_shpoFeatureInfo)
    fFeatureEqual = m_shpoFeatureInfo->GetSettingIdentifier() == kpoOther->m_shpoFeatureInfo->GetSettingIdentifier();
  else
    fFeatureEqual = m_shpoFeature.get() == kpoOther->m_shpoFeature.get() || *m_shpoFeature == *kpoOther->m_shpoFeature;
  return fFeatureEqual && m_eIncludeOrExclude == kpoOther->m_eIncludeOrExclude && m_oValues == kpoOther->m_oValues;
}

// Works on the feature information itself, which copies of this condition share, so the change
// shows through them too.
void DisableCondition::ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) {
  m_shpoFeatureInfo->RemoveConstraintEffects(kpoConstraint, fFlag);
}
