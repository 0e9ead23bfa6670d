/*
 * Keeps the staple position in step with the simple staple choice made in the interface. A change
 * to one of five observed settings reaches ProcessNotification, which calls updateStaplePosition;
 * that takes the position from getDefaultStaplePosition and writes it if it differs.
 * getSimpleStapleInitialValue goes the other way and derives the choice from the stored position.
 * registerObservers has to come first, because the other methods read settings through the pointer
 * it stores. The staple position is not among the settings observed here, so the handler's own
 * write does not trigger it again.
 */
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
// Built on the first call and then shared, so it does not depend on the order in which static
// objects of different source files are set up.
const SettingIdentifier& SpEffectiveSize() {
  static const SettingIdentifier ko(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                                    FeatureId(DM::FEAT_MEDIA_SIZE_OPTION));
  return ko;
}
// An unsupported feature reads as VAL_UNSPECIFIED, so callers can compare the result without
// asking about support first.
int SpOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
}  // namespace

UIStaplePositionHandler::UIStaplePositionHandler() = default;

UIStaplePositionHandler::~UIStaplePositionHandler() = default;

void UIStaplePositionHandler::registerObservers(FeatureServices* pFeatureServices) {
  // Stored before the null test, so a null argument also clears the pointer and later
  // notifications do nothing.
  m_pFeatureServices = pFeatureServices;
  if (pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValue(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (const SettingIdentifier& kro :
       {SpEffectiveSize(), SettingIdentifier(DM::FEAT_PAGE_LAYOUT),
        SettingIdentifier(DM::FEAT_BOOKLET), SettingIdentifier(DM::FEAT_MS_ORIENTATION),
        SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE)})
    pFeatureServices->RegisterObserver(*this, koCurrent, kro, koValue, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIStaplePositionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr || m_pFeatureServices == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    switch (static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum())) {
      case DM::FEAT_MS_ORIENTATION:
      case DM::FEAT_MEDIA_SIZE_OPTION:
      case DM::FEAT_PAGE_LAYOUT:
      case DM::FEAT_BOOKLET:
      case DM::FEAT_UI_FINSHING_SIMPLE_STAPLE:
        updateStaplePosition();
        break;
      default: break;
    }
  }
}

void UIStaplePositionHandler::updateStaplePosition() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiChoice = SpOption(*po, SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE));
  // This choice keeps whatever position is stored, so changes of orientation or size must not
  // overwrite it.
  if (kiChoice == DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2002) return;
  // A choice other than the two named ones, or an unsupported choice feature, clears the position.
  const DM::tagValueEnum keNew = kiChoice == DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20 ? getDefaultStaplePosition() : DM::VAL_UNSPECIFIED;
  OptionFeatureRef o = po->GetOptionFeature(SettingIdentifier(DM::FEAT_STAPLE_POSITION));
  if (o.GetValue().GetValueEnum() != keNew) o.SetValue(ValueId(keNew), true, false);
}

DM::tagValueEnum UIStaplePositionHandler::getDefaultStaplePosition() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return DM::VAL_UNSPECIFIED;
  int iOrientation = SpOption(*po, SettingIdentifier(DM::FEAT_MS_ORIENTATION));
  const int kiLayout = SpOption(*po, SettingIdentifier(DM::FEAT_PAGE_LAYOUT));
  bool fBooklet = false;
  if (po->IsFeatureSupported(SettingIdentifier(DM::FEAT_BOOKLET), true))
    po->GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET)).GetValue(fBooklet, DM::E_UNSUPPORTED_OK);
  // Two or six pages on a sheet, or a booklet, turn the page.
  if (kiLayout == DM::VAL_PAGE_LAYOUT_2_UP || kiLayout == DM::VAL_PAGE_LAYOUT_6_UP || fBooklet) iOrientation = iOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT ? DM::VAL_MS_ORIENTATION_LANDSCAPE : DM::VAL_MS_ORIENTATION_PORTRAIT;
  const int kiSize = SpOption(*po, SpEffectiveSize());
  const bool kfPortrait = iOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT;
  const bool kfListed = kiSize == DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER || kiSize == DM::VAL_MEDIA_SIZE_OPTION_ISO_A4 || kiSize == DM::VAL_MEDIA_SIZE_OPTION_ISO_B5;
  // A listed size staples at the front in portrait and at the rear in landscape; other sizes do
  // the reverse. For example, Letter in portrait gives FRONT, but with two pages on a sheet the
  // orientation has become landscape, so true is compared with false and the result is REAR.
  return kfListed == kfPortrait ? DM::VAL_STAPLE_POSITION_FRONT : DM::VAL_STAPLE_POSITION_REAR;
}

DM::tagValueEnum UIStaplePositionHandler::getSimpleStapleInitialValue() {
  X_ASSERT((m_pFeatureServices));
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20;
  const DM::tagValueEnum keCurrent =
      static_cast<DM::tagValueEnum>(SpOption(*po, SettingIdentifier(DM::FEAT_STAPLE_POSITION)));
  if (keCurrent == DM::VAL_UNSPECIFIED || keCurrent == getDefaultStaplePosition())
    return DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20;
  return DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2002;
}
