/*
 * Keeps the selected row of a tray list and the job's tray and paper settings in step in both
 * directions. m_viRowTrays translates a row into its tray, and the bounds are checked before it is
 * read. m_bBusy marks writes and selections made by the code itself, so that they are not answered
 * as if they came from the user or from elsewhere.
 */
#include "UIPellorTraySummaryMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "IDataUpdater.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "SettingsInstanceId.h"
#include "UIListViewControl.h"
#include "UIPaperMoleculeSupport.h"

namespace DM = DataModelIds;

namespace {}  // namespace

// The list is filled before the job's tray is looked up among its rows; false selects that row
// without writing the tray's paper to the job.
void UIPellorTraySummaryMolecule::activate() {
  populateTrayList();
  observe(true, true);
  selectJobTrayRow(false);
}

void UIPellorTraySummaryMolecule::deactivate() { observe(false, true); }

// Entries that are not feature changes of the current settings are skipped; the first one that is
// decides the reaction and ends the walk.
void UIPellorTraySummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_bBusy) return;
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr || kp->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_ALERT_STATUS_COL)
      populateTrayList();
    else if (kiLeaf == DM::FEAT_MEDIA_SIZE_OPTION || kiLeaf == DM::FEAT_MEDIA_COLOR ||
             kiLeaf == DM::FEAT_MEDIA_TYPE)
      checkSelectedTrayMedia(kiLeaf);
    else if (kiLeaf == DM::FEAT_INPUT_TRAY)
      selectJobTrayRow(true);
    return;
  }
}

void UIPellorTraySummaryMolecule::selectJobTrayRow(bool fApplyPaper) {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const int kiTray = UIPaperMolecules::optionValue(m_pFeatureServices, jobTray());
  // Automatic names no particular tray, so no row may stay selected.
  if (kiTray == DM::VAL_MEDIA_AUTOMATIC) {
    m_apoList->clearSelection();
    return;
  }
  // A row stands for a listed tray: the job's tray is found among them.
  for (size_t i = 0; i < m_viRowTrays.size(); ++i) {
    if (trayOption(m_viRowTrays[i], {DM::FEAT_TRAY_NAME}) != kiTray) continue;
    const bool kfBusy = m_bBusy;
    m_bBusy = !fApplyPaper;  // selecting the row is no user's pick
    selectRow(static_cast<int>(i));
    m_bBusy = kfBusy;
    // The earlier value of m_bBusy has to be back by now, since onTraySelected returns at once
    // while it is set.
    if (fApplyPaper) onTraySelected();
    return;
  }
}

void UIPellorTraySummaryMolecule::checkSelectedTrayMedia(int iFeature) {
  if (!m_apoList || m_pDataUpdater == nullptr) return;
  const int kiRow = m_apoList->getSelection(-1);
  if (kiRow < 0 || static_cast<size_t>(kiRow) >= m_viRowTrays.size()) return;
  const int kiTray = m_viRowTrays[static_cast<size_t>(kiRow)];
  const SettingIdentifier koJob = iFeature == DM::FEAT_MEDIA_COLOR              ? jobColour()
                                  : iFeature == DM::FEAT_MEDIA_SIZE_OPTION ? jobSize()
                                                                                : jobType();
  // Compares just the property that changed; one mismatch is enough to give up the fixed tray.
  if (UIPaperMolecules::optionValue(m_pFeatureServices, koJob) !=
      trayOption(kiTray, {DM::FEAT_MEDIA_COL, iFeature}))
    m_pDataUpdater->updateOptionValue(jobTray(), DM::VAL_MEDIA_AUTOMATIC);
}

void UIPellorTraySummaryMolecule::onTraySelected() {
  if (!m_apoList || m_pDataUpdater == nullptr || m_pFeatureServices == nullptr || m_bBusy) return;
  const int kiRow = m_apoList->getSelection(-1);
  if (kiRow < 0 || static_cast<size_t>(kiRow) >= m_viRowTrays.size()) return;
  const int kiTray = m_viRowTrays[static_cast<size_t>(kiRow)];
  // A notification arriving between the writes below is dropped by ProcessNotification while this
  // is set. Otherwise a half-written paper could differ from the tray and switch it to automatic.
  m_bBusy = true;
  const auto fnWrite = [this](const SettingIdentifier& kro, int iValue) {
    // A property the tray leaves unspecified keeps the job's present value.
    if (iValue != DM::VAL_UNSPECIFIED)
      m_pDataUpdater->updateOptionValue(kro, static_cast<DM::tagValueEnum>(iValue));
  };
  fnWrite(jobSize(), trayOption(kiTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                         DM::FEAT_MEDIA_SIZE_OPTION}));
  fnWrite(jobType(),
          trayOption(kiTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}));
  if (m_pFeatureServices->IsFeatureSupported(
          UIPaperMolecules::fromTop({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}),
          true))
    fnWrite(jobColour(), trayOption(kiTray, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}));
  // The tray is written last, when the job already carries that tray's paper.
  m_pDataUpdater->updateOptionValue(jobTray(),
                                    static_cast<DM::tagValueEnum>(trayOption(kiTray, {DM::FEAT_TRAY_NAME})));
  m_bBusy = false;
}
