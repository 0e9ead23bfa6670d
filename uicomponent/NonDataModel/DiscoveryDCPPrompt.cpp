// The printer-name dialog of a My Printers entry and the compatibility-pack
// prompt, with the per-model answers kept per user.
#include "DCPUpdateHandler.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceListElement.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "NetworkInterfaces.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "Printer.h"
#include "ProductData.h"
#include "TextResourceLoader.h"
#include "UIImageUtility.h"
#include "UIListBoxControl.h"
#include "UiDialogs.h"
#include "UiHelp.h"
#include "UiPaint.h"
#include "UiShell.h"
#include "UiWindows.h"
#include "User.h"

namespace {

const char16_t kszShowDialog[] = u"ShowDCPUpdateDialog";
const char16_t kszNeverCheck[] = u"NeverCheckForDCPUpdate";

}  // namespace

CXString DeviceDiscoveryUIMolecule::GetDCPPromptPath(const CXString& krcsModel) {
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(krcsModel, nullptr);
}

bool DeviceDiscoveryUIMolecule::ShowDCPPromptDialog(const CXString& krcsModel) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    return oUser.GetUserDataBooleanFromRegistry(GetDCPPromptPath(krcsModel), CXString(kszShowDialog), true, true);
  } catch (const OrdanException&) {
    return true;
  }
}

bool DeviceDiscoveryUIMolecule::NeverCheckForDCPUpdate(const CXString& krcsModel) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    return oUser.GetUserDataBooleanFromRegistry(GetDCPPromptPath(krcsModel), CXString(kszNeverCheck), false, true);
  } catch (const OrdanException&) {
    return false;
  }
}

void DeviceDiscoveryUIMolecule::SaveShowDCPPromptDialogSetting(const CXString& krcsModel, bool bValue) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataBooleanInRegistry(GetDCPPromptPath(krcsModel), CXString(kszShowDialog), false, bValue, true);
  } catch (const OrdanException&) {
    // The prompt comes again next time; nothing else depends on the answer.
  }
}

void DeviceDiscoveryUIMolecule::SaveNeverCheckForDCPUpdateSetting(const CXString& krcsModel, bool bValue) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataBooleanInRegistry(GetDCPPromptPath(krcsModel), CXString(kszNeverCheck), false, bValue, true);
  } catch (const OrdanException&) {
    // As above: an answer that cannot be kept is asked for again.
  }
}

namespace {

HINSTANCE PromptModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PromptModule)));
}

constexpr int kiNameEdit = 1023, kiNameLabel = 1024;
constexpr int kiPromptPicture = 12009, kiPromptText = 12006, kiPromptQuestion = 12007, kiCheckNow = 12015,
              kiNeverCheck = 12018, kiRemindLater = 12019;

// A text id's text with the one "%s" filled by the argument as text.
CXString Formatted(UINT uText, const CXString& krcsArgument) {
  CXString cs;
  cs.Format(TextResourceLoader::LoadStringW(uText).GetLpcwstr(), krcsArgument.GetLpcwstr());
  return cs;
}

