/*
 * Keeps a preset drop-down in step with an integer polling rate, where the integer decides. On
 * activation, and after a choice or a confirmed dialog, the rate is read, mapped to a preset and
 * stored in the option feature. A chosen preset travels the other way: its rate is written first,
 * then the option and the selection are derived from the rate again. The custom entry writes no
 * rate itself.
 */
#include "UITvRefreshRateComboControl.h"

#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "ValueId.h"
#include "UIEventProcessor.h"

namespace {

namespace DM = DataModelIds;

SettingIdentifier RefreshRateSetting() { return SettingIdentifier(DM::FEAT_DEVICE_BIDI_REFRESH_RATE); }

}  // namespace

UITvRefreshRateComboControl::~UITvRefreshRateComboControl() = default;

// Going by the constants one unit is six seconds: 5 gives 30 seconds, 10 one minute and 50 five
// minutes. Everything else, 0 included, is custom. The table in processSelectionChange is the
// inverse and has to change together with this one.
int UITvRefreshRateComboControl::presetOf(int iRefreshRate) {
  switch (iRefreshRate) {
    case 5:
      return DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS;
    case 10:
      return DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE;
    case 50:
      return DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES;
    default:
      return DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM;
  }
}

// The presets stand for values of the rate: without the rate every preset,
// "Custom" too, would name a polling interval the printer does not have.
bool UITvRefreshRateComboControl::isToBeShown() {
  // A wildcard is shown without asking for the rate. For other items the rate has to be supported
  // before the base class is asked at all.
  if (isWildcard()) return true;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(RefreshRateSetting(), true)) return false;
  return UITvComboControl::isToBeShown();
}

void UITvRefreshRateComboControl::updateOptionFromRefreshRate() {
  if (m_pFeatureServices == nullptr) return;
  // Starting at 0 makes a rate that GetValue leaves unset map to the custom preset.
  int iRate = 0;
  m_pFeatureServices->GetIntegerFeature(RefreshRateSetting()).GetValue(iRate, DM::E_UNSUPPORTED_OK);
  // The preset follows the rate: no change of the user's, so it is written on
  // the feature itself and opening the page does not mark the sheet changed.
  if (!m_pFeatureServices->IsFeatureSupported(m_oSetting, true)) return;
  OptionFeatureRef oPreset = m_pFeatureServices->GetOptionFeature(m_oSetting);
  ValueId oCurrent;
  // An unspecified option is always written, a specified one only when it differs. A rate of 10
  // with the one-minute preset already stored causes no write.
  const bool kfSpecified = oPreset.GetValue(oCurrent, DM::E_UNSUPPORTED_OK);
  if (!kfSpecified || oCurrent.GetValueEnum() != presetOf(iRate))
    oPreset.SetValue(ValueId(static_cast<DM::tagValueEnum>(presetOf(iRate))), true, false);
}

LONG UITvRefreshRateComboControl::activate() {
  if (isWildcard()) return 0;
  registerSetting(u"UITvRefreshRateComboControl");
  // Has to come before activateFromModel, which would otherwise work from a preset that may no
  // longer match the rate.
  updateOptionFromRefreshRate();
  return activateFromModel(true);
}

LONG UITvRefreshRateComboControl::processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) {
  if (isWildcard() || !isOwnItem(pCurrentItem) || m_pOptItem == nullptr || m_pFeatureServices == nullptr) return 0;
  const LONG_PTR klSel = m_pOptItem->Sel;
  if (klSel < 0 || klSel >= getOptionCount()) return 0;
  const int kiNew = static_cast<int>(getOptionParams()[klSel].lParam);
  // Read before any dialog opens, so that revertTo can restore it when the dialog is declined.
  const int kiOld = modelValue();
  if (kiNew == kiOld) return 0;
  const int32_t kiAction = getOptionAction(static_cast<int>(klSel));
  // Only this action opens a dialog. With a parameter of 0, or with another nonzero action, the
  // push button is left as it is.
  if (kiAction == 27 && actionParameter(static_cast<int>(klSel)) != 0 && m_pEventProcessor != nullptr) {
    if (!m_pEventProcessor->displayDialog(actionParameter(static_cast<int>(klSel)), m_pFeatureServices->GetFeatures(),
                                          hwnd)) {
      revertTo(kiOld);
      return 0;
    }
    enablePushButton();
  } else if (kiAction == 0) {
    applyPushButtonState();
  }
  // The inverse of presetOf. The custom entry yields 0, which here means that there is no rate to
  // write.
  const int kiRate = kiNew == DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS  ? 5
                     : kiNew == DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE  ? 10
                     : kiNew == DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES ? 50
                                                                       : 0;
  if (kiRate != 0 && m_pDataUpdater != nullptr) m_pDataUpdater->updateIntegerValue(RefreshRateSetting(), kiRate);
  // The result is derived from the rate and not from the click. If custom was chosen but the
  // dialog left the rate at 10, the option becomes the one-minute preset, and the selection is
  // then read again to follow it.
  updateOptionFromRefreshRate();
  const LONG_PTR klNow = GetValueFromDataModel(m_pOptItem->Sel);
  if (klNow != m_pOptItem->Sel) {
    m_pOptItem->Sel = klNow;
    m_pOptItem->Flags |= OPTIF_CHANGED;
    applyPushButtonState();
  }
  return 0;
}

// Opens the dialog of the current selection again when the extended button is pressed, under the
// same conditions as a fresh choice. A declined dialog returns 0 and leaves the option alone.
LONG UITvRefreshRateComboControl::processExtendedPush(_CPSUICBPARAM* pParam) {
  if (pParam == nullptr || pParam->Reason != CPSUICB_REASON_EXTPUSH || !isOwnItem(pParam->pCurItem) ||
      m_pOptItem == nullptr || m_pEventProcessor == nullptr || m_pFeatureServices == nullptr)
    return 0;
  const int kiSel = static_cast<int>(m_pOptItem->Sel);
  if (kiSel < 0 || kiSel >= getOptionCount() || getOptionAction(kiSel) != 27 || actionParameter(kiSel) == 0) return 0;
  if (!m_pEventProcessor->displayDialog(actionParameter(kiSel), m_pFeatureServices->GetFeatures(), pParam->hDlg))
    return 0;
  updateOptionFromRefreshRate();
  // Tells the property sheet to look for items whose flags carry OPTIF_CHANGED.
  return CPSUICB_ACTION_OPTIF_CHANGED;
}

void UITvRefreshRateComboControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvRefreshRateComboControl dump");
}
