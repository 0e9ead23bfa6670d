#include "CapabilitiesNode.h"

#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "IStateInfoManager.h"

namespace {

const InterpretedState& NeutralState() {
  static const InterpretedState koNeutral(false, false, false, CXString(), CXString(),
                                          InterpretedState::kiNoConstrainingPriority);
  return koNeutral;
}

}  // namespace

CapabilitiesNode::CapabilitiesNode(const SettingIdentifier& kroFeatureIdWithContext,
                                   const FeaturePolicies& kroFeaturePolicies, CapabilitiesManager&,
                                   IStateInfoManager* poStateInfoManager)
    : m_oFeatureIdWithContext(kroFeatureIdWithContext.GetWithoutQtsyContextSettings()),
      m_fIsRequired(kroFeaturePolicies.IsRequired(m_oFeatureIdWithContext, true)),
      m_fIsReadOnly(kroFeaturePolicies.IsReadOnly(m_oFeatureIdWithContext, false)),
      m_fIsUnknownFeature(false),
      m_fIsStateOnlyFeature(m_oFeatureIdWithContext.GetFeatureIdByRef().GetStateOnlyFlagEnum() ==
                            DataModelIds::E_IS_STATE_ONLY),
      m_oInterpretedState(NeutralState()),
      m_oUnspecifiedInterpretedState(NeutralState()) {
  if (poStateInfoManager == nullptr) return;
  // The node keeps copies; the shared answers are let go at once.
  if (OdqSharedPtr<InterpretedState> shpoState = poStateInfoManager->GetInterpretedState(m_oFeatureIdWithContext))
    m_oInterpretedState = *shpoState;
  if (OdqSharedPtr<InterpretedState> shpoState =
          poStateInfoManager->GetUnspecifiedInterpretedState(m_oFeatureIdWithContext))
    m_oUnspecifiedInterpretedState = *shpoState;
}

CapabilitiesNode::~CapabilitiesNode() = default;
