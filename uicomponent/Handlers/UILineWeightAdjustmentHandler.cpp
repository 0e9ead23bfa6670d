#include "UILineWeightAdjustmentHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The option values for the steps -2 .. 2, in that order.
constexpr int kaiLwValues[] = {DM::VAL_UI_LINE_WEIGHT_ADJUSTMENT_MINUS_2, DM::VAL_UI_LINE_WEIGHT_ADJUSTMENT_MINUS_1, DM::VAL_UI_LINE_WEIGHT_ADJUSTMENT_0,
                               DM::VAL_UI_LINE_WEIGHT_ADJUSTMENT_1, DM::VAL_UI_LINE_WEIGHT_ADJUSTMENT_2};
SettingIdentifier LwAt(DM::tagFeatureEnum e) { return SettingIdentifier(e); }
SettingIdentifier LwAny(DM::tagFeatureEnum e) { return SettingIdentifier(DM::FEAT_ANY, e); }

}  // namespace

UILineWeightAdjustmentHandler::UILineWeightAdjustmentHandler() = default;

UILineWeightAdjustmentHandler::~UILineWeightAdjustmentHandler() = default;

void UILineWeightAdjustmentHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), LwAt(DM::FEAT_LINE_WEIGHT_ADJUSTMENT),
      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UILineWeightAdjustmentHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UILineWeightAdjustmentHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), LwAt(DM::FEAT_LINE_WEIGHT_ADJUSTMENT),
      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), LwAny(DM::FEAT_LINE_WEIGHT_ADJUSTMENT),
                      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                      LwAny(DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UILineWeightAdjustmentHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UILineWeightAdjustmentHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      IntegrateLineWeightCapabilities();
      continue;
    }
    // Current settings are read only once the feature services are stored.
    if (keInstance != DM::SETTINGS_CURRENT || m_pFeatureServices == nullptr) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_LINE_WEIGHT_ADJUSTMENT)
      UpdateUiFromLineWeight();
    else if (kiLeaf == DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT)
      UpdateLineWeightFromUi();
  }
}

void UILineWeightAdjustmentHandler::IntegrateLineWeightCapabilities() {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  FeatureIdList oList;
  oList.AddFeature(FeatureId(DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oList, true);
  std::vector<ValueId> v;
  for (int i : kaiLwValues) v.emplace_back(static_cast<DM::tagValueEnum>(i));
  roCaps.AddOptionsCapability(LwAt(DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT), v, true);
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT))
      .SetValue(ValueId(static_cast<DM::tagValueEnum>(kaiLwValues[2])), true, false);
}

void UILineWeightAdjustmentHandler::UpdateUiFromLineWeight() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr || !po->IsFeatureSupported(LwAt(DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT), true)) return;
  int i = 0;
  po->GetIntegerFeature(LwAt(DM::FEAT_LINE_WEIGHT_ADJUSTMENT)).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED);
  if (i < -2 || i > 2) return;
  po->GetOptionFeature(LwAt(DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT))
      .SetValue(ValueId(static_cast<DM::tagValueEnum>(kaiLwValues[i + 2])), true, false);
}

void UILineWeightAdjustmentHandler::UpdateLineWeightFromUi() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiValue = static_cast<int>(
      po->GetOptionFeature(LwAt(DM::FEAT_UI_LINE_WEIGHT_ADJUSTMENT)).GetValue().GetValueEnum());
  for (int n = 0; n < 5; ++n)
    if (kaiLwValues[n] == kiValue) {
      po->GetIntegerFeature(LwAt(DM::FEAT_LINE_WEIGHT_ADJUSTMENT)).SetValue(n - 2);
      return;
    }
}
