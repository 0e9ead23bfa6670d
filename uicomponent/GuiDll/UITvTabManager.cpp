#include "UITvTabManager.h"

#include <algorithm>
#include <exception>

#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "ExecutionContextStack.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "BooleanFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UITreeViewTab.h"
#include "UITvAccountingCheck.h"
#include "UITvButtonControl.h"
#include "UITvControl.h"
#include "UIDoNotShowProcessor.h"
#include "UIPopupLauncher.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "FeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "PlatformTls.h"
#include "UiThreadHooks.h"
#include "UiHotKeys.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "ValueId.h"

namespace {

constexpr unsigned int kTvEventPriority = 26023;  // OBSERVER_PRIORITY_EVENT_DEFAULT
constexpr int32_t kEventCanUpdateTvTabNames = 21184;
constexpr int32_t kEventSavedSettingsLoaded = 21020;
constexpr int32_t kEventTvDefault = 21005;
constexpr int32_t kEventTvDefaultAll = DataModelIds::EVENT_DRIVER_UI_DEFAULT_ALL;
constexpr int32_t kEventTvHelp = 21068;
constexpr int32_t kEventRefreshTreeView = DataModelIds::EVENT_DRIVER_UI_REFRESH_TREE_VIEW;
constexpr int32_t kEventTabActivated = 21023;
constexpr int32_t kEventShowOffTabs = 21198;
constexpr int32_t kTvObservedEvents[] = {kEventCanUpdateTvTabNames, kEventSavedSettingsLoaded, kEventTvDefault,
                                         kEventTvDefaultAll,        kEventTvHelp,              kEventRefreshTreeView};
constexpr char16_t kszTvTabWin[] = u"TvTabWin";
constexpr char16_t kszTvTabManager[] = u"TvTabManager";
constexpr char16_t kszTvSource[] = u"uicomponent/GuiDll/UITvTabManager";

constexpr char16_t kszTvSubClassWin[] = u"TvSubClassWin";
// On the frame of a printer sheet: a tree page's change waits for Apply.
constexpr char16_t kszTvChangePending[] = u"TvChangePending";
constexpr int kiTvPushButtonId = 9020;
constexpr int32_t kiShortcutDialog = 163;

DataModelIds::EventEnum TvEvent(int32_t i) { return static_cast<DataModelIds::EventEnum>(i); }
SettingIdentifier TvSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }

void ShowTvCaught(const std::exception* kpException, int iLine, HWND hwnd) {
  ExecutionContextStack oStack;
  OrdanException::DisplayExceptionMessage(false, false, kpException, CXString(kszTvSource), iLine,
                                          CXString(u"SubClassTvTabWinProcProxie"), &oStack, hwnd, CXString(),
                                          CXString());
}

}  // namespace

// The thread slot of the manager whose message filter is installed; taken
// once for the library.
DWORD UITvTabManager::uiTlsIndex() {
  static const DWORD s_dwIndex = TlsAlloc();
  return s_dwIndex;
}

