#include "DataModelFeatureServices.h"
#include "DeferSettingsNotifications.h"
#include "DisableSettingsNotifications.h"

#include "EventNotification.h"
#include "EventObserverManager.h"
#include "EventObserverSubject.h"
#include "FeatureChangeId.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureChangeUnregisterOperator.h"
#include "FeatureRefComponents.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "TransactionManager.h"
#include "TransactionRef.h"
#include "UpgradeServices.h"

namespace DM = DataModelIds;

DataModelFeatureServices::DataModelFeatureServices() = default;
DataModelFeatureServices::~DataModelFeatureServices() = default;

const FeatureRefComponents& DataModelFeatureServices::GetFeatureRefComponents() {
  if (!m_poFeatureRefComponents) {
    DefaultSettings& roDefaults = GetDefaultSettingsRef();
    CapabilitiesManager& roCapabilities = GetCapabilitiesRef();
    FeaturePolicies& roPolicies = GetFeaturePoliciesRef();
    Settings& roCurrent = GetCurrentSettingsRef();
    m_poFeatureRefComponents.reset(new FeatureRefComponents(*this, roCurrent, roPolicies, roCapabilities, roDefaults));
  }
  return *m_poFeatureRefComponents;
}

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const EventId& kroEventId,
                                                unsigned int uiPriority) {
  GetEventObserverManagerRef().RegisterObserver(roObserver, EventObserverSubject(kroEventId), uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver, const EventId& kroEventId,
                                                  unsigned int uiPriority) {
  GetEventObserverManagerRef().UnregisterObserver(roObserver, EventObserverSubject(kroEventId), uiPriority);
}

void DataModelFeatureServices::SettingObserverOperation(bool fRegister, IObserver& roObserver,
                                                        const SettingsInstanceId& kroSettingsInstanceId,
                                                        SettingIdentifier&& rroSettingIdWithContext,
                                                        const FeatureChangeId& kroChange, unsigned int uiPriority) {
  X_ASSERT((DataModelIds::SETTINGS_CBRS != kroSettingsInstanceId.GetSettingsEnum()),
           u"SETTINGS_CBRS is not currently available for observation by external callers.");
  X_ASSERT((DataModelIds::SETTINGS_TEMP != kroSettingsInstanceId.GetSettingsEnum()),
           u"SETTINGS_TEMP is not currently available for observation by external callers.");
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  X_VERIFY(poManager);
  if (poManager == nullptr) return;
  if (fRegister) {
    FeatureChangeRegisterOperator oOperator(*poManager);
    poManager->RegistrationOperation(oOperator, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext),
                                     kroChange, uiPriority);
  } else {
    FeatureChangeUnregisterOperator oOperator(*poManager);
    poManager->RegistrationOperation(oOperator, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext),
                                     kroChange, uiPriority);
  }
}

namespace {

const FeatureChangeId& AnyButParent() {
  static const FeatureChangeId koChange(DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED);
  return koChange;
}

}  // namespace

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                const SettingIdentifier& kroSettingIdWithContext,
                                                const FeatureChangeId& kroChange, unsigned int uiPriority) {
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           kroChange, uiPriority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                const SettingIdentifier& kroSettingIdWithContext,
                                                unsigned int uiPriority) {
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           AnyButParent(), uiPriority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                SettingIdentifier&& rroSettingIdWithContext,
                                                const FeatureChangeId& kroChange, unsigned int uiPriority) {
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext), kroChange,
                           uiPriority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) {
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext), AnyButParent(),
                           uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  const SettingIdentifier& kroSettingIdWithContext,
                                                  const FeatureChangeId& kroChange, unsigned int uiPriority) {
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           kroChange, uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  const SettingIdentifier& kroSettingIdWithContext,
                                                  unsigned int uiPriority) {
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           AnyButParent(), uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  SettingIdentifier&& rroSettingIdWithContext,
                                                  const FeatureChangeId& kroChange, unsigned int uiPriority) {
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext), kroChange,
                           uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  SettingIdentifier&& rroSettingIdWithContext,
                                                  unsigned int uiPriority) {
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext),
                           AnyButParent(), uiPriority);
}

void DataModelFeatureServices::ProcessEvent(const EventNotification& kroNotification) {
  GetEventObserverManagerRef().ProcessEventNotification(kroNotification);
}

void DataModelFeatureServices::ProcessEvent(int32_t iEvent) {
  ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent))));
}

void DataModelFeatureServices::RegisterUpgradeObserver(IObserver& roObserver,
                                                       const SettingsInstanceId& kroSettingsInstanceId,
                                                       const SettingIdentifier& kroSettingIdWithContext,
                                                       unsigned int uiPriority) {
  GetUpgradeServicesRef().RegisterUpgradeObserver(roObserver, kroSettingsInstanceId, kroSettingIdWithContext,
                                                  uiPriority);
}

