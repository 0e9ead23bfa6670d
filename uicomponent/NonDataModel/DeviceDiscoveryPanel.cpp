// The printer-selection panel's construction on the host window, its
// discovery start, the discovery callback and the dispatch of the host's
// messages.
#include <algorithm>

#include "DeviceDiscovery.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceDisplayListManager.h"
#include "DeviceListElement.h"
#include "FinisherDatabase.h"
#include "MouseCursor.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PageSizeDictionary.h"
#include "PlatformProcess.h"
#include "PopupMenu.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "SubnetList.h"
#include "TextResourceLoader.h"
#include "UIAnimatedGifControl.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"
#include "UIEditControl.h"
#include "UIListBoxControl.h"
#include "UIOptionDataStruct.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "PlatformResources.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiListNotifications.h"
#include "UiMenus.h"
#include "UiProgress.h"
#include "UiWindows.h"
#include "WebControl.h"
#include "XCloudPrintAPI.h"

namespace {

// Owner-drawn rows of their own heights (the list asks each row's).
constexpr DWORD kdwOwnerDrawVariable = 0x0020u;
constexpr DWORD kdwListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                               kdwOwnerDrawVariable | LBS_HASSTRINGS;
#ifndef ES_MULTILINE
constexpr DWORD ES_MULTILINE = 0x0004u;
#endif
#ifndef ES_WANTRETURN
constexpr DWORD ES_WANTRETURN = 0x1000u;
#endif
constexpr UINT_PTR kuFocusTimer = 1;

HINSTANCE PanelModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PanelModule)));
}

int CountBits(DWORD dw) {
  int n = 0;
  for (DWORD dwBit : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u})
    if (dw & dwBit) ++n;
  return n;
}

// The address boxes that report Enter keep the edit's own procedure here.
constexpr char16_t kszEnterProcedure[] = u"OrdanDiscoveryEnterProc";

LRESULT EnterKeyProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const auto kpfnPrevious = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kszEnterProcedure));
  if ((uMsg == WM_KEYDOWN || uMsg == WM_CHAR) && wParam == VK_RETURN) {
    // The key reaches the host once, on its key-down.
    if (uMsg == WM_KEYDOWN)
      SendMessageW(GetParent(hwnd), DeviceDiscoveryUIMolecule::kuEnterKeyMessage,
                   static_cast<WPARAM>(GetDlgCtrlID(hwnd)), 0);
    return 0;
  }
  if (uMsg == WM_NCDESTROY) RemovePropW(hwnd, kszEnterProcedure);
  return kpfnPrevious != nullptr ? CallWindowProcW(kpfnPrevious, hwnd, uMsg, wParam, lParam)
                                 : DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

void ReportEnterKey(HWND hwnd) {
  if (hwnd == nullptr) return;
  const LONG_PTR klPrevious = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  SetPropW(hwnd, kszEnterProcedure, reinterpret_cast<HANDLE>(klPrevious));
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EnterKeyProcedure));
}

}  // namespace

DeviceDiscoveryUIMolecule::DeviceDiscoveryUIMolecule()
    : m_oDefaultUnits(DataModelIds::VAL_UNSPECIFIED), m_uMessageBoxFlags(MessageBoxFlags()) {
  m_apoCloudResponse = std::make_unique<XCloudAPIResponse>();
}

