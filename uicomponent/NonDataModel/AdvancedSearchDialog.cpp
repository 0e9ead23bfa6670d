#include "AdvancedSearchDialog.h"

#include "DevlinkPeers.h"
#include "DialogConversion.h"
#include "NetworkInterfaces.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "PrintingDevice.h"
#include "RegistryKey.h"
#include "SubnetList.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"
#include "UIEditControl.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiShell.h"
#include "UiWindows.h"

namespace {

const char16_t kszSearchDataValue[] = u"SearchData";
const char16_t kszSeparator[] = u" / ";
constexpr DWORD kdwMultilineTop = 0x2000u | 0x0400u;  // BS_MULTILINE | BS_TOP
constexpr DWORD kdwAddressOptions = 512;              // the accepted characters only
constexpr UINT kuWmHelp = 0x0053;

HINSTANCE SearchDialogModule() {
  return reinterpret_cast<HINSTANCE>(
      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&AdvancedSearchDialog::AdvancedSearchProcedure)));
}

bool IsAddress(const CXString& krcs) { return CIPAddressFormat::ValidateIPFormat(krcs.GetLpcwstr(), 1, false); }
bool IsMask(const CXString& krcs) { return CIPAddressFormat::ValidateSubnetMask(krcs.GetLpcwstr()); }

int SearchMessage(HWND hwnd, UINT uText, UINT uCaption, UINT uType, const CXString* pcsArgument = nullptr) {
  CXString csText = TextResourceLoader::LoadStringW(uText);
  // The address is inserted as text: the resource's one "%s" only.
  if (pcsArgument != nullptr) {
    if (csText.Find(u"%s") >= 0)
      csText.Replace(u"%s", pcsArgument->GetLpcwstr());
    else
      csText += *pcsArgument;
  }
  if (TextResourceLoader::IsRightToLeftLanguage()) uType |= MB_RTLREADING;
  MessageBeep(uType & 0xF0);
  return MessageBoxW(hwnd, csText.GetLpcwstr(), TextResourceLoader::LoadStringW(uCaption).GetLpcwstr(), uType);
}

}  // namespace

AdvancedSearchDialog::AdvancedSearchDialog(UIServices* pServices, RegistryKey& roSearchKey,
                                           const CXString& krcsInitialCriteria, const CXString& krcsHelpPath,
                                           CXString& rcsCommunityName, const CXString& krcsAddressOptionText,
                                           bool fHasSubnetList, bool fReadOnly)
    : m_pServices(pServices),
      m_sInitialCriteria(krcsInitialCriteria),
      m_sHelpPath(krcsHelpPath),
      m_sAddressOptionText(krcsAddressOptionText),
      m_sCommunityName(rcsCommunityName),
      m_roSearchKey(roSearchKey),
      m_bHasSubnetList(fHasSubnetList),
      m_bReadOnly(fReadOnly) {}

AdvancedSearchDialog::~AdvancedSearchDialog() { DeleteControls(); }

void AdvancedSearchDialog::DeleteControls() {
  m_apoToolTips.reset();
  m_vControls.clear();
  m_pGatewayEdit = m_pMaskEdit = m_pPrinterEdit = nullptr;
  m_pDeleteButton = nullptr;
  if (m_hwndCombo != nullptr && IsWindow(m_hwndCombo)) DestroyWindow(m_hwndCombo);
  m_hwndCombo = nullptr;
}

INT_PTR AdvancedSearchDialog::LaunchDialog(HWND hwndParent, HFONT hFont, HFONT hSecondFont) {
  m_hwndParent = hwndParent;
  m_hFont = hFont;
  m_hSecondFont = hSecondFont;
  const int kiTemplate = m_sHelpPath.IsEmpty() ? kiTemplateId : kiHelpTemplateId;
  const INT_PTR kiResult = DialogBoxParamW(SearchDialogModule(), MAKEINTRESOURCEW(kiTemplate), hwndParent,
                                           &AdvancedSearchProcedure, reinterpret_cast<LPARAM>(this));
  return kiResult == 1 ? 1 : 2;
}

