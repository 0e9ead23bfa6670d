// The panel's cloud sign-in: the form the service describes, its Submit
// rule, the error dialog, the stored token and the cloud list.
#include <cmath>

#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceDisplayListManager.h"
#include "DeviceListElement.h"
#include "Gdi.h"
#include "OrdanException.h"
#include "OwnedCriticalResource.h"
#include "PlatformProcess.h"
#include "PrintingDevice.h"
#include "RegistryKey.h"
#include "TextResourceLoader.h"
#include "UIButtonControl.h"
#include "UIControl.h"
#include "UIEditControl.h"
#include "UIGroupBoxControl.h"
#include "UIHyperlinkTextControl.h"
#include "UIListBoxControl.h"
#include "UIMessageHandler.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "GdiFonts.h"
#include "UiCursors.h"
#include "UiDesktop.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "User.h"
#include "XCloudPrintAPI.h"

namespace {

HINSTANCE CloudModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&CloudModule)));
}

int CloudTemplate() { return TextResourceLoader::IsRightToLeftLanguage() ? 116 : 115; }

constexpr int kiFirstFormId = 550, kiErrorTextId = 600;
// The edit's mark of a field that must be filled (the form checks it).
constexpr DWORD kdwRequiredOption = 0x100;
constexpr int kiCloudButton = 0x81B, kiCloudList = 0x81D, kiCloudStatus = 0x81F;

// The wait cursor while the service is asked.
class WaitCursor {
 public:
  WaitCursor() : m_hOld(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(m_hOld); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_hOld;
};

bool IsBlank(const CXString& krcs) {
  for (const char16_t* p = krcs.GetLpcwstr(); p != nullptr && *p != 0; ++p)
    if (*p != u' ' && *p != u'\t') return false;
  return true;
}

}  // namespace

bool DeviceDiscoveryUIMolecule::IsCloudAuthenticated() const {
  return m_bCloudPrintingSupported && m_apoCloudPrintAPI != nullptr && m_apoCloudPrintAPI->IsAuthenticated();
}

CXString DeviceDiscoveryUIMolecule::GetCloudAuthorizedUser() const {
  return IsCloudAuthenticated() ? m_apoCloudPrintAPI->GetAssociatedEmailAddress() : CXString();
}

CXString DeviceDiscoveryUIMolecule::GetCloudExpiration() const {
  return IsCloudAuthenticated() ? m_apoCloudPrintAPI->GetExpirationTime() : CXString();
}

bool DeviceDiscoveryUIMolecule::DidAuthenticationChange() const {
  const bool kbAuthenticated = IsCloudAuthenticated();
  if (kbAuthenticated != m_bLastCloudSignedIn) return true;
  if (!m_bCloudPrintingSupported || !kbAuthenticated) return false;
  if (GetCloudAuthorizedUser().Compare(m_sCloudAccountEmail.GetLpcwstr()) != 0) return true;
  return GetCloudExpiration().Compare(m_sCloudExpiration.GetLpcwstr()) != 0;
}

void DeviceDiscoveryUIMolecule::RememberCloudState() {
  m_bLastCloudSignedIn = IsCloudAuthenticated();
  m_sCloudAccountEmail = GetCloudAuthorizedUser();
  m_sCloudExpiration = GetCloudExpiration();
}

void DeviceDiscoveryUIMolecule::UpdateCloudStaticTextAndButton() {
  const bool kb = IsCloudAuthenticated();
  SetDlgItemTextW(m_hWndParent, kiCloudButton, TextResourceLoader::LoadStringW(kb ? 2849 : 1590).GetLpcwstr());
  SetDlgItemTextW(m_hWndParent, kiCloudStatus, TextResourceLoader::LoadStringW(kb ? 2105 : 888).GetLpcwstr());
}