UITvTabManager::UITvTabManager(const UITvTabData& krData, HINSTANCE hInstance, HANDLE hComPropSheet,
                               UICpsuiCallback pfnCallback, UIEventProcessor* pEventProcessor, UIServices* pServices,
                               DataModelFeatureServices* pFeatureServices, UIMode eMode,
                               UIDataDrivenStringGenerator* pStringGenerator, ProductData* pProductData,
                               int32_t iPageIndex, int32_t iTvPageCount, bool fReadOnly)
    : IDataUpdater(pFeatureServices),
      m_hInstance(hInstance),
      m_pEventProcessor(pEventProcessor),
      m_pServices(pServices),
      m_pStringGenerator(pStringGenerator),
      m_pProductData(pProductData),
      m_hComPropSheet(hComPropSheet),
      m_pfnCallback(pfnCallback),
      m_eMode(eMode),
      m_pContainerData(krData.getContainer()),
      m_fShortcutHookWanted(krData.getShortcutHook()),
      m_iTvPageCount(iTvPageCount),
      m_iPageIndex(iPageIndex) {
  if (m_pFeatureServices != nullptr) {
    for (int32_t i : kTvObservedEvents)
      m_pFeatureServices->RegisterObserver(*this, EventId(TvEvent(i)), kTvEventPriority);
    m_fCanUpdateNamesRegistered = true;
  }
  for (const auto& krapoDefinition : krData.getTvControls()) {
    std::unique_ptr<UITvControl> apoControl =
        UICreateTvControl(*krapoDefinition, pEventProcessor, this, pFeatureServices, pStringGenerator);
    if (apoControl && apoControl->isToBeShown()) m_vControls.push_back(std::move(apoControl));
  }
  // Headers left without an item of a greater level go; a header whose only
  // items were such headers goes with them.
  size_t i = 0;
  while (i < m_vControls.size()) {
    const bool kfHeader = m_vControls[i]->getKind() == 1;
    const bool kfEmpty = i + 1 == m_vControls.size() || m_vControls[i + 1]->getLevel() <= m_vControls[i]->getLevel();
    if (kfHeader && kfEmpty) {
      m_vControls.erase(m_vControls.begin() + static_cast<std::ptrdiff_t>(i));
      if (i > 0) --i;
      continue;
    }
    ++i;
  }
  m_vOptItems.assign(m_vControls.size(), OPTITEM{});
  for (size_t j = 0; j < m_vControls.size(); ++j) m_vControls[j]->initializeOptItem(&m_vOptItems[j]);
  m_csPageName = UIDecodeTextField(krData.getName());
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier oName = TvSetting(u"kvnd-printer-name");
    ValueId oValue;
    if (m_pFeatureServices->IsFeatureSupported(oName, true) &&
        m_pFeatureServices->GetOptionFeature(oName).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
      m_csCallerName = oValue.GetDisplayString();
  }
  COMPROPSHEETUI oSheet{};
  oSheet.cbSize = sizeof(COMPROPSHEETUI);
  oSheet.Flags = fReadOnly ? 0 : CPSUIF_UPDATE_PERMISSION;
  oSheet.hInstCaller = hInstance;
  oSheet.pCallerName = const_cast<LPWSTR>(m_csCallerName.GetLpcwstr());
  oSheet.UserData = reinterpret_cast<ULONG_PTR>(this);
  oSheet.pfnCallBack = &UITvTabManager::TvTabCallback;
  oSheet.pOptItem = m_vOptItems.empty() ? nullptr : m_vOptItems.data();
  oSheet.cOptItem = static_cast<WORD>(m_vOptItems.size());
  oSheet.pDlgPage = reinterpret_cast<void*>(static_cast<ULONG_PTR>(TVOT_DLGPAGE_TREEVIEWONLY));
  oSheet.IconID = static_cast<ULONG_PTR>(static_cast<uint32_t>(krData.getIconId()));
  oSheet.pOptItemName = const_cast<LPWSTR>(m_csPageName.GetLpcwstr());
  oSheet.CallerVersion = 0x100;
  oSheet.OptItemVersion = 0x400;
  if (m_pfnCallback != nullptr)
    m_hPage = reinterpret_cast<HANDLE>(
        m_pfnCallback(m_hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oSheet), 0));
  if (m_hPage != nullptr) X_DEBUG_MSG(DebugMessageCategories::guidll, u"CREATED ADVANCED TREEVIEW SUCCESSFULLY");
}

UITvTabManager::~UITvTabManager() {
  removeMessageHook();
  if (m_pFeatureServices != nullptr) {
    for (int32_t i : kTvObservedEvents) {
      if (i == kEventCanUpdateTvTabNames && !m_fCanUpdateNamesRegistered) continue;
      m_pFeatureServices->UnregisterObserver(*this, EventId(TvEvent(i)), kTvEventPriority);
    }
  }
}

LONG UITvTabManager::TvTabCallback(_CPSUICBPARAM* pParam) {
  if (pParam == nullptr || pParam->UserData == 0) return CPSUICB_ACTION_NONE;
  return reinterpret_cast<UITvTabManager*>(pParam->UserData)->handleCallback(pParam);
}

