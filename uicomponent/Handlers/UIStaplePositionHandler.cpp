#include "UIStaplePositionHandler.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
const SettingIdentifier& SpEffectiveSize() {
  static const SettingIdentifier ko(SettingIdentifier(DM::FEAT_KVND_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                                    FeatureId(DM::FEAT_KVND_MEDIA_SIZE_OPTION));
  return ko;
}
int SpOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
}  // namespace

UIStaplePositionHandler::UIStaplePositionHandler() = default;

UIStaplePositionHandler::~UIStaplePositionHandler() = default;

void UIStaplePositionHandler::registerObservers(FeatureServices* pFeatureServices) {
  m_pFeatureServices = pFeatureServices;
  if (pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValue(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (const SettingIdentifier& kro :
       {SpEffectiveSize(), SettingIdentifier(DM::FEAT_KVND_PAGE_LAYOUT),
        SettingIdentifier(DM::FEAT_KVND_BOOKLET), SettingIdentifier(DM::FEAT_KVND_MS_ORIENTATION),
        SettingIdentifier(DM::FEAT_KVND_UI_FINSHING_SIMPLE_STAPLE)})
    pFeatureServices->RegisterObserver(*this, koCurrent, kro, koValue, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIStaplePositionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr || m_pFeatureServices == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    switch (static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum())) {
      case DM::FEAT_KVND_MS_ORIENTATION:
      case DM::FEAT_KVND_MEDIA_SIZE_OPTION:
      case DM::FEAT_KVND_PAGE_LAYOUT:
      case DM::FEAT_KVND_BOOKLET:
      case DM::FEAT_KVND_UI_FINSHING_SIMPLE_STAPLE:
        updateStaplePosition();
        break;
      default: break;
    }
  }
}

void UIStaplePositionHandler::updateStaplePosition() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiChoice = SpOption(*po, SettingIdentifier(DM::FEAT_KVND_UI_FINSHING_SIMPLE_STAPLE));
  if (kiChoice == DM::VAL_KVND_2002) return;
  const DM::tagValueEnum keNew = kiChoice == DM::VAL_KVND_20_8061 ? getDefaultStaplePosition() : DM::VAL_UNSPECIFIED;
  OptionFeatureRef o = po->GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_STAPLE_POSITION));
  if (o.GetValue().GetValueEnum() != keNew) o.SetValue(ValueId(keNew), true, false);
}

DM::tagValueEnum UIStaplePositionHandler::getDefaultStaplePosition() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return DM::VAL_UNSPECIFIED;
  int iOrientation = SpOption(*po, SettingIdentifier(DM::FEAT_KVND_MS_ORIENTATION));
  const int kiLayout = SpOption(*po, SettingIdentifier(DM::FEAT_KVND_PAGE_LAYOUT));
  bool fBooklet = false;
  if (po->IsFeatureSupported(SettingIdentifier(DM::FEAT_KVND_BOOKLET), true))
    po->GetBooleanFeature(SettingIdentifier(DM::FEAT_KVND_BOOKLET)).GetValue(fBooklet, DM::E_UNSUPPORTED_OK);
  // Two or six pages on a sheet, or a booklet, turn the page.
  if (kiLayout == DM::VAL_2_UP || kiLayout == DM::VAL_6_UP || fBooklet) iOrientation = iOrientation == DM::VAL_MS_PORTRAIT ? DM::VAL_MS_LANDSCAPE : DM::VAL_MS_PORTRAIT;
  const int kiSize = SpOption(*po, SpEffectiveSize());
  const bool kfPortrait = iOrientation == DM::VAL_MS_PORTRAIT;
  const bool kfListed = kiSize == DM::VAL_NA_LETTER_6430 || kiSize == DM::VAL_ISO_A4_6436 || kiSize == DM::VAL_ISO_B5_6455;
  return kfListed == kfPortrait ? DM::VAL_KVND_STAPLE_POSITION_FRONT : DM::VAL_KVND_STAPLE_POSITION_REAR;
}

DM::tagValueEnum UIStaplePositionHandler::getSimpleStapleInitialValue() {
  X_ASSERT((m_pFeatureServices));
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return DM::VAL_KVND_20_8061;
  const DM::tagValueEnum keCurrent =
      static_cast<DM::tagValueEnum>(SpOption(*po, SettingIdentifier(DM::FEAT_KVND_STAPLE_POSITION)));
  if (keCurrent == DM::VAL_UNSPECIFIED || keCurrent == getDefaultStaplePosition())
    return DM::VAL_KVND_20_8061;
  return DM::VAL_KVND_2002;
}
