/*
 * Creates the property-sheet pages of the driver interface, places the off-tabs around them and
 * routes window messages to both. Each page gets its own copy of the dialog template, resized and
 * numbered for its tab, and goes to the common property-sheet UI or to a sheet. Off-tabs must be
 * created before the first page receives WM_INITDIALOG, because that message makes the manager
 * enlarge and subclass the frame to fit them. Page messages go to the tabs in creation order until
 * one consumes them; frame messages go to the off-tabs and then to the frame's previous procedure.
 * Destruction undoes the frame changes first.
 */
#include "UITabManager.h"

#include <cstring>

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DialogConversion.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PerformanceEvents.h"
#include "PerformanceScopes.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "TestAutomationSupport.h"
#include "TextResourceLoader.h"
#include "UIDataValidator.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIOffTab.h"
#include "UIServices.h"
#include "UITab.h"
#include "UITvTabManager.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiPainting.h"
#include "ValueId.h"

namespace {

// A child's rectangle in the frame's client coordinates, as MoveWindow takes
// them: in a right-to-left frame they run from its right edge.
RECT PlacementIn(HWND hwndFrame, HWND h) {
  RECT rc{};
  GetWindowRect(h, &rc);
  // Mapping exactly two points makes Windows treat them as a rectangle and swap left and right in
  // a mirrored frame, so the width taken from the result stays positive.
  MapWindowPoints(nullptr, hwndFrame, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

constexpr int32_t kEventDriverUiVisible = 21141;
constexpr int32_t kEventWorkflowUiInInitDialog = 21132;
constexpr UINT kTooMuchDevmodeDataText = 3123;
constexpr UINT kTooMuchDevmodeDataCaption = 2316;
constexpr int kCpsFuncAddPropSheetPage = 1;
constexpr int kCpsFuncSetStartPage = 7;
constexpr LONG kTallestTabControl = 262;
constexpr LONG kShortenedTabControl = 257;
constexpr int kTitleLength = 7;

DataModelIds::EventEnum Ev(int32_t i) { return static_cast<DataModelIds::EventEnum>(i); }

SettingIdentifier TabSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }

bool ReadWord(const std::vector<uint8_t>& kv, size_t i, WORD& rw) {
  // Words are little-endian: the bytes 34 12 (hex) read as 0x1234. A word that would run past the
  // end is refused and leaves rw unchanged.
  if (i + 2 > kv.size()) return false;
  rw = static_cast<WORD>(kv[i] | (kv[i + 1] << 8));
  return true;
}

void WriteWord(std::vector<uint8_t>& rv, size_t i, WORD w) {
  // There is no range check here, so callers must have proved that both bytes exist.
  rv[i] = static_cast<uint8_t>(w & 0xFF);
  rv[i + 1] = static_cast<uint8_t>(w >> 8);
}

void WriteDword(std::vector<uint8_t>& rv, size_t i, DWORD dw) {
  WriteWord(rv, i, static_cast<WORD>(dw & 0xFFFF));
  WriteWord(rv, i + 2, static_cast<WORD>(dw >> 16));
}

DWORD ReadDword(const std::vector<uint8_t>& kv, size_t i) {
  // A word beyond the end counts as 0, because the results of the two reads are not looked at.
  WORD wLow = 0, wHigh = 0;
  ReadWord(kv, i, wLow);
  ReadWord(kv, i + 2, wHigh);
  return static_cast<DWORD>(wLow) | (static_cast<DWORD>(wHigh) << 16);
}

// Past a sz_Or_Ord field at i; false when it runs off the end.
bool SkipNameOrOrdinal(const std::vector<uint8_t>& kv, size_t& ri) {
  WORD w = 0;
  if (!ReadWord(kv, ri, w)) return false;
  // The field has three forms: a zero word (absent, 2 bytes), 0xFFFF followed by an ordinal (4
  // bytes), or a string of 16-bit characters that ends with a zero word.
  if (w == 0) {
    ri += 2;
    return true;
  }
  if (w == 0xFFFF) {
    ri += 4;
    return ri <= kv.size();
  }
  for (;;) {
    if (!ReadWord(kv, ri, w)) return false;
    ri += 2;
    if (w == 0) return true;
  }
}

}  // namespace

// Rewrites a dialog template in memory for one tab. The edits go to a copy that is swapped in at
// the end, so a false return leaves the caller's bytes as they were. An empty buffer fails at the
// first read.
bool UITabManager::adjustPageTemplate(std::vector<uint8_t>& rv, int iTabId, int iWidth, int iHeight, bool fRtl) {
  WORD wVersion = 0, wSignature = 0;
  if (!ReadWord(rv, 0, wVersion) || !ReadWord(rv, 2, wSignature)) return false;
  // An extended template has 0xFFFF in its second word and its width at byte 22; the classic form
  // has its width at byte 14. In both forms the height follows the width directly.
  const bool fExtended = wSignature == 0xFFFF;
  const size_t iSize = fExtended ? 22 : 14;  // cx, cy
  if (rv.size() < iSize + 4) return false;
  std::vector<uint8_t> v(rv);
  if (fExtended) {
    size_t i = 26;  // past the header: menu, class, then the title
    if (!SkipNameOrOrdinal(v, i) || !SkipNameOrOrdinal(v, i)) return false;
    // The placeholder title of seven characters receives the id.
    WORD w = 0;
    // The title must have exactly seven characters and then a terminator. The id overwrites them
    // in place, so the fields behind the title keep their offsets.
    for (int k = 0; k < kTitleLength; ++k)
      if (!ReadWord(v, i + 2 * static_cast<size_t>(k), w) || w == 0) return false;
    if (!ReadWord(v, i + 2 * kTitleLength, w) || w != 0) return false;
    char szId[16];
    // Tab id 12 becomes "0000012". An id of eight digits, such as 10000000, gives a longer text
    // and is refused, as it would overwrite the terminator.
    std::snprintf(szId, sizeof szId, "%07d", iTabId);
    if (std::strlen(szId) != kTitleLength) return false;
    for (int k = 0; k < kTitleLength; ++k) WriteWord(v, i + 2 * static_cast<size_t>(k), static_cast<WORD>(szId[k]));
    // In the extended header the extended style is at byte 8 and the style at byte 12. Both are
    // changed by OR, so the bits from the resource stay.
    if (fRtl) WriteDword(v, 8, ReadDword(v, 8) | WS_EX_LAYOUTRTL);
    if (iTabId == kOneTouchTabId) WriteDword(v, 12, ReadDword(v, 12) | WS_VSCROLL);
  }
  WriteWord(v, iSize, static_cast<WORD>(iWidth));
  WriteWord(v, iSize + 2, static_cast<WORD>(iHeight));
  rv.swap(v);
  return true;
}

UITabManager::UITabManager(UIServices* pServices, UIMessageManager* pMessageManager, HINSTANCE hInstance,
                           DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                           ProductData* pProductData, UIEventProcessor* pEventProcessor, UIMode eMode,
                           DWORD dwOffTabMask)
    : m_hInstance(hInstance),
      m_pMessageManager(pMessageManager),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_pProductData(pProductData),
      m_pEventProcessor(pEventProcessor),
      m_pServices(pServices),
      m_eMode(eMode),
      m_dwOffTabMask(dwOffTabMask) {}

UITabManager::~UITabManager() {
  // The frame still calls OffTabDialogProcedure, so its old procedure goes back before the
  // handlers and off-tabs disappear.
  restoreFrame();
  if (m_pMessageManager != nullptr) {
    // The router removes whatever is last in its list, so this manager must still be the newest
    // entry there. The flags keep it from removing another handler when it never registered.
    if (m_fPrimaryRegistered) m_pMessageManager->removeLastPrimaryHandler();
    if (m_fSecondaryRegistered) m_pMessageManager->removeLastSecondaryHandler();
  }
  m_vTabs.clear();
  m_vTvTabManagers.clear();
  m_vOffTabs.clear();
}

bool UITabManager::readBoolean(const char16_t* pszKeyword, bool fDefault) {
  // The default is the answer without feature services and for an unsupported feature. It also
  // preloads f, so it stands when GetValue writes nothing.
  if (m_pFeatureServices == nullptr) return fDefault;
  const SettingIdentifier oSetting = TabSetting(pszKeyword);
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return fDefault;
  bool f = fDefault;
  m_pFeatureServices->GetBooleanFeature(oSetting).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  return f;
}

UITab* UITabManager::createTab(const UIContainerData& krTab, ListOfFeaturesRef oFeatures, HANDLE hActCtx,
                               PROPSHEETPAGEW& rPage) {
  auto apoTab = std::make_unique<UITab>(m_pFeatureServices, m_pStringGenerator, m_pEventProcessor, m_pServices,
                                        std::move(oFeatures), m_pProductData, m_fPopup);
  // A tab that does not initialize leaves no trace: the callers see null and pass over that
  // definition.
  if (!apoTab->initialize(krTab)) return nullptr;
  apoTab->setMessageManager(m_pMessageManager);
  // The template: a copy of the page resource, adjusted for this tab.
  auto apvTemplate = std::make_unique<std::vector<uint8_t>>();
  // If the resource cannot be found or loaded, the vector stays empty, adjustPageTemplate returns
  // false and the assertion reports it.
  HRSRC hRes = FindResourceW(m_hInstance, MAKEINTRESOURCEW(kPageTemplateId), MAKEINTRESOURCEW(RT_DIALOG_ID));
  HGLOBAL hData = hRes != nullptr ? LoadResource(m_hInstance, hRes) : nullptr;
  const auto* pb = hData != nullptr ? static_cast<const uint8_t*>(LockResource(hData)) : nullptr;
  if (pb != nullptr) apvTemplate->assign(pb, pb + SizeofResource(m_hInstance, hRes));
  if (!adjustPageTemplate(*apvTemplate, krTab.getNumber(), krTab.getPageWidth(), krTab.getPageHeight(),
                          TextResourceLoader::IsRightToLeftLanguage()))
    X_ASSERT((false), u"The page template (dialog %d) could not be adjusted", kPageTemplateId);
  rPage = PROPSHEETPAGEW{};
  rPage.dwSize = sizeof(PROPSHEETPAGEW);
  rPage.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
  // The activation context counts only with its flag set, so null and INVALID_HANDLE_VALUE leave
  // both out.
  if (hActCtx != nullptr && hActCtx != INVALID_HANDLE_VALUE) {
    rPage.dwFlags |= PSP_USEFUSIONCONTEXT;
    rPage.hActCtx = hActCtx;
  }
  rPage.hInstance = m_hInstance;
  rPage.pfnDlgProc = CPSUIDialogProcedure;
  // The page's WM_INITDIALOG brings this value back with the page structure, which is how the
  // dialog procedure can reach the tab's message manager. The cell belongs to the tab, so the tab
  // must outlive its page.
  rPage.lParam = reinterpret_cast<LPARAM>(apoTab->getMessageManagerCell());
  rPage.pszTitle = apoTab->getTitle();
  rPage.pResource = apvTemplate->empty() ? nullptr : apvTemplate->data();
  m_vTemplates.push_back(std::move(apvTemplate));
  // The largest page size is collected over the tabs made here; setUpFrame uses the width to
  // centre the pages in the tab control.
  m_iLargestWidth = std::max<int32_t>(m_iLargestWidth, krTab.getPageWidth());
  m_iLargestHeight = std::max<int32_t>(m_iLargestHeight, krTab.getPageHeight());
  m_vTabs.push_back(std::move(apoTab));
  return m_vTabs.back().get();
}

static void ThrowTabCreationFailure() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"*Throwing* ExceptionTabCreationFailure: %s", u"Unable to create UI Tab");
  X_THROW(ExceptionTabCreationFailure, u"Unable to create UI Tab");
}

