#include "FeatureRelationCondition.h"

#include "AttributeValue.h"
#include "ConstrainableFeature.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "IConstraintEngineMkIIHost.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;
using CO = ConditionOptions;

FeatureRelationCondition::FeatureRelationCondition(const ConstrainableFeature& kroLeft, DM::tagComparisonEnum eComparison,
                                                   const ConstrainableFeature& kroRight,
                                                   const ConditionOptions& kroOptions)
    : SimpleCondition(kroLeft, eComparison, kroOptions, FEATURE_RELATION_CONDITION),
      m_shpoRightFeature(new ConstrainableFeature(kroRight)) {}

FeatureRelationCondition::FeatureRelationCondition(const FeatureRelationCondition& kroOther) = default;
FeatureRelationCondition::~FeatureRelationCondition() = default;

bool FeatureRelationCondition::DoesFeatureParticipate(const SettingIdentifier& kroSetting) const {
  if (GetFeatureInfo() && m_shpoRightFeatureInfo)
    return kroSetting == m_shpoRightFeatureInfo->GetSettingIdentifier() ||
           kroSetting == GetFeatureInfo()->GetSettingIdentifier();
  return GetConstrainableFeature().IsRepresented(kroSetting) || m_shpoRightFeature->IsRepresented(kroSetting);
}

bool FeatureRelationCondition::DoesContextParticipate(const SettingIdentifier& kroSetting) const {
  return GetConstrainableFeature().IsContextInvolved(kroSetting) || m_shpoRightFeature->IsContextInvolved(kroSetting);
}

bool FeatureRelationCondition::IsConditionInvalidDueToUnsupportedFeatures() {
  return IsInvalidDueToUnsupportedFeatures(m_shpoRightFeatureInfo->IsFeatureSupported());
}

bool FeatureRelationCondition::DoesConditionReferenceUnsupportedFeatures() const {
  if (!m_shpoRightFeatureInfo->IsFeatureSupported()) return true;
  return !GetFeatureInfo()->IsFeatureSupported();
}

IConditionMkII::ConditionExecutableStateEnum FeatureRelationCondition::GetConditionExecutableState() {
  return GetExecutableState(m_shpoRightFeatureInfo->IsFeatureSupported());
}

bool FeatureRelationCondition::CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII& kroEngine) const {
  IConstraintEngineMkIIHost* poHost = kroEngine.GetMkIIHost();
  return poHost != nullptr && poHost->IsNotStatusFeature(GetConstrainableFeature().GetFeatureId()) &&
         poHost->IsNotStatusFeature(m_shpoRightFeature->GetFeatureId());
}

bool FeatureRelationCondition::AreFeaturesApplicable() const {
  return SimpleCondition::AreFeaturesApplicable() && m_shpoRightFeatureInfo->IsFeatureApplicable() &&
         m_shpoRightFeatureInfo->IsParentSpecified();
}

IConditionMkII::ValueChangeEnum FeatureRelationCondition::IsValueChanged() const {
  const bool fLeft = GetFeatureInfo()->IsValueChanged(), fRight = m_shpoRightFeatureInfo->IsValueChanged();
  if (fLeft && fRight) return VC_CHANGED;
  return fLeft || fRight ? VC_PARTLY_CHANGED : VC_UNCHANGED;
}

void FeatureRelationCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const {
  SimpleCondition::GetParticipatingFeatureIds(rvoFeatures);
  rvoFeatures.push_back(m_shpoRightFeature->GetFeatureId());
}

void FeatureRelationCondition::Initialize(ConstraintEngineMkII* poEngine, DM::ObserverPriorityEnum ePriority) {
  SimpleCondition::Initialize(poEngine, ePriority);
  RegisterWithHost(poEngine, m_shpoRightFeature);
}

DM::ConditionStateEnum FeatureRelationCondition::EvaluateCondition() const {
  if (DM::ConditionStateEnum eFixed; EvaluateOverride(eFixed)) return eFixed;
  const OdqSharedPtr<const AttributeValue> kshpoRight = ValueOrUnspecified(m_shpoRightFeatureInfo->GetCurrentValue());
  const FeatureInfo::VecValueType vValues{OdqSharedPtr<const AttributeValue>(kshpoRight->Clone().release())};
  switch (GetFeatureInfo()->IsConditionSatisfied(GetComparisonEnum(), vValues, GetConditionOptions())) {
    case FeatureInfo::CONDITION_SATISFIED:
    case FeatureInfo::CONDITION_SATISFIED_ALWAYS:
      return DM::CONDITION_SATISFIED;
    case FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE:
      return DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
    default:
      return DM::CONDITION_NOT_SATISFIED;
  }
}