DeviceDiscoveryUIMolecule::~DeviceDiscoveryUIMolecule() {
  m_vCloudFormControls.clear();
  m_apoCloudPrintAPI.reset();
  // A host that skipped WM_DESTROY: the discovery threads end before the
  // elements they report go.
  delete m_pDeviceDiscovery;
  m_pDeviceDiscovery = nullptr;
  m_apoDisplayListManager.reset();
  m_apoElementStore.reset();
  delete m_pPageSizeDictionary;
  m_pPageSizeDictionary = nullptr;
  ClearListBoxAndDeleteDataItems(m_pMyPrintersList, m_vMyPrintersRecords);
  ClearListBoxAndDeleteDataItems(m_pDiscoveryList, m_vDiscoveryRecords);
  ClearListBoxAndDeleteDataItems(m_pAddressSearchList, m_vAddressSearchRecords);
  ClearListBoxAndDeleteDataItems(m_pCloudList, m_vCloudRecords);
  for (UIControl* p : std::initializer_list<UIControl*>{
           m_pMyPrintersButton, m_pDiscoveryButton, m_pAddressSearchButton, m_pWalkupButton, m_pCloudButton,
           m_pEditButton, m_pDeleteButton, m_pDeleteAllButton, m_pExtendSearchButton, m_pAdvancedSearchButton,
           m_pViewButton, m_pSearchButton, m_pCloudSignInButton, m_pHeading, m_pAddressSearchCaption,
           m_pWalkupCaption, m_pWalkupHint, m_pCloudCaption, m_pAddressBox, m_pSearchBox, m_pCloudStatusBox,
           m_pMyPrintersList, m_pDiscoveryList, m_pAddressSearchList, m_pCloudList})
    delete p;
  for (UIAnimatedGifControl* p : {m_pDiscoveryGif, m_pWalkupGif}) {
    if (p != nullptr) p->Stop(false);
    delete p;
  }
  for (HWND hwnd : {m_hwndDiscoveryIndicator, m_hwndWalkupIndicator})
    if (hwnd != nullptr && IsWindow(hwnd)) DestroyWindow(hwnd);
  if (m_pWebControl != nullptr) {
    m_pWebControl->Release();
    delete m_pWebControl;
  }
  delete m_pWalkupDevice;
  m_apoFinisherDatabase.reset();
  if (m_hBoldFont != nullptr) DeleteObject(m_hBoldFont);
  if (m_hPromptBitmap != nullptr) DeleteObject(m_hPromptBitmap);
  m_apoToolTips.reset();
}

POINT DeviceDiscoveryUIMolecule::DialogPointToPixels(LONG x, LONG y) const {
  if (m_pServices == nullptr || m_pServices->getDialogConversion() == nullptr) return POINT{x, y};
  const RECT krc = m_pServices->getDialogConversion()->dialogUnitsToPixels(RECT{x, y, x, y});
  return POINT{krc.left, krc.top};
}

void DeviceDiscoveryUIMolecule::CreateActivityIndicator(HWND& rhwnd, UIAnimatedGifControl*& rpGif, SIZE sizePosition,
                                                        int iId) {
  rhwnd = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, sizePosition.cx, sizePosition.cy,
                          21, 21, m_hWndParent, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(iId)), nullptr,
                          nullptr);
  if (rhwnd == nullptr) return;
  rpGif = new UIAnimatedGifControl();
  rpGif->Initialize(rhwnd);
  if (rpGif->Load(PanelModule(), MAKEINTRESOURCEW(12001), CXString(u"BINARY")) && rpGif->GetFrameCount() > 1)
    rpGif->Draw();
  ShowWindow(rhwnd, SW_HIDE);
}

