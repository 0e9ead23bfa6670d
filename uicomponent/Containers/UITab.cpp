/*
 * Runs one property-sheet page: it builds and lays out the molecules from the container data, then
 * answers the sheet's notifications and the model's events. Showing the page activates the
 * molecules and leaving it commits and deactivates them, with m_fMoleculesActive recording the
 * present state. Answers to the sheet go through DWLP_MSGRESULT. Model events reach the tab only
 * after initialize has succeeded, because registering is its last step.
 */
#include "UITab.h"

#include <set>

#include "UIDoNotShowProcessor.h"
#include "UIPopupLauncher.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UILayoutManager.h"
#include "UIMolecule.h"
#include "ValueId.h"

namespace {

constexpr unsigned int kEventPriority = 26023;  // OBSERVER_PRIORITY_EVENT_DEFAULT
constexpr int32_t kEventDriverUiDefault = 21005;
constexpr int32_t kEventDriverUiTabActivated = 21023;
constexpr int32_t kEventDriverUiHelp = 21068;
constexpr int32_t kEventDriverUiPopupSheetCancel = 21119;
constexpr int32_t kEventDriverUiFaxOk = 21156;
constexpr int32_t kOneTouchTab = 324;
constexpr int32_t kPaperOutputTab = 24;

DataModelIds::EventEnum E(int32_t i) { return static_cast<DataModelIds::EventEnum>(i); }

SettingIdentifier Setting(const char16_t* pszKeyword) { return SettingIdentifier(FeatureId(CXString(pszKeyword))); }

}  // namespace

UITab::UITab(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
             UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
             ProductData* pProductData, bool fPopup)
    : UIMoleculeContainer(pFeatureServices, pStringGenerator, pEventProcessor, pServices, std::move(oFeaturePath),
                          pProductData, 0),
      m_fPopup(fPopup) {}

UITab::~UITab() {
  // The list must match the one in initialize. A tab that was never registered, for instance
  // because it was not visible, has nothing to remove.
  if (m_fRegistered && m_pFeatureServices != nullptr)
    for (int32_t i : {21019, kEventDriverUiDefault, kEventDriverUiHelp, kEventDriverUiFaxOk, kEventDriverUiPopupSheetCancel})
      m_pFeatureServices->UnregisterObserver(*this, EventId(E(i)), kEventPriority);
}

bool UITab::initialize(const UIContainerData& krData) {
  // Only the address is kept and it is read again when the page is left, so the container data
  // must outlive the tab.
  m_pContainerData = &krData;
  m_iNumber = krData.getNumber();
  m_csHelpKey = krData.getHelpKey();
  m_csTitle = krData.getTitle();
  m_iWidth = krData.getPageWidth();
  m_iHeight = krData.getPageHeight();
  m_iLayoutOffset1 = krData.record().iLayoutOffset1;
  m_iLayoutOffset2 = krData.record().iLayoutOffset2;
  buildMolecules(krData);
  // Visibility is asked after the molecules are built. A tab that is not visible is neither laid
  // out nor registered.
  if (!isVisible()) return false;
  UILayoutManager::layoutMolecules(*this, UILayoutManager::LAYOUT_PAGE_MODE, nullptr);
  if (m_pFeatureServices != nullptr) {
    for (int32_t i : {21019, kEventDriverUiDefault, kEventDriverUiHelp, kEventDriverUiFaxOk, kEventDriverUiPopupSheetCancel})
      m_pFeatureServices->RegisterObserver(*this, EventId(E(i)), kEventPriority);
    m_fRegistered = true;
  }
  return true;
}

void UITab::setOneTouchActivated(bool fActivated) {
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier oSetting = Setting(u"kvnd-priv-ui-one-touch-activated");
  // Models without this setting are left alone.
  if (m_pFeatureServices->IsFeatureSupported(oSetting, true))
    m_pFeatureServices->GetBooleanFeature(oSetting).SetValue(fActivated);
}

