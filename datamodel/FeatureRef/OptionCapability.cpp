#include "OptionCapability.h"

#include "CapabilitiesManager.h"
#include "ExceptionClasses.h"
#include "IStateInfoManager.h"
#include "OrdanAssert.h"

OptionCapability::OptionCapability(const SettingIdentifier& kroFeatureIdWithContext,
                                   const FeaturePolicies& kroFeaturePolicies,
                                   CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager)
    : CapabilitiesNode(kroFeatureIdWithContext, kroFeaturePolicies, roCapabilities, poStateInfoManager),
      m_fSupportsUserDefinedValues(roCapabilities.AreUserDefinedValuesSupported(GetFeatureIdWithContextRef(), true)) {
  std::vector<ValueId> voValueIds;
  roCapabilities.GetSupportedValues(GetFeatureIdWithContextRef(), voValueIds);
  if (poStateInfoManager != nullptr &&
      kroFeatureIdWithContext.GetLeafSettingUniqueSyntax() == AttributeValue::AVTE_OPTION) {
    IStateInfoManager::VecStateType voState;
    poStateInfoManager->GetOptionInterpretedStates(GetFeatureIdWithContextRef(), voValueIds, voState, true,
                                                   m_csCombinedInfoButtonMsg, m_csCombinedCbrButtonMsg);
    X_ASSERT((voValueIds.size() == voState.size()),
             u"Error: The number of options for feature (%s) did not match the number of states.",
             GetFeatureIdWithContextRef().GetDumpDisplayString(true).GetLpcwstr());
    const size_t kcOptions = voValueIds.size() < voState.size() ? voValueIds.size() : voState.size();
    m_voOptions.reserve(kcOptions);
    for (size_t i = 0; i < kcOptions; ++i) {
      // A missing state reads as the neutral one.
      if (voState[i])
        m_voOptions.emplace_back(voValueIds[i], *voState[i]);
      else
        m_voOptions.emplace_back(voValueIds[i], InterpretedState(false, CXString(), CXString()));
    }
    return;
  }
  m_voOptions.reserve(voValueIds.size());
  const InterpretedState koNeutral(false, CXString(), CXString());
  for (const ValueId& kroValue : voValueIds) m_voOptions.emplace_back(kroValue, koNeutral);
}

OptionCapability::~OptionCapability() = default;

const OptionWithState& OptionCapability::GetOptionWithState(unsigned int uiIndex) const {
  if (uiIndex >= m_voOptions.size()) {
    X_THROW(ExceptionIndexOutOfBounds,
            u"The supplied index, %ld, is invalid given the number of OptionsWithState objects there are (%ld)!",
            static_cast<LONG>(uiIndex), static_cast<LONG>(m_voOptions.size()));
  }
  return m_voOptions[uiIndex];
}

bool OptionCapability::ValueIsSupported(ValueId oValueId) const {
  for (const OptionWithState& kroOption : m_voOptions)
    if (kroOption.GetValueId().GetValueEnum() == oValueId.GetValueEnum()) return true;
  return false;
}