void DeviceDiscoveryUIMolecule::Initialize(UIServices& roServices, _DDUIInitStruct& roInit) {
  OwnedCriticalResource oLock(m_oCallbackLock);
  if (roInit.pModelsToDiscover != nullptr)
    m_vModelsToDiscover.insert(m_vModelsToDiscover.end(), roInit.pModelsToDiscover->begin(),
                               roInit.pModelsToDiscover->end());
  RegistryKey oNoKey(Hkey_Current_User_Printer_Driver_V5);
  RegistryKey& roBaseKey = roInit.poBaseKey != nullptr ? *roInit.poBaseKey : oNoKey;
  OpenPreferences(roBaseKey, roInit.bReadOnly, roInit.bAllowMakerOnlyChoice);
  EnsurePageSizeDictionary();
  m_iCurrentContext = roInit.eInitialContext;
  m_sLocationName = roInit.sLocationName;
  m_pSubnetList = roInit.pSubnetList;
  if (!roInit.sCommunity.IsBlank()) m_sCommunity = roInit.sCommunity;
  m_hPrinter = (roInit.hPrinter == INVALID_HANDLE_VALUE) ? nullptr : roInit.hPrinter;
  m_pServices = &roServices;
  m_sSearchCriteria = roInit.sSearchCriteria;
  m_sHelpPath = roInit.sHelpPath;
  m_sAddressOptionText = roInit.sAddressOptionText;
  m_bAcceptUnidentifiedAddress = roInit.bAcceptUnidentifiedAddress;
  m_bAcceptAnyModel = roInit.bAcceptAnyModel;
  m_iDefaultSelection = roInit.bSelectFirst ? 0 : -1;
  m_sModelId = roInit.sModelId;
  // The host window first: the My Printers elements start gathering at once
  // and post their changes to it.
  m_hWndParent = roInit.hWndParent;
  m_apoElementStore = std::make_unique<DeviceElementStore>(this, m_hPrinter, roInit.sModelId, m_sCommunity);
  m_apoDisplayListManager = std::make_unique<DeviceDisplayListManager>(m_apoElementStore.get());
  if (roInit.dwUIFlags & kdwCloud) m_bCloudPrintingSupported = true;
  if (m_apoCloudPrintAPI == nullptr) {
    CXString csPrinterName;
    if (m_hPrinter != nullptr) {
      ProductData oProduct(m_hPrinter, CXString(), static_cast<ProductData::_ModelType>(4), CXString());
      csPrinterName = oProduct.GetPrinterName();
    }
    m_apoCloudPrintAPI = std::make_unique<XCloudPrintAPI>(csPrinterName, roInit.sCloudParam1, roInit.sCloudParam2,
                                                          roInit.dwCloudParam);
    ReadPersistedCloudPrintingData();
  }
  if (roInit.pMyPrinters != nullptr) m_apoElementStore->AddMyPrinters(*roInit.pMyPrinters);

  m_apoToolTips = std::make_unique<UIToolTips>(m_hWndParent);
  m_rcArea = roInit.rcArea;
  m_hFont = reinterpret_cast<HFONT>(SendMessageW(m_hWndParent, WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  if (m_hFont != nullptr && GetObjectW(m_hFont, sizeof lf, &lf) > 0) {
    lf.lfWeight = FW_BOLD;
    m_hBoldFont = CreateFontIndirectW(&lf);
  }
  m_bExtendSearchOffered = !roInit.bNoExtendSearch;
  const DWORD kdwFlags = roInit.dwUIFlags;
  if (kdwFlags & kdwMyPrinters) m_bMyPrintersOffered = true;
  const LONG L = m_rcArea.left, T = m_rcArea.top, R = m_rcArea.right, B = m_rcArea.bottom, W = R - L, H = B - T;
  const int n = CountBits(kdwFlags);
  LONG x = L + ((R - 46 * n) - L + 10) / 2;
  UIServices& s = roServices;
  HINSTANCE hText = TextResourceLoader::GetInstance();
  const auto ContextButton = [&](int iId, ULONG_PTR uSelected, ULONG_PTR uNormal, UINT uText) {
    auto* p = new UIBitmapButtonControl(m_hWndParent, iId, s, m_hFont, uSelected, uNormal, POINT{x, T}, SIZE{36, 34},
                                        true);
    SetWindowTextW(p->getHwnd(), TextResourceLoader::LoadStringW(uText).GetLpcwstr());
    m_apoToolTips->AddToolAndTipMessage(p->getHwnd(), hText, static_cast<INT_PTR>(uText));
    x += 46;
    return p;
  };
  const auto SmallButton = [&](int iId, ULONG_PTR uEnabled, ULONG_PTR uDisabled, LONG lx, UINT uText) {
    auto* p = new UIBitmapButtonControl(m_hWndParent, iId, s, m_hFont, uEnabled, uDisabled, POINT{lx, B - 14},
                                        SIZE{15, 14}, true);
    SetWindowTextW(p->getHwnd(), TextResourceLoader::LoadStringW(uText).GetLpcwstr());
    m_apoToolTips->AddToolAndTipMessage(p->getHwnd(), hText, static_cast<INT_PTR>(uText));
    return p;
  };
  const auto List = [&](int iId) {
    auto* p = new UIListBoxControl(m_hWndParent, iId, s, m_hFont, POINT{L, T + 73}, SIZE{W, H - 91}, false,
                                   kdwListStyle, false);
    // Each list is a tool of the tooltip; the mouse moves set its text.
    m_apoToolTips->AddToolAndTipMessage(p->getHwnd(), CXString());
    return p;
  };
  const auto PushButton = [&](int iId, POINT pt, SIZE size, UINT uText) {
    auto* p = new UIButtonControl(m_hWndParent, iId, s, m_hFont, pt, size, false, false);
    SetDlgItemTextW(m_hWndParent, iId, TextResourceLoader::LoadStringW(uText).GetLpcwstr());
    return p;
  };
  const auto Text = [&](int iId, POINT pt, SIZE size, UINT uText) {
    auto* p = new UITextControl(m_hWndParent, iId, s, m_hFont, m_hBoldFont, pt, size, true, 0);
    if (uText != 0) SetDlgItemTextW(m_hWndParent, iId, TextResourceLoader::LoadStringW(uText).GetLpcwstr());
    return p;
  };
  const auto Indicator = [&](HWND& rhwnd, UIAnimatedGifControl*& rp, LONG lx, LONG ly, int iId) {
    const POINT kpt = DialogPointToPixels(lx, ly);
    CreateActivityIndicator(rhwnd, rp, SIZE{kpt.x, kpt.y}, iId);
  };

  if (kdwFlags & kdwMyPrinters) {
    m_pMyPrintersButton = ContextButton(2051, 307, 310, 4167);
    m_pMyPrintersList = List(2055);
    m_pEditButton = SmallButton(2058, 217, 216, L, 391);
    m_pDeleteButton = SmallButton(2059, 215, 214, L + 20, 993);
    m_pDeleteAllButton = SmallButton(2060, 259, 258, L + 40, 3611);
    m_pCurrentDevice = roInit.pCurrentDevice;
    AddPrintersToMyPrintersList(true);
    m_vMyPrintersDisplay = m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_MY_PRINTERS, m_oMyPrintersViewData,
                                                                         nullptr);
    if (m_vMyPrintersDisplay.empty()) DisableEditAndDeleteButtons();
  }
  if (kdwFlags & kdwDiscovery) {
    m_pDiscoveryButton = ContextButton(2050, 308, 311, 445);
    m_pDiscoveryList = List(2061);
    if (m_bExtendSearchOffered)
      m_pExtendSearchButton = PushButton(2062, POINT{L, B - 13}, SIZE{100, 13}, 2280);
    m_pAdvancedSearchButton =
        PushButton(2063, POINT{m_pExtendSearchButton != nullptr ? L + 105 : L, B - 13}, SIZE{100, 13}, 2884);
    m_pDeviceDiscovery = new DeviceDiscovery();
    std::vector<int> vTypes;
    if (roInit.dwDiscoveryFlags & 0x100) vTypes.push_back(2);
    if (roInit.dwDiscoveryFlags & 0x200) vTypes.push_back(4);
    if (roInit.dwDiscoveryFlags & 0x400) vTypes.push_back(0);
    std::vector<DeviceDiscovery::Model> vModels;
    if (roInit.pModelsToDiscover != nullptr)
      for (const _ModelToDiscover& kr : *roInit.pModelsToDiscover)
        vModels.push_back({kr.sModelName.GetLpcwstr(), kr.sSysObjectId.GetLpcwstr()});
    m_pDeviceDiscovery->Initialize(this, &DeviceDiscoveryUIMolecule::DeviceDiscoveryCallback, vTypes, vModels,
                                   roInit.sCommunity.GetLpcwstr(), roInit.ePDLs);
    m_pDeviceDiscovery->DiscoverLocalDevices();
    if (m_pSubnetList != nullptr) {
      for (const CXString& krcs : m_pSubnetList->GetSubnets()) {
        const int kiAt = krcs.Find(u" / ");
        if (kiAt < 0) continue;
        // An entry is the gateway, " / " and the mask: the mask goes first.
        m_pDeviceDiscovery->ExtendSearchToNetwork(krcs.Mid(kiAt + 3).GetLpcwstr(), krcs.Left(kiAt).GetLpcwstr());
      }
    }
    m_bDiscoveryRunning = true;
    m_vDiscoveryDisplay =
        m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_DISCOVERY, m_oDiscoveryViewData, nullptr);
  }
  if (kdwFlags & (kdwMyPrinters | kdwDiscovery)) {
    m_pHeading = Text(2054, POINT{L, T + 44}, SIZE{W, 8}, 0);
    DWORD dwStyle = WS_BORDER;
    dwStyle |= roInit.bAddressEnterKey ? (ES_MULTILINE | ES_WANTRETURN) : ES_AUTOHSCROLL;
    m_pAddressBox =
        new UIEditControl(m_hWndParent, 2056, s, m_hFont, POINT{L, T + 56}, SIZE{W - 45, 11}, dwStyle, 0, 256,
                          CXString(), true);
    if (roInit.bAddressEnterKey) ReportEnterKey(m_pAddressBox->getHwnd());
    Indicator(m_hwndDiscoveryIndicator, m_pDiscoveryGif, L, T + 41, 2000);
    m_pViewButton = PushButton(2057, POINT{R - 40, T + 56}, SIZE{40, 13}, 3938);
  }
  if (kdwFlags & kdwAddressSearch) {
    m_pAddressSearchButton = ContextButton(2065, 309, 312, 3924);
    m_pAddressSearchList = List(2068);
    m_vAddressSearchDisplay =
        m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_ADDRESS_SEARCH, m_oAddressSearchViewData, nullptr);
    m_pAddressSearchCaption = Text(2069, POINT{L, T + 44}, SIZE{W, 8}, 2990);
    m_pSearchBox = new UIEditControl(m_hWndParent, 2066, s, m_hFont, POINT{L, T + 56}, SIZE{W - 65, 11},
                                     WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 0, 255, CXString(), true);
    ReportEnterKey(m_pSearchBox->getHwnd());
    m_sInitialSearchText = roInit.sInitialSearchText;
    if (!m_sInitialSearchText.IsEmpty()) {
      SetDlgItemTextW(m_hWndParent, 2066, m_sInitialSearchText.GetLpcwstr());
      PostMessageW(m_pSearchBox->getHwnd(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
    }
    m_pSearchButton = PushButton(2067, POINT{R - 60, T + 56}, SIZE{60, 13}, 4243);
  }
  if (kdwFlags & kdwWalkup) {
    m_pWalkupButton = ContextButton(2052, 313, 314, 4228);
    const POINT kptTopLeft = DialogPointToPixels(L, T + 56), kptBottomRight = DialogPointToPixels(R, B - 18);
    m_rcBrowser = RECT{kptTopLeft.x, kptTopLeft.y, kptBottomRight.x, kptBottomRight.y};
    m_pWalkupCaption = Text(2072, POINT{L, T + 44}, SIZE{W, 8}, 2921);
    m_pWalkupHint = Text(2073, POINT{L + 18, B - 11}, SIZE{175, 8}, 3862);
    Indicator(m_hwndWalkupIndicator, m_pWalkupGif, L, B - 14, 2001);
    m_sWebPageUrl = roInit.sWebPageUrl;
  }
  if (kdwFlags & kdwCloud) {
    m_pCloudButton = ContextButton(2074, 315, 316, 1021);
    m_pCloudList = List(2077);
    m_vCloudDisplay = m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_CLOUD, m_oCloudViewData, nullptr);
    m_pCloudCaption = Text(2076, POINT{L, T + 44}, SIZE{W, 8}, 1021);
    m_pCloudStatusBox = new UIEditControl(m_hWndParent, 2079, s, m_hFont, POINT{L, T + 56}, SIZE{W - 65, 11},
                                          WS_BORDER | ES_READONLY, 0, 256, CXString(), true);
    SetDlgItemTextW(m_hWndParent, 2079, TextResourceLoader::LoadStringW(888).GetLpcwstr());
    m_pCloudSignInButton = PushButton(2075, POINT{R - 60, T + 55}, SIZE{60, 13}, 1590);
  }
  UpdateUiContext(roInit.eInitialContext);
  SetTimer(m_hWndParent, kuFocusTimer, 300, nullptr);
  LONG lStatus = 0;
  m_apoSearchDataKey = RegistryKey::CreateRegistryKey(roBaseKey, CXString(u"SearchData"),
                                                      m_bReadOnly ? KEY_READ : KEY_ALL_ACCESS, lStatus, false);
}

