#include "TranslatorUpgradeServices.h"

#include <memory>

#include "BasicExecutionContext.h"
#include "EventNotification.h"
#include "EventObserverManager.h"
#include "EventObserverSubject.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureChangeUnregisterOperator.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"

namespace DM = DataModelIds;

TranslatorUpgradeServices::TranslatorUpgradeServices(EventObserverManager& roEventObserverManager)
    : m_roEventObserverManager(roEventObserverManager),
      m_oDriverVersionAttributes(DriverVersionAttributes::KODD_RUNNING_DRIVER),
      m_oUpgradeObserverManager(CXString(u"FeatureChangeObserverManagerForUpgrades"), true) {}

TranslatorUpgradeServices::~TranslatorUpgradeServices() = default;

bool TranslatorUpgradeServices::HasUpgradeObservers() const { return m_oUpgradeObserverManager.HasObservers(); }

void TranslatorUpgradeServices::UpgradeRegistrationOperation(bool fRegister, IObserver& roObserver,
                                                             const SettingsInstanceId& kroSettingsInstanceId,
                                                             SettingIdentifier&& rroSettingIdWithContext,
                                                             unsigned int uiPriority) {
  const DM::SettingsEnum eSettings = kroSettingsInstanceId.GetSettingsEnum();
  X_VERIFY(((DataModelIds::SETTINGS_CURRENT == kroSettingsInstanceId.GetSettingsEnum()) ||
            (DataModelIds::SETTINGS_DEFAULT == kroSettingsInstanceId.GetSettingsEnum()) ||
            (DataModelIds::SETTINGS_CBRS == kroSettingsInstanceId.GetSettingsEnum())),
           u"External callers may only register for upgrade notifications on SETTINGS_CURRENT or "
           u"SETTINGS_DEFAULT (and SETTINGS_CBRS if in CbrServices), not %s",
           SettingsInstanceId::GetDebugDisplayString(eSettings).GetLpcwstr());
  if (eSettings != DM::SETTINGS_CURRENT && eSettings != DM::SETTINGS_DEFAULT && eSettings != DM::SETTINGS_CBRS) return;
  const FeatureChangeId koImported(DM::FEAT_CHANGE_FEATURE_IMPORTED);
  if (fRegister) {
    FeatureChangeRegisterOperator oOperator(m_oUpgradeObserverManager);
    m_oUpgradeObserverManager.RegistrationOperation(oOperator, roObserver, kroSettingsInstanceId,
                                                    std::move(rroSettingIdWithContext), koImported, uiPriority);
  } else {
    FeatureChangeUnregisterOperator oOperator(m_oUpgradeObserverManager);
    m_oUpgradeObserverManager.RegistrationOperation(oOperator, roObserver, kroSettingsInstanceId,
                                                    std::move(rroSettingIdWithContext), koImported, uiPriority);
  }
}

void TranslatorUpgradeServices::RegisterUpgradeObserver(IObserver& roObserver,
                                                        const SettingsInstanceId& kroSettingsInstanceId,
                                                        const SettingIdentifier& kroSettingIdWithContext,
                                                        unsigned int uiPriority) {
  UpgradeRegistrationOperation(true, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                               uiPriority);
}

void TranslatorUpgradeServices::RegisterUpgradeObserver(IObserver& roObserver,
                                                        const SettingsInstanceId& kroSettingsInstanceId,
                                                        SettingIdentifier&& rroSettingIdWithContext,
                                                        unsigned int uiPriority) {
  UpgradeRegistrationOperation(true, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext), uiPriority);
}

void TranslatorUpgradeServices::UnregisterUpgradeObserver(IObserver& roObserver,
                                                          const SettingsInstanceId& kroSettingsInstanceId,
                                                          const SettingIdentifier& kroSettingIdWithContext,
                                                          unsigned int uiPriority) {
  UpgradeRegistrationOperation(false, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                               uiPriority);
}

void TranslatorUpgradeServices::UnregisterUpgradeObserver(IObserver& roObserver,
                                                          const SettingsInstanceId& kroSettingsInstanceId,
                                                          SettingIdentifier&& rroSettingIdWithContext,
                                                          unsigned int uiPriority) {
  UpgradeRegistrationOperation(false, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext),
                               uiPriority);
}

void TranslatorUpgradeServices::RegisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) {
  m_roEventObserverManager.RegisterObserver(
      roObserver, EventObserverSubject(EventId(DM::EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE)), uiPriority);
}

void TranslatorUpgradeServices::UnregisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) {
  m_roEventObserverManager.UnregisterObserver(
      roObserver, EventObserverSubject(EventId(DM::EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE)), uiPriority);
}

DriverVersionAttributes& TranslatorUpgradeServices::GetDriverVersionAttributes(
    DriverVersionAttributes::KindOfDriverDataEnum eKindOfDriverData) {
  if (!m_shpoImportedDriverVersionAttributes)
    m_shpoImportedDriverVersionAttributes =
        OdqSharedPtr<DriverVersionAttributes>(new DriverVersionAttributes(eKindOfDriverData));
  return *m_shpoImportedDriverVersionAttributes;
}

void TranslatorUpgradeServices::AddUpgradeNotification(const SettingsInstanceId& kroSettingsInstanceId,
                                                       const SetOfSettingIds& kroImported) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_IMPORTED_FEATURES_ELIGIBLE_FOR_UPGRADE, CXString(__FILE__),
      CXString(u"TranslatorUpgradeServices::AddUpgradeNotification"), static_cast<DWORD>(__LINE__), false,
      OrdanUtilities::SafeFormatString(u"%ld imported features", static_cast<LONG>(kroImported.GetSize()))));
  const FeatureChangeId koImported(DM::FEAT_CHANGE_FEATURE_IMPORTED);
  kroImported.ForEachCallWithConstIdentifier([&](const SettingIdentifier& kroSetting) {
    m_oUpgradeObserverManager.AddNotification(kroSettingsInstanceId, kroSetting, koImported);
  });
}

void TranslatorUpgradeServices::NotifyUpgradeObservers() {
  {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_UPGRADE_OBSERVERS_NOTIFIED_ABOUT_IMPORTED_FEATURES, CXString(__FILE__),
        CXString(u"TranslatorUpgradeServices::NotifyUpgradeObservers"), static_cast<DWORD>(__LINE__), false,
        CXString()));
    m_oUpgradeObserverManager.NotifyObservers();
    m_roEventObserverManager.ProcessEventNotification(
        EventNotification(EventId(DM::EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE)));
  }
  // The imported record lives only until its observers have run.
  if (m_shpoImportedDriverVersionAttributes) m_shpoImportedDriverVersionAttributes = OdqSharedPtr<DriverVersionAttributes>();
}