// The help path's one "%s" replaced by the key as text (the path is never a
// format); only web addresses and existing files are opened.
void OpenHelp(const CXString& krcsHelpPath, const char16_t* pszKey) {
  std::u16string str(krcsHelpPath.GetLpcwstr());
  const size_t kn = str.find(u"%s");
  if (kn != std::u16string::npos) str.replace(kn, 2, pszKey);
  const bool kbWeb = str.rfind(u"http://", 0) == 0 || str.rfind(u"https://", 0) == 0;
  if (!kbWeb && GetFileAttributesW(str.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  ShellExecuteW(nullptr, u"open", str.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void DeviceDiscoveryUIMolecule::EditMyPrintersItem(HWND hwndOwner) {
  INT_PTR iResult = 0;
  bool bRan = false;
  if (m_iCurrentContext == CONTEXT_MY_PRINTERS && m_pMyPrintersList != nullptr &&
      SendMessageW(m_pMyPrintersList->getHwnd(), LB_GETCOUNT, 0, 0) > 0) {
    const int kiTemplate = TextResourceLoader::IsRightToLeftLanguage() ? 120 : 107;
    iResult = DialogBoxParamW(PromptModule(), MAKEINTRESOURCEW(kiTemplate), hwndOwner,
                              &DeviceDiscoveryUIMolecule::WalkupEditNameProcedure, reinterpret_cast<LPARAM>(this));
    bRan = true;
  }
  DeleteEditNameDlgControls();
  if (bRan && iResult == 1) {
    ResetMyPrinterListContents();
    m_bMyPrintersDirty = true;
  }
}

INT_PTR DeviceDiscoveryUIMolecule::WalkupEditNameProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  auto* pPanel = reinterpret_cast<DeviceDiscoveryUIMolecule*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pPanel != nullptr ? pPanel->WalkupEditNameHandler(hwnd, uMsg, wParam, lParam) : 0;
}

int DeviceDiscoveryUIMolecule::WalkupEditNameHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_INITDIALOG: {
      SendDlgItemMessageW(hwnd, kiNameEdit, EM_LIMITTEXT, 30, 0);
      SetDlgItemTextW(hwnd, IDOK, TextResourceLoader::LoadStringW(3705).GetLpcwstr());
      SetDlgItemTextW(hwnd, IDCANCEL, TextResourceLoader::LoadStringW(2433).GetLpcwstr());
      SetDlgItemTextW(hwnd, kiNameLabel, TextResourceLoader::LoadStringW(981).GetLpcwstr());
      SetWindowTextW(hwnd, TextResourceLoader::LoadStringW(2008).GetLpcwstr());
      if (PrintingDevice* p = GetSelectedDevice()) {
        SetDlgItemTextW(hwnd, kiNameEdit, p->m_strDisplayName.c_str());
        SetFocus(GetDlgItem(hwnd, kiNameEdit));
      }
      return 0;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != 0) return 0;
      if (LOWORD(wParam) == IDOK) {
        char16_t sz[31] = {};
        SendDlgItemMessageW(hwnd, kiNameEdit, WM_GETTEXT, 31, reinterpret_cast<LPARAM>(sz));
        if (PrintingDevice* p = GetSelectedDevice()) {
          // The element's own record: its lock keeps the painting threads'
          // copies whole.
          DeviceListElement* pElement = GetSelectedElement();
          if (pElement != nullptr) {
            OwnedCriticalResource oLock(pElement->m_oLock);
            p->m_strDisplayName = sz;
          } else {
            p->m_strDisplayName = sz;
          }
        }
        EndDialog(hwnd, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd, 2);
      }
      return 0;
    case WM_CLOSE:
      EndDialog(hwnd, 2);
      return 0;
    case WM_HELP:
      if (m_sHelpPath.Find(u"http:") >= 0 && !NetworkInterfaces::CanUserAccessInternet())
        MessageBoxW(nullptr, TextResourceLoader::LoadStringW(1768).GetLpcwstr(),
                    TextResourceLoader::LoadStringW(1312).GetLpcwstr(), MB_ICONWARNING);
      else
        OpenHelp(m_sHelpPath, u"db_edit_printer");
      return 1;
    default:
      return 0;
  }
}

void DeviceDiscoveryUIMolecule::PromptUserAboutDCPUpdate(HWND hwndOwner) {
  DeviceListElement* pElement = GetSelectedElement();
  if (pElement == nullptr) return;
  PrintingDevice* pDevice = GetSelectedDevice();
  ProductData oProduct(m_hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
  const bool kbLocal = m_hPrinter == nullptr || oProduct.IsPrinterLocalPrinter();
  if (pElement->m_bHaveModelData || !kbLocal) return;
  // The element's own gathering once more, here; a running one ends first.
  pElement->WaitForGatheringThread();
  DeviceListElement::GatherBidi(pElement);
  if (pElement->m_bHaveModelData) return;
  pElement->WaitForGathering();
  if (!pElement->m_bMakerDevice) return;
  // Without a printer there is no printer data to write and no printer a pack
  // could be installed for (the pack handler works on a printer's product
  // data): neither the prompt nor a check, as "Check Now" needs a printer too.
  if (!Printer::IsValidHandle(oProduct.GetAssociatedPrinterHandle())) return;
  const CXString kcsModel(pElement->GetDeviceCopy().m_strModelName.c_str());
  if (Printer().TestWritePermissionToPrinterDataFolder(oProduct.GetAssociatedPrinterHandle()) &&
      ShowDCPPromptDialog(kcsModel)) {
    DialogBoxParamW(PromptModule(), MAKEINTRESOURCEW(12005), hwndOwner, &DeviceDiscoveryUIMolecule::UpdateDCPProcedure,
                    reinterpret_cast<LPARAM>(this));
    return;
  }
  if (NeverCheckForDCPUpdate(kcsModel) || pDevice == nullptr) return;
  DCPUpdateHandler oHandler(CXString(pDevice->m_strSysObjectId.c_str()), oProduct, nullptr);
  if (oHandler.CheckForAndInstallDCPUpdates(true, hwndOwner)) {
    SetWasUpdatedWithDCP(true);
    MessageBoxW(hwndOwner, TextResourceLoader::LoadStringW(734).GetLpcwstr(),
                TextResourceLoader::LoadStringW(1177).GetLpcwstr(), MB_ICONINFORMATION | m_uMessageBoxFlags);
  }
}

INT_PTR DeviceDiscoveryUIMolecule::UpdateDCPProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  auto* pPanel = reinterpret_cast<DeviceDiscoveryUIMolecule*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pPanel != nullptr ? pPanel->UpdateDCPHandler(hwnd, uMsg, wParam, lParam) : 0;
}

int DeviceDiscoveryUIMolecule::UpdateDCPHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  PrintingDevice* pDevice = GetSelectedDevice();
  const CXString kcsModel(pDevice != nullptr ? pDevice->m_strModelName.c_str() : u"");
  switch (uMsg) {
    case WM_INITDIALOG:
      SetDlgItemTextW(hwnd, kiPromptText, Formatted(2775, kcsModel).GetLpcwstr());
      // An OK: text 2519 is the trays' and toners' "Paper present" level.
      SetDlgItemTextW(hwnd, IDOK, TextResourceLoader::LoadStringW(3705).GetLpcwstr());
      SetDlgItemTextW(hwnd, kiPromptQuestion, TextResourceLoader::LoadStringW(568).GetLpcwstr());
      SetDlgItemTextW(hwnd, kiCheckNow, TextResourceLoader::LoadStringW(2401).GetLpcwstr());
      SetDlgItemTextW(hwnd, kiRemindLater, TextResourceLoader::LoadStringW(186).GetLpcwstr());
      SetDlgItemTextW(hwnd, kiNeverCheck, Formatted(3227, kcsModel).GetLpcwstr());
      SendDlgItemMessageW(hwnd, kiCheckNow, BM_SETCHECK, BST_CHECKED, 0);
      return 0;
    case WM_DRAWITEM: {
      if (wParam != static_cast<WPARAM>(kiPromptPicture)) return 0;
      if (m_hPromptBitmap == nullptr) m_hPromptBitmap = LoadBitmapW(PromptModule(), MAKEINTRESOURCEW(349));
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (m_hPromptBitmap != nullptr && kp != nullptr)
        UIImageUtility().TransBlt(m_hPromptBitmap, kp->hDC, kp->rcItem.left, kp->rcItem.top, 48, 48);
      return 0;
    }
    case WM_COMMAND: {
      if (LOWORD(wParam) != IDOK || HIWORD(wParam) != 0) return 0;
      const auto Checked = [hwnd](int iId) { return SendDlgItemMessageW(hwnd, iId, BM_GETCHECK, 0, 0) == BST_CHECKED; };
      const bool kbCheckNow = Checked(kiCheckNow), kbNever = Checked(kiNeverCheck), kbLater = Checked(kiRemindLater);
      if (!kbLater) {
        if (kbCheckNow) {
          if (m_hPrinter != nullptr && pDevice != nullptr) {
            ProductData oProduct(m_hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
            DCPUpdateHandler oHandler(CXString(pDevice->m_strSysObjectId.c_str()), oProduct, nullptr);
            if (oHandler.CheckForAndInstallDCPUpdates(true, hwnd)) {
              SetWasUpdatedWithDCP(true);
              MessageBoxW(hwnd, TextResourceLoader::LoadStringW(734).GetLpcwstr(),
                          TextResourceLoader::LoadStringW(1177).GetLpcwstr(), MB_ICONINFORMATION | m_uMessageBoxFlags);
            }
            RefreshDiscoveryListContents();
          }
        } else if (kbNever && pDevice != nullptr) {
          SaveShowDCPPromptDialogSetting(kcsModel, false);
          SaveNeverCheckForDCPUpdateSetting(kcsModel, true);
        }
      }
      EndDialog(hwnd, 1);
      return 0;
    }
    case WM_CLOSE:
      EndDialog(hwnd, 2);
      return 0;
    default:
      return 0;
  }
}
