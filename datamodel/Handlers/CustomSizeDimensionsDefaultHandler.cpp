#include "CustomSizeDimensionsDefaultHandler.h"

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "MediaSettingWrites.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {



}  // namespace

CustomSizeDimensionsDefaultHandler::CustomSizeDimensionsDefaultHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

CustomSizeDimensionsDefaultHandler::~CustomSizeDimensionsDefaultHandler() = default;

void CustomSizeDimensionsDefaultHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void CustomSizeDimensionsDefaultHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void CustomSizeDimensionsDefaultHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS),
                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void CustomSizeDimensionsDefaultHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void CustomSizeDimensionsDefaultHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) return;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [&](const FeatureChangeNotification&) {
    const OptionFeatureRef koUnits =
        poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS));
    if (koUnits.IsSpecified()) DefaultCustomSizeUnitsChanged(koUnits.GetValue());
    return true;
  });
}

void CustomSizeDimensionsDefaultHandler::DefaultCustomSizeUnitsChanged(const ValueId& kroUnits) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  PageSizeDictionary* pPageSizeDictionary = m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return;

  ApplyDefaultCustomSizeUnits(*pPageSizeDictionary, kroUnits, m_pSourceDataIntegratorInterfaces,
                              dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices));
}