bool UITab::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_INITDIALOG) {
    // A tab that has its window takes no other page's WM_INITDIALOG; one without a window looks at
    // the page description to see whether the page is its own.
    if (krMessage.hwnd != m_hwnd && m_hwnd != nullptr) return false;
    // The page description names its tab: its parameter is the address of
    // this tab's message-manager cell.
    const auto* pPage = reinterpret_cast<const PROPSHEETPAGEW*>(krMessage.lParam);
    const bool fMine = pPage != nullptr && pPage->lParam == reinterpret_cast<LPARAM>(&m_pMessageManager);
    // For a page that is not this tab's, -1 is passed in place of the tab number.
    return initializeWindow(krMessage, fMine ? m_iNumber : -1);
  }
  // From here on the tab answers only for its own window, which lets a manager offer each message
  // to every tab in turn.
  if (krMessage.hwnd != m_hwnd) return false;
  if (krMessage.message == WM_NOTIFY && krMessage.lParam != 0) {
    const auto* pNotify = reinterpret_cast<const NMHDR*>(krMessage.lParam);
    const int iCode = static_cast<int>(pNotify->code);
    switch (iCode) {
      case PSN_RESET:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing Cancel on tab %d", m_iNumber);
        SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, 0);
        krMessage.result = TRUE;
        // Cancelling a pop-up must not tell the model that the main sheet was cancelled.
        if (!m_fPopup) {
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Sending Event Notification: EVENT_DRIVER_UI_MAIN_CANCEL");
          if (m_pFeatureServices != nullptr)
            m_pFeatureServices->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL)));
        }
        return true;
      case PSN_APPLY: {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing Ok or Apply on tab %d", m_iNumber);
        // The dialog actions run only if validation passed, and either failure makes the sheet
        // stay open.
        const LONG_PTR lResult = !validate() ? PSNRET_INVALID : processDialogActions() ? PSNRET_NOERROR : PSNRET_INVALID;
        SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, lResult);
        // Apply (not OK) leaves the sheet open on this page, whose molecules
        // the leave before it stopped: they follow the model again, or the
        // page's next changes would show nowhere but in their own controls.
        const bool kfOk = reinterpret_cast<const PSHNOTIFY*>(pNotify)->lParam != 0;
        if (lResult == PSNRET_NOERROR && !kfOk && !m_fMoleculesActive && IsWindowVisible(m_hwnd)) activateMolecules();
        krMessage.result = TRUE;
        return true;
      }
      case PSN_KILLACTIVE: {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Deactivating tab %d", m_iNumber);
        // Only tabs with iValidation 1 are checked on leaving. TRUE as the result makes Windows
        // keep this page active, and its molecules then stay active too.
        if (m_pContainerData != nullptr && m_pContainerData->record().iValidation == 1 && !validate()) {
          SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, TRUE);
        } else {
          // Values are committed while the molecules are still active, and only then do they stop
          // following the model.
          commit();
          deactivate();
          m_fMoleculesActive = false;
          SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, FALSE);
        }
        krMessage.result = TRUE;
        return true;
      }
      case PSN_SETACTIVE:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Activating tab %d", m_iNumber);
        setOneTouchActivated(m_iNumber == kOneTouchTab);
        // A page its Apply activated again is not activated twice: each
        // molecule observes once.
        if (m_fMoleculesActive) deactivate();
        activate();
        m_fMoleculesActive = true;
        if (m_pEventProcessor != nullptr) {
          // The event carries the page's window, the same value ProcessNotification compares to
          // tell whether an event is for this tab.
          m_pEventProcessor->notifyDataModel(E(kEventDriverUiTabActivated), m_hwnd);
          if (!m_csHelpKey.IsEmpty()) m_pEventProcessor->setHelpId(m_csHelpKey);
        }
        // Unlike the other cases, activation does not return here, so the molecules also get to
        // see the notification.
        break;
      default:
        break;
    }
  }
  for (const auto& krap : m_vMolecules)
    if (krap->handleMessage(krMessage)) return true;
  return false;
}

// Restarts the molecules without activate(), the activation event or the help key, since the page
// never left the screen. Setting the flag makes the next PSN_SETACTIVE deactivate first.
void UITab::activateMolecules() {
  for (const auto& krap : m_vMolecules) krap->activate();
  m_fMoleculesActive = true;
}

void UITab::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITab dump");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name    = %s", static_cast<LPCWSTR>(m_csTitle));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"ID      = %d", m_iNumber);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"HWND    = %lx", static_cast<long long>(reinterpret_cast<intptr_t>(m_hwnd)));
  UIMoleculeContainer::dump();
}