LONG UITvTabManager::handleCallback(_CPSUICBPARAM* pParam) {
  LONG lResult = CPSUICB_ACTION_NONE;
  switch (pParam->Reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      for (const auto& krapo : m_vControls) krapo->processSelectionChange(pParam->pCurItem, pParam->hDlg);
      if (m_eMode == UIMODE_PRINTER_PROPERTIES && (pParam->Flags & CPSUIF_UPDATE_PERMISSION) != 0 &&
          pParam->hDlg != nullptr)
        SetPropW(GetParent(pParam->hDlg), kszTvChangePending, reinterpret_cast<HANDLE>(1));
      lResult = pParam->pCurItem != nullptr && pParam->pCurItem->pOptType != nullptr &&
                        static_cast<const OPTTYPE*>(pParam->pCurItem->pOptType)->Type == TVOT_EDITBOX
                    ? CPSUICB_ACTION_NONE
                    : CPSUICB_ACTION_REINIT_ITEMS;
      break;
    case CPSUICB_REASON_OPTITEM_SETFOCUS:
      for (const auto& krapo : m_vControls) {
        const _OPTITEM* kpItem = krapo->getOptItem();
        const bool kfFound = kpItem != nullptr && kpItem == pParam->pCurItem && kpItem->pOptType != nullptr &&
                             static_cast<const OPTTYPE*>(kpItem->pOptType)->Type == TVOT_PUSHBUTTON;
        if (kfFound && !m_fPushButtonSubclassed) subclassPushButton(pParam->hDlg);
        lResult = std::max(lResult, krapo->processItemFocus(pParam));
        if (kfFound) break;
      }
      break;
    case CPSUICB_REASON_SETACTIVE: {
      bool fFirst = true;
      for (const auto& krapo : m_vControls) {
        if (fFirst && !m_fPageSubclassed) {
          m_fPageSubclassed = true;
          m_hwndPage = pParam->hDlg;
          SetPropW(m_hwndPage, kszTvTabWin,
                   reinterpret_cast<HANDLE>(SetWindowLongPtrW(
                       m_hwndPage, GWLP_WNDPROC,
                       reinterpret_cast<LONG_PTR>(&UITvTabManager::SubClassTvTabWinProcProxie))));
          SetPropW(m_hwndPage, kszTvTabManager, reinterpret_cast<HANDLE>(this));
          PostMessageW(m_hwndPage, kMsgActivated, 0, 0);
          if (m_eMode == UIMODE_DOCUMENT_PROPERTIES && m_pFeatureServices != nullptr) {
            const SettingIdentifier oOneTouch = TvSetting(u"kvnd-priv-ui-one-touch-activated");
            if (m_pFeatureServices->IsFeatureSupported(oOneTouch, true))
              m_pFeatureServices->GetBooleanFeature(oOneTouch).SetValue(false);
          }
          // A page without a hosted container counts among the pages that
          // must apply; the hosted container's tab counts for itself.
          if (m_pContainerData != nullptr && m_pFeatureServices != nullptr) {
            m_apoTreeViewTab = std::make_unique<UITreeViewTab>(m_pFeatureServices, m_pStringGenerator, m_pEventProcessor,
                                                               m_pServices, m_pFeatureServices->GetFeatures(),
                                                               m_pProductData, false);
            m_apoTreeViewTab->setTreeWindow(GetDlgItem(m_hwndPage, kTreeWindowId));
            if (!m_apoTreeViewTab->initialize(*m_pContainerData)) m_apoTreeViewTab.reset();
          } else if (m_pEventProcessor != nullptr) {
            m_pEventProcessor->incrementVisitedTabCount();
          }
        }
        krapo->activate();
        if (fFirst && m_fShortcutHookWanted && m_hMessageHook == nullptr && m_eMode == UIMODE_PRINTER_PROPERTIES &&
            (pParam->Flags & 1) != 0) {
          m_hMessageHook = SetWindowsHookExW(WH_MSGFILTER, &UITvTabManager::TvTabMessageFilterProc, nullptr,
                                             GetCurrentThreadId());
          TlsSetValue(uiTlsIndex(), this);
        }
        fFirst = false;
      }
      lResult = CPSUICB_ACTION_REINIT_ITEMS;
      break;
    }
    case CPSUICB_REASON_KILLACTIVE:
      for (const auto& krapo : m_vControls) krapo->deactivate();
      removeMessageHook();
      break;
    default:
      break;
  }
  if (pParam->Reason == CPSUICB_REASON_SETACTIVE && m_eMode == UIMODE_DOCUMENT_PROPERTIES &&
      m_pFeatureServices != nullptr)
    m_pFeatureServices->ProcessEvent(EventNotification(EventId(TvEvent(kEventShowOffTabs))));
  return lResult;
}

void UITvTabManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpEvent == nullptr) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Notification Received by UITvTabManager");
  const int32_t kiEvent = kpEvent->GetEventId().GetEventEnum();
  const bool kfThisPage = m_hwndPage != nullptr && kpEvent->GetParam() == static_cast<void*>(m_hwndPage);
  switch (kiEvent) {
    case kEventCanUpdateTvTabNames:
      // Acted on once; the platform takes the page name as the page's title.
      if (!m_fCanUpdateNamesRegistered) break;
      setPageTitle();
      if (m_pFeatureServices != nullptr) {
        m_pFeatureServices->UnregisterObserver(*this, EventId(TvEvent(kiEvent)), kTvEventPriority);
        m_fCanUpdateNamesRegistered = false;
      }
      break;
    case kEventSavedSettingsLoaded:
      if (m_hwndPage != nullptr && IsWindowVisible(GetDlgItem(m_hwndPage, kTreeWindowId)))
        PostMessageW(m_hwndPage, kMsgRefresh, 0, 0);
      break;
    case kEventTvDefault:
      if (kfThisPage) restoreDefaults();
      break;
    case kEventTvDefaultAll:
      if (kfThisPage) PostMessageW(m_hwndPage, kMsgRefresh, 0, 0);
      break;
    case kEventRefreshTreeView:
      if (m_hwndPage != nullptr) PostMessageW(m_hwndPage, kMsgRefresh, 0, 0);
      break;
    case kEventTvHelp:
      if (kfThisPage && m_pEventProcessor != nullptr && m_pContainerData != nullptr)
        m_pEventProcessor->launchHelp(m_pContainerData->getHelpKey());
      break;
    default:
      break;
  }
}

LRESULT UITvTabManager::SubClassTvTabWinProcProxie(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  try {
    auto* pManager = reinterpret_cast<UITvTabManager*>(GetPropW(hwnd, kszTvTabManager));
    if (pManager != nullptr && pManager->processPageMessage(hwnd, uMsg, wParam, lParam) == -1) return -1;
    if (uMsg >= kMsgActivated && uMsg <= kMsgShortcut) return 0;
    auto pfnPrevious = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kszTvTabWin));
    if (pfnPrevious == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    if (uMsg == WM_DESTROY) {
      RemovePropW(GetParent(hwnd), kszTvChangePending);
      RemovePropW(hwnd, kszTvTabWin);
      RemovePropW(hwnd, kszTvTabManager);
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnPrevious));
      return CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
    }
    if (uMsg == WM_CONTEXTMENU) return 0;
    const LRESULT klr = CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
    // The printer sheet's Apply stays grey until a page holds a change; once
    // the pages have applied it is grey again.
    if (pManager != nullptr && pManager->m_eMode == UIMODE_PRINTER_PROPERTIES) {
      const HWND khFrame = GetParent(hwnd);
      const auto* kpNote = uMsg == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
      if (kpNote != nullptr && kpNote->code == static_cast<UINT>(PSN_APPLY))
        RemovePropW(khFrame, kszTvChangePending);
      if (GetPropW(khFrame, kszTvChangePending) == nullptr) EnableWindow(GetDlgItem(khFrame, kApplyButtonId), FALSE);
    }
    return klr;
  } catch (const std::exception& kro) {
    ShowTvCaught(&kro, __LINE__, hwnd);
  } catch (...) {
    ShowTvCaught(nullptr, __LINE__, hwnd);
  }
  return 0;
}

LRESULT UITvTabManager::processPageMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (m_apoTreeViewTab) {
    _UIWindowsMessage oMessage;
    oMessage.hwnd = hwnd;
    oMessage.message = uMsg;
    oMessage.wParam = wParam;
    oMessage.lParam = lParam;
    if (uMsg == kMsgActivated) {
      m_apoTreeViewTab->initializeWindow(oMessage, m_pContainerData->getNumber());
      SetForegroundWindow(GetParent(hwnd));
      m_apoTreeViewTab->show();
      if (m_pFeatureServices != nullptr)
        m_pFeatureServices->ProcessEvent(EventNotification(EventId(TvEvent(kEventTabActivated)), hwnd));
      if (m_pEventProcessor != nullptr) m_pEventProcessor->setHelpId(m_pContainerData->getHelpKey());
      return 0;
    }
    if (uMsg == kMsgRefresh) refreshPage();
    return m_apoTreeViewTab->handleMessage(oMessage) ? 1 : 0;
  }
  switch (uMsg) {
    case kMsgActivated:
      if (m_pFeatureServices != nullptr)
        m_pFeatureServices->ProcessEvent(EventNotification(EventId(TvEvent(kEventTabActivated)), hwnd));
      return 0;
    case kMsgRefresh:
      refreshPage();
      return 0;
    case WM_NOTIFY: {
      if (lParam == 0) return 0;
      const auto* kpNote = reinterpret_cast<const PSHNOTIFY*>(lParam);
      if (kpNote->hdr.code == static_cast<UINT>(PSN_QUERYCANCEL)) {
        if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL, &m_eMode);
      } else if (kpNote->hdr.code == static_cast<UINT>(PSN_APPLY)) {
        if (m_pEventProcessor != nullptr && m_pEventProcessor->incrementNotificationCount())
          m_pEventProcessor->notifyDataModel(kpNote->lParam == 1 ? DataModelIds::EVENT_DRIVER_UI_MAIN_OK
                                                                 : DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY,
                                             &m_eMode);
        // The model has been told; a warning keeps the notification here.
        if (accountingCheckWarns()) {
          UITvShowAccountingWarning();
          return -1;
        }
      }
      return 0;
    }
    case kMsgShortcut:
      if (!m_fShortcutDialogOpen && m_pEventProcessor != nullptr && m_pFeatureServices != nullptr) {
        m_fShortcutDialogOpen = true;
        m_pEventProcessor->displayDialog(kiShortcutDialog, m_pFeatureServices->GetFeatures(), hwnd);
        m_fShortcutDialogOpen = false;
      }
      return 0;
    default:
      return 0;
  }
}