INT_PTR AdvancedSearchDialog::AdvancedSearchProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    if (TextResourceLoader::IsRightToLeftLanguage()) {
      SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) ^ static_cast<LONG>(WS_EX_LAYOUTRTL));
      InvalidateRect(hwnd, nullptr, TRUE);
    }
  }
  auto* pThis = reinterpret_cast<AdvancedSearchDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pThis != nullptr ? pThis->AdvancedSearchHandler(hwnd, uMsg, wParam, lParam) : 0;
}

CXString AdvancedSearchDialog::TextOf(int iId) const {
  WCHAR sz[256] = {};
  GetDlgItemTextW(m_hwndDialog, iId, sz, 256);
  return CXString(sz);
}

void AdvancedSearchDialog::ParseSavedSearchCriteria(const CXString& krcsEntry) {
  const int kiSeparator = krcsEntry.Find(kszSeparator);
  if (kiSeparator < 0) return;
  const CXString csLeft = krcsEntry.Left(kiSeparator);
  const CXString csRight = krcsEntry.Mid(kiSeparator + 3);
  if (!csLeft.IsBlank()) SetDlgItemTextW(m_hwndDialog, kiGatewayEdit, csLeft.GetLpcwstr());
  if (!csRight.IsBlank()) SetDlgItemTextW(m_hwndDialog, kiMaskEdit, csRight.GetLpcwstr());
}

void AdvancedSearchDialog::ReadSavedSearchCriteria() {
  for (const CXString& krcs : SubnetList::ParseEntries(m_roSearchKey.GetBytesValue(CXString(kszSearchDataValue), ByteBuffer())))
    m_vSavedSearches.push_back(krcs);
}

void AdvancedSearchDialog::WriteSavedSearchCriteria(bool fAddCurrent) {
  if (fAddCurrent) {
    const CXString csEntry = m_sGateway + CXString(kszSeparator) + m_sSubnetMask;
    for (auto it = m_vSavedSearches.begin(); it != m_vSavedSearches.end();)
      it = it->Compare(csEntry.GetLpcwstr()) == 0 ? m_vSavedSearches.erase(it) : std::next(it);
    m_vSavedSearches.insert(m_vSavedSearches.begin(), csEntry);
  }
  if (!m_bReadOnly) m_roSearchKey.SetBytesValue(CXString(kszSearchDataValue), SubnetList::FormatEntries(m_vSavedSearches));
}

void AdvancedSearchDialog::ProcessRadioSelection() {
  CheckDlgButton(m_hwndDialog, kiGatewayRadio, m_iSelection == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hwndDialog, kiPrinterRadio, m_iSelection == 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hwndDialog, kiSavedRadio, m_iSelection == 3 ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(m_hwndDialog, kiGatewayEdit), m_iSelection == 1);
  EnableWindow(GetDlgItem(m_hwndDialog, kiMaskEdit), m_iSelection == 1);
  EnableWindow(GetDlgItem(m_hwndDialog, kiPrinterEdit), m_iSelection == 2);
  EnableWindow(m_hwndCombo, m_iSelection == 3);
  const bool kfPicked = SendMessageW(m_hwndCombo, CB_GETCURSEL, 0, 0) >= 0;
  EnableWindow(GetDlgItem(m_hwndDialog, kiDeleteButton), m_iSelection == 3 && kfPicked);
  UpdateOkButtonState();
}

void AdvancedSearchDialog::UpdateOkButtonState() {
  bool fEnabled = false;
  if (m_iSelection == 2) {
    fEnabled = IsAddress(TextOf(kiPrinterEdit));
  } else {
    m_sGateway = TextOf(kiGatewayEdit);
    m_sSubnetMask = TextOf(kiMaskEdit);
    fEnabled = !m_sGateway.IsEmpty() && !m_sSubnetMask.IsEmpty() && IsAddress(m_sGateway) && IsMask(m_sSubnetMask);
  }
  EnableWindow(GetDlgItem(m_hwndDialog, IDOK), fEnabled);
}