void DeviceDiscoveryUIMolecule::UpdateCloudPrinterList() {
  if (m_pCloudList == nullptr || m_apoElementStore == nullptr) return;
  ClearListBoxAndDeleteDataItems(m_pCloudList, m_vCloudRecords);
  PrintingDevice oDevice;
  oDevice.m_iDiscoveryType = PrintingDevice::DISCOVERY_CLOUD;
  oDevice.m_strDeviceName = TextResourceLoader::LoadStringW(1021).GetLpcwstr();
  oDevice.m_strCloudAccountEmail = GetCloudAuthorizedUser().GetLpcwstr();
  oDevice.m_strCloudExpiration = GetCloudExpiration().GetLpcwstr();
  oDevice.m_iMonochrome = 2;
  DeviceListElement* pElement = m_apoElementStore->FindElement(oDevice);
  if (pElement != nullptr) {
    pElement->UpdateFromDevice(oDevice, false);
  } else {
    pElement = new DeviceListElement(oDevice, m_hPrinter, m_sModelId, m_sCommunity, this, false, false, false, true,
                                     true);
    m_apoElementStore->AddElement(pElement);
  }
  HWND hwndList = m_pCloudList->getHwnd();
  if (IsCloudAuthenticated()) {
    m_vCloudDisplay = m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_CLOUD, m_oCloudViewData, nullptr);
    int iSelect = 0, iRow = 0;
    for (DeviceListElement* p : m_vCloudDisplay) {
      AddRow(m_pCloudList, m_vCloudRecords, p, true);
      if (p == pElement) iSelect = iRow;
      ++iRow;
    }
    SendMessageW(hwndList, LB_SETCURSEL, static_cast<WPARAM>(iSelect), 0);
    EnableWindow(hwndList, TRUE);
  } else {
    pElement->m_bMyPrinter = false;
    EnableWindow(hwndList, FALSE);
  }
  SendMessageW(m_hWndParent, kuCloudSelectionMessage,
               static_cast<WPARAM>(SendMessageW(hwndList, LB_GETCOUNT, 0, 0)), IsCloudAuthenticated() ? 1 : 0);
}

void DeviceDiscoveryUIMolecule::ReadPersistedCloudPrintingData() {
  if (!m_bCloudPrintingSupported || m_bReadOnly || m_apoCloudPrintAPI == nullptr) return;
  try {
    ByteBuffer buf;
    if (m_apoPreferencesKey != nullptr)
      buf = m_apoPreferencesKey->GetBytesValue(XCloudPrintAPI::GetPersistedDataName(), ByteBuffer());
    m_apoCloudPrintAPI->RestoreEncryptedUserTokenData(buf, true);
  } catch (const OrdanException&) {
    // Another user's or damaged bytes: the current sign-in stays.
  }
}

void DeviceDiscoveryUIMolecule::OnCloudPrintOk() {
  if (!m_bCloudPrintingSupported || m_bReadOnly || m_apoCloudPrintAPI == nullptr) return;
  try {
    const ByteBuffer kbuf =
        m_apoCloudPrintAPI->IsAuthenticated() ? m_apoCloudPrintAPI->GetEncryptedUserTokenData() : ByteBuffer();
    if (m_apoPreferencesKey != nullptr) m_apoPreferencesKey->SetBytesValue(XCloudPrintAPI::GetPersistedDataName(), kbuf);
  } catch (const OrdanException&) {
    // The sign-in holds for this session; it is asked for again next time.
  }
}

bool DeviceDiscoveryUIMolecule::CommunicateWithCloudServer(bool bResetPassword) {
  if (m_apoCloudPrintAPI == nullptr) return false;
  WaitCursor oWait;
  return bResetPassword ? m_apoCloudPrintAPI->ResetPassword(*m_apoCloudResponse)
                        : m_apoCloudPrintAPI->SendToServer(*m_apoCloudResponse);
}

void DeviceDiscoveryUIMolecule::LaunchCloudPrintDialog(HWND hwndParent) {
  const auto Refresh = [this](bool bLists) {
    RememberCloudState();
    UpdateCloudStaticTextAndButton();
    if (bLists) {
      ResetMyPrinterListContents();
      UpdateCloudPrinterList();
    }
    UpdateTheOkButton();
    m_bMyPrintersDirty = true;
  };
  if (DidAuthenticationChange()) Refresh(false);
  while (m_bCloudPrintingSupported && m_apoCloudPrintAPI != nullptr) {
    const INT_PTR kiResult = DialogBoxParamW(CloudModule(), MAKEINTRESOURCEW(CloudTemplate()), hwndParent,
                                             &DeviceDiscoveryUIMolecule::CloudPrintProcedure,
                                             reinterpret_cast<LPARAM>(this));
    ForgetCloudFormFields();
    if (kiResult != 1) {
      ReadPersistedCloudPrintingData();
      break;
    }
    if (m_apoCloudPrintAPI->IsAuthenticated()) break;
  }
  if (DidAuthenticationChange()) Refresh(true);
}