// The previous procedure hears a kill-active and a set-active: the platform
// calls back, every control re-reads the model and the items are shown anew.
void UITvTabManager::refreshPage() {
  auto pfnPrevious = reinterpret_cast<WNDPROC>(GetPropW(m_hwndPage, kszTvTabWin));
  if (m_hwndPage == nullptr || pfnPrevious == nullptr) return;
  PSHNOTIFY oNote{};
  oNote.hdr.hwndFrom = m_hwndPage;
  oNote.hdr.code = static_cast<UINT>(PSN_KILLACTIVE);
  CallWindowProcW(pfnPrevious, m_hwndPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&oNote));
  oNote.hdr.code = static_cast<UINT>(PSN_SETACTIVE);
  CallWindowProcW(pfnPrevious, m_hwndPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&oNote));
}

void UITvTabManager::subclassPushButton(HWND hDlg) {
  HWND hTree = GetDlgItem(hDlg, kTreeWindowId);
  HWND hPush = hTree != nullptr ? GetDlgItem(hTree, kiTvPushButtonId) : nullptr;
  if (hPush == nullptr) return;
  m_fPushButtonSubclassed = true;
  SetPropW(hPush, kszTvSubClassWin,
           reinterpret_cast<HANDLE>(
               SetWindowLongPtrW(hPush, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UITvButtonControl::TvSubClassWinProc))));
}

void UITvTabManager::removeMessageHook() {
  if (m_hMessageHook == nullptr) return;
  UnhookWindowsHookEx(m_hMessageHook);
  m_hMessageHook = nullptr;
  if (TlsGetValue(uiTlsIndex()) == this) TlsSetValue(uiTlsIndex(), nullptr);
}

LRESULT UITvTabManager::TvTabMessageFilterProc(int iCode, WPARAM wParam, LPARAM lParam) {
  const auto* kpMsg = reinterpret_cast<const MSG*>(lParam);
  if (iCode == MSGF_DIALOGBOX && kpMsg != nullptr && kpMsg->message == WM_CHAR) {
    const bool kfShift = GetKeyState(VK_SHIFT) < 0;
    if ((kpMsg->wParam == 24 && kfShift) || kpMsg->wParam == 19) {
      auto* pManager = static_cast<UITvTabManager*>(TlsGetValue(uiTlsIndex()));
      if (pManager != nullptr && pManager->m_hwndPage != nullptr) {
        PostMessageW(pManager->m_hwndPage, kMsgShortcut, 0, 0);
        return -1;
      }
    }
  }
  auto* pManager = static_cast<UITvTabManager*>(TlsGetValue(uiTlsIndex()));
  return CallNextHookEx(pManager != nullptr ? pManager->m_hMessageHook : nullptr, iCode, wParam, lParam);
}