void AdvancedSearchDialog::InitDialog(HWND hwnd) {
  m_hwndDialog = hwnd;
  SetWindowTextW(hwnd, TextResourceLoader::LoadStringW(2312).GetLpcwstr());
  DialogConversion oConversion;
  oConversion.initDialogConversions(hwnd);
  RECT rcSize{0, 0, 207, 273};
  oConversion.dialogUnitsToPixels(rcSize);
  POINT ptOrigin{0, 0};
  if (m_hwndParent != nullptr) ClientToScreen(m_hwndParent, &ptOrigin);
  MoveWindow(hwnd, ptOrigin.x, ptOrigin.y, rcSize.right - rcSize.left, rcSize.bottom - rcSize.top, TRUE);
  UIServices& roServices = *m_pServices;
  roServices.getDialogConversion()->initDialogConversions(hwnd);
  RECT rcClient{};
  GetClientRect(hwnd, &rcClient);
  oConversion.pixelsToDialogUnits(rcClient);
  const int W = rcClient.right - rcClient.left, H = rcClient.bottom - rcClient.top, kiHalf = (W - 35) / 2;
  const auto Text = [&](int iId, POINT pt, SIZE size, UINT uText) {
    auto* p = new UITextControl(hwnd, iId, roServices, m_hFont, m_hSecondFont, pt, size, true, 0);
    m_vControls.emplace_back(p);
    SetDlgItemTextW(hwnd, iId, TextResourceLoader::LoadStringW(uText).GetLpcwstr());
  };
  const auto Radio = [&](int iId, POINT pt, SIZE size, const CXString& krcsText, DWORD dwStyle) {
    m_vControls.emplace_back(new UIRadioButtonControl(hwnd, iId, roServices, m_hFont, pt, size, false, 0, dwStyle));
    SetDlgItemTextW(hwnd, iId, krcsText.GetLpcwstr());
  };
  const auto Address = [&](int iId, POINT pt, SIZE size) {
    auto* p = new UIEditControl(hwnd, iId, roServices, m_hFont, pt, size, WS_BORDER, kdwAddressOptions, 15,
                                CXString(u"0123456789."), true);
    m_vControls.emplace_back(p);
    return p;
  };
  Text(500, POINT{5, 5}, SIZE{W - 15, 40}, 1372);
  Radio(kiGatewayRadio, POINT{5, 49}, SIZE{W - 15, 24}, TextResourceLoader::LoadStringW(3865),
        WS_GROUP | WS_TABSTOP | kdwMultilineTop);
  Text(502, POINT{20, 77}, SIZE{kiHalf, 8}, 2852);
  m_pGatewayEdit = Address(kiGatewayEdit, POINT{20, 86}, SIZE{kiHalf, 11});
  Text(503, POINT{kiHalf + 25, 77}, SIZE{kiHalf, 8}, 3383);
  m_pMaskEdit = Address(kiMaskEdit, POINT{kiHalf + 25, 86}, SIZE{kiHalf, 11});
  ParseSavedSearchCriteria(m_sInitialCriteria);
  Radio(kiPrinterRadio, POINT{5, 100}, SIZE{W - 15, 32}, m_sAddressOptionText, kdwMultilineTop);
  Text(507, POINT{20, 136}, SIZE{W - 30, 8}, 2191);
  m_pPrinterEdit = Address(kiPrinterEdit, POINT{20, 145}, SIZE{W - 30, 11});
  Radio(kiSavedRadio, POINT{5, 171}, SIZE{W - 15, 16}, TextResourceLoader::LoadStringW(4323), kdwMultilineTop);
  RECT rcCombo{20, 188, 20 + W - 48, 188 + 144};
  roServices.getDialogConversion()->dialogUnitsToPixels(rcCombo);
  m_hwndCombo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                rcCombo.left, rcCombo.top, rcCombo.right - rcCombo.left, rcCombo.bottom - rcCombo.top,
                                hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kiSavedCombo)), nullptr, nullptr);
  m_pDeleteButton = new UIBitmapButtonControl(hwnd, kiDeleteButton, roServices, m_hFont, 215, 214, POINT{W - 27, 188},
                                              SIZE{15, 14}, true);
  m_vControls.emplace_back(m_pDeleteButton);
  EnableWindow(GetDlgItem(hwnd, kiDeleteButton), FALSE);
  m_vControls.emplace_back(new UIButtonControl(hwnd, IDOK, roServices, m_hFont, POINT{W - 133, H - 20}, SIZE{60, 13},
                                               false, true));
  SetDlgItemTextW(hwnd, IDOK, TextResourceLoader::LoadStringW(4243).GetLpcwstr());
  m_vControls.emplace_back(new UIButtonControl(hwnd, IDCANCEL, roServices, m_hFont, POINT{W - 70, H - 20},
                                               SIZE{60, 13}, false, false));
  SetDlgItemTextW(hwnd, IDCANCEL, TextResourceLoader::LoadStringW(2433).GetLpcwstr());
  SendMessageW(m_hwndCombo, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), 0);
  ReadSavedSearchCriteria();
  for (const CXString& krcs : m_vSavedSearches)
    SendMessageW(m_hwndCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(krcs.GetLpcwstr()));
  if (m_vSavedSearches.empty()) {
    EnableWindow(GetDlgItem(hwnd, kiSavedRadio), FALSE);
    EnableWindow(m_hwndCombo, FALSE);
  }
  m_apoToolTips = std::make_unique<UIToolTips>(m_hwndParent);
  m_apoToolTips->AddToolAndTipMessage(GetDlgItem(hwnd, kiDeleteButton), TextResourceLoader::GetInstance(), 3435);
  m_iSelection = 1;
  ProcessRadioSelection();
}

