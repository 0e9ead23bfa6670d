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
namespace SV = MediaSyncVocabulary;

namespace {

const SettingIdentifier& AppEffectiveMediaType() {
  static const SettingIdentifier koSetting(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaType);
  return koSetting;
}

}  // namespace

AppMediaTypeHandler::AppMediaTypeHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

AppMediaTypeHandler::~AppMediaTypeHandler() = default;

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

void AppMediaTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_poSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;

  const SettingIdentifier koTop;
  m_pCapabilitiesIntegrator->AddListOfFeaturesRequiredCapability(koTop, FeatureIdList{SV::kMediaTypeState},
                                                                 true);
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
      koTop, FeatureIdList{SV::kMediaTypeState, SV::kPrevMediaType}, true);
  m_pCapabilitiesIntegrator->AddOptionsCapability(
      SettingIdentifier(SV::kMediaTypeState),
      {ValueId(SV::kSetByUser), ValueId(SV::kSetByApplication), ValueId(SV::kSetByDriver)}, false);

  const ListOfFeaturesRef oDefaults = m_poSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetOptionFeature(FeatureId(SV::kMediaTypeState)).SetValue(ValueId(SV::kSetByDriver), true, false);
  const ValueId koDefaultType =
      oDefaults.GetOptionFeatureFromContext(AppEffectiveMediaType()).GetDefaultValue();
  oDefaults.GetOptionFeature(FeatureId(SV::kPrevMediaType)).SetValue(koDefaultType, true, false);
}

void AppMediaTypeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void AppMediaTypeHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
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
    if (eInstance == DM::SETTINGS_CAPABILITIES && iChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED)
      CloneEffectiveMediaTypeCapabilities(pNotification->GetSettingIdWithContext());
    else if (eInstance == DM::SETTINGS_CURRENT && iChange == DM::FEAT_CHANGE_VALUE_CHANGED)
      RestoreEnvelopeReplacedByDriver();
  }
}

void AppMediaTypeHandler::CloneEffectiveMediaTypeCapabilities(
    const SettingIdentifier& kroEffectiveMediaType) {
  X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;
  m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().BeginFeatureClone(
      SettingIdentifier(SV::kPrevMediaType), kroEffectiveMediaType);
}

void AppMediaTypeHandler::RestoreEnvelopeReplacedByDriver() {
  X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) return;
  OptionFeatureRef oState = poServices->GetOptionFeature(SettingIdentifier(SV::kMediaTypeState));
  if (oState.GetValue().GetValueEnum() != SV::kSetByDriver) return;
  OptionFeatureRef oEffective = poServices->GetOptionFeature(AppEffectiveMediaType());
  const ValueId koPrevious = poServices->GetOptionFeature(SettingIdentifier(SV::kPrevMediaType)).GetValue();
  if (oEffective.GetValue() == koPrevious) return;
  X_VERIFY(0 != m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  const ValueId koSize =
      poServices->GetOptionFeature(SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaSizeOption))
          .GetValue();
  if (m_pApplicationFeatureServicesBase->GetPageSize(koSize).GetType() == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE)
    return;
  if (koPrevious.GetValueEnum() != SV::kEnvelope) return;
  oEffective.SetValue(koPrevious, true, false);
  oState.SetValue(ValueId(SV::kSetByUser), true, false);
}