// The title goes to this manager's page: its place among the sheet's pages
// counts the managers actually made, and is checked against the handles
// the sheet gives.
void UITvTabManager::setPageTitle() {
  if (m_iTvPageCount <= 0 || m_pfnCallback == nullptr) return;
  const LONG_PTR klPages = m_pfnCallback(m_hComPropSheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
  if (klPages <= 0 || klPages > 0xFFFF) return;
  std::vector<HANDLE> vPages(static_cast<size_t>(klPages), nullptr);
  const LONG_PTR klGot = m_pfnCallback(m_hComPropSheet, CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(vPages.data()),
                                       static_cast<LPARAM>(klPages));
  const LONG_PTR klKnown = std::min(klGot, klPages);
  const LONG_PTR klIndex = klKnown - m_iTvPageCount + m_iPageIndex;
  if (klKnown <= 0 || klIndex < 0 || klIndex >= klKnown) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Tree-view page %d lies outside the sheet's %d pages", m_iPageIndex,
                static_cast<int>(klKnown));
    return;
  }
  m_pfnCallback(m_hComPropSheet, CPSFUNC_SET_PSUIPAGE_TITLEW, reinterpret_cast<LPARAM>(vPages[static_cast<size_t>(klIndex)]),
                reinterpret_cast<LPARAM>(m_csPageName.GetLpcwstr()));
}

void UITvTabManager::restoreDefaults() {
  if (m_pFeatureServices == nullptr) return;
  SetOfSettingIds oSettings;
  std::set<int32_t> setDialogs, setSheets;
  for (const auto& krapo : m_vControls) krapo->collectObservedSettings(oSettings, setDialogs, setSheets);
  UIPopupLauncher* pLauncher = m_pEventProcessor != nullptr ? m_pEventProcessor->getPopupLauncher() : nullptr;
  if (pLauncher != nullptr) {
    UIReachableDialogSource oSource(*pLauncher);
    collectReachableDialogs(oSettings, setDialogs, setSheets, oSource, m_pFeatureServices->GetFeatures());
  }
  oSettings.RemoveEachThatContainsWildcards();
  m_pFeatureServices->SetToDefaultValues(oSettings, DataModelIds::FPE_DRIVER_DEFAULTS_FEATURES,
                                         DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
  const SettingIdentifier koSaved = TvSetting(u"kvnd-saved-settings");
  ValueId oSaved;
  if (!m_pFeatureServices->IsFeatureSupported(koSaved, true) ||
      !m_pFeatureServices->GetOptionFeature(koSaved).GetValue(oSaved, DataModelIds::E_UNSUPPORTED_OK) ||
      static_cast<int>(oSaved.GetValueEnum()) != DataModelIds::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS)
    userChangedDataModel();
  if (m_hwndPage != nullptr) PostMessageW(m_hwndPage, kMsgRefresh, 0, 0);
}

bool UITvTabManager::accountingCheckWarns() {
  if (m_pFeatureServices == nullptr) return false;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  const SettingIdentifier koCollection = TvSetting(u"installable-options-actual-col");
  if (!ro.IsFeatureSupported(koCollection, true)) return false;
  const OdqUniquePtr<FeatureRef> kapoCollection = ro.GetFeature(koCollection);
  if (!kapoCollection || !kapoCollection->IsSpecified()) return false;
  const auto kfnOption = [&](const SettingIdentifier& kroId, int& riValue) {
    ValueId oValue;
    riValue = DataModelIds::VAL_UNSPECIFIED;
    if (!ro.IsFeatureSupported(kroId, true) || !ro.GetOptionFeature(kroId).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
      return false;
    riValue = static_cast<int>(oValue.GetValueEnum());
    return true;
  };
  int iSystem = 0, iPrompt = 0, iToggle = 0;
  const bool kfSystem = kfnOption(SettingIdentifier(FeatureId(CXString(u"installable-options-actual-col")),
                                                    FeatureId(CXString(u"kvnd-dev-job-accounting-system-selection"))),
                                  iSystem);
  const bool kfPrompt = kfnOption(TvSetting(u"kvnd-dev-accounting-prompt-option"), iPrompt);
  const bool kfToggle = kfnOption(TvSetting(u"kvnd-dev-accounting-prompt-option-toggled"), iToggle);
  const int kiNone = static_cast<int>(ValueId(FeatureId(CXString(u"kvnd-dev-job-accounting-system-selection")), CXString(u"none")).GetValueEnum());
  const int kiNever = static_cast<int>(ValueId(FeatureId(CXString(u"kvnd-dev-accounting-prompt-option")), CXString(u"never")).GetValueEnum());
  if (!kfSystem || iSystem == kiNone || !kfPrompt || iPrompt == kiNever || !kfToggle ||
      iToggle != DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF)
    return false;
  return UITvAccountingCodesMissing(ro);
}