void DeviceDiscoveryUIMolecule::DeviceDiscoveryCallback(void* pContext, int iKind, PrintingDevice* pDeviceFound) {
  auto* pPanel = static_cast<DeviceDiscoveryUIMolecule*>(pContext);
  if (pPanel == nullptr) return;
  X_ASSERT_AS((pPanel->m_hWndParent), "pDDMUI->m_hWndParent");
  OwnedCriticalResource oLock(pPanel->m_oCallbackLock);
  switch (iKind) {
    case DeviceDiscovery::DEVICE_FOUND: {
      if (pDeviceFound == nullptr) {
        X_ASSERT(pDeviceFound, u"Invalid Device Pointer in callback from DeviceDiscovery.");
        break;
      }
      DeviceListElement* pElement =
          pPanel->m_apoElementStore ? pPanel->m_apoElementStore->AddOrUpdateDevice(*pDeviceFound) : nullptr;
      if (pElement != nullptr)
        PostMessageW(pPanel->m_hWndParent, kuDeviceFoundMessage, 0, reinterpret_cast<LPARAM>(pElement));
      DeviceDiscovery::ReleaseObject(pDeviceFound);
      break;
    }
    case DeviceDiscovery::SEARCH_ENDED:
      PostMessageW(pPanel->m_hWndParent, kuDiscoveryEndedMessage, 0, 0);
      break;
    case DeviceDiscovery::WALKUP_DEVICE: {
      if (pDeviceFound == nullptr) {
        X_ASSERT(pDeviceFound, u"Invalid Device Pointer in callback from DeviceDiscovery.");
        break;
      }
      auto* pCopy = new PrintingDevice(*pDeviceFound);
      DeviceDiscovery::ReleaseObject(pDeviceFound);
      // The copy is the receiver's; one the window can no longer take goes here.
      if (!PostMessageW(pPanel->m_hWndParent, kuWalkupFoundMessage, 0, reinterpret_cast<LPARAM>(pCopy))) delete pCopy;
      break;
    }
    default:
      break;
  }
}