void UITabManager::createAndAddPageForCPSUI(const UIContainerData& krTab, ListOfFeaturesRef oFeatures,
                                            HANDLE hActCtx) {
  PROPSHEETPAGEW oPage{};
  if (createTab(krTab, std::move(oFeatures), hActCtx, oPage) == nullptr) return;
  // A tab that was made but cannot become a page ends the whole set-up with an exception, while
  // one that did not initialize is skipped quietly.
  if (m_pfnCallback == nullptr) ThrowTabCreationFailure();
  const LONG_PTR lHandle =
      m_pfnCallback(m_hComPropSheet, kCpsFuncAddPropSheetPage, reinterpret_cast<LPARAM>(&oPage), 0);
  if (lHandle == 0) ThrowTabCreationFailure();
  // The handles are kept in page order because addPagesForCPSUI picks its start page by index.
  m_vPageHandles.push_back(reinterpret_cast<HANDLE>(lHandle));
}

int UITabManager::createPropertySheetPages(struct _PSP** phPages, const std::vector<const UIContainerData*>& krvTabs,
                                           ListOfFeaturesRef oFeatures, HANDLE hActCtx) {
  // Skipped tabs leave no gap in the array, which needs room for one handle per definition. The
  // returned number is the count of tabs the manager holds, so it equals the filled slots when it
  // held none before the call.
  size_t iSlot = 0;
  for (const UIContainerData* pTab : krvTabs) {
    PROPSHEETPAGEW oPage{};
    if (createTab(*pTab, oFeatures, hActCtx, oPage) == nullptr) continue;
    HPROPSHEETPAGE h = CreatePropertySheetPageW(&oPage);
    if (h == nullptr) ThrowTabCreationFailure();
    phPages[iSlot++] = h;
  }
  return static_cast<int>(m_vTabs.size());
}

