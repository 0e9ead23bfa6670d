#include "UIDoNotShowProcessor.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SetOfSettingIds.h"
#include "UIButtonBaseMolecule.h"
#include "UICompositeMolecule.h"
#include "UIMenuMolecule.h"
#include "UIPickOneMolecule.h"
#include "UISummaryMolecule.h"
#include "UIData.h"
#include "UIMoleculeContainer.h"
#include "UIPopupDialog.h"
#include "UIPopupLauncher.h"
#include "User.h"
#include "ValueId.h"

namespace {

SettingIdentifier DoNotShowSetting() {
  return SettingIdentifier(FeatureId(DataModelIds::FEAT_PRIV_UI_DO_NOT_SHOW_AGAIN));
}
}  // namespace

UIDoNotShowProcessor::UIDoNotShowProcessor(DataModelFeatureServices* pFeatureServices)
    : m_pFeatureServices(pFeatureServices) {}

UIDoNotShowProcessor::~UIDoNotShowProcessor() {
  if (m_fRegistered && m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), DoNotShowSetting(),
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIDoNotShowProcessor::initialize() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), DoNotShowSetting(),
                                       DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_fRegistered = true;
}

CXString UIDoNotShowProcessor::getKey() const { return CXString::FormatString(u"ShowDialog%d", static_cast<int>(m_iDialogId)); }

CXString UIDoNotShowProcessor::getPath() const {
  CXString csPrinter;
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier oName{FeatureId(DataModelIds::FEAT_KVND_PRINTER_NAME)};
    ValueId oValue;
    if (m_pFeatureServices->IsFeatureSupported(oName, true) &&
        m_pFeatureServices->GetOptionFeature(oName).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
      csPrinter = oValue.GetDisplayString();
  }
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(csPrinter, nullptr);
}

bool UIDoNotShowProcessor::shouldShowDialog(int32_t iDialogId) {
  if (!m_fRegistered) initialize();
  m_iDialogId = iDialogId;
  bool fShow = true;
  try {
    User oUser(CXString(u"PrinterDriver"));
    fShow = oUser.GetUserDataBooleanFromRegistry(getPath(), getKey(), true, false);
  } catch (const OrdanException&) {
    fShow = true;
  }
  if (fShow && m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(DoNotShowSetting(), true))
    m_pFeatureServices->GetBooleanFeature(DoNotShowSetting()).SetValue(false);
  return fShow;
}

void UIDoNotShowProcessor::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pNotificationBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (pNotificationBundle == nullptr) {
    X_ASSERT_AS((pNotificationBundle != 0), "( pNotificationBundle != 0 )", u"( pNotificationBundle != 0 )");
    return;
  }
  for (NotificationBundleIterator it = pNotificationBundle->GetIterator(); it.MoreNotifications();) {
    if (dynamic_cast<const FeatureChangeNotification*>(&it.GetNext()) == nullptr) continue;
    try {
      bool fDoNotShow = false;
      m_pFeatureServices->GetBooleanFeature(DoNotShowSetting()).GetValue(fDoNotShow, DataModelIds::E_UNSUPPORTED_OK);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"User set Do Not Show Again to %s on dialog %d",
                  fDoNotShow ? u"true" : u"false", static_cast<int>(m_iDialogId));
      User oUser(CXString(u"PrinterDriver"));
      oUser.StoreUserDataBooleanInRegistry(getPath(), getKey(), false, !fDoNotShow, false);
    } catch (const OrdanException&) {
    }
  }
}

// ---------------------------------------------------------------------------
// Reachable dialogs

IReachableDialogSource::~IReachableDialogSource() = default;

namespace reachabledialogs {

void CollectFromMolecules(const std::vector<std::unique_ptr<UIMolecule>>& krvMolecules, std::set<int32_t>& roDialogs,
                          std::set<int32_t>& roSheets) {
  for (const auto& krap : krvMolecules) {
    if (auto* po = dynamic_cast<UIButtonBaseMolecule*>(krap.get())) {
      std::set<int> oDialogs, oSheets;
      po->collectReachableTargets(oDialogs, oSheets);
      roDialogs.insert(oDialogs.begin(), oDialogs.end());
      roSheets.insert(oSheets.begin(), oSheets.end());
    }
    krap->collectPictureTargets(roDialogs, roSheets);
    if (auto* po = dynamic_cast<UIPickOneMolecule*>(krap.get())) po->collectOptionTargets(roDialogs, roSheets);
    if (auto* po = dynamic_cast<UISummaryMolecule*>(krap.get())) po->collectReachableTargets(roDialogs, roSheets);
    // A menu's entries open dialogs and sheets too; its settings the
    // container has collected already.
    if (auto* po = dynamic_cast<UIMenuMolecule*>(krap.get())) {
      SetOfSettingIds oSettings;
      po->collectReachableTargets(oSettings, roDialogs, roSheets);
    }
    if (auto* po = dynamic_cast<UICompositeMolecule*>(krap.get())) CollectFromMolecules(po->getChildren(), roDialogs, roSheets);
  }
}

}  // namespace reachabledialogs