void DeviceDiscoveryUIMolecule::SendDeviceListElementNotification(DeviceListElement* pElement) {
  PostMessageW(m_hWndParent, kuElementChangedMessage, 0, reinterpret_cast<LPARAM>(pElement));
}

void DeviceDiscoveryUIMolecule::SetSize(RECT rc) {
  const SIZE ksizeList{rc.right - rc.left, rc.bottom - rc.top - 91};
  for (UIListBoxControl* p : {m_pMyPrintersList, m_pDiscoveryList, m_pAddressSearchList, m_pCloudList})
    if (p != nullptr) p->setSize(ksizeList, false);
  LONG x = rc.left;
  for (UIBitmapButtonControl* p : {m_pEditButton, m_pDeleteButton, m_pDeleteAllButton}) {
    if (p != nullptr) p->setLocation(POINT{x, rc.bottom - 14}, false);
    x += 20;
  }
  if (m_pExtendSearchButton != nullptr) m_pExtendSearchButton->setLocation(POINT{rc.left, rc.bottom - 14}, false);
  if (m_pAdvancedSearchButton != nullptr)
    m_pAdvancedSearchButton->setLocation(
        POINT{m_pExtendSearchButton != nullptr ? rc.left + 105 : rc.left, rc.bottom - 14}, false);
  m_rcArea = rc;
}