void AdvancedSearchDialog::OnOk() {
  bool fAddressValid = true, fMaskValid = true;
  if (m_iSelection == 2) {
    const CXString csPrinter = TextOf(kiPrinterEdit);
    HCURSOR hcurOld = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    PrintingDevice oDevice;
    if (oDevice.GetIdentification(csPrinter.GetLpcwstr(), true, true, true, m_sCommunityName.GetLpcwstr())) {
      CXString csMask(oDevice.GetSubnetMask().c_str());
      if (csMask.IsBlank()) csMask = u"255.255.255.0";
      m_sGateway = csPrinter;
      m_sSubnetMask = csMask;
      fAddressValid = IsAddress(m_sGateway);
      fMaskValid = IsMask(m_sSubnetMask);
    } else {
      fAddressValid = fMaskValid = false;
    }
    SetCursor(hcurOld);
    if (!fAddressValid || !fMaskValid) {
      m_sGateway = csPrinter;
      SearchMessage(m_hwndDialog, 2330, 1940, MB_OK | MB_ICONEXCLAMATION, &csPrinter);
      SetFocus(GetDlgItem(m_hwndDialog, kiPrinterEdit));
    }
  } else {
    m_sGateway = TextOf(kiGatewayEdit);
    fAddressValid = IsAddress(m_sGateway);
    if (!fAddressValid) SearchMessage(m_hwndDialog, 1891, 1038, MB_OK | MB_ICONEXCLAMATION);
    m_sSubnetMask = TextOf(kiMaskEdit);
    fMaskValid = IsMask(m_sSubnetMask);
    if (!fMaskValid) SearchMessage(m_hwndDialog, 769, 301, MB_OK | MB_ICONEXCLAMATION);
  }
  if (!fAddressValid || !fMaskValid) return;
  if (m_bHasSubnetList && !m_bReadOnly)
    m_bAddSubnetToDiscovery = SearchMessage(m_hwndDialog, 4136, 480, MB_YESNO | MB_ICONQUESTION) == IDYES;
  WriteSavedSearchCriteria(true);
  EndDialog(m_hwndDialog, 1);
}

