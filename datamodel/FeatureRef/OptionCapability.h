#pragma once
// The capability node of an option setting: the supported options in the
// capabilities' order, each with the state the user interface shows it in
// (neutral without a state-information manager, or for a setting whose
// leaf is not an option), whether values outside the list are allowed, and
// the combined messages of the option buttons.
#include <vector>

#include "CXString.h"
#include "CapabilitiesNode.h"
#include "OptionWithState.h"

class HUBMODEL_API OptionCapability : public CapabilitiesNode {
 public:
  OptionCapability(const SettingIdentifier& kroFeatureIdWithContext, const FeaturePolicies& kroFeaturePolicies,
                   CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager);
  ~OptionCapability() override;
  CapabilityEnum GetCapabilityType() const override { return CAPABILITY_OPTION; }
  void Dump() const override {}

  int GetNumberOfValues() const { return static_cast<int>(m_voOptions.size()); }
  // ExceptionIndexOutOfBounds at or past the end.
  const OptionWithState& GetOptionWithState(unsigned int uiIndex) const;
  bool SupportsUserDefinedValues() const { return m_fSupportsUserDefinedValues; }
  // By number: the wildcard matches only a listed 5001.
  bool ValueIsSupported(ValueId oValueId) const;
  const CXString& GetCombinedOptionInfoButtonMsg() const { return m_csCombinedInfoButtonMsg; }
  const CXString& GetCombinedOptionCbrButtonMsg() const { return m_csCombinedCbrButtonMsg; }

 private:
  bool m_fSupportsUserDefinedValues;
  std::vector<OptionWithState> m_voOptions;
  CXString m_csCombinedInfoButtonMsg;
  CXString m_csCombinedCbrButtonMsg;
};
