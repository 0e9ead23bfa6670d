#pragma once
// What a data source may do with a model while it is being filled: watch
// settings and events, send events, watch upgrades, hold notifications for a
// mass set or for one settings instance. The feature services implement it;
// data sources receive the model as this interface in their register and
// unregister phases. Classes in other deliverables are laid out against the
// order of the virtual members below: never reorder them.
#include <cstdint>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class DeferSettingsNotifications;
class DisableSettingsNotifications;
class EventId;
class EventNotification;
class FeatureChangeId;
class IObserver;
class SettingIdentifier;
class SettingsInstanceId;

class HUBMODEL_API DataModelObserverInterfaces {
 public:
  virtual ~DataModelObserverInterfaces();

  virtual void RegisterObserver(IObserver& roObserver, const EventId& kroEventId,
                                unsigned int uiPriority) = 0;
  virtual void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                const SettingIdentifier& kroSettingIdWithContext,
                                const FeatureChangeId& kroChange, unsigned int uiPriority) = 0;
  virtual void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                const SettingIdentifier& kroSettingIdWithContext,
                                unsigned int uiPriority) = 0;
  virtual void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                SettingIdentifier&& rroSettingIdWithContext, const FeatureChangeId& kroChange,
                                unsigned int uiPriority) = 0;
  virtual void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) = 0;
  virtual void UnregisterObserver(IObserver& roObserver, const EventId& kroEventId,
                                  unsigned int uiPriority) = 0;
  virtual void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                  const SettingIdentifier& kroSettingIdWithContext,
                                  const FeatureChangeId& kroChange, unsigned int uiPriority) = 0;
  virtual void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                  const SettingIdentifier& kroSettingIdWithContext,
                                  unsigned int uiPriority) = 0;
  virtual void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                  SettingIdentifier&& rroSettingIdWithContext,
                                  const FeatureChangeId& kroChange, unsigned int uiPriority) = 0;
  virtual void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                  SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) = 0;

  virtual void ProcessEvent(const EventNotification& kroNotification) = 0;

  virtual void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                       const SettingIdentifier& kroSettingIdWithContext,
                                       unsigned int uiPriority) = 0;
  virtual void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                       SettingIdentifier&& rroSettingIdWithContext,
                                       unsigned int uiPriority) = 0;
  virtual void UnregisterUpgradeObserver(IObserver& roObserver,
                                         const SettingsInstanceId& kroSettingsInstanceId,
                                         const SettingIdentifier& kroSettingIdWithContext,
                                         unsigned int uiPriority) = 0;
  virtual void UnregisterUpgradeObserver(IObserver& roObserver,
                                         const SettingsInstanceId& kroSettingsInstanceId,
                                         SettingIdentifier&& rroSettingIdWithContext,
                                         unsigned int uiPriority) = 0;
  virtual void RegisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) = 0;
  virtual void UnregisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) = 0;

  // Watches every change of the setting with the model's feature-change
  // debugger, when one is installed.
  virtual void RegisterFeatureChangeDebugger(const SettingsInstanceId& kroSettingsInstanceId,
                                             const SettingIdentifier& kroSettingIdWithContext) = 0;
  virtual void UnregisterFeatureChangeDebugger(const SettingsInstanceId& kroSettingsInstanceId,
                                               const SettingIdentifier& kroSettingIdWithContext) = 0;

  virtual void BeginMassSet() = 0;
  virtual void EndMassSet() = 0;
  virtual OdqUniquePtr<DeferSettingsNotifications> GetDeferSettingsNotificationsAutoPtr(
      DataModelIds::SettingsEnum eSettings) = 0;
  virtual OdqUniquePtr<DisableSettingsNotifications> GetDisableSettingsNotificationsAutoPtr(
      DataModelIds::SettingsEnum eSettings) = 0;

  virtual void DumpFeaturesObserverManager() const = 0;
  virtual void DumpEventsObserverManager() const = 0;

 protected:
  DataModelObserverInterfaces() = default;
  DataModelObserverInterfaces(const DataModelObserverInterfaces&) = default;
  DataModelObserverInterfaces& operator=(const DataModelObserverInterfaces&) = default;
};