void AdvancedSearchDialog::OnDelete() {
  const LRESULT kiPicked = SendMessageW(m_hwndCombo, CB_GETCURSEL, 0, 0);
  if (kiPicked < 0) return;
  if (SearchMessage(m_hwndDialog, 1818, 512, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  WCHAR sz[512] = {};
  if (SendMessageW(m_hwndCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(kiPicked), 0) < 512)
    SendMessageW(m_hwndCombo, CB_GETLBTEXT, static_cast<WPARAM>(kiPicked), reinterpret_cast<LPARAM>(sz));
  const CXString csEntry(sz);
  for (auto it = m_vSavedSearches.begin(); it != m_vSavedSearches.end();)
    it = it->Compare(csEntry.GetLpcwstr()) == 0 ? m_vSavedSearches.erase(it) : std::next(it);
  SendMessageW(m_hwndCombo, CB_DELETESTRING, static_cast<WPARAM>(kiPicked), 0);
  m_bListModified = true;
  if (m_vSavedSearches.empty()) {
    EnableWindow(GetDlgItem(m_hwndDialog, kiSavedRadio), FALSE);
    EnableWindow(m_hwndCombo, FALSE);
    m_iSelection = 1;
    ProcessRadioSelection();
  }
  EnableWindow(GetDlgItem(m_hwndDialog, kiDeleteButton), FALSE);
}

void AdvancedSearchDialog::OnHelp() {
  if (m_sHelpPath.Find(u"http:") >= 0 && !NetworkInterfaces::CanUserAccessInternet()) {
    SearchMessage(nullptr, 1768, 1312, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The path's one "%s" is replaced as text, never used as a format.
  std::u16string kstr = m_sHelpPath.GetLpcwstr();
  const size_t kiSlot = kstr.find(u"%s");
  if (kiSlot != std::u16string::npos) kstr.replace(kiSlot, 2, u"db_adv_network");
  const CXString csTarget(kstr.c_str());
  const bool kfWeb = kstr.rfind(u"http://", 0) == 0 || kstr.rfind(u"https://", 0) == 0;
  DWORD dwAttributes = GetFileAttributesW(csTarget.GetLpcwstr());
  if (!kfWeb && dwAttributes == INVALID_FILE_ATTRIBUTES) return;
  ShellExecuteW(nullptr, u"open", csTarget.GetLpcwstr(), nullptr, nullptr, SW_SHOWNORMAL);
}

int AdvancedSearchDialog::AdvancedSearchHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      InitDialog(hwnd);
      return 0;
    case WM_DRAWITEM:
      if (wParam == static_cast<WPARAM>(kiDeleteButton) && m_pDeleteButton != nullptr) {
        _UIWindowsMessage oMessage;
        oMessage.hwnd = hwnd, oMessage.message = uMsg, oMessage.wParam = wParam, oMessage.lParam = lParam;
        m_pDeleteButton->handleMessage(oMessage);
        return 1;
      }
      return 0;
    case WM_CLOSE:
      if (m_bListModified) WriteSavedSearchCriteria(false);
      EndDialog(hwnd, 2);
      return 0;
    case kuWmHelp:
      OnHelp();
      return 0;
    case WM_COMMAND: {
      const int kiId = LOWORD(wParam), kiNotification = HIWORD(wParam);
      for (UIEditControl* p : {m_pGatewayEdit, m_pMaskEdit, m_pPrinterEdit}) {
        if (p != nullptr && p->getHwnd() == GetDlgItem(hwnd, kiId)) {
          _UIWindowsMessage oMessage;
          oMessage.hwnd = hwnd, oMessage.message = uMsg, oMessage.wParam = wParam, oMessage.lParam = lParam;
          p->handleMessage(oMessage);
        }
      }
      if (kiId == IDOK && kiNotification == 0) {
        OnOk();
      } else if (kiId == IDCANCEL && kiNotification == 0) {
        if (m_bListModified) WriteSavedSearchCriteria(false);
        EndDialog(hwnd, 2);
      } else if (kiId == kiDeleteButton && kiNotification == 0) {
        OnDelete();
      } else if ((kiId == kiGatewayRadio || kiId == kiPrinterRadio || kiId == kiSavedRadio) && kiNotification == 0) {
        m_iSelection = kiId == kiGatewayRadio ? 1 : kiId == kiPrinterRadio ? 2 : 3;
        ProcessRadioSelection();
      } else if (kiId == kiSavedCombo && kiNotification == CBN_SELCHANGE) {
        const LRESULT kiPicked = SendMessageW(m_hwndCombo, CB_GETCURSEL, 0, 0);
        if (kiPicked >= 0) {
          WCHAR sz[512] = {};
          if (SendMessageW(m_hwndCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(kiPicked), 0) < 512)
            SendMessageW(m_hwndCombo, CB_GETLBTEXT, static_cast<WPARAM>(kiPicked), reinterpret_cast<LPARAM>(sz));
          ParseSavedSearchCriteria(CXString(sz));
          UpdateOkButtonState();
          EnableWindow(GetDlgItem(hwnd, kiDeleteButton), TRUE);
        }
      } else if (kiNotification == EN_CHANGE) {
        UpdateOkButtonState();
      }
      return 0;
    }
    default:
      return 0;
  }
}
