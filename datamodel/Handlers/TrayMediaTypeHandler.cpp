#include "TrayMediaTypeHandler.h"

#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TrayTypeCondition.h"
#include "ValSet.h"

TrayMediaTypeHandler::TrayMediaTypeHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

TrayMediaTypeHandler::~TrayMediaTypeHandler() = default;

void TrayMediaTypeHandler::ProcessNotification(const INotification&, unsigned int) {
  // Following the trays and media types of the current settings comes with the media handlers.
}

void TrayMediaTypeHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {
  // The registration on the supported values comes with the media handlers.
}

void TrayMediaTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void TrayMediaTypeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void TrayMediaTypeHandler::RegisterTrayTypeCondition(TrayTypeCondition& roCondition) {
  OdqSharedPtr<ValSet> shpoValues(new ValSet());
  ComputeValueSet(*roCondition.GeInputTrayOptionFeature(), roCondition, *shpoValues);
  m_vConditions.emplace_back(roCondition.Clone(), shpoValues);
  roCondition.SetValSet(shpoValues);
}

void TrayMediaTypeHandler::UpdateRegisteredTrayTypeConditions(const SettingIdentifier& kroFeature) {
  for (auto& [kshpoCondition, shpoValues] : m_vConditions) {
    const auto& kroCondition = static_cast<const TrayTypeCondition&>(*kshpoCondition);
    const OdqSharedPtr<SettingIdentifier> kshpoOption = kroCondition.GeInputTrayOptionFeature();
    if (!(*kshpoOption == kroFeature)) continue;
    *shpoValues = ValSet();
    ComputeValueSet(*kshpoOption, kroCondition, *shpoValues);
  }
}

void TrayMediaTypeHandler::ComputeValueSet(const SettingIdentifier&, const TrayTypeCondition&, ValSet&) {}