void UITab::userChangedDataModel() {
  UIMoleculeContainer::userChangedDataModel();
  // PSM_CHANGED marks the page as changed, which enables the sheet's Apply button.
  if (m_hwnd != nullptr) SendMessageW(GetParent(m_hwnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hwnd), 0);
}

void UITab::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (pEvent == nullptr) return;
  const int32_t iEvent = pEvent->GetEventId().GetEventEnum();
  // The null check matters: an event without a parameter would otherwise match a tab that has no
  // window yet.
  const bool fForThisTab = pEvent->GetParam() == static_cast<void*>(m_hwnd) && m_hwnd != nullptr;
  // Does not ask whether the event is for this tab: each registered tab with a window marks its
  // page as changed.
  if (iEvent == DataModelIds::EVENT_USER_CHANGED_DATA_MODEL) {
    if (m_hwnd != nullptr) SendMessageW(GetParent(m_hwnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hwnd), 0);
  } else if (iEvent == kEventDriverUiDefault && fForThisTab) {
    // The settings are gathered at the first reset and reused, so later resets do not walk the
    // dialogs again. If no launcher is set at that time, the stored collection holds only what the
    // tab's own container gave.
    if (!m_fSettingsCollected) {
      // The tab's own settings and those of every dialog and sheet it can
      // open, wildcards left out.
      std::set<int32_t> oDialogs, oSheets;
      // Fills the settings and also the numbers of the dialogs and sheets the tab opens, which are
      // the starting points for the wider search below.
      UIReachableDialogSource::collectFromContainer(*this, m_oSettings, oDialogs, oSheets);
      UIPopupLauncher* pLauncher = m_pEventProcessor != nullptr ? m_pEventProcessor->getPopupLauncher() : nullptr;
      if (pLauncher != nullptr) {
        UIReachableDialogSource oSource(*pLauncher);
        collectReachableDialogs(m_oSettings, oDialogs, oSheets, oSource, m_oFeaturePath);
      }
      m_oSettings.RemoveEachThatContainsWildcards();
      m_fSettingsCollected = true;
    }
    if (m_pFeatureServices == nullptr) return;
    m_pFeatureServices->SetToDefaultValues(m_oSettings, DataModelIds::FPE_DRIVER_DEFAULTS_FEATURES,
                                           DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
    const SettingIdentifier oUndo = Setting(u"kvnd-priv-ui-special-pages-undo-enabled");
    // Switched off after the defaults are set, and only where the model supports it.
    if (m_pFeatureServices->IsFeatureSupported(oUndo, true)) m_pFeatureServices->GetBooleanFeature(oUndo).SetValue(false);
    const SettingIdentifier oSaved = Setting(u"kvnd-saved-settings");
    bool fDefaultSettings = false;
    if (m_pFeatureServices->IsFeatureSupported(oSaved, true)) {
      ValueId oValue;
      // Stays false if the setting is unsupported or cannot be read, so in doubt the change is
      // announced. Only a saved-settings value that already reads as driver defaults suppresses
      // the notice.
      fDefaultSettings = m_pFeatureServices->GetOptionFeature(oSaved).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK) &&
                         oValue.GetValueEnum() == DataModelIds::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS;
    }
    if (!fDefaultSettings) notifyDataChanged();
  } else if (iEvent == kEventDriverUiHelp && fForThisTab) {
    if (m_pEventProcessor != nullptr) m_pEventProcessor->launchHelp(m_csHelpKey);
  } else if (iEvent == kEventDriverUiFaxOk || (iEvent == kEventDriverUiPopupSheetCancel && m_iNumber == kPaperOutputTab)) {
    if (m_csHelpKey.Compare(u"tab_paper_output") != 0 && m_pEventProcessor != nullptr)
      m_pEventProcessor->setHelpId(CXString(u"tab_paper_output"));
  }
}

void UITab::overrideHelpId(const CXString& krcsHelpKey) {
  // Works only while the tab has no key: the first non-empty key is kept, and a later call, or one
  // with an empty key, reaches the assertion and leaves the key as it is.
  if (m_csHelpKey.IsEmpty() && !krcsHelpKey.IsEmpty()) {
    m_csHelpKey = krcsHelpKey;
    return;
  }
  X_ASSERT((false),
           u"You can only override the help ID of the tab if the tab has its help ID set to NO_HELP_ID_PROVIDED. See "
           u"Brannt if you have questions.");
}