int DeviceDiscoveryUIMolecule::HandleMessage(int& rbResult, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (HandleOwnerDrawMessage(rbResult, hwnd, uMsg, wParam, lParam) != 0) return 1;
  switch (uMsg) {
    case WM_DESTROY: {
      // A focus timer that never came ends with the window.
      KillTimer(m_hWndParent, kuFocusTimer);
      MouseCursor oWait(IDC_WAIT, nullptr);
      delete m_pDeviceDiscovery;
      m_pDeviceDiscovery = nullptr;
      return 0;
    }
    case WM_DRAWITEM:
      return m_pViewMenu != nullptr && m_pViewMenu->drawItem(wParam, lParam) ? 1 : 0;
    case WM_MEASUREITEM:
      return m_pViewMenu != nullptr && m_pViewMenu->measureItem(wParam, lParam) ? 1 : 0;
    case WM_TIMER:
      if (wParam != kuFocusTimer) return 0;
      if (m_iCurrentContext == CONTEXT_MY_PRINTERS && m_pMyPrintersList != nullptr)
        PostMessageW(m_hWndParent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_pMyPrintersList->getHwnd()), TRUE);
      else if (m_iCurrentContext == CONTEXT_DISCOVERY && m_pDiscoveryList != nullptr)
        PostMessageW(m_hWndParent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_pDiscoveryList->getHwnd()), TRUE);
      KillTimer(m_hWndParent, kuFocusTimer);
      return 0;
    case kuEnterKeyMessage:
      if (m_iCurrentContext == CONTEXT_ADDRESS_SEARCH) {
        HandleManualSearch();
      } else {
        m_bManualDiscoveryStarted = true;
        HandleManualDiscovery();
      }
      return 1;
    case kuMouseMoveMessage:
      ProcessListBoxMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case kuDeviceFoundMessage:
      AddPrinterToDiscoveryList(reinterpret_cast<DeviceListElement*>(lParam));
      return 1;
    case kuElementChangedMessage: {
      auto* pElement = reinterpret_cast<DeviceListElement*>(lParam);
      if (m_iCurrentContext == CONTEXT_MY_PRINTERS) {
        const bool kbMember = pElement != nullptr && pElement->m_bMyPrinter;
        const bool kbListed =
            std::find(m_vMyPrintersDisplay.begin(), m_vMyPrintersDisplay.end(), pElement) != m_vMyPrintersDisplay.end();
        if (!m_oMyPrintersViewData.bShowUnavailable && kbMember && pElement->IsAvailable() && !kbListed) {
          ResetMyPrinterListContents();
          UpdateTheOkButton();
          return 1;
        }
        if (IsElementVisible(pElement, m_pMyPrintersList))
          InvalidateRect(m_pMyPrintersList->getHwnd(), nullptr, FALSE);
      } else if (UIListBoxControl* pList = ListOfContext(m_iCurrentContext)) {
        if (IsElementVisible(pElement, pList)) InvalidateRect(pList->getHwnd(), nullptr, FALSE);
      }
      UpdateTheOkButton();
      return 1;
    }
    case kuDiscoveryEndedMessage:
      m_bDiscoveryRunning = false;
      HideDiscoveryIndicator();
      if (m_iSavedSearchCount != -1) HandleAdvancedSearchComplete();
      if (m_iCurrentContext == CONTEXT_DISCOVERY && m_oDiscoveryViewData.eSortOrder == SORT_STATUS)
        ResetDiscoveryListContents();
      UpdateTheOkButton();
      return 0;
    case kuWalkupFoundMessage:
      delete m_pWalkupDevice;
      m_pWalkupDevice = reinterpret_cast<PrintingDevice*>(lParam);
      SendMessageW(m_hWndParent, kuWalkupReadyMessage, 0, 0);
      return 0;
    case WM_COMMAND:
      break;
    default:
      return 0;
  }
  const int kiId = LOWORD(wParam), kiCode = HIWORD(wParam);
  switch (kiId) {
    case 2051:
    case 2050:
    case 2052:
    case 2065:
    case 2074: {
      if (kiCode != 0) return 0;
      const int kiContext = kiId == 2051   ? CONTEXT_MY_PRINTERS
                            : kiId == 2050 ? CONTEXT_DISCOVERY
                            : kiId == 2052 ? CONTEXT_WALKUP
                            : kiId == 2065 ? CONTEXT_ADDRESS_SEARCH
                                           : CONTEXT_CLOUD;
      UpdateUiContext(kiContext);
      return 1;
    }
    case 2055:
    case 2061:
    case 2068:
    case 2077: {
      if (kiCode == LBN_SELCHANGE) {
        UpdateTheOkButton();
        const UINT kuMessage = kiId == 2061   ? kuDiscoverySelectionMessage
                               : kiId == 2068 ? kuAddressSelectionMessage
                               : kiId == 2077 ? kuCloudSelectionMessage
                                              : 0;
        if (kuMessage != 0) {
          const LRESULT klSelection = SendMessageW(GetDlgItem(m_hWndParent, kiId), LB_GETCURSEL, 0, 0);
          SendMessageW(m_hWndParent, kuMessage, static_cast<WPARAM>(klSelection), 1);
        }
        return 1;
      }
      if (kiCode == LBN_DBLCLK) {
        SendMessageW(m_hWndParent, kuDoubleClickMessage, 0, 0);
        return 1;
      }
      return 0;
    }
    case 2056:
      if (kiCode == EN_UPDATE) HandleFilterChange();
      return 0;
    case 2057:
      if (kiCode != 0) return 0;
      RunViewMenu();
      return 1;
    case 2058:
      if (kiCode != 0) return 0;
      EditMyPrintersItem(hwnd);
      return 1;
    case 2059:
      if (kiCode != 0) return 0;
      DeleteSelectedMyPrinter();
      return 1;
    case 2060:
      if (kiCode != 0) return 0;
      DeleteAllMyPrinters();
      return 1;
    case 2062:
      ExtendSearch(hwnd);
      return 0;
    case 2063:
      if (kiCode != 0) return 0;
      AdvancedSearch(hwnd);
      return 1;
    case 2067:
      if (kiCode != 0) return 0;
      HandleManualSearch();
      return 1;
    case 2075:
      if (kiCode != 0) return 0;
      LaunchCloudPrintDialog(hwnd);
      return 1;
    default:
      return 0;
  }
}
