#include "JtkfImportedMediaColHandler.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "MediaSyncVocabulary.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

// The watch an import holds on "media" in every context.
void WatchImportedMedia(DataModelObserverInterfaces& roInterfaces, IObserver& roObserver, bool fWatch) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const SettingIdentifier koMedia(DM::FEAT_ANY, DM::FEAT_MEDIA);
  const FeatureChangeId koChange(DM::FEAT_CHANGE_VALUE_CHANGED);
  if (fWatch)
    roInterfaces.RegisterObserver(roObserver, koCurrent, koMedia, koChange,
                                  DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
  else
    roInterfaces.UnregisterObserver(roObserver, koCurrent, koMedia, koChange,
                                    DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
}

}  // namespace

JtkfImportedMediaColHandler::JtkfImportedMediaColHandler() = default;

JtkfImportedMediaColHandler::~JtkfImportedMediaColHandler() = default;

void JtkfImportedMediaColHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
}

void JtkfImportedMediaColHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void JtkfImportedMediaColHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, EventId(DM::EVENT_PRE_IMPORT_Jtkf),
                                        DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  roObserverInterfaces.RegisterObserver(*this, EventId(DM::EVENT_POST_IMPORT_Jtkf),
                                        DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void JtkfImportedMediaColHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void JtkfImportedMediaColHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (dynamic_cast<const NotificationBundle*>(&kroNotification) != nullptr) {
    auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
    if (poServices == nullptr) return;
    FeatureChangeNotification::ForEachInBundle(
        kroNotification, [poServices](const FeatureChangeNotification& kro) {
          const SettingIdentifier& kroMedia = kro.GetSettingIdWithContext();
          if (!poServices->GetOptionFeature(kroMedia).IsSpecified()) return true;
          const SettingIdentifier koContext = kroMedia.GetContextCopy();
          poServices->GetBooleanFeature(SettingIdentifier(koContext, DM::FEAT_USE_MEDIA_BY_NAME))
              .SetValue(true);
          poServices->GetFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_COL))
              ->SetIsSpecified(false, false);
          return true;
        });
    return;
  }
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr || m_poDataModelObserverInterfaces == nullptr) return;
  const int32_t iEvent = kpoEvent->GetEventId().GetEventEnum();
  if (iEvent == DM::EVENT_PRE_IMPORT_Jtkf)
    WatchImportedMedia(*m_poDataModelObserverInterfaces, *this, true);
  else if (iEvent == DM::EVENT_POST_IMPORT_Jtkf)
    WatchImportedMedia(*m_poDataModelObserverInterfaces, *this, false);
}