void UITabManager::addPagesToPropertySheet(HWND hwndSheet, UIData& roData, HANDLE hActCtx) {
  for (const auto& krapTab : roData.getTabs()) {
    PROPSHEETPAGEW oPage{};
    if (createTab(*krapTab, m_pFeatureServices->GetFeatures(), hActCtx, oPage) == nullptr) continue;
    HPROPSHEETPAGE h = CreatePropertySheetPageW(&oPage);
    // The sheet owns a page once PSM_ADDPAGE succeeds. Until then the handle is ours, so a refused
    // page is destroyed before the exception leaves.
    if (h == nullptr || SendMessageW(hwndSheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(h)) == 0) {
      if (h != nullptr) DestroyPropertySheetPage(h);
      ThrowTabCreationFailure();
    }
  }
}

void UITabManager::addPagesForCPSUI(HANDLE hComPropSheet, UICpsuiCallback pfnCallback, UIData& roData, HANDLE hActCtx,
                                    bool fTvFlag) {
  // The first callback and sheet handle are kept; a later call does not replace them for the pages
  // made through createAndAddPageForCPSUI.
  if (m_pfnCallback == nullptr) {
    m_pfnCallback = pfnCallback;
    m_hComPropSheet = hComPropSheet;
  }
  // The tab definitions are brought to one common size: 200 by 230 and 252 by 218 both become 252
  // by 230. A one-touch tab that is suppressed below still counts.
  int32_t iWidth = 0, iHeight = 0;
  for (const auto& krap : roData.getTabs()) {
    iWidth = std::max(iWidth, krap->getWidth());
    iHeight = std::max(iHeight, krap->getHeight());
  }
  for (const auto& krap : roData.getTabs()) krap->setSize(iWidth, iHeight);
  // "x1VodorTabDisplay" set to "hide" (any case) suppresses the one-touch tab.
  WCHAR szDisplay[5] = {};
  const DWORD dwLength = GetEnvironmentVariableW(u"x1VodorTabDisplay", szDisplay, 5);
  // Five characters hold "hide" and its terminator. The call returns 0 for an unset variable, 4
  // for "hide" and the needed size for a longer text, so "hidden" gives 7 and does not suppress
  // the tab.
  const bool fOneTouchDisplay = !(dwLength > 0 && dwLength < 5 && CXString(szDisplay).CompareNoCase(u"hide") == 0);
  int32_t iSettingsMode = 0;
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier oMode = TabSetting(u"kvnd-settings-mode");
    ValueId oValue;
    if (m_pFeatureServices->IsFeatureSupported(oMode, true) &&
        m_pFeatureServices->GetOptionFeature(oMode).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
      iSettingsMode = oValue.GetValueEnum();
  }
  const bool fAppDefaults = iSettingsMode == DataModelIds::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT ||
                            iSettingsMode == DataModelIds::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT;
  for (const auto& krap : roData.getTabs()) {
    // The one-touch tab needs both conditions: an application-defaults settings mode and no
    // suppression by the environment variable.
    if (krap->getNumber() == kOneTouchTabId && !(fOneTouchDisplay && fAppDefaults)) continue;
    createAndAddPageForCPSUI(*krap, m_pFeatureServices->GetFeatures(), hActCtx);
  }
  // One advanced page per tree-view tab definition that has controls; the
  // managers made are the ones counted for the page titles.
  int32_t iTvPageCount = 0;
  // The total is counted before the first manager is made, because each constructor takes its own
  // index and the total. With three definitions, one of them without controls, the managers get
  // indexes 0 and 1 and a count of 2.
  for (const auto& krap : roData.getTvTabs())
    if (krap->getTvControlCount() != 0) ++iTvPageCount;
  const int32_t kiTvPageCount = iTvPageCount;
  for (const auto& krap : roData.getTvTabs()) {
    if (krap->getTvControlCount() == 0) continue;
    m_vTvTabManagers.push_back(std::make_unique<UITvTabManager>(
        *krap, m_hInstance, hComPropSheet, pfnCallback, m_pEventProcessor, m_pServices, m_pFeatureServices, m_eMode,
        m_pStringGenerator, m_pProductData, static_cast<int32_t>(m_vTvTabManagers.size()), kiTvPageCount, fTvFlag));
  }
  // With the one-touch tab on offer but not activated, the sheet opens on its second page. With
  // fewer than two pages the start page is left alone.
  if (fAppDefaults && fOneTouchDisplay && !readBoolean(u"kvnd-priv-ui-one-touch-activated", false) &&
      m_vPageHandles.size() >= 2)
    m_pfnCallback(m_hComPropSheet, kCpsFuncSetStartPage, reinterpret_cast<LPARAM>(m_vPageHandles[1]), 0);
}

