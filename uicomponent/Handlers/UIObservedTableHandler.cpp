#include "UIObservedTableHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureRef.h"
#include "OptionFeatureRef.h"
#include "SettingsInstanceId.h"

namespace DM = DataModelIds;

UIObservedTableHandler::UIObservedTableHandler(std::span<const UIObservedFeature> kaObserved) : m_kaObserved(kaObserved) {}

UIObservedTableHandler::~UIObservedTableHandler() = default;

void UIObservedTableHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIObservedTableHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (const UIObservedFeature& k : m_kaObserved)
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyOf(k.eFeature), k.uiPriority);
}

void UIObservedTableHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIObservedTableHandler::registerForSupportChanges(DataModelObserverInterfaces& ro, DM::tagFeatureEnum e) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), AnyOf(e), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIObservedTableHandler::unregisterCurrentSettings() {
  if (m_pFeatureServices == nullptr) return;
  for (const UIObservedFeature& k : m_kaObserved)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyOf(k.eFeature), k.uiPriority);
}

UIObservedTableHandler::ObserversOff::ObserversOff(UIObservedTableHandler& ro) : m_ro(ro) { m_ro.unregisterCurrentSettings(); }

UIObservedTableHandler::ObserversOff::~ObserversOff() {
  if (m_ro.m_pFeatureServices != nullptr) m_ro.RegisterForCurrentSettingsChanges(*m_ro.m_pFeatureServices);
}

int UIObservedTableHandler::UiValueOf(std::span<const UIValueRow> kaRows, int iModel, int iNone) {
  for (const UIValueRow& kr : kaRows)
    if (kr.eModel == iModel) return kr.eUi;
  return iNone;
}

int UIObservedTableHandler::ModelValueOf(std::span<const UIValueRow> kaRows, int iUi, int iNone) {
  for (const UIValueRow& kr : kaRows)
    if (kr.eUi == iUi) return kr.eModel;
  return iNone;
}

const UILayerPairRow* UIObservedTableHandler::LayerPairOf(std::span<const UILayerPairRow> kaRows, int iUi) {
  for (const UILayerPairRow& kr : kaRows)
    if (kr.eUi == iUi) return &kr;
  return nullptr;
}

SettingIdentifier UIObservedTableHandler::AnyOf(int iFeature) {
  return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(iFeature));
}

SettingIdentifier UIObservedTableHandler::In(const SettingIdentifier& kroContext, int iFeature) {
  return SettingIdentifier(kroContext, static_cast<DM::tagFeatureEnum>(iFeature));
}

std::vector<ValueId> UIObservedTableHandler::ValuesOf(std::initializer_list<int> il) {
  std::vector<ValueId> v;
  for (int i : il) v.push_back(ValueId(static_cast<DM::tagValueEnum>(i)));
  return v;
}

bool UIObservedTableHandler::IsSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  return kapo && kapo->IsSpecified();
}

void UIObservedTableHandler::SetOption(DataModelFeatureServices& ro, const SettingIdentifier& kro, int iValue) {
  ro.GetOptionFeature(kro).SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
}