void DeviceDiscoveryUIMolecule::LaunchCloudPrintErrorDialog(HWND hwndParent) {
  DialogBoxParamW(CloudModule(), MAKEINTRESOURCEW(CloudTemplate()), hwndParent,
                  &DeviceDiscoveryUIMolecule::CloudPrintErrorProcedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR DeviceDiscoveryUIMolecule::CloudPrintProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  auto* pPanel = reinterpret_cast<DeviceDiscoveryUIMolecule*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pPanel != nullptr ? pPanel->CloudPrintHandler(hwnd, uMsg, wParam, lParam) : 0;
}

INT_PTR DeviceDiscoveryUIMolecule::CloudPrintErrorProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  auto* pPanel = reinterpret_cast<DeviceDiscoveryUIMolecule*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pPanel != nullptr ? pPanel->CloudPrintErrorHandler(hwnd, uMsg, wParam, lParam) : 0;
}

int DeviceDiscoveryUIMolecule::CloudTitleHeight(int iWidth) {
  return iWidth <= 250 ? 8 : 10 * ((iWidth + 249) / 250) - 2;
}

void DeviceDiscoveryUIMolecule::ForgetCloudFormFields() {
  m_mCloudFormFields.clear();
  m_vCloudFormControls.clear();
  m_pCloudLink = nullptr;
  m_iCloudLinkId = -1;
}