void UITabManager::createOfftabs(std::vector<const UIContainerData*> vOffTabs) {
  int32_t iBaseId = 1000;
  for (const UIContainerData* pDefinition : vOffTabs) {
    auto apoOffTab = std::make_unique<UIOffTab>(m_pFeatureServices, m_pStringGenerator, m_pEventProcessor, m_pServices,
                                                m_pFeatureServices->GetFeatures(), m_pProductData, iBaseId);
    // The base id advances before the checks below, so it depends on the definition's place in the
    // list: the third one gets 3000 even if the first two are dropped.
    iBaseId += 1000;
    if (!apoOffTab->initialize(*pDefinition)) continue;
    // Position n is admitted by mask bit n - 1: a mask of 5 keeps top (1) and left (3). The
    // continue statements act on the loop, so a masked or unknown off-tab is destroyed at once and
    // leaves its height or width out of the frame layout.
    switch (apoOffTab->getId()) {
      case 1:
        if ((m_dwOffTabMask & 1) == 0) continue;
        m_iTopHeight = apoOffTab->getHeight();
        break;
      case 2:
        if ((m_dwOffTabMask & 2) == 0) continue;
        m_iBottomHeight = apoOffTab->getHeight();
        break;
      case 3:
        if ((m_dwOffTabMask & 4) == 0) continue;
        m_iLeftWidth = apoOffTab->getWidth();
        break;
      case 4:
        if ((m_dwOffTabMask & 8) == 0) continue;
        m_iRightWidth = apoOffTab->getWidth();
        break;
      default:
        X_ASSERT((false), u"Unknown off-tab position %d", apoOffTab->getId());
        continue;
    }
    m_vOffTabs.push_back(std::move(apoOffTab));
  }
  // Without a kept off-tab the manager does not register for frame messages here. The flag
  // prevents a second registration, which the destructor's single removal would not undo.
  if (!m_vOffTabs.empty() && m_pMessageManager != nullptr && !m_fSecondaryRegistered) {
    m_pMessageManager->addSecondaryHandler(this);
    m_fSecondaryRegistered = true;
  }
}

