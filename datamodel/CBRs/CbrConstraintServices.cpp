#include "CbrConstraintServices.h"

#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "FeatureId.h"
#include "IConstraintMsgRequest.h"
#include "IConstraintsIntegratorMkII.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "ValSet.h"
#include "ValueId.h"

CbrConstraintServices::CbrConstraintServices(IConstraintsIntegratorMkII& roConstraintsIntegrator)
    : m_poConstraintsIntegrator(&roConstraintsIntegrator) {}

void CbrConstraintServices::AddOrAssignCondition(OdqSharedPtr<Condition>& rshpTarget,
                                                 const OdqSharedPtr<Condition>& rshpNewCondition) {
  X_ASSERT(0 != rshpNewCondition.get());
  // Joining nothing would build a complex condition with an empty member.
  if (rshpNewCondition.get() == nullptr) return;
  if (rshpTarget.get() == nullptr) {
    rshpTarget = rshpNewCondition;
    return;
  }
  rshpTarget = OdqSharedPtr<Condition>::Make(*rshpTarget, *rshpNewCondition, ComplexConditionOptions());
}

DataModelIds::tagComparisonEnum CbrConstraintServices::GetCbrComparisonEnum(
    DataModelIds::tagComparisonEnum eDefaultComparison, bool fInvert) {
  X_ASSERT((eDefaultComparison == DataModelIds::EQUAL_TO) || (eDefaultComparison == DataModelIds::NOT_EQUAL_TO));
  if (!fInvert) return eDefaultComparison;
  return eDefaultComparison == DataModelIds::EQUAL_TO ? DataModelIds::NOT_EQUAL_TO : DataModelIds::EQUAL_TO;
}

ConstrainableFeature CbrConstraintServices::GetConstrainableFeature(const SettingIdentifier& kroContext,
                                                                    const FeatureId& kroFeature) {
  if (kroContext.GetNumberOfComponents() != 0 && kroContext.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY)
    return ConstrainableFeature(kroFeature, ContextSet::AnyJobOrSpecialPage(), DataModelIds::IN_SET);
  SettingIdentifier oSetting(kroContext);
  oSetting.PushFeature(kroFeature);
  return ConstrainableFeature(oSetting);
}

OdqSharedPtr<Condition> CbrConstraintServices::CreateValueSetCondition(const SettingIdentifier& kroContext,
                                                                       const FeatureId& kroFeature,
                                                                       DataModelIds::tagComparisonEnum eComparison,
                                                                       const std::vector<ValueId>& krvValues,
                                                                       const ConditionOptions& kroOptions) {
  const ValSet oValues(krvValues);
  return OdqSharedPtr<Condition>::Make(GetConstrainableFeature(kroContext, kroFeature), eComparison, oValues,
                                       kroOptions);
}

OdqSharedPtr<Condition> CbrConstraintServices::CreateBooleanCondition(const SettingIdentifier& kroContext,
                                                                      const FeatureId& kroFeature,
                                                                      const ConditionOptions& kroOptions) {
  return OdqSharedPtr<Condition>::Make(GetConstrainableFeature(kroContext, kroFeature), DataModelIds::EQUAL_TO, true,
                                       kroOptions);
}

void CbrConstraintServices::AddConstraint(const OdqSharedPtr<IConstraintMsgRequest>& kshpoMsgRequest,
                                          const Condition& kroIf, const Condition& kroThen) {
  // Only these three: priority, disable behaviour, rollback and the CBR
  // marker stay the engine's defaults.
  const ConstraintMkIIOptions oOptions = ConstraintMkIIOptions(DataModelIds::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) |
                                         ConstraintMkIIOptions(DataModelIds::CRE_PREVENT_CAPABILITY_REMOVAL) |
                                         ConstraintMkIIOptions(kshpoMsgRequest);
  m_poConstraintsIntegrator->AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>::Make(kroIf, kroThen, oOptions));
}
