#include "MediaHandler.h"

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kMediaEffectiveCol = static_cast<DM::tagFeatureEnum>(477);  // kvnd-effective-col
constexpr DM::tagFeatureEnum kApplicationCol = static_cast<DM::tagFeatureEnum>(478);   // kvnd-application-col
constexpr DM::tagFeatureEnum kHonorOutputSize = static_cast<DM::tagFeatureEnum>(751);  // kvnd-honor-output-size
constexpr DM::tagValueEnum kHonorLastOutputSizeFalse = static_cast<DM::tagValueEnum>(9686);

}  // namespace

MediaHandler::MediaHandler(ProductStringLoader& roProductStringLoader,
                           DataModelFeatureServices& roDataModelFeatureServices,
                           FeatureChangeObserverManager& roFeatureChangeObserverManager,
                           ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pDataModelFeatureServices(&roDataModelFeatureServices),
      m_pFeatureChangeObserverManager(&roFeatureChangeObserverManager),
      m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase),
      m_pProductStringLoader(&roProductStringLoader) {
  if (m_pApplicationFeatureServicesBase != nullptr) {
    m_pApplicationFeatureServicesBase->SetDatamodelServices(nullptr, nullptr, nullptr, m_pDataModelFeatureServices);
  }
}

MediaHandler::~MediaHandler() = default;

void MediaHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_pDataModelObserverInterfaces = &roObserverInterfaces;
  // The start-up registrations come with the media handlers.
}

void MediaHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  // The paper capabilities and the regional defaults come with the media handlers.
}

void MediaHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The "media-col" registrations come with the media handlers.
}

void MediaHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  // Rebinding the application services and the media-type dependencies come with the media handlers.
}

void MediaHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

void MediaHandler::ProcessNotification(const INotification&, unsigned int) {
  // Keeping "media-col" consistent comes with the media handlers; nothing registers yet.
}

void MediaHandler::ResetOutputSizeToMatchApplicationSize() {
  X_VERIFY(0 != m_pFeatureServices);
  if (m_pFeatureServices == nullptr) return;
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  OptionFeatureRef oApplicationSize = poFeatureServices->GetOptionFeature(
      SettingIdentifier(kApplicationCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION));
  const ValueId koApplicationSize = oApplicationSize.GetValue();
  oApplicationSize.SetValue(koApplicationSize, true, false);
  poFeatureServices
      ->GetOptionFeature(
          SettingIdentifier(kMediaEffectiveCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION))
      .SetValue(koApplicationSize, true, false);
  poFeatureServices->GetOptionFeature(SettingIdentifier(kHonorOutputSize))
      .SetValue(ValueId(kHonorLastOutputSizeFalse), true, false);
}