bool UITabManager::handleMessage(const _UIWindowsMessage& krMessage) {
  switch (krMessage.kind) {
    case _UIWindowsMessage::KIND_PRIMARY:
      return handlePrimaryMessage(krMessage);
    case _UIWindowsMessage::KIND_SECONDARY:
      return handleSecondaryMessage(krMessage);
    default:
      return false;
  }
}

bool UITabManager::forwardToTabs(const _UIWindowsMessage& krMessage) {
  // The tabs are asked in creation order, and the first one that consumes the message keeps it
  // from the rest.
  for (const auto& krap : m_vTabs)
    if (krap->handleMessage(krMessage)) return true;
  return false;
}

bool UITabManager::handlePrimaryMessage(const _UIWindowsMessage& krMessage) {
  switch (krMessage.message) {
    case WM_PAINT:
      if (m_fFirstActivationPending) {
        // The flag is cleared before posting, so repeated paints send one message. Posting rather
        // than notifying here lets the current paint finish before the model hears that the
        // interface is visible.
        m_fFirstActivationPending = false;
        PostMessageW(krMessage.hwnd, kMsgFirstActivation, 0, 0);
      }
      return forwardToTabs(krMessage);
    case WM_INITDIALOG:
      if (m_pServices != nullptr) m_pServices->getDialogConversion()->initDialogConversions(krMessage.hwnd);
      // The frame is enlarged and the off-tabs are placed before the tab sees the message. Later
      // pages pass through here too, but handleSecondaryMessage then finds the frame already set
      // and does nothing.
      if (!m_vOffTabs.empty()) handleSecondaryMessage(krMessage);
      if (!forwardToTabs(krMessage)) return false;
      if (m_pEventProcessor != nullptr) m_pEventProcessor->incrementVisitedTabCount();
      // The frame as far as it is known: the page's parent once it is placed.
      TestAutomationSupport().RecordPerformanceDataWhenDriverUiOpenedIfAutomationEnabled(
          m_hwndPropertySheet != nullptr ? m_hwndPropertySheet : GetParent(krMessage.hwnd));
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Done processing WM_INITDIALOG");
      return true;
    case kMsgFirstActivation:
      if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(Ev(kEventDriverUiVisible), m_hwndTabControl);
      return true;
    case WM_NOTIFY: {
      // Without a notification header there is no code to read, so the tabs get the message as it
      // is.
      if (krMessage.lParam == 0) return forwardToTabs(krMessage);
      const int iCode = static_cast<int>(reinterpret_cast<const NMHDR*>(krMessage.lParam)->code);
      if (iCode == PSN_APPLY) {
        if (!forwardToTabs(krMessage)) return false;
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing PSN_APPLY");
        // This is the verdict the tab left on its page while handling the notification, so it can
        // be read only after forwarding.
        const LONG_PTR lResult = GetWindowLongPtrW(krMessage.hwnd, DWLP_MSGRESULT);
        UIDataValidator oValidator(m_pFeatureServices, m_pEventProcessor);
        const bool fValid = oValidator.validateOnApply(krMessage);
        // A refusal by the tab or by the validator restarts the count of notified pages and marks
        // the interface as not ready to close.
        if (lResult == PSNRET_INVALID || !fValid) {
          if (m_pEventProcessor != nullptr) m_pEventProcessor->resetNotificationCount();
          if (m_pFeatureServices != nullptr &&
              m_pFeatureServices->IsFeatureSupported(TabSetting(u"kvnd-priv-ui-ok-to-close"), true))
            m_pFeatureServices->GetBooleanFeature(TabSetting(u"kvnd-priv-ui-ok-to-close")).SetValue(false);
        } else if (lResult == PSNRET_NOERROR && m_pEventProcessor != nullptr &&
                   m_pEventProcessor->incrementNotificationCount()) {
          // The property sheet sets lParam to 1 for OK and to 0 for Apply.
          const bool fOk = reinterpret_cast<const PSHNOTIFY*>(krMessage.lParam)->lParam == 1;
          GetUtilsDllPerformanceScopes().AddEventToLastSession(PE_OK_OR_APPLY);
          m_pEventProcessor->notifyDataModel(fOk ? DataModelIds::EVENT_DRIVER_UI_MAIN_OK : DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY,
                                             &m_eMode);
          const SettingIdentifier oResult = TabSetting(u"kvnd-ui-ok-or-apply-result");
          ValueId oValue;
          // The model may refuse the settings while it handles the event above, so its answer is
          // read afterwards. Replacing the page's result with PSNRET_INVALID keeps the sheet open
          // after the message.
          if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(oResult, true) &&
              m_pFeatureServices->GetOptionFeature(oResult).GetValue(oValue,
                                                                     DataModelIds::E_UNSUPPORTED_OK) &&
              oValue.GetValueEnum() == DataModelIds::VAL_UI_OK_OR_APPLY_RESULT_REJECTED_TOO_MUCH_DEVMODE_DATA) {
            const bool fRtl = TextResourceLoader::IsRightToLeftLanguage();
            MessageBoxW(krMessage.hwnd, TextResourceLoader::LoadStringW(kTooMuchDevmodeDataText),
                        TextResourceLoader::LoadStringW(kTooMuchDevmodeDataCaption),
                        MB_ICONEXCLAMATION | (fRtl ? MB_RTLREADING : 0u));
            SetWindowLongPtrW(krMessage.hwnd, DWLP_MSGRESULT, PSNRET_INVALID);
          }
        }
        // TRUE only says that the notification was handled; whether the sheet may close is in
        // DWLP_MSGRESULT.
        krMessage.result = TRUE;
        return true;
      }
      if (iCode == PSN_SETACTIVE || iCode == PSN_KILLACTIVE) {
        m_fFirstActivationPending = false;
        // The tabs come first, so a one-touch state they change while handling the notification
        // already counts for the off-tabs and buttons below.
        const bool fConsumed = forwardToTabs(krMessage);
        if (!readBoolean(u"kvnd-priv-ui-one-touch-activated", false)) {
          showOfftabs();
        } else {
          // In one-touch mode the top off-tab (position 1) keeps its state, while the others
          // switch over and the sheet's own buttons are hidden. showOfftabs brings the buttons
          // back.
          for (const auto& krap : m_vOffTabs)
            if (krap->getId() != 1) krap->enterOneTouchMode();
          for (HWND h : {m_hwndOk, m_hwndCancel, m_hwndApply})
            if (h != nullptr) ShowWindow(h, SW_HIDE);
        }
        return fConsumed;
      }
      return forwardToTabs(krMessage);
    }
    default:
      return forwardToTabs(krMessage);
  }
}

