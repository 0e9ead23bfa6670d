#pragma once
// How the model takes part in upgrading settings imported from outside:
// observers register for the features that were imported and for the event
// that imported data is ready for upgrade, and read the model's own version
// record and that of the imported data (which may be absent).
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class DriverVersionAttributes;
class IObserver;
class SettingIdentifier;
class SettingsInstanceId;

class HUBMODEL_API UpgradeServices {
 public:
  virtual ~UpgradeServices();
  virtual bool HasUpgradeObservers() const = 0;
  virtual DriverVersionAttributes& GetDriverVersionAttributesRef() = 0;
  virtual const DriverVersionAttributes& GetDriverVersionAttributesRef() const = 0;
  // Holds nothing unless an import is under way.
  virtual OdqSharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() = 0;
  virtual OdqSharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() const = 0;
  // For SETTINGS_CURRENT, SETTINGS_DEFAULT and SETTINGS_CBRS only.
  virtual void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                       const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) = 0;
  virtual void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                       SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) = 0;
  virtual void UnregisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                         const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) = 0;
  virtual void UnregisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                         SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) = 0;
  // EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE.
  virtual void RegisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) = 0;
  virtual void UnregisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) = 0;
  virtual void Dump() const = 0;

 protected:
  UpgradeServices() = default;
  UpgradeServices(const UpgradeServices&) = default;
  UpgradeServices& operator=(const UpgradeServices&) = default;
};
