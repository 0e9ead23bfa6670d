/*
 * Watches the job's effective media type and undoes the change when the driver has replaced an
 * envelope type on paper that is no envelope size. IntegrateSourceData declares the two helper
 * settings with their defaults and keeps the integrator interfaces, and UpdateCurrentSettings
 * keeps the feature services. Both must have run before a value change can have an effect, as the
 * restore step returns early without either. ProcessNotification sorts incoming changes by
 * settings instance and kind: support changes start a capability clone, value changes run the
 * restore check. After a restore the effective and the previous type are equal, so a further pass
 * ends at that comparison.
 */
#include "AppMediaTypeHandler.h"

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSyncVocabulary.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSize.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

// The registrations, the default lookup and the restore check share this one path, so the setting
// that is watched is also the one that is compared. The local static is built on first use and so
// does not depend on the initialisation order of other source files.
const SettingIdentifier& AppEffectiveMediaType() {
  static const SettingIdentifier koSetting(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_TYPE);
  return koSetting;
}

}  // namespace

AppMediaTypeHandler::AppMediaTypeHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

AppMediaTypeHandler::~AppMediaTypeHandler() = default;

// ProcessNotification recognises this registration by its settings instance and change kind.
// Changing either here without changing the test there would stop the clone.
void AppMediaTypeHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), AppEffectiveMediaType(),
      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void AppMediaTypeHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AppEffectiveMediaType(),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

// Keeps the address of the interfaces for the clone that a later notification starts, so they must
// outlive this call.
void AppMediaTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_poSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;

  // The default-constructed identifier stands for the top level, where both helper settings are
  // listed.
  const SettingIdentifier koTop;
  m_pCapabilitiesIntegrator->AddListOfFeaturesRequiredCapability(
      koTop, FeatureIdList{DM::FEAT_MEDIA_TYPE_STATE}, true);
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
      koTop, FeatureIdList{DM::FEAT_MEDIA_TYPE_STATE, DM::FEAT_PREV_MEDIA_TYPE}, true);
  m_pCapabilitiesIntegrator->AddOptionsCapability(
      SettingIdentifier(DM::FEAT_MEDIA_TYPE_STATE),
      {ValueId(DM::VAL_MEDIA_TYPE_STATE_SET_BY_USER), ValueId(DM::VAL_MEDIA_TYPE_STATE_SET_BY_APPLICATION), ValueId(DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER)},
      false);

  const ListOfFeaturesRef oDefaults = m_poSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_MEDIA_TYPE_STATE))
      .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER), true, false);
  // The previous type starts out equal to the default of the effective type, so the restore check
  // sees no difference at first. The default is read at this moment; it must already be in place,
  // and a later change to it is not followed here.
  const ValueId koDefaultType =
      oDefaults.GetOptionFeatureFromContext(AppEffectiveMediaType()).GetDefaultValue();
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PREV_MEDIA_TYPE)).SetValue(koDefaultType, true, false);
}

// Keeps a pointer without taking ownership; the services must stay alive as long as notifications
// can arrive.
void AppMediaTypeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void AppMediaTypeHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // A notification that is not a bundle is ignored without a report, whereas a foreign entry
  // inside a bundle is reported and skipped, and the entries after it are still handled.
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // clang-format off
    X_ASSERT(( pNotification ));
    // clang-format on
    if (pNotification == nullptr) continue;
    const DM::SettingsEnum eInstance = pNotification->GetSettingsInstanceId().GetSettingsEnum();
    const int32_t iChange = pNotification->GetFeatureChangeId().GetFeatureChangeEnum();
    // The path carried by the change is passed on as the clone source, rather than the fixed path
    // used for registration.
    if (eInstance == DM::SETTINGS_CAPABILITIES && iChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED)
      CloneEffectiveMediaTypeCapabilities(pNotification->GetSettingIdWithContext());
    else if (eInstance == DM::SETTINGS_CURRENT && iChange == DM::FEAT_CHANGE_VALUE_CHANGED)
      RestoreEnvelopeReplacedByDriver();
  }
}

// The previous media type is the target and the effective one the source, so the helper setting
// takes on the options of the type it remembers.
void AppMediaTypeHandler::CloneEffectiveMediaTypeCapabilities(
    const SettingIdentifier& kroEffectiveMediaType) {
  X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;
  m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().BeginFeatureClone(
      SettingIdentifier(DM::FEAT_PREV_MEDIA_TYPE), kroEffectiveMediaType);
}

// Example: the state says driver, the effective type is plain, the previous type is envelope and
// the size is no envelope size. The effective type becomes envelope again and the state becomes
// user. If one of these conditions does not hold, nothing is written.
void AppMediaTypeHandler::RestoreEnvelopeReplacedByDriver() {
  X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;
  // The cast gives null for services of another type and also while UpdateCurrentSettings has not
  // been called yet.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) return;
  OptionFeatureRef oState = poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_TYPE_STATE));
  // A type chosen by the user or the application is left alone, even when it differs from the
  // previous one.
  if (oState.GetValue().GetValueEnum() != DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER) return;
  OptionFeatureRef oEffective = poServices->GetOptionFeature(AppEffectiveMediaType());
  const ValueId koPrevious =
      poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_PREV_MEDIA_TYPE)).GetValue();
  if (oEffective.GetValue() == koPrevious) return;
  // Checked only after the cheaper tests, so missing application services are reported only when a
  // replaced type is really at hand.
  X_VERIFY(0 != m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  const ValueId koSize =
      poServices
          ->GetOptionFeature(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                               DM::FEAT_MEDIA_SIZE_OPTION))
          .GetValue();
  // On paper of an envelope size the driver's choice stands.
  if (m_pApplicationFeatureServicesBase->GetPageSize(koSize).GetType() == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE)
    return;
  if (koPrevious.GetValueEnum() != DM::VAL_MEDIA_TYPE_ENVELOPE) return;
  oEffective.SetValue(koPrevious, true, false);
  // With the state moved to user, the next value change stops at the state test above.
  oState.SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATE_SET_BY_USER), true, false);
}