bool UITabManager::handleSecondaryMessage(const _UIWindowsMessage& krMessage) {
  // This branch serves the subclassed frame. Context menus are swallowed, and what no off-tab
  // consumes goes to the previous procedure; without that call the sheet would lose its own
  // behaviour.
  if (m_hwndPropertySheet != nullptr && krMessage.hwnd == m_hwndPropertySheet) {
    if (krMessage.message == WM_CONTEXTMENU) return true;
    for (const auto& krap : m_vOffTabs)
      if (krap->handleMessage(krMessage)) return true;
    krMessage.result = CallWindowProcW(reinterpret_cast<WNDPROC>(m_pfnPreviousFrameProc), krMessage.hwnd,
                                       krMessage.message, krMessage.wParam, krMessage.lParam);
    return true;
  }
  // Otherwise only the WM_INITDIALOG of a page is of interest, and only until the frame is known,
  // so the set-up runs once.
  if (krMessage.message != WM_INITDIALOG || m_hwndPropertySheet != nullptr) return false;
  setUpFrame(krMessage.hwnd);
  if (m_hwndPropertySheet == nullptr) return false;
  // setUpFrame has just given the off-tabs their origins, so they get the message now. The return
  // values are ignored so that each one initializes.
  for (const auto& krap : m_vOffTabs) krap->handleMessage(krMessage);
  if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(Ev(kEventWorkflowUiInInitDialog), krMessage.hwnd);
  return true;
}

