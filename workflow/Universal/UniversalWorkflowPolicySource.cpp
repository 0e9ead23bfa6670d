#include "UniversalWorkflowPolicySource.h"

#include <algorithm>
#include <vector>

#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelIds.h"
#include "EnforcedSettingMsgGenerator.h"
#include "EnforcedSettingMsgRequest.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "ProductStringLoader.h"
#include "RestrictedValues.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UniversalWorkflow.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// "Enforced by the administrator for every job:", before the value.
constexpr UINT kuiEnforcedByAdministrator = 5787;

// The setting offers the value now that the sources before have given
// their capabilities.
bool Offers(ICapabilitiesIntegrator& roCapabilities, const SettingIdentifier& kroSetting,
            const ValueId& kroValue) {
  std::vector<ValueId> vOffered;
  return roCapabilities.IsSupported(kroSetting, true, true) &&
         roCapabilities.GetSupportedValues(kroSetting, vOffered) &&
         std::find(vOffered.begin(), vOffered.end(), kroValue) != vOffered.end();
}

}  // namespace

UniversalWorkflowPolicySource::UniversalWorkflowPolicySource(UniversalWorkflow& roWorkflow)
    : m_roWorkflow(roWorkflow) {}

void UniversalWorkflowPolicySource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) {
  const std::vector<std::pair<LONG, LONG>> kvEnforced = m_roWorkflow.EnforcedCommonFeatureValues();
  if (kvEnforced.empty()) return;
  ICapabilitiesIntegrator& roCapabilities = roIntegrator.GetCapabilitiesIntegrator();
  IConstraintsIntegratorMkII& roConstraints = roIntegrator.GetConstraintsIntegrator();
  // The engine owns the generator: it goes with the model.
  roConstraints.AddConstraintMsgGenerator(
      OdqSharedPtr<IConstraintMsgGenerator>(new EnforcedSettingMsgGenerator()));
  const Condition koAlways(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                           ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));
  const CXString kcsReason = TextResourceLoader::LoadStringW(kuiEnforcedByAdministrator);
  ProductStringLoader* poStrings = m_roWorkflow.GetProductStringLoader();
  for (const auto& [klFeature, klValue] : kvEnforced) {
    const DM::tagFeatureEnum keFeature = static_cast<DM::tagFeatureEnum>(klFeature);
    const ValueId koValue(static_cast<DM::tagValueEnum>(klValue));
    if (!Offers(roCapabilities, SettingIdentifier(keFeature), koValue)) continue;
    const ConstraintMkIIOptions::MsgRequestPtr kshpoReason(
        new EnforcedSettingMsgRequest(kcsReason + u" " + restrictedvalues::ValueText(poStrings, koValue)));
    const ConstraintMkIIOptions koOptions = ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_RESTRICTION) |
                                            ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS) |
                                            ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL) |
                                            ConstraintMkIIOptions(kshpoReason);
    // The DEVMODE's own field holds the enforced value too.
    for (const DM::tagFeatureEnum keHeld : {keFeature, restrictedvalues::DevmodeFieldOf(keFeature)}) {
      if (keHeld == DM::FEAT_ANY ||
          (keHeld != keFeature && !Offers(roCapabilities, SettingIdentifier(keHeld), koValue)))
        continue;
      roConstraints.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>::Make(
          koAlways, Condition(ConstrainableFeature(keHeld), DM::EQUAL_TO, koValue), koOptions));
    }
  }
}