namespace {

// The width of a text in the font, in dialog units of the services'
// conversion (pixels without one).
int TextWidthInUnits(HDC hdc, HFONT hFont, UIServices* pServices, const CXString& krcs) {
  SIZE size{0, 0};
  const HGDIOBJ hOld = hFont != nullptr ? SelectObject(hdc, hFont) : nullptr;
  const std::u16string kstr(krcs.GetLpcwstr() != nullptr ? krcs.GetLpcwstr() : u"");
  GetTextExtentPoint32W(hdc, kstr.c_str(), static_cast<int>(kstr.size()), &size);
  if (hOld != nullptr) SelectObject(hdc, hOld);
  if (pServices != nullptr && pServices->getDialogConversion() != nullptr)
    size = pServices->getDialogConversion()->pixelsToDialogUnits(size);
  return size.cx;
}

void SizeKeepingPosition(HWND hwnd, int cx, int cy) {
  SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace

int DeviceDiscoveryUIMolecule::CloudPrintHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const _UIWindowsMessage oMessage =
      MakeUIWindowsMessage(_UIWindowsMessage::KIND_DIALOG, hwnd, uMsg, wParam, lParam);
  for (auto& rEntry : m_mCloudFormFields)
    if (rEntry.second.pEdit != nullptr && rEntry.second.pEdit->handleMessage(oMessage)) return 0;
  switch (uMsg) {
    case WM_INITDIALOG: {
      ForgetCloudFormFields();
      if (m_apoCloudResponse == nullptr) m_apoCloudResponse = std::make_unique<XCloudAPIResponse>();
      *m_apoCloudResponse = m_apoCloudPrintAPI->GetXCloudAPIResponse();
      UIServices oFallback;
      UIServices& rs = m_pServices != nullptr ? *m_pServices : oFallback;
      HDC hdc = GetDC(hwnd);
      int iNextId = kiFirstFormId, iLabelWidth = 64, iForm = 0;
      for (const UIParamGroup& krGroup : m_apoCloudResponse->m_vParamGroups) {
        // A further group stands below the previous group's box, not over it.
        const int kiGroupTop = iForm;
        const int kiTitle = CloudTitleHeight(TextWidthInUnits(hdc, m_hFont, m_pServices, krGroup.sTitle));
        auto apoTitle = std::make_unique<UITextControl>(hwnd, iNextId++, rs, m_hFont, m_hBoldFont, POINT{5, kiGroupTop + 4},
                                                        SIZE{250, kiTitle}, true, 0);
        SetWindowTextW(apoTitle->getHwnd(), krGroup.sTitle.GetLpcwstr());
        m_vCloudFormControls.push_back(std::move(apoTitle));
        int iRow = 0;
        for (const UIParam& krParam : krGroup.vParams) {
          if (!krParam.bVisible) continue;
          const int kiTop = kiGroupTop + kiTitle + 12 + 15 * iRow;
          iLabelWidth = std::max(iLabelWidth, TextWidthInUnits(hdc, m_hFont, m_pServices, krParam.sLabel));
          auto* pLabel = new UITextControl(hwnd, iNextId++, rs, m_hFont, m_hBoldFont, POINT{10, kiTop},
                                           SIZE{iLabelWidth, 8}, true, 0);
          m_vCloudFormControls.emplace_back(pLabel);
          SetWindowTextW(pLabel->getHwnd(), krParam.sLabel.GetLpcwstr());
          DWORD dwOptions = UIEditControl::OPT_SELECT_ALL_ON_FOCUS;
          if (krParam.bSecret) dwOptions |= UIEditControl::OPT_PASSWORD_AFTER_FIRST_CHANGE;
          if (krParam.bRequired) dwOptions |= kdwRequiredOption;
          auto* pEdit = new UIEditControl(hwnd, iNextId++, rs, m_hFont, POINT{iLabelWidth + 15, kiTop},
                                          SIZE{235 - iLabelWidth, 11}, ES_AUTOHSCROLL, dwOptions, 0x7FFFFFFE,
                                          CXString(), true);
          pEdit->setSecret(krParam.bSecret);
          m_vCloudFormControls.emplace_back(pEdit);
          const bool kbShowValue = !IsBlank(krParam.sValue) && !krParam.bSecret;
          const CXString kcsShown = kbShowValue ? krParam.sValue : krParam.sDefaultValue;
          SetWindowTextW(pEdit->getHwnd(), kcsShown.GetLpcwstr());
          const std::u16string kstrName(krParam.sName.GetLpcwstr() != nullptr ? krParam.sName.GetLpcwstr() : u"");
          if (m_mCloudFormFields.find(kstrName) == m_mCloudFormFields.end())
            m_mCloudFormFields[kstrName] =
                CloudFormField{pLabel, pEdit, krParam.sDefaultValue, krParam.bRequired, krParam.bSecret};
          ++iRow;
        }
        int iBox = 0;
        if (iRow > 0) {
          iBox = 15 * iRow + 10;
          m_vCloudFormControls.push_back(
              std::make_unique<UIGroupBoxControl>(hwnd, iNextId++, rs, m_hFont, POINT{5, kiGroupTop + kiTitle + 4}, SIZE{250, iBox}));
        }
        iForm = kiGroupTop + kiTitle + 4 + iBox + 4;
      }
      ReleaseDC(hwnd, hdc);
      if (!m_apoCloudResponse->m_sResetLink.IsEmpty()) {
        m_iCloudLinkId = iNextId++;
        m_pCloudLink = new UIHyperlinkTextControl(hwnd, m_iCloudLinkId, rs, m_hFont, m_hBoldFont, POINT{5, iForm + 4},
                                                  SIZE{250, 11}, 0);
        m_vCloudFormControls.emplace_back(m_pCloudLink);
        SetWindowTextW(m_pCloudLink->getHwnd(), m_apoCloudResponse->m_sResetLinkText.GetLpcwstr());
        iForm += 19;
      }
      SetDlgItemTextW(hwnd, IDOK, TextResourceLoader::LoadStringW(3292).GetLpcwstr());
      SetWindowPos(GetDlgItem(hwnd, IDOK), nullptr, 304, static_cast<int>(iForm * 1.65 + 0.5), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
      SetWindowTextW(hwnd, m_apoCloudResponse->m_sFormTitle.GetLpcwstr());
      SizeKeepingPosition(hwnd, 407, static_cast<int>((iForm + 43) * 1.65 + 0.5));
      return 1;
    }
    case WM_DRAWITEM:
      if (m_pCloudLink != nullptr && static_cast<int>(wParam) == m_iCloudLinkId) {
        m_pCloudLink->drawText(reinterpret_cast<const tagDRAWITEMSTRUCT*>(lParam));
        return 1;
      }
      return 0;
    case WM_COMMAND: {
      const int kiId = LOWORD(wParam), kiCode = HIWORD(wParam);
      if (m_pCloudLink != nullptr && kiId == m_iCloudLinkId) {
        HandleButtonClick(hwnd, m_iCloudLinkId);
        return 1;
      }
      if (kiCode != 0) return 0;
      if (kiId == IDOK) {
        // Every required field must be filled (a required secret changed
        // from its initial value); a form of optional fields submits.
        bool bComplete = true;
        for (auto& rEntry : m_mCloudFormFields) {
          const CloudFormField& kr = rEntry.second;
          const CXString kcsText = kr.pEdit->getText();
          if (kr.bRequired) {
            bool bFilled = !IsBlank(kcsText);
            if (kr.bSecret) bFilled = bFilled && kcsText.Compare(kr.sInitialValue.GetLpcwstr()) != 0;
            if (!bFilled) bComplete = false;
          }
        }
        if (!bComplete || m_mCloudFormFields.empty()) {
          Beep(1000, 200);
          return 1;
        }
        for (auto& rEntry : m_mCloudFormFields)
          m_apoCloudPrintAPI->UpdateCloudAPIResponse(*m_apoCloudResponse, CXString(rEntry.first.c_str()),
                                                     rEntry.second.pEdit->getText(), XCloudPrintAPI::FIELD_VALUE,
                                                     false);
        HandleButtonClick(hwnd, IDOK);
        return 1;
      }
      if (kiId == IDCANCEL) {
        ForgetCloudFormFields();
        EndDialog(hwnd, 2);
        return 1;
      }
      return 0;
    }
    case WM_CLOSE:
      ForgetCloudFormFields();
      EndDialog(hwnd, 2);
      return 1;
    default:
      return 0;
  }
}

void DeviceDiscoveryUIMolecule::HandleButtonClick(HWND hwndForm, int iId) {
  if (m_apoCloudPrintAPI == nullptr || m_apoCloudResponse == nullptr) return;
  const bool kbOk = CommunicateWithCloudServer(m_pCloudLink != nullptr && iId == m_iCloudLinkId);
  if (kbOk && m_bCloudPrintingSupported && m_apoCloudPrintAPI->IsAuthenticated()) {
    OnCloudPrintOk();
    ForgetCloudFormFields();
    EndDialog(hwndForm, 1);
    return;
  }
  *m_apoCloudResponse = m_apoCloudPrintAPI->GetXCloudAPIResponse();
  if (m_apoCloudResponse->HaveAlertMessage()) LaunchCloudPrintErrorDialog(hwndForm);
  if (!kbOk || !m_apoCloudPrintAPI->IsResponseValid())
    for (auto& rEntry : m_mCloudFormFields)
      m_apoCloudPrintAPI->UpdateCloudAPIResponse(*m_apoCloudResponse, CXString(rEntry.first.c_str()),
                                                 rEntry.second.sInitialValue, XCloudPrintAPI::FIELD_VALUE, false);
  ForgetCloudFormFields();
  EndDialog(hwndForm, 1);
}

int DeviceDiscoveryUIMolecule::CloudPrintErrorHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_INITDIALOG: {
      const CXString kcsMessage =
          m_apoCloudResponse != nullptr ? m_apoCloudResponse->GetMessage().GetFormattedAlertMessage() : CXString();
      HDC hdc = GetDC(hwnd);
      const int kiWidth = TextWidthInUnits(hdc, m_hFont, m_pServices, kcsMessage);
      ReleaseDC(hwnd, hdc);
      const int kiHeight = kiWidth <= 250 ? 11 : static_cast<int>(kiWidth / 250.0 * 11 + 0.4999) + 11;
      UIServices oFallback;
      UIServices& rs = m_pServices != nullptr ? *m_pServices : oFallback;
      auto* pText = new UITextControl(hwnd, kiErrorTextId, rs, m_hFont, m_hBoldFont, POINT{5, 4},
                                      SIZE{250, kiHeight}, true, 0);
      m_vCloudFormControls.emplace_back(pText);
      SetWindowTextW(pText->getHwnd(), kcsMessage.GetLpcwstr());
      SetDlgItemTextW(hwnd, IDOK, TextResourceLoader::LoadStringW(3705).GetLpcwstr());
      SetWindowPos(GetDlgItem(hwnd, IDOK), nullptr, 305, static_cast<int>((kiHeight + 24) * 1.65 + 0.5), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
      SetWindowTextW(hwnd, TextResourceLoader::LoadStringW(1021).GetLpcwstr());
      SizeKeepingPosition(hwnd, 413, static_cast<int>((kiHeight + 66) * 1.65 + 0.5));
      return 1;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return 0;
      if (LOWORD(wParam) == IDOK) EndDialog(hwnd, 1);
      else if (LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, 2);
      return 1;
    case WM_CLOSE:
      EndDialog(hwnd, 2);
      return 1;
    default:
      return 0;
  }
}