// Finds the frame from a page, works out the room the off-tabs need, enlarges and rearranges the
// frame, and subclasses it last. m_hwndPropertySheet stays null only when the page has no parent.
void UITabManager::setUpFrame(HWND hwndPage) {
  const HWND hwndFrame = GetParent(hwndPage);
  const HWND m_PropertySheetWindowHandle = hwndFrame;  // the check's condition names the frame so
  X_ASSERT((m_PropertySheetWindowHandle != 0), u"The page has no property-sheet frame");
  if (hwndFrame == nullptr) return;
  m_hwndPropertySheet = hwndFrame;
  DWORD dwExStyle = static_cast<DWORD>(GetWindowLongW(hwndFrame, GWL_EXSTYLE)) & ~WS_EX_CONTEXTHELP;
  // The value kept for restoreFrame is taken before the mirroring bit is added, so restoring also
  // ends the mirroring applied here.
  m_dwSavedExStyle = dwExStyle;
  SetWindowLongW(hwndFrame, GWL_EXSTYLE, static_cast<LONG>(dwExStyle));
  if (TextResourceLoader::IsRightToLeftLanguage())
    SetWindowLongW(hwndFrame, GWL_EXSTYLE, static_cast<LONG>(dwExStyle | WS_EX_LAYOUTRTL));
  DialogConversion* pConversion = m_pServices->getDialogConversion();
  pConversion->initDialogConversions(hwndPage);
  // The rectangle before the growth is the base for the new size and the size restoreFrame returns
  // to.
  GetWindowRect(hwndFrame, &m_rcInitialFrame);
  m_hwndTabControl = GetDlgItem(hwndFrame, IDC_PROPSHEET_TABCONTROL);
  m_hwndOk = GetDlgItem(hwndFrame, IDOK);
  m_hwndCancel = GetDlgItem(hwndFrame, IDCANCEL);
  m_hwndApply = GetDlgItem(hwndFrame, IDC_PROPSHEET_APPLYNOW);
  // Made before the frame turned right to left, the tab strip turns with it,
  // as one made in a mirrored frame is: its first tab at the right.
  if (TextResourceLoader::IsRightToLeftLanguage() && m_hwndTabControl != nullptr)
    SetWindowLongW(m_hwndTabControl, GWL_EXSTYLE,
                   static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(m_hwndTabControl, GWL_EXSTYLE)) | WS_EX_LAYOUTRTL));
  RECT rcTab{};
  GetWindowRect(m_hwndTabControl, &rcTab);
  // The tab control in the frame's client coordinates.
  rcTab = RECT{rcTab.left - m_rcInitialFrame.left, rcTab.top - m_rcInitialFrame.top, rcTab.right - m_rcInitialFrame.left,
               rcTab.bottom - m_rcInitialFrame.top};
  RECT rcTabUnits = pConversion->pixelsToDialogUnits(rcTab);
  // A strip of 270 dialog units is cut to 257, while one of 262 stays. The units are then computed
  // again, because the layout below starts from the strip's new height. Pop-up sheets are not
  // shortened.
  if (!m_fPopup && rcTabUnits.bottom - rcTabUnits.top > kTallestTabControl) {
    const SIZE sizeShort = pConversion->dialogUnitsToPixels(SIZE{0, kShortenedTabControl});
    rcTab.bottom = rcTab.top + sizeShort.cy;
    MoveWindow(m_hwndTabControl, rcTab.left, rcTab.top, rcTab.right - rcTab.left, rcTab.bottom - rcTab.top, TRUE);
    rcTabUnits = pConversion->pixelsToDialogUnits(rcTab);
  }
  RECT rcClient{};
  GetClientRect(hwndFrame, &rcClient);
  const RECT rcClientUnits = pConversion->pixelsToDialogUnits(rcClient);
  // The layout is done in dialog units, the measure of the off-tab sizes. Example: a client width
  // of 280 and a strip of 260 give a side margin of 10, and a widest page of 240 gives an inset of
  // 10. With a left off-tab 60 wide, the pages start at 60 + 10 = 70.
  const LONG cxTab = rcTabUnits.right - rcTabUnits.left, cyTab = rcTabUnits.bottom - rcTabUnits.top;
  const LONG lSideMargin = (rcClientUnits.right - cxTab) / 2;
  const LONG lInset = (cxTab - m_iLargestWidth) / 2;
  const LONG lTopMargin = rcTabUnits.top;
  const LONG lBottomMargin = rcClientUnits.bottom - rcTabUnits.bottom;
  const LONG xPages = std::max<LONG>(lSideMargin, m_iLeftWidth) + lInset;
  const LONG lAbove = std::max<LONG>(lTopMargin, m_iTopHeight);
  const LONG lBelow = std::max<LONG>(lBottomMargin, m_iBottomHeight);
  for (const auto& krap : m_vOffTabs) {
    // Top and bottom off-tabs line up with the pages, the bottom one directly under the tab strip.
    // The right one starts where the strip ends: at 60 + 260 = 320 in the same example.
    switch (krap->getId()) {
      case 1: krap->setOrigin(POINT{xPages, 0}); break;
      case 2: krap->setOrigin(POINT{xPages, lAbove + cyTab}); break;
      case 3: krap->setOrigin(POINT{0, 0}); break;
      case 4: krap->setOrigin(POINT{std::max<LONG>(lSideMargin, m_iLeftWidth) + cxTab, 0}); break;
      default: break;
    }
  }
  (void)lBelow;
  // Existing margins are used up first, so only the excess enlarges the frame: a left off-tab of
  // 60 against a margin of 10 adds 50 units. An off-tab that fits adds nothing, as negative
  // differences become 0.
  RECT rcGrowthUnits{std::max<LONG>(0, m_iLeftWidth - lSideMargin), std::max<LONG>(0, m_iTopHeight - lTopMargin),
                     std::max<LONG>(0, m_iRightWidth - lSideMargin), std::max<LONG>(0, m_iBottomHeight - lBottomMargin)};
  m_rcGrowth = pConversion->dialogUnitsToPixels(rcGrowthUnits);
  if (m_rcGrowth.left != 0 || m_rcGrowth.top != 0 || m_rcGrowth.right != 0 || m_rcGrowth.bottom != 0) {
    const LONG cx = m_rcInitialFrame.right - m_rcInitialFrame.left + m_rcGrowth.left + m_rcGrowth.right;
    const LONG cy = m_rcInitialFrame.bottom - m_rcInitialFrame.top + m_rcGrowth.top + m_rcGrowth.bottom;
    LONG x = m_rcInitialFrame.left, y = m_rcInitialFrame.top;
    RECT rcWork{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    // The enlarged frame is pushed back by what it overshoots: x = 300 with a width of 1700 in a
    // work area that ends at 1920 exceeds it by 80, so x becomes 220.
    if (x + cx > rcWork.right) x -= x + cx - rcWork.right;
    if (y + cy > rcWork.bottom) y -= y + cy - rcWork.bottom;
    MoveWindow(hwndFrame, x, y, cx, cy, TRUE);
    for (HWND h : {m_hwndOk, m_hwndCancel, m_hwndApply, m_hwndTabControl}) {
      if (h == nullptr) continue;
      const RECT krc = PlacementIn(hwndFrame, h);
      // The tab strip moves down by the growth at the top only. The buttons below it also move by
      // the growth at the bottom, which opens the gap for the bottom off-tab.
      const LONG dy = h == m_hwndTabControl ? m_rcGrowth.top : m_rcGrowth.top + m_rcGrowth.bottom;
      MoveWindow(h, krc.left + m_rcGrowth.left, krc.top + dy, krc.right - krc.left, krc.bottom - krc.top, TRUE);
    }
    // The pages sit in the tab control and move with it.
    for (HWND h : plat::PropertySheetPages(hwndFrame)) {
      if (h == nullptr) continue;
      const RECT krc = PlacementIn(hwndFrame, h);
      MoveWindow(h, krc.left + m_rcGrowth.left, krc.top + m_rcGrowth.top, krc.right - krc.left, krc.bottom - krc.top,
                 TRUE);
    }
  }
  // The old procedure is kept for two uses: handleSecondaryMessage passes unconsumed messages to
  // it, and restoreFrame puts it back.
  m_pfnPreviousFrameProc = SetWindowLongPtrW(hwndFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OffTabDialogProcedure));
  const BOOL fProperty = SetPropW(hwndFrame, u"Off Tab", reinterpret_cast<HANDLE>(m_pMessageManager));
  X_ASSERT((fProperty != FALSE), u"Unable to set Message Manager as a property of the OffTab window");
}

