// What the named paper services do with the changes and events they observe:
// follow the capabilities and the shown list, write the user's papers when
// the property sheet closes or applies, fetch the printer's papers anew.
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "NamedPaperServices.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "ValueId.h"

void NamedPaperServices::ProcessNotification(const INotification& kroNotification, unsigned int) {
  namespace DM = DataModelIds;
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* poNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      X_VERIFY(poNotification);
      if (poNotification == nullptr) continue;
      const DM::SettingsEnum eSettings = poNotification->GetSettingsInstanceId().GetSettingsEnum();
      if (eSettings == DM::SETTINGS_CAPABILITIES)
        UpdateNamedPaperCapabilities();
      else if (eSettings == DM::SETTINGS_CURRENT &&
               poNotification->GetSettingIdWithContext().GetLeafFeatureEnum() ==
                   DM::FEAT_ACTIVE_NAMED_PAPER_LIST)
        SwitchActivePaperList();
    }
    return;
  }
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr) return;
  switch (kpoEvent->GetEventId().GetEventEnum()) {
    case DM::EVENT_DRIVER_UI_MAIN_OK:
    case DM::EVENT_DRIVER_UI_MAIN_CANCEL:
    case DM::EVENT_DRIVER_UI_MAIN_APPLY:
      ExportUserPaperChanges();
      break;
    case DM::EVENT_DRIVER_UI_NAMED_PAPER_REFRESH:
      RefreshPrinterPapers(m_oFeatureRefComponents.GetDataModelFeatureServicesRef().IsFeatureSupported(
                               SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true)
                               ? DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE
                               : DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE);
      break;
    default:
      break;
  }
}

// A fresh object of the chosen list, read at once; the other list's object
// stays as it is.
void NamedPaperServices::SwitchActivePaperList() {
  namespace DM = DataModelIds;
  ValueId oActiveList;
  bool fUserList = false;
  if (GetSettings().GetOptionValue(SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST), oActiveList) !=
      Settings::SSET_SPECIFIED)
    X_UNREACHABLE(
        u"FEAT_ACTIVE_NAMED_PAPER_LIST is inappropriately unspecified. This should always be specified. Please "
        u"contact Dorrin.");
  else
    fUserList = oActiveList == ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER);
  m_fUserPaperListActive = fUserList;
  m_poActivePaperList = nullptr;
  GetOrCreateNamedPaperItemList();
}
