#include "listener.h"

#include <exception>

#include "FeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "UiWindows.h"

namespace {

namespace DM = DataModelIds;

bool ListenerSettingNames(const SettingIdentifier& kroSetting, DM::tagFeatureEnum eFeature) {
  return kroSetting.Contains(FeatureId(eFeature));
}

}  // namespace

Listener::Listener(HWND hwnd, FeatureServices* pFeatureServices)
    : m_hwnd(hwnd), m_pFeatureServices(pFeatureServices) {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, EventId(DM::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE),
                                       DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  for (DM::tagFeatureEnum e : {DM::FEAT_ALERT_STATUS_COL, DM::FEAT_COLORANT_HOUSING_COL,
                               DM::FEAT_JOB_OBJECT_ATTRIBUTES, DM::FEAT_INPUT_TRAYS_COL}) {
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(e, DM::FEAT_ANY),
                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
  m_pFeatureServices->RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_DEVICE_CONNECTION),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

Listener::~Listener() = default;

void Listener::ProcessNotification(const INotification& kroNotification, unsigned int) {
  try {
    if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
      if (kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE)
        PostMessageW(m_hwnd, WM_APP_DEVICE_UPDATED, 0, 0);
      return;
    }
    const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpoBundle == nullptr) return;
    bool fStatus = false, fJobs = false, fConnection = false;
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* poNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      X_VERIFY(poNotification);
      if (poNotification == nullptr) continue;
      const SettingIdentifier& kroSetting = poNotification->GetSettingIdWithContext();
      if (!fStatus) {
        for (DM::tagFeatureEnum e : {DM::FEAT_ALERT_STATUS_COL, DM::FEAT_COLORANT_HOUSING_COL,
                                     DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_DEVICE_CONNECTION}) {
          if (ListenerSettingNames(kroSetting, e)) {
            fStatus = true;
            break;
          }
        }
      }
      if (ListenerSettingNames(kroSetting, DM::FEAT_DEVICE_CONNECTION)) fConnection = true;
      if (!fJobs && ListenerSettingNames(kroSetting, DM::FEAT_JOB_OBJECT_ATTRIBUTES)) fJobs = true;
    }
    if (fJobs) PostMessageW(m_hwnd, WM_APP_JOBS_CHANGED, 0, 0);
    if (fStatus) PostMessageW(m_hwnd, WM_APP_STATUS_CHANGED, 0, 0);
    if (fConnection) PostMessageW(m_hwnd, WM_APP_CONNECTION_CHANGED, 0, 0);
  } catch (...) {
    X_ASSERT(0, u"ERROR: In Process Notification checking for instanced of a Data Model update!");
  }
}
