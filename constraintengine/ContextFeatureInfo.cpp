#include "ContextFeatureInfo.h"

#include "AttributeValue.h"
#include "BooleanValue.h"
#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "DeferSettingsNotifications.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "ListValue.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

DM::ConditionStateEnum Normalised(DM::ConditionStateEnum eState) {
  return eState == DM::CONDITION_SATISFIED_ALWAYS ? DM::CONDITION_SATISFIED : eState;
}

bool IsRestriction(const ConstraintMkII* kpoConstraint) {
  return kpoConstraint->GetConstraintOptions().GetConstraintType() == DM::CT_INTERATTRIBUTE_RESTRICTION;
}

bool IsDefaultRestriction(const ConstraintMkII* kpoConstraint) {
  return kpoConstraint->GetConstraintOptions().GetConstraintType() == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION;
}

bool IsPreference(const ConstraintMkII* kpoConstraint) {
  return kpoConstraint->GetConstraintOptions().GetConstraintType() == DM::CT_INTERATTRIBUTE_PREFERENCE;
}

bool IsListOfValues(const OdqSharedPtr<AttributeValue>& kshpoValue) {
  return kshpoValue && kshpoValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
}

}  // namespace

ContextFeatureInfo::ContextFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : FeatureInfo(CONTEXT_FEATURE_INFO, kroSetting, poEngine), m_uiLastListItemCount(0) {}

ContextFeatureInfo::~ContextFeatureInfo() = default;

bool ContextFeatureInfo::IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) {
  if (rshpoAttributeValue) {
    if (rshpoAttributeValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
      X_VERIFY(rshpoAttributeValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
      return false;
    }
    if (!IsUnspecifiedOptionValue(rshpoAttributeValue.get())) {
      X_VERIFY(IsUnspecifiedOptionValue(rshpoAttributeValue.get()));
      return false;
    }
  }
  // A context may be absent unless a policy requires it.
  return !IsFeatureRequired();
}

FeatureInfo::ConditionSatisfiedEnum ContextFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                             const VecValueType& krvValues,
                                                                             const ConditionOptions& kroOptions) {
  const ConditionSatisfiedEnum eAnswer = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (eAnswer != CONDITION_DEPENDS_ON_VALUE) return eAnswer;
  X_ASSERT((false), u"Malformed constraint:  Context conditions can only use operators { ==, != } and compare against "
                    u"VAL_UNSPECIFIED.");
  return CONDITION_SATISFIED;
}

uint32_t ContextFeatureInfo::GetListItemCount() {
  if (!m_shpuiListItemCount) {
    uint32_t uiCount = 0;
    if (GetSettingIdentifier().IsLeafListOfValuesParentSetting()) {
      IConstraintEngineMkIIHost* poHost = GetHost();
      uiCount = poHost != nullptr ? poHost->GetNumberOfChildren(GetSettingIdentifier()) : 0;
      m_uiLastListItemCount = uiCount;
    }
    m_shpuiListItemCount = OdqSharedPtr<uint32_t>::Make(uiCount);
  }
  return *m_shpuiListItemCount;
}

void ContextFeatureInfo::ClearCurrentValueCache() {
  if (GetSettingIdentifier().IsLeafListOfValuesParentSetting() && m_shpuiListItemCount)
    m_shpuiListItemCount = OdqSharedPtr<uint32_t>();
  m_setHardSpecifiedRestrictions.clear();
  m_setLightSpecifiedRestrictions.clear();
  m_setSpecifiedPreferences.clear();
  FeatureInfo::ClearCurrentValueCache();
}

void ContextFeatureInfo::RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) {
  if (fOnlyWhenTriggerFails) {
    const bool kfHolds = m_setHardSpecifiedRestrictions.count(kpoConstraint) != 0 ||
                         m_setLightSpecifiedRestrictions.count(kpoConstraint) != 0 ||
                         m_setSpecifiedPreferences.count(kpoConstraint) != 0 || HoldsBaseEffectsOf(kpoConstraint);
    if (!kfHolds || !HasTriggerLapsed(kpoConstraint)) return;
  }
  m_setHardSpecifiedRestrictions.erase(kpoConstraint);
  if (m_setLightSpecifiedRestrictions.erase(kpoConstraint) != 0) ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  m_setSpecifiedPreferences.erase(kpoConstraint);
  FeatureInfo::RemoveConstraintEffects(kpoConstraint, false);
}

void ContextFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison, const VecValueType&,
                                                       const ConditionOptions&, const ConstraintMkII* kpoConstraint) {
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  switch (eComparison) {
    case DM::EQUAL_TO:  // the context must stay absent
      if (IsFeatureSupported()) {
        poHost->RemoveFeature(GetSettingIdentifier());
        ResetStates();
      }
      return;
    case DM::NOT_EQUAL_TO:  // the context must be present
      if (!IsFeatureRequired()) poHost->MakeFeatureRequiredInParent(GetSettingIdentifier());
      return;
    default:
      X_UNREACHABLE();
  }
}

void ContextFeatureInfo::RecordContextRestriction(DM::ConditionStateEnum eDesiredState, DM::tagComparisonEnum eComparison,
                                                  const ConstraintMkII* kpoConstraint, ConstraintSet& rsetTarget) {
  const DM::FeatureParticipationInConstraintEnum eRole = kpoConstraint->DoesFeatureParticipate(GetSettingIdentifier());
  const DM::ConditionStateEnum eState = Normalised(eDesiredState);
  const bool fFile = eRole == DM::FEATURE_IN_TARGET_CONDITION ? eState == DM::CONDITION_SATISFIED
                                                                : eState == DM::CONDITION_NOT_SATISFIED;
  ConstraintSet* psetUsed = &rsetTarget;
  DM::FeatureChangeEnum eReport = DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED;
  if (eComparison != DM::EQUAL_TO) {
    psetUsed = IsRestriction(kpoConstraint) ? &HardUnspecifiedRestrictions() : &LightUnspecifiedRestrictions();
    eReport = DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED;
  }
  FileAndReport(*psetUsed, kpoConstraint, fFile, eReport);
}

void ContextFeatureInfo::EmptyTheList(const ConstraintMkII* kpoConstraint, bool fFromRelation) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue();
  if (poHost == nullptr || !shpoCurrent || !shpoCurrent->IsList()) return;
  // The model's own value object is left alone: the emptied copy is written.
  OdqUniquePtr<AttributeValue> apoEmptied = shpoCurrent->Clone();
  apoEmptied->GetListValue().DeleteAllAttributes();
  WriteValue(*apoEmptied, kpoConstraint, fFromRelation);
}