IConditionMkII::RectifyConditionResultEnum FeatureRelationCondition::AttemptToRectifyCondition(
    DM::ConditionStateEnum eDesiredState, const ConstraintMkII* kpoConstraint, bool fFlag, RectifyConditionEnum eRectify,
    FeaturePriority& roBlockingPriority, OdqSharedPtr<IConditionMkII>&) {
  if (eDesiredState == DM::CONDITION_SATISFIED_ALWAYS) eDesiredState = DM::CONDITION_SATISFIED;
  if (eDesiredState == DM::CONDITION_NOT_SATISFIED_ALWAYS) eDesiredState = DM::CONDITION_NOT_SATISFIED;
  const bool fAllowRestricted = eRectify == RC_ALLOW_RESTRICTED_VALUES;
  FeatureInfo& roLeft = *GetFeatureInfo();
  FeatureInfo& roRight = *m_shpoRightFeatureInfo;
  if (eDesiredState == DM::CONDITION_UNDETERMINED) {
    for (FeatureInfo* poSide : {&roLeft, &roRight})
      poSide->AttemptToSatisfyCondition(DM::CONDITION_UNDETERMINED, GetComparisonEnum(), OdqSharedPtr<const AttributeValue>::StaticCastFrom(poSide->GetCurrentValue()),
                                        GetConditionOptions(), kpoConstraint, false, fAllowRestricted, true,
                                        roBlockingPriority);
    return RCR_SUCCEEDED;
  }
  CheckDisabling(kpoConstraint, u"FeatureRelationCondition");

  const CO::FeatureRelationBehaviorEnum eBehavior = GetConditionOptions().GetInterpretedFeatureRelationBehavior();
  const bool fLeftChanged = roLeft.IsValueChanged(), fRightChanged = roRight.IsValueChanged();
  bool fChangeRight;
  if (eBehavior == CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE)
    fChangeRight = false;
  else if (fLeftChanged && !fRightChanged)
    fChangeRight = true;
  else if (eBehavior == CO::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE || fRightChanged != fLeftChanged)
    fChangeRight = false;
  else
    fChangeRight = roRight.GetCurrentFeaturePriority() < roLeft.GetCurrentFeaturePriority();

  if (eBehavior == CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE && kpoConstraint != nullptr &&
      kpoConstraint->GetConstraintOptions().GetConstraintType() == DM::CT_INTERATTRIBUTE_PREFERENCE && fLeftChanged &&
      !fRightChanged)
    return RCR_FAILED;

  FeatureInfo& roChanged = fChangeRight ? roRight : roLeft;
  FeatureInfo& roOther = fChangeRight ? roLeft : roRight;
  const OdqSharedPtr<const AttributeValue> kshpoValue = ValueOrUnspecified(roOther.GetCurrentValue());
  const OdqSharedPtr<const AttributeValue> kshpoCopy(kshpoValue->Clone().release());
  if (!roChanged.AttemptToSatisfyCondition(eDesiredState, GetComparisonEnum(), kshpoCopy, GetConditionOptions(),
                                           kpoConstraint, fFlag, fAllowRestricted, true, roBlockingPriority))
    return RCR_FAILED;
  roOther.AttemptToSatisfyCondition(eDesiredState, GetComparisonEnum(), kshpoCopy, GetConditionOptions(), kpoConstraint,
                                    true, fAllowRestricted, true, roBlockingPriority);
  return RCR_SUCCEEDED;
}

FeaturePriority FeatureRelationCondition::GetLowestNaturalPriority() const {
  if (!GetFeatureInfo() || !m_shpoRightFeatureInfo) {
    X_ASSERT(GetFeatureInfo().get());
    return FeaturePriority();
  }
  const FeaturePriority& kroLeft = GetFeatureInfo()->GetNaturalFeaturePriority();
  if (GetConditionOptions().GetInterpretedFeatureRelationBehavior() == CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE)
    return kroLeft;
  return Lower(kroLeft, m_shpoRightFeatureInfo->GetNaturalFeaturePriority());
}

FeaturePriority FeatureRelationCondition::GetLowestPriority() const {
  if (!GetFeatureInfo() || !m_shpoRightFeatureInfo) {
    X_ASSERT(GetFeatureInfo().get());
    return FeaturePriority();
  }
  const FeaturePriority& kroLeft = GetFeatureInfo()->GetCurrentFeaturePriority();
  const FeaturePriority& kroRight = m_shpoRightFeatureInfo->GetCurrentFeaturePriority();
  switch (GetConditionOptions().GetInterpretedFeatureRelationBehavior()) {
    case CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE:
      return kroLeft;
    case CO::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE:
      if (!(GetFeatureInfo()->IsValueChanged() && !m_shpoRightFeatureInfo->IsValueChanged())) return kroLeft;
      [[fallthrough]];
    default:
      return Lower(kroLeft, kroRight);
  }
}

void FeatureRelationCondition::GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const {
  SimpleCondition::GetRepresentedFeatures(rvoEntries);
  AddRepresentedEntry(*m_shpoRightFeature, rvoEntries);
}

void FeatureRelationCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos,
                                          uint32_t& ruiIndex, bool fIsTrigger) {
  SimpleCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  BindFeatureInfo(poConstraint, kvoInfos, ruiIndex, m_shpoRightFeatureInfo);
}

OdqSharedPtr<IConditionMkII> FeatureRelationCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new FeatureRelationCondition(*this));
}

OdqSharedPtr<IConditionMkII> FeatureRelationCondition::CloneToPreSpecializeState() const {
  return OdqSharedPtr<IConditionMkII>(new FeatureRelationCondition(GetConstrainableFeature(), GetComparisonEnum(),
                                                                   *m_shpoRightFeature, GetConditionOptions()));
}

bool FeatureRelationCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (kroOther.GetDerivedClassEnum() != GetDerivedClassEnum() || !SimpleCondition::IsEqual(kroOther)) return false;
  const auto* kpoOther = dynamic_cast<const FeatureRelationCondition*>(&kroOther);
  if (kpoOther == nullptr) return false;
  if (m_shpoRightFeatureInfo && kpoOther->m_shpoRightFeatureInfo)
    return m_shpoRightFeatureInfo->GetSettingIdentifier() == kpoOther->m_shpoRightFeatureInfo->GetSettingIdentifier();
  return m_shpoRightFeature.get() == kpoOther->m_shpoRightFeature.get() ||
         *m_shpoRightFeature == *kpoOther->m_shpoRightFeature;
}

void FeatureRelationCondition::ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) {
  SimpleCondition::ClearCachedFeatureAndValueStates(kpoConstraint, fFlag);
  m_shpoRightFeatureInfo->RemoveConstraintEffects(kpoConstraint, fFlag);
}