void UITabManager::restoreFrame() {
  // Without a set-up frame, or after its window has been destroyed, there is nothing to undo.
  if (m_hwndPropertySheet == nullptr || !IsWindow(m_hwndPropertySheet)) return;
  RECT rcFrame{};
  GetWindowRect(m_hwndPropertySheet, &rcFrame);
  for (HWND h : {m_hwndOk, m_hwndCancel, m_hwndApply, m_hwndTabControl}) {
    if (h == nullptr || !IsWindow(h)) continue;
    const RECT krc = PlacementIn(m_hwndPropertySheet, h);
    // The same offsets as in setUpFrame, now subtracted, so both places must change together.
    const LONG dy = h == m_hwndTabControl ? m_rcGrowth.top : m_rcGrowth.top + m_rcGrowth.bottom;
    MoveWindow(h, krc.left - m_rcGrowth.left, krc.top - dy, krc.right - krc.left, krc.bottom - krc.top, TRUE);
  }
  // The frame keeps its current position, since the user may have moved it, and takes back only
  // its first size.
  MoveWindow(m_hwndPropertySheet, rcFrame.left, rcFrame.top, m_rcInitialFrame.right - m_rcInitialFrame.left,
             m_rcInitialFrame.bottom - m_rcInitialFrame.top, TRUE);
  RemovePropW(m_hwndPropertySheet, u"Off Tab");
  if (m_pfnPreviousFrameProc != 0) SetWindowLongPtrW(m_hwndPropertySheet, GWLP_WNDPROC, m_pfnPreviousFrameProc);
  SetWindowLongW(m_hwndPropertySheet, GWL_EXSTYLE, static_cast<LONG>(m_dwSavedExStyle));
  // Forgetting the handle makes a second call return at once.
  m_hwndPropertySheet = nullptr;
}

void UITabManager::addTab(std::unique_ptr<UITab> apoTab) {
  // Takes ownership and ignores null. The tab gets no page or template here and does not count
  // towards the largest page size.
  if (apoTab) m_vTabs.push_back(std::move(apoTab));
}

void UITabManager::showOfftabs() {
  // Without off-tabs the sheet's buttons are left as they are too.
  if (m_vOffTabs.empty()) return;
  for (const auto& krap : m_vOffTabs)
    if (krap->getId() == 2) krap->leaveOneTouchMode();
  // While one-touch mode is active the buttons must stay hidden, so the flag is read again here
  // for callers that have not checked it.
  if (readBoolean(u"kvnd-priv-ui-one-touch-activated", false)) return;
  if (m_hwndOk != nullptr) ShowWindow(m_hwndOk, SW_SHOW);
  if (m_hwndCancel != nullptr) ShowWindow(m_hwndCancel, SW_SHOW);
  // Apply stays hidden when the driver is loaded by an application or by splwow64, where only OK
  // and Cancel are brought back.
  if (m_hwndApply != nullptr && !DriverLoadedContext().IsApplicationOrSplWow64Context()) ShowWindow(m_hwndApply, SW_SHOW);
}

void UITabManager::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITabManager dump:");
  for (const auto& krap : m_vTabs) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"-------------");
    krap->dump();
  }
}
