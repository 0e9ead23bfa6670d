#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaSettingWrites.h"
#include "MediaSyncVocabulary.h"
#include "OptionFeatureRef.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace SV = MediaSyncVocabulary;

namespace {

// The watched attributes of a context, in the order they are registered.
std::vector<SettingIdentifier> WatchedMediaColAttributes(const SettingIdentifier& kroContext) {
  std::vector<SettingIdentifier> v{
      SettingIdentifier(kroContext, SV::kMediaOrMediaKeyName),
      SettingIdentifier(kroContext, SV::kEffectiveCol, SV::kMediaCol, SV::kMediaSizeOption),
      SettingIdentifier(kroContext, SV::kEffectiveCol, SV::kMediaCol, SV::kMediaType)};
  for (DM::tagFeatureEnum e :
       {SV::kMediaOrderCount, SV::kMediaColor, SV::kMediaHoleCount, SV::kMediaWeightMetric,
        SV::kMediaSidesCoated, SV::kMediaCoating, SV::kMediaGrain, SV::kMediaTooth, SV::kMediaDescription})
    v.emplace_back(kroContext, SV::kMediaCol, e);
  return v;
}

// The context of a changed attribute: above its media-col, or its parent.
SettingIdentifier ContextOfChangedAttribute(const SettingIdentifier& kroChanged) {
  const SettingIdentifier koParent = kroChanged.GetContextCopy();
  if (!koParent.IsFeatJob() && koParent.GetLeafFeatureEnum() == SV::kMediaCol)
    return koParent.GetContextCopy();
  return koParent;
}

}  // namespace

ClearMediaNameIfMediaColAttributeChangedHandler::ClearMediaNameIfMediaColAttributeChangedHandler() = default;

ClearMediaNameIfMediaColAttributeChangedHandler::~ClearMediaNameIfMediaColAttributeChangedHandler() = default;

void ClearMediaNameIfMediaColAttributeChangedHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(SV::kMediaCol, SV::kMediaType),
      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void ClearMediaNameIfMediaColAttributeChangedHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void ClearMediaNameIfMediaColAttributeChangedHandler::UpdateCurrentSettings(
    FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void ClearMediaNameIfMediaColAttributeChangedHandler::RegisterForAttributeValueChanges() {
  if (m_pCapabilitiesIntegrator == nullptr || m_poDataModelObserverInterfaces == nullptr) return;
  if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(SV::kMedia), true, true)) return;
  for (const SettingIdentifier& kroAttribute : WatchedMediaColAttributes(SettingIdentifier(DM::FEAT_ANY)))
    m_poDataModelObserverInterfaces->RegisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CURRENT), kroAttribute,
        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
}

void ClearMediaNameIfMediaColAttributeChangedHandler::ProcessNotification(
    const INotification& kroNotification, unsigned int) {
  ChangedSettingsSet setChanged;
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [&](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        if (kroChange.GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED)
          RegisterForAttributeValueChanges();
        else if (!SV::PathHas(kroSetting, SV::kEffectiveCol) &&
                 !SV::PathHas(kroSetting, SV::kMediaOrMediaKeyName))
          setChanged.insert(OdqSharedPtr<const SettingIdentifier>(new SettingIdentifier(kroSetting)));
        return true;
      });
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (setChanged.empty() || poServices == nullptr) return;
  HandleChangedContexts(*poServices, setChanged, false);
  poServices->GetOptionFeature(SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaSizeOption))
      .SetIsSpecified(true, false);
}

void ClearMediaNameIfMediaColAttributeChangedHandler::HandleChangedContexts(
    DataModelFeatureServices& roServices, ChangedSettingsSet& rsetChanged, bool fClearName) {
  MassSetScope oMassSet(roServices);
  while (!rsetChanged.empty()) {
    const SettingIdentifier koChanged = **rsetChanged.begin();
    const SettingIdentifier koContext = ContextOfChangedAttribute(koChanged);
    std::vector<SettingIdentifier> vFound;
    for (const SettingIdentifier& kroAttribute : WatchedMediaColAttributes(koContext))
      if (rsetChanged.count(OdqSharedPtr<const SettingIdentifier>(&kroAttribute, false)) != 0)
        vFound.push_back(kroAttribute);
    // This handler only evaluates: the name stays (see the header).
    if (DoesMediaNameNoLongerFit(roServices, koContext, rsetChanged) && fClearName)
      StoreOptionValueDirectly(roServices, SettingIdentifier(koContext, SV::kMediaOrMediaKeyName),
                               ValueId(DM::VAL_UNSPECIFIED));
    rsetChanged.erase(rsetChanged.begin());
    for (const SettingIdentifier& kroFound : vFound)
      rsetChanged.erase(OdqSharedPtr<const SettingIdentifier>(&kroFound, false));
  }
  oMassSet.End();
}

bool ClearMediaNameIfMediaColAttributeChangedHandler::DoesMediaNameNoLongerFit(
    DataModelFeatureServices& roServices, const SettingIdentifier& kroContext,
    const ChangedSettingsSet& krsetChanged) {
  const SettingIdentifier koName(kroContext, SV::kMediaOrMediaKeyName);
  if (krsetChanged.count(OdqSharedPtr<const SettingIdentifier>(&koName, false)) != 0) return false;
  if (roServices.GetOptionFeature(koName).GetValue().GetValueEnum() == DM::VAL_UNSPECIFIED) return false;
  if (roServices.GetFeature(SettingIdentifier(kroContext, SV::kMedia))->IsSpecified()) return false;
  return !SV::PathHas(kroContext, SV::kNewEditNamedPaperCol);
}