bool ContextFeatureInfo::AttemptToSatisfyCondition(DM::ConditionStateEnum eDesiredState,
                                                   DM::tagComparisonEnum eComparison,
                                                   const OdqSharedPtr<const AttributeValue>& rshpoValue,
                                                   const ConditionOptions&, const ConstraintMkII* kpoConstraint, bool fFlag,
                                                   bool fAllowRestrictedValues, bool fFromRelation,
                                                   FeaturePriority& roBlockingPriority) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  const DM::FeatureParticipationInConstraintEnum eRole = kpoConstraint->DoesFeatureParticipate(GetSettingIdentifier());
  // A missing value is reported and never read.
  X_ASSERT_AS(rshpoValue && (rshpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION),
              "(rshpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION)");
  X_ASSERT_AS(IsUnspecifiedOptionValue(rshpoValue.get()),
              "(pOptionValue && pOptionValue->GetValueIdValue().GetValueEnum() == VAL_UNSPECIFIED)");
  const DM::ConditionStateEnum eState = Normalised(eDesiredState);
  const uint32_t uiNumber = kpoConstraint->GetConstraintNumber();

  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && IsPreference(kpoConstraint)) {
    ContextFeatureInfo::RemoveConstraintEffects(kpoConstraint, false);
    bool fReportDue = false;
    if (eComparison == DM::NOT_EQUAL_TO) {
      if (eState == DM::CONDITION_SATISFIED)
        m_setSpecifiedPreferences.insert(kpoConstraint);
      else
        m_setSpecifiedPreferences.erase(kpoConstraint);
    } else {
      FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, eState == DM::CONDITION_SATISFIED, fReportDue);
    }
  }

  bool fApply = false;
  if (!fFlag && poHost != nullptr) {
    const bool fMakeAbsent = (eState == DM::CONDITION_SATISFIED && eComparison == DM::EQUAL_TO) ||
                             (eState == DM::CONDITION_NOT_SATISFIED && eComparison == DM::NOT_EQUAL_TO);
    const bool fMakePresent = (eState == DM::CONDITION_SATISFIED && eComparison == DM::NOT_EQUAL_TO) ||
                              (eState == DM::CONDITION_NOT_SATISFIED && eComparison == DM::EQUAL_TO);
    if (eState == DM::CONDITION_UNDETERMINED) {
      // Roll back to what the context was before a constraint changed it.
      if (MayRollBack(kpoConstraint)) {
        const OdqUniquePtr<DeferSettingsNotifications> apoDeferral = poHost->DeferCurrentSettingsNotifications();
        const AttributeValue* kpoPrevious = GetPreviousValue().get();
        const bool fWasPresent = kpoPrevious->GetAttributeValueType() == AttributeValue::AVTE_BOOLEAN &&
                                 static_cast<const BooleanValue*>(kpoPrevious)->GetValue();
        if (fWasPresent && m_setHardSpecifiedRestrictions.empty() && m_setLightSpecifiedRestrictions.empty()) {
          if (!HasCurrentValue() && !IsListOfValues(GetCurrentValue())) {
            poHost->SetSpecified(GetSettingIdentifier(), true, uiNumber, true);
            ClearCurrentValueCache();
          }
        } else if (HasCurrentValue() && GetHardUnspecifiedRestrictions().empty() &&
                   GetLightUnspecifiedRestrictions().empty()) {
          if (!IsListOfValues(GetCurrentValue())) {
            poHost->SetSpecified(GetSettingIdentifier(), false, uiNumber, true);
            ClearCurrentValueCache();
          } else {
            EmptyTheList(kpoConstraint, fFromRelation);
          }
        }
      }
    } else if (fMakeAbsent && HasCurrentValue()) {
      if (!GetHardUnspecifiedRestrictions().empty()) {
        if (IsDefaultRestriction(kpoConstraint)) {
          if (!HasPreviousValue()) SetPreviousValue(OdqSharedPtr<AttributeValue>(GetCurrentValue()->Clone().release()));
          RecordContextRestriction(eState, eComparison, kpoConstraint, m_setLightSpecifiedRestrictions);
          return false;
        }
        if (!fAllowRestrictedValues) {
          roBlockingPriority = GetHighestPriorityOfConstraints(GetHardUnspecifiedRestrictions());
          return false;
        }
        fApply = true;
      } else if (!GetLightUnspecifiedRestrictions().empty() && IsDefaultRestriction(kpoConstraint) &&
                 GetHighestPriorityOfConstraints(GetLightUnspecifiedRestrictions()) >
                     kpoConstraint->GetTriggerCondition()->GetLowestNaturalPriority()) {
        RecordContextRestriction(eState, eComparison, kpoConstraint, m_setLightSpecifiedRestrictions);
        return false;
      } else {
        fApply = true;
      }
    } else if (fMakePresent && !HasCurrentValue()) {
      if (!m_setHardSpecifiedRestrictions.empty()) {
        if (IsDefaultRestriction(kpoConstraint)) {
          RecordContextRestriction(eState, eComparison, kpoConstraint, m_setLightSpecifiedRestrictions);
          return false;
        }
        if (!fAllowRestrictedValues) {
          roBlockingPriority = GetHighestPriorityOfConstraints(m_setHardSpecifiedRestrictions);
          return false;
        }
        fApply = true;
      } else if (!m_setLightSpecifiedRestrictions.empty() && IsDefaultRestriction(kpoConstraint) &&
                 GetHighestPriorityOfConstraints(m_setLightSpecifiedRestrictions) >
                     kpoConstraint->GetTriggerCondition()->GetLowestNaturalPriority()) {
        RecordContextRestriction(eState, eComparison, kpoConstraint, m_setLightSpecifiedRestrictions);
        return false;
      } else {
        fApply = true;
      }
    }
  }

  if (fApply) {
    const bool fPresentBefore = HasCurrentValue();
    const OdqSharedPtr<AttributeValue> shpoPreviousBefore = GetPreviousValue();
    if (GetSettingIdentifier().GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES)
      poHost->SetSpecified(GetSettingIdentifier(), !fPresentBefore, uiNumber, true);
    else if (fPresentBefore)
      EmptyTheList(kpoConstraint, fFromRelation);
    // The value from before the first change survives the host's change.
    SetPreviousValue(shpoPreviousBefore ? shpoPreviousBefore
                                        : OdqSharedPtr<AttributeValue>(new BooleanValue(fPresentBefore)));
  }

  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && IsRestriction(kpoConstraint) && !(fFlag && fFromRelation))
    RecordContextRestriction(eState, eComparison, kpoConstraint, m_setHardSpecifiedRestrictions);
  return true;
}