void UIReachableDialogSource::collectFromContainer(UIMoleculeContainer& roContainer, SetOfSettingIds& roSettings,
                                                   std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets) {
  roContainer.collectSettings(roSettings);
  reachabledialogs::CollectFromMolecules(roContainer.getMolecules(), roDialogs, roSheets);
}

bool UIReachableDialogSource::collectFromDialog(int32_t iDialog, const ListOfFeaturesRef& kroFeatures,
                                                SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs,
                                                std::set<int32_t>& roSheets) {
  if (m_roLauncher.getData() == nullptr) return false;
  const std::unique_ptr<UIContainerData> kapoData(m_roLauncher.getData()->getDialog(iDialog));
  if (!kapoData) return false;
  std::unique_ptr<UIPopupDialog> apoDialog = m_roLauncher.createDialog(
      iDialog, m_roLauncher.adjustFeaturePath(kroFeatures, iDialog, true), kapoData.get(), nullptr, false, nullptr);
  if (!apoDialog) return false;
  collectFromContainer(*apoDialog, roSettings, roDialogs, roSheets);
  return true;
}

bool UIReachableDialogSource::collectFromSheet(int32_t iSheet, const ListOfFeaturesRef& kroFeatures,
                                               SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs,
                                               std::set<int32_t>& roSheets) {
  if (m_roLauncher.getData() == nullptr) return false;
  std::vector<UIContainerData*> vTabs, vOffTabs;
  if (!m_roLauncher.getData()->getPropertySheetTabsAndOfftabs(iSheet, vTabs, vOffTabs)) return false;
  vTabs.insert(vTabs.end(), vOffTabs.begin(), vOffTabs.end());
  for (UIContainerData* p : vTabs) {
    const std::unique_ptr<UIContainerData> kapoData(p);
    if (kapoData->getNumber() == 0) continue;
    // A tab is collected through a dialog container over its definition:
    // the molecules are the same, no page is made.
    std::unique_ptr<UIPopupDialog> apoTab =
        m_roLauncher.createDialog(kapoData->getNumber(), kroFeatures, kapoData.get(), nullptr, false, nullptr);
    if (apoTab) collectFromContainer(*apoTab, roSettings, roDialogs, roSheets);
  }
  return true;
}

void collectReachableDialogs(SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets,
                             IReachableDialogSource& roSource, ListOfFeaturesRef oFeatures) {
  std::set<int32_t> oVisitedDialogs, oVisitedSheets;
  const auto enqueue = [&](const std::set<int32_t>& krDialogs, const std::set<int32_t>& krSheets) {
    for (int32_t i : krDialogs)
      if (oVisitedDialogs.count(i) == 0) roDialogs.insert(i);
    for (int32_t i : krSheets)
      if (oVisitedSheets.count(i) == 0) roSheets.insert(i);
  };
  while (!roDialogs.empty() || !roSheets.empty()) {
    while (!roDialogs.empty()) {
      const int32_t kiDialog = *roDialogs.begin();
      roDialogs.erase(roDialogs.begin());
      if (kiDialog != 0) {
        std::set<int32_t> oDialogs, oSheets;
        if (roSource.collectFromDialog(kiDialog, oFeatures, roSettings, oDialogs, oSheets)) enqueue(oDialogs, oSheets);
      }
      oVisitedDialogs.insert(kiDialog);
    }
    while (!roSheets.empty()) {
      const int32_t kiSheet = *roSheets.begin();
      roSheets.erase(roSheets.begin());
      std::set<int32_t> oDialogs, oSheets;
      if (roSource.collectFromSheet(kiSheet, oFeatures, roSettings, oDialogs, oSheets)) enqueue(oDialogs, oSheets);
      oVisitedSheets.insert(kiSheet);
    }
  }
}
