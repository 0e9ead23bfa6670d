#include "UIGlinterTraySummaryMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "IDataUpdater.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "UIListViewControl.h"
#include "UIPaperMoleculeSupport.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace {}  // namespace

void UIGlinterTraySummaryMolecule::activate() {
  populateTrayList();
  observe(true, false);
  markJobTrayRow();
}

void UIGlinterTraySummaryMolecule::deactivate() { observe(false, false); }

void UIGlinterTraySummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_bBusy) return;
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr || kp->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    if (static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum()) == DM::FEAT_ALERT_STATUS_COL)
      populateTrayList();
    else
      markJobTrayRow();
    return;
  }
}

void UIGlinterTraySummaryMolecule::markJobTrayRow() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const int kiJobTray = UIPaperMolecules::optionValue(m_pFeatureServices, jobTray());
  int iTray = -1;
  for (int i : m_viRowTrays)
    if (trayOption(i, {DM::FEAT_TRAY_NAME}) == kiJobTray) {
      iTray = i;
      break;
    }
  if (kiJobTray == DM::VAL_MEDIA_AUTOMATIC || iTray < 0) {
    m_bSelectionEnabled = false;
    m_apoList->clearSelection();
    m_bSelectionEnabled = true;
    return;
  }
  const int kiJobType = UIPaperMolecules::optionValue(m_pFeatureServices, jobType());
  const bool kfMatches =
      trayOption(iTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}) ==
          UIPaperMolecules::optionValue(m_pFeatureServices, jobSize()) &&
      (kiJobType == DM::VAL_UNSPECIFIED || trayOption(iTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                              DM::FEAT_MEDIA_TYPE}) == kiJobType);
  m_bSelectionEnabled = false;
  const int kiRow = getSelectedRowForTray(getValueDisplayString(jobTray(), kiJobTray));
  selectRow(kiRow);
  m_bSelectionEnabled = true;
  m_bSelectionMatches = kfMatches;
  RECT rc{};
  if (m_apoList->getItemRect(kiRow, &rc, false)) InvalidateRect(m_apoList->ListViewBase::getWindow(), &rc, TRUE);
}

int UIGlinterTraySummaryMolecule::getListOfFeaturesRefForSelectedTray(int iRow) {
  CXString csShown;
  m_apoList->getRowData(iRow, 0, csShown, 1000);
  for (int i : m_viRowTrays)
    if (getValueDisplayString(jobTray(), trayOption(i, {DM::FEAT_TRAY_NAME})).Compare(csShown.GetLpcwstr()) ==
        0)
      return i;
  X_UNREACHABLE();
  return iRow;
}

int UIGlinterTraySummaryMolecule::getSelectedRowForTray(const CXString& krcsText) {
  const int kcRows = m_apoList->getItemCount();
  for (int i = 0; i < kcRows; ++i) {
    CXString cs;
    m_apoList->getRowData(i, 0, cs, 1000);
    if (cs.Compare(krcsText.GetLpcwstr()) == 0) return i;
  }
  X_UNREACHABLE();
  return 0;
}

void UIGlinterTraySummaryMolecule::onTraySelected() {
  if (!m_bSelectionEnabled || !m_apoList || m_pDataUpdater == nullptr || m_bBusy) return;
  const int kiRow = m_apoList->getSelection(-1);
  if (kiRow < 0) return;
  const int kiTray = getListOfFeaturesRefForSelectedTray(kiRow);
  m_bBusy = true;
  for (const auto& [kroJob, kiValue] :
       {std::pair<SettingIdentifier, int>{jobSize(),
                                          trayOption(kiTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                              DM::FEAT_MEDIA_SIZE_OPTION})},
        std::pair<SettingIdentifier, int>{
            jobType(),
            trayOption(kiTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})}})
    if (kiValue != DM::VAL_UNSPECIFIED)
      m_pDataUpdater->updateOptionValue(kroJob, static_cast<DM::tagValueEnum>(kiValue));
  m_pDataUpdater->updateOptionValue(jobTray(),
                                    static_cast<DM::tagValueEnum>(trayOption(kiTray, {DM::FEAT_TRAY_NAME})));
  m_bSelectionMatches = true;
  m_bBusy = false;
}