void DataModelFeatureServices::RegisterUpgradeObserver(IObserver& roObserver,
                                                       const SettingsInstanceId& kroSettingsInstanceId,
                                                       SettingIdentifier&& rroSettingIdWithContext,
                                                       unsigned int uiPriority) {
  GetUpgradeServicesRef().RegisterUpgradeObserver(roObserver, kroSettingsInstanceId,
                                                  std::move(rroSettingIdWithContext), uiPriority);
}

void DataModelFeatureServices::UnregisterUpgradeObserver(IObserver& roObserver,
                                                         const SettingsInstanceId& kroSettingsInstanceId,
                                                         const SettingIdentifier& kroSettingIdWithContext,
                                                         unsigned int uiPriority) {
  GetUpgradeServicesRef().UnregisterUpgradeObserver(roObserver, kroSettingsInstanceId, kroSettingIdWithContext,
                                                    uiPriority);
}

void DataModelFeatureServices::UnregisterUpgradeObserver(IObserver& roObserver,
                                                         const SettingsInstanceId& kroSettingsInstanceId,
                                                         SettingIdentifier&& rroSettingIdWithContext,
                                                         unsigned int uiPriority) {
  GetUpgradeServicesRef().UnregisterUpgradeObserver(roObserver, kroSettingsInstanceId,
                                                    std::move(rroSettingIdWithContext), uiPriority);
}

void DataModelFeatureServices::RegisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) {
  GetUpgradeServicesRef().RegisterForUpgradeEvent(roObserver, uiPriority);
}

void DataModelFeatureServices::UnregisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) {
  GetUpgradeServicesRef().UnregisterForUpgradeEvent(roObserver, uiPriority);
}

void DataModelFeatureServices::BeginMassSet() {
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  X_VERIFY(poManager);
  if (poManager != nullptr) poManager->DisableObserverNotification();
}

void DataModelFeatureServices::EndMassSet() {
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  X_VERIFY(poManager);
  if (poManager == nullptr) return;
  poManager->EnableObserverNotification();
  NotifyObservers();
}

void DataModelFeatureServices::NotifyObservers() {
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  X_VERIFY(poManager);
  if (poManager != nullptr) poManager->NotifyObservers();
}

void DataModelFeatureServices::RecordTransactions() { GetTransactionManagerRef().RecordTransactions(); }

bool DataModelFeatureServices::CanUndo() const { return GetTransactionManagerRef().CanUndo(); }

void DataModelFeatureServices::UndoLastTransaction() { GetTransactionManagerRef().UndoLastTransaction(); }

OdqUniquePtr<TransactionRef> DataModelFeatureServices::GetOpenTransactionRef() {
  return OdqUniquePtr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), false));
}

OdqUniquePtr<TransactionRef> DataModelFeatureServices::GetOpenGroupTransactionRef() {
  return OdqUniquePtr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), true));
}

namespace {

// Deferral and disabling are offered for the current settings alone.
bool IsCurrentSettings(DataModelIds::SettingsEnum eSettings) {
  if (eSettings == DataModelIds::SETTINGS_CURRENT) return true;
  X_UNREACHABLE(u"Notifications can be deferred or disabled only for SETTINGS_CURRENT. Caller requested %s.",
                SettingsInstanceId::GetDebugDisplayString(eSettings).GetLpcwstr());
  return false;
}

}  // namespace

OdqUniquePtr<DeferSettingsNotifications> DataModelFeatureServices::GetDeferSettingsNotificationsAutoPtr(
    DataModelIds::SettingsEnum eSettings) {
  if (!IsCurrentSettings(eSettings)) return OdqUniquePtr<DeferSettingsNotifications>();
  OdqUniquePtr<DeferSettingsNotifications> apoDefer(new DeferSettingsNotifications());
  apoDefer->Defer(GetCurrentSettingsRef().GetSettingsContext());
  return apoDefer;
}

OdqUniquePtr<DisableSettingsNotifications> DataModelFeatureServices::GetDisableSettingsNotificationsAutoPtr(
    DataModelIds::SettingsEnum eSettings) {
  if (!IsCurrentSettings(eSettings)) return OdqUniquePtr<DisableSettingsNotifications>();
  OdqUniquePtr<DisableSettingsNotifications> apoDisable(new DisableSettingsNotifications());
  apoDisable->Disable(GetCurrentSettingsRef().GetSettingsContext());
  return apoDisable;
}

void DataModelFeatureServices::PermanentlyDisableSettingsNotifications(bool) {
  GetCurrentSettingsRef().PermanentlyDisableNotifications();
}
