#include "SupportedFeatureNotificationManager.h"

#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "DefaultSettings.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingIdWithContextIndexChanger.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"

namespace DM = DataModelIds;

SupportedFeatureNotificationManager::SupportedFeatureNotificationManager(DataModelFeatureServices& roFeatureServices)
    : m_roFeatureServices(roFeatureServices) {}

SupportedFeatureNotificationManager::~SupportedFeatureNotificationManager() = default;

void SupportedFeatureNotificationManager::ProcessNotification(const INotification&, unsigned int) {}

Settings* SupportedFeatureNotificationManager::GetSpecifiedSettingsObject(const SettingsInstanceId& kroInstance) {
  switch (kroInstance.GetSettingsEnum()) {
    case DM::SETTINGS_CURRENT:
      return &m_roFeatureServices.GetCurrentSettingsRef();
    case DM::SETTINGS_DEFAULT:
      return &m_roFeatureServices.GetDefaultSettingsRef().GetSettings(DefaultSettings::DEFAULT_SETTINGS_ACTIVE);
    default:
      X_UNREACHABLE(u"Specified SettingsInstanceId, %s, is not supported by this method!",
                    kroInstance.GetEnumDebugDisplayString());
      return nullptr;
  }
}

void SupportedFeatureNotificationManager::MonitorInstance(const SettingsInstanceId& kroInstance) {
  Settings* poSettings = GetSpecifiedSettingsObject(kroInstance);
  if (poSettings == nullptr) return;
  m_roFeatureServices.GetCapabilitiesRef().SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(this);
  for (const SettingsInstanceId& kroKnown : m_vMonitoredInstances)
    if (kroKnown == kroInstance) return;
  m_vMonitoredInstances.push_back(kroInstance);
  poSettings->GetSettingsContext().m_poSupportedFeatureNotificationManager = this;
}

void SupportedFeatureNotificationManager::SupportedFeaturesHaveChanged(const SettingIdentifier& kroParent,
                                                                       const SetOfSettingIds& kroAdded,
                                                                       const SetOfSettingIds& kroRemoved) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_FEATURE_VALUE_CHANGES_DUE_TO_SUPPORTED_FEATURE_CHANGES, CXString(__FILE__),
      CXString(u"SupportedFeatureNotificationManager::SupportedFeaturesHaveChanged"), static_cast<DWORD>(__LINE__),
      false, kroParent.GetDumpDisplayString()));
  if (m_vMonitoredInstances.empty()) {
    X_UNREACHABLE(u"Not expecting this method to be called unless we're monitoring at least one SettingsInstanceId!");
    return;
  }
  const bool fJobLevel = kroParent == SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_JOB);
  for (const SettingsInstanceId& kroInstance : m_vMonitoredInstances) {
    Settings* poSettings = GetSpecifiedSettingsObject(kroInstance);
    if (poSettings == nullptr || !poSettings->GetSettingsContext().AreNotificationsEnabled()) continue;
    if (!fJobLevel && !poSettings->IsSpecified(kroParent)) continue;
    const unsigned int kuiLevels = kroParent.GetNumberOfListOfValuesOfListOfAttributes();
    if (kuiLevels == 0) {
      ReportAndRevoke(*poSettings, kroAdded, kroRemoved);
      continue;
    }
    SetOfSettingIds oAdded(kroAdded);
    SetOfSettingIds oRemoved(kroRemoved);
    oAdded.EnsureParentListOfValuesHaveItemIds();
    oRemoved.EnsureParentListOfValuesHaveItemIds();
    ReportSupportedFeatureChangesForEachItem(kroParent, *poSettings, kuiLevels, 0, oAdded, oRemoved);
  }
}

void SupportedFeatureNotificationManager::ReportSupportedFeatureChangesForEachItem(
    const SettingIdentifier& kroParent, Settings& roSettings, unsigned int uiLevels, unsigned int uiLevel,
    SetOfSettingIds& roAdded, SetOfSettingIds& roRemoved) {
  OdqSharedPtr<SettingIdentifier> shpoList(new SettingIdentifier());
  SettingIdentifier oRest;
  OdqUniquePtr<ListOfValuesItemId> apoItem;
  kroParent.SplitAtListOfValuesOfListOfAttributes(uiLevel, *shpoList, oRest, apoItem);
  const unsigned int kuiItems = roSettings.GetNumberOfChildren(*shpoList);
  for (unsigned int uiItem = 0; uiItem < kuiItems; ++uiItem) {
    if (uiItem != 0 || uiLevel != 0) {
      const SettingIdWithContextIndexChanger koChanger(shpoList, uiItem, false);
      for (SetOfSettingIds* poSet : {&roAdded, &roRemoved}) {
        SetOfSettingIds oChanged;
        poSet->ForEach(koChanger, oChanged);
        poSet->InsertSettings(std::move(oChanged));
      }
    }
    if (uiLevel + 1 == uiLevels)
      ReportAndRevoke(roSettings, roAdded, roRemoved);
    else
      ReportSupportedFeatureChangesForEachItem(kroParent, roSettings, uiLevels, uiLevel + 1, roAdded, roRemoved);
  }
}

void SupportedFeatureNotificationManager::ReportAndRevoke(Settings& roSettings, const SetOfSettingIds& kroAdded,
                                                          const SetOfSettingIds& kroRemoved) {
  SettingsNotificationManager& roNotifications = roSettings.GetSettingsContext();
  if (!kroAdded.IsEmpty()) roNotifications.ReportSettingsChanged(kroAdded, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  if (!kroRemoved.IsEmpty())
    roNotifications.RevokeNotificationsForSettings(kroRemoved, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}
