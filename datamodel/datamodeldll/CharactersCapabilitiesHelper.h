/*
 * Ties the capability type for supported characters to a look-up that fills a string owned by its
 * caller.
 */
#pragma once
// The characters a string feature accepts.
#include "CapabilitiesHelper.h"


class HUBMODEL_API CharactersCapabilitiesHelper : public CapabilitiesHelper {
 public:
  // Only the reference is kept, so the string must outlive the helper.
  explicit CharactersCapabilitiesHelper(CXString& rcsCharacters) : m_rcsCharacters(rcsCharacters) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_SUPPORTED_CHARS; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;

 private:
  CXString& m_rcsCharacters;
};
