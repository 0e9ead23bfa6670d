#pragma once
// Reads and copies one kind of capability for the inheritance search of the
// capabilities manager: the capability type it handles, a read of exactly one
// identifier into the caller's outputs (written only when the capability is
// there), and the copy of a capability found in a reference context down to
// the requested identifier. A helper points at its caller's outputs and owns
// nothing; it lives for one query.
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"
#include "Settings.h"

class SettingIdentifier;

class HUBMODEL_API CapabilitiesHelper {
 public:
  virtual ~CapabilitiesHelper();
  virtual DataModelIds::CapabilityTypeEnum GetCapabilityType() const = 0;
  virtual Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                                      const SettingIdentifier& kroCapabilityIdWithContext) = 0;
  // The identifier without its outermost path element; none when fewer than
  // two elements remain.
  virtual OdqUniquePtr<SettingIdentifier> GetParentCapabilityId(const SettingIdentifier& kroCapabilityIdWithContext) const;
  // Copies the value found at kroFoundAt to kroRequested as it is.
  virtual void CopyParentCapabilities(Settings& roCapabilities, const SettingIdentifier& kroFoundAt,
                                      const SettingIdentifier& kroRequested, const SettingIdentifier& kroQuery);

 protected:
  CapabilitiesHelper() = default;
  CapabilitiesHelper(const CapabilitiesHelper&) = delete;
  CapabilitiesHelper& operator=(const CapabilitiesHelper&) = delete;
};
