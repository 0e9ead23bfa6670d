#pragma once
// The capability node of a string or byte-buffer setting: the characters
// it may hold (empty when the capabilities name none) and its length range
// (0 to 1024 without an integer-range capability).
#include "CXString.h"
#include "CapabilitiesNode.h"

class HUBMODEL_API StringCapability : public CapabilitiesNode {
 public:
  StringCapability(const SettingIdentifier& kroFeatureIdWithContext, const FeaturePolicies& kroFeaturePolicies,
                   CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager);
  ~StringCapability() override;
  CapabilityEnum GetCapabilityType() const override { return CAPABILITY_STRING; }
  void Dump() const override {}

  CXString GetSupportedCharacters() const { return m_csSupportedCharacters; }
  int GetMinCharacters() const { return m_iMinCharacters; }
  int GetMaxCharacters() const { return m_iMaxCharacters; }

 private:
  CXString m_csSupportedCharacters;
  int32_t m_iMinCharacters;
  int32_t m_iMaxCharacters;
};
