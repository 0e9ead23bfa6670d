// The printer-selection panel's contexts, the rows of its four lists kept in
// step with the display lists, the host's OK button and the selection the
// host asks for.
#include <algorithm>

#include "DeviceDiscovery.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceDisplayListManager.h"
#include "DeviceListElement.h"
#include "MouseCursor.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "ProductData.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"
#include "UIEditControl.h"
#include "UIListBoxControl.h"
#include "UIOptionDataStruct.h"
#include "UITextControl.h"
#include "Gdi.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiProgress.h"
#include "UiWindows.h"
#include "WebControl.h"

namespace {

// Compares by value, so a printer can be recognised after its row or record has been replaced.
// Both address and name must agree: two devices behind one address with different names stay
// apart.
bool SamePrinter(const PrintingDevice& kro1, const PrintingDevice& kro2) {
  return kro1.m_strIPAddress == kro2.m_strIPAddress && kro1.m_strDeviceName == kro2.m_strDeviceName;
}

// Accepts null so that callers can pass controls that the panel does not have; Enable does the
// same.
void Show(UIControl* p, bool bShow) {
  if (p != nullptr) p->setShow(bShow);
}

void Enable(UIControl* p, bool bEnable) {
  if (p != nullptr) p->setEnable(bEnable);
}

}  // namespace

// Null has two meanings here: the context has no list, such as walk-up, or its list control was
// not created. Callers must check before using the result.
UIListBoxControl* DeviceDiscoveryUIMolecule::ListOfContext(int iContext) const {
  switch (iContext) {
    case CONTEXT_MY_PRINTERS: return m_pMyPrintersList;
    case CONTEXT_DISCOVERY: return m_pDiscoveryList;
    case CONTEXT_ADDRESS_SEARCH: return m_pAddressSearchList;
    case CONTEXT_CLOUD: return m_pCloudList;
    default: return nullptr;
  }
}

// Null means only that the context has no list. A missing control still gives a vector, so
// UpdateTheOkButton and GetSelectedElement use this method to recognise contexts without one.
const std::vector<DeviceListElement*>* DeviceDiscoveryUIMolecule::DisplayListOfContext(int iContext) const {
  switch (iContext) {
    case CONTEXT_MY_PRINTERS: return &m_vMyPrintersDisplay;
    case CONTEXT_DISCOVERY: return &m_vDiscoveryDisplay;
    case CONTEXT_ADDRESS_SEARCH: return &m_vAddressSearchDisplay;
    case CONTEXT_CLOUD: return &m_vCloudDisplay;
    default: return nullptr;
  }
}

std::vector<_UIOptionDataStruct*>* DeviceDiscoveryUIMolecule::RecordsOfList(UIListBoxControl* pList) {
  // Has to come first: a list that does not exist is a null member, so a null argument would
  // otherwise match the first of those.
  if (pList == nullptr) return nullptr;
  if (pList == m_pMyPrintersList) return &m_vMyPrintersRecords;
  if (pList == m_pDiscoveryList) return &m_vDiscoveryRecords;
  if (pList == m_pAddressSearchList) return &m_vAddressSearchRecords;
  if (pList == m_pCloudList) return &m_vCloudRecords;
  return nullptr;
}

void DeviceDiscoveryUIMolecule::SetContextButton(UIBitmapButtonControl* pButton, ULONG_PTR uBitmap, bool bPressed) {
  if (pButton == nullptr) return;
  pButton->setBitmaps(uBitmap, uBitmap);
  // BM_SETSTATE changes only the pushed look; the button sends no click, so this does not start
  // another context change.
  SendMessageW(pButton->getHwnd(), BM_SETSTATE, bPressed ? TRUE : FALSE, 0);
}

// A missing control and an empty box both give an empty string, so callers cannot tell them apart.
CXString DeviceDiscoveryUIMolecule::TextOfControl(int iId) const {
  HWND hwnd = GetDlgItem(m_hWndParent, iId);
  CXString cs;
  if (hwnd == nullptr) return cs;
  const int kiLength = GetWindowTextLengthW(hwnd);
  LPWSTR psz = cs.GetBuffer(kiLength + 1);
  const int kiRead = GetWindowTextW(hwnd, psz, kiLength + 1);
  // GetWindowTextLengthW may report more than is copied, so the count really read sets the final
  // length.
  cs.ReleaseBuffer(kiRead > 0 ? kiRead : 0);
  return cs;
}

// Adds one row and the record behind it. A negative iInsertAt appends, other values insert at that
// index. rvRecords owns the record, the list box only points to it, and after an insertion the
// order of the records need not be that of the rows.
void DeviceDiscoveryUIMolecule::AddRow(UIListBoxControl* pList, std::vector<_UIOptionDataStruct*>& rvRecords,
                                       DeviceListElement* pElement, bool bAvailable, int iInsertAt) {
  HWND hwnd = pList->getHwnd();
  const LRESULT klRow = iInsertAt < 0
                            ? SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""))
                            : SendMessageW(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(iInsertAt),
                                           reinterpret_cast<LPARAM>(u""));
  // LB_ERR and LB_ERRSPACE are both negative. Leaving before the record is created means no record
  // exists without a row.
  if (klRow < 0) return;
  auto* pRecord = new _UIOptionDataStruct{0, bAvailable, false, pElement};
  rvRecords.push_back(pRecord);
  SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(klRow), reinterpret_cast<LPARAM>(pRecord));
}

// The box is emptied before the records are freed, so no row is left pointing to a deleted record.
// The context's display list is not touched; callers renew it themselves.
void DeviceDiscoveryUIMolecule::ClearListBoxAndDeleteDataItems(UIListBoxControl* pList,
                                                               std::vector<_UIOptionDataStruct*>& rvRecords) {
  // If the window is already destroyed, the records are still freed.
  if (pList != nullptr && pList->getHwnd() != nullptr && IsWindow(pList->getHwnd()))
    SendMessageW(pList->getHwnd(), LB_RESETCONTENT, 0, 0);
  for (_UIOptionDataStruct* p : rvRecords) delete p;
  rvRecords.clear();
}

// Shows the controls of one context and hides those of the others. It may be called again for the
// context already shown, as UpdateLocationName does to refresh the heading.
void DeviceDiscoveryUIMolecule::UpdateUiContext(int iContext) {
  // Set first, because UpdateTheOkButton and other methods called from here look up the context in
  // this member.
  m_iCurrentContext = iContext;
  // Stays empty except for My Printers and discovery, and an empty title hides the heading at the
  // end.
  CXString csTitle;
  // Discovery.
  if (m_pDiscoveryList != nullptr) {
    const bool kb = iContext == CONTEXT_DISCOVERY;
    Show(m_pDiscoveryList, kb);
    Show(m_pExtendSearchButton, kb);
    Show(m_pAdvancedSearchButton, kb);
    if (m_bDiscoveryRunning) {
      // The indicator calls also move the heading, so they are made only while a discovery is
      // running.
      if (kb) ShowDiscoveryIndicator();
      else HideDiscoveryIndicator();
    }
    SetContextButton(m_pDiscoveryButton, kb ? 308 : 311, kb);
    if (kb) {
      csTitle = TextResourceLoader::LoadStringW(1246);
      // Showing the list does not change its selection, so the box reports nothing by itself. The
      // parent is sent the current row, or -1 if none is selected.
      SendMessageW(m_hWndParent, kuDiscoverySelectionMessage,
                   static_cast<WPARAM>(SendMessageW(m_pDiscoveryList->getHwnd(), LB_GETCURSEL, 0, 0)), 1);
    }
  }
  // My Printers.
  if (iContext == CONTEXT_MY_PRINTERS) {
    if (m_pMyPrintersList != nullptr) {
      Show(m_pMyPrintersList, true);
      for (UIBitmapButtonControl* p : {m_pEditButton, m_pDeleteButton, m_pDeleteAllButton}) {
        Show(p, true);
        // A read-only panel still shows the three buttons, but they cannot be used.
        if (m_bReadOnly) Enable(p, false);
      }
      SetContextButton(m_pMyPrintersButton, 307, true);
    }
    csTitle = TextResourceLoader::LoadStringW(4167);
  } else {
    Show(m_pMyPrintersList, false);
    for (UIBitmapButtonControl* p : {m_pEditButton, m_pDeleteButton, m_pDeleteAllButton}) Show(p, false);
    SetContextButton(m_pMyPrintersButton, 310, false);
  }
  // The heading, address box and view button of the two lists.
  const bool kbHeading = iContext == CONTEXT_MY_PRINTERS || iContext == CONTEXT_DISCOVERY;
  Show(m_pHeading, kbHeading);
  Show(m_pAddressBox, kbHeading);
  Show(m_pViewButton, kbHeading);
  // Address search.
  if (iContext == CONTEXT_ADDRESS_SEARCH) {
    // The element type is spelled out because the controls are pointers to different classes, from
    // which a plain braced list could not deduce a common one.
    for (UIControl* p : std::initializer_list<UIControl*>{m_pAddressSearchList, m_pSearchBox, m_pSearchButton,
                                                          m_pAddressSearchCaption})
      Show(p, true);
    if (m_pSearchBox != nullptr) {
      // Selects the whole text, so typing replaces the last search. Being posted, it is handled
      // after the focus change below.
      PostMessageW(m_pSearchBox->getHwnd(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
      SetFocus(m_pSearchBox->getHwnd());
    }
    SetContextButton(m_pAddressSearchButton, 309, true);
    if (m_pAddressSearchList != nullptr)
      SendMessageW(m_hWndParent, kuAddressSelectionMessage,
                   static_cast<WPARAM>(SendMessageW(m_pAddressSearchList->getHwnd(), LB_GETCURSEL, 0, 0)), 1);
  } else {
    for (UIControl* p : std::initializer_list<UIControl*>{m_pAddressSearchList, m_pSearchBox, m_pSearchButton,
                                                          m_pAddressSearchCaption})
      Show(p, false);
    SetContextButton(m_pAddressSearchButton, 312, false);
  }
  // Cloud.
  if (iContext == CONTEXT_CLOUD && m_bCloudPrintingSupported) {
    // The sign-in state is checked each time the cloud context is shown. A change renews the My
    // Printers list as well as the cloud list.
    if (DidAuthenticationChange()) {
      RememberCloudState();
      UpdateCloudStaticTextAndButton();
      ResetMyPrinterListContents();
      UpdateCloudPrinterList();
      UpdateTheOkButton();
      m_bMyPrintersDirty = true;
    }
    Show(m_pCloudList, true);
    Show(m_pCloudCaption, true);
    Enable(m_pCloudSignInButton, !m_bReadOnly);
    Show(m_pCloudSignInButton, !m_bReadOnly);
    Show(m_pCloudStatusBox, true);
    SetContextButton(m_pCloudButton, 315, true);
  } else {
    // A cloud context without cloud support also ends up here, so its controls stay hidden.
    for (UIControl* p :
         std::initializer_list<UIControl*>{m_pCloudList, m_pCloudCaption, m_pCloudStatusBox, m_pCloudSignInButton})
      Show(p, false);
    SetContextButton(m_pCloudButton, 316, false);
  }
  // Walk-up.
  if (iContext == CONTEXT_WALKUP) {
    Show(m_pWalkupCaption, true);
    Show(m_pWalkupHint, true);
    if (m_hwndWalkupIndicator != nullptr) ShowWindow(m_hwndWalkupIndicator, SW_SHOW);
    // The browser lives only as long as the walk-up context. The null test keeps a repeated call
    // for the same context from creating a second one or starting to listen again.
    if (m_pWebControl == nullptr) {
      m_pWebControl = new WebControl();
      m_pWebControl->StartBrowser(m_hWndParent, &m_rcBrowser);
      m_pWebControl->Navigate2Site(m_sWebPageUrl, false);
      if (m_pDeviceDiscovery != nullptr) m_pDeviceDiscovery->StartListeningForWalkup();
    }
    SetContextButton(m_pWalkupButton, 313, true);
  } else {
    Show(m_pWalkupCaption, false);
    Show(m_pWalkupHint, false);
    if (m_hwndWalkupIndicator != nullptr) ShowWindow(m_hwndWalkupIndicator, SW_HIDE);
    SetContextButton(m_pWalkupButton, 314, false);
    // Undoes the set-up when the user leaves. The pointer is reset so that the next visit creates
    // a new browser and the next context change does not release this one twice.
    if (m_pWebControl != nullptr) {
      if (m_pDeviceDiscovery != nullptr) m_pDeviceDiscovery->StopListeningForWalkup();
      m_pWebControl->Release();
      delete m_pWebControl;
      m_pWebControl = nullptr;
    }
  }
  // Runs after the context's lists have been brought up to date, since it reads their contents and
  // selection.
  UpdateTheOkButton();
  if (m_pHeading != nullptr) {
    if (csTitle.IsEmpty()) {
      m_pHeading->setShow(false);
    } else {
      // The location name follows the title in brackets, as in "Title (Location)".
      if (m_bMyPrintersOffered) csTitle += CXString(u" (") + m_sLocationName + CXString(u")");
      SetDlgItemTextW(m_hWndParent, 2054, csTitle.GetLpcwstr());
      m_pHeading->setShow(true);
    }
  }
}

// Decides from the current context's display list, then its selection, then the selected row's
// record. Call it after each change to any of these. A context without a list, such as walk-up,
// leaves the button as it is.
void DeviceDiscoveryUIMolecule::UpdateTheOkButton() {
  UIListBoxControl* pList = ListOfContext(m_iCurrentContext);
  const std::vector<DeviceListElement*>* kpDisplay = DisplayListOfContext(m_iCurrentContext);
  if (kpDisplay == nullptr) return;
  HWND hwndOk = GetDlgItem(m_hWndParent, IDOK);
  // An empty list still allows OK outside the cloud context if the address box holds text, because
  // GetSelectedElement can find or identify a printer from it.
  if (kpDisplay->empty()) {
    if (m_iCurrentContext == CONTEXT_CLOUD) EnableWindow(hwndOk, FALSE);
    else EnableWindow(hwndOk, m_pAddressBox != nullptr && !TextOfControl(2056).IsEmpty());
    return;
  }
  if (pList == nullptr) return;
  const LRESULT klSelection = SendDlgItemMessageW(m_hWndParent, pList->getId(), LB_GETCURSEL, 0, 0);
  // Once the list has rows, one must be selected; typed text alone no longer enables the button.
  if (klSelection < 0) {
    EnableWindow(hwndOk, FALSE);
    return;
  }
  const LRESULT klData = SendMessageW(pList->getHwnd(), LB_GETITEMDATA, static_cast<WPARAM>(klSelection), 0);
  auto* pRecord = klData == LB_ERR ? nullptr : reinterpret_cast<_UIOptionDataStruct*>(klData);
  if (pRecord == nullptr) return;
  if (!pRecord->enabled) {
    EnableWindow(hwndOk, FALSE);
    return;
  }
  // In the cloud context a selected row is not enough; the user must also be signed in.
  if (m_iCurrentContext == CONTEXT_CLOUD) EnableWindow(hwndOk, m_bCloudPrintingSupported && IsCloudSignedIn());
  else EnableWindow(hwndOk, TRUE);
}

// The OK button goes with the others, since the callers use this when the My Printers list has run
// empty.
void DeviceDiscoveryUIMolecule::DisableEditAndDeleteButtons() {
  for (UIBitmapButtonControl* p : {m_pEditButton, m_pDeleteButton, m_pDeleteAllButton}) Enable(p, false);
  EnableWindow(GetDlgItem(m_hWndParent, IDOK), FALSE);
}

// Only adds rows, so the caller has to empty the box and its records first or printers would
// appear twice. With bSelectCurrent the host's current device is looked for and selected.
void DeviceDiscoveryUIMolecule::AddPrintersToMyPrintersList(bool bSelectCurrent) {
  if (m_pMyPrintersList == nullptr) return;
  const PrintingDevice* kpCurrent = bSelectCurrent ? m_pCurrentDevice : nullptr;
  HWND hwnd = m_pMyPrintersList->getHwnd();
  // -1 stands for no row yet. A box that was just emptied also answers -1, and the default
  // selection is then used at the end.
  int iSelect = kpCurrent != nullptr ? -1 : static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
  m_vMyPrintersDisplay =
      m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_MY_PRINTERS, m_oMyPrintersViewData, kpCurrent);
  int iRow = 0;
  for (DeviceListElement* p : m_vMyPrintersDisplay) {
    AddRow(m_pMyPrintersList, m_vMyPrintersRecords, p, false);
    if (kpCurrent != nullptr && SamePrinter(p->GetDeviceCopy(), *kpCurrent)) iSelect = iRow;
    ++iRow;
  }
  SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(iSelect != -1 ? iSelect : m_iDefaultSelection), 0);
}

void DeviceDiscoveryUIMolecule::ResetMyPrinterListContents() {
  if (m_pMyPrintersList == nullptr) return;
  ClearListBoxAndDeleteDataItems(m_pMyPrintersList, m_vMyPrintersRecords);
  AddPrintersToMyPrintersList(false);
}

// Rebuilds the rows while keeping the same printer selected, even if a new order or filter moves
// it. If row 2 was selected and its printer now stands in row 5, row 5 is selected.
void DeviceDiscoveryUIMolecule::ResetDiscoveryListContents() {
  if (m_pDiscoveryList == nullptr) return;
  HWND hwnd = m_pDiscoveryList->getHwnd();
  bool bHadSelection = false;
  PrintingDevice oSelected;
  const LRESULT klSelection = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
  if (klSelection >= 0) {
    const LRESULT klData = SendMessageW(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(klSelection), 0);
    auto* pRecord = klData == LB_ERR ? nullptr : reinterpret_cast<_UIOptionDataStruct*>(klData);
    if (pRecord != nullptr && pRecord->data != nullptr) {
      // Copied by value because the record is freed when the list is cleared below.
      oSelected = static_cast<DeviceListElement*>(pRecord->data)->GetDeviceCopy();
      bHadSelection = true;
    }
  }
  ClearListBoxAndDeleteDataItems(m_pDiscoveryList, m_vDiscoveryRecords);
  m_vDiscoveryDisplay = m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_DISCOVERY, m_oDiscoveryViewData, nullptr);
  int iSelect = -1, iRow = 0;
  for (DeviceListElement* p : m_vDiscoveryDisplay) {
    AddRow(m_pDiscoveryList, m_vDiscoveryRecords, p, true);
    // The first match wins; later rows with the same address and name do not move the selection.
    if (bHadSelection && iSelect == -1 && SamePrinter(p->GetDeviceCopy(), oSelected)) iSelect = iRow;
    ++iRow;
  }
  // Reached with -1 if nothing was selected or the printer is no longer shown; the default row
  // then takes its place.
  SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(iSelect != -1 ? iSelect : m_iDefaultSelection), 0);
  SendMessageW(m_hWndParent, kuDiscoverySelectionMessage, static_cast<WPARAM>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)),
               1);
  UpdateTheOkButton();
}

// Adds a single found printer without rebuilding the list, so the other rows and the user's
// selection stay. The lock is the one GetSelectedElement takes, so the two do not run at the same
// time on different threads.
void DeviceDiscoveryUIMolecule::AddPrinterToDiscoveryList(DeviceListElement* pElement) {
  OwnedCriticalResource oLock(m_oCallbackLock);
  if (m_pDiscoveryList == nullptr || pElement == nullptr) return;
  HWND hwnd = m_pDiscoveryList->getHwnd();
  // Must be read before the row is added: only a list that had no selection gets the default one
  // afterwards.
  const bool kbHadSelection = SendMessageW(hwnd, LB_GETCURSEL, 0, 0) >= 0;
  // The whole display list is worked out again because it gives the element's place in the current
  // order. An element missing from it is hidden by the view settings and gets no row.
  m_vDiscoveryDisplay = m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_DISCOVERY, m_oDiscoveryViewData, nullptr);
  const auto kit = std::find(m_vDiscoveryDisplay.begin(), m_vDiscoveryDisplay.end(), pElement);
  int iPosition = kit == m_vDiscoveryDisplay.end() ? -1 : static_cast<int>(kit - m_vDiscoveryDisplay.begin());
  if (m_bManualDiscoveryStarted &&
      pElement->GetDeviceCopy().m_strIPAddress == std::u16string(m_sLastManualDiscoveryAddress.GetLpcwstr())) {
    pElement->m_bMyPrinter = false;
    return;
  }
  if (iPosition != -1) {
    const int kiCount = static_cast<int>(SendMessageW(hwnd, LB_GETCOUNT, 0, 0));
    // The box can hold fewer rows than the display list, and an insertion past the end would fail.
    // Position 4 with 3 rows becomes 3, which appends.
    AddRow(m_pDiscoveryList, m_vDiscoveryRecords, pElement, true, std::min(iPosition, kiCount));
  }
  if (!kbHadSelection) {
    SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(m_iDefaultSelection), 0);
    SendMessageW(m_hWndParent, kuDiscoverySelectionMessage,
                 static_cast<WPARAM>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)), 1);
  }
}

// Works on the list of the current context, not only on discovery. It renews the display list and
// each element's product data, but adds or removes no rows; the parent is told of each element
// instead.
void DeviceDiscoveryUIMolecule::RefreshDiscoveryListContents() {
  std::vector<DeviceListElement*>* pDisplay = nullptr;
  const _ViewData* kpView = nullptr;
  switch (m_iCurrentContext) {
    case CONTEXT_MY_PRINTERS: pDisplay = &m_vMyPrintersDisplay; kpView = &m_oMyPrintersViewData; break;
    case CONTEXT_DISCOVERY: pDisplay = &m_vDiscoveryDisplay; kpView = &m_oDiscoveryViewData; break;
    case CONTEXT_ADDRESS_SEARCH: pDisplay = &m_vAddressSearchDisplay; kpView = &m_oAddressSearchViewData; break;
    case CONTEXT_CLOUD: pDisplay = &m_vCloudDisplay; kpView = &m_oCloudViewData; break;
    default: break;
  }
  if (pDisplay != nullptr && m_apoDisplayListManager) {
    *pDisplay = m_apoDisplayListManager->GetPrintersToDisplay(m_iCurrentContext, *kpView, nullptr);
    for (DeviceListElement* p : *pDisplay) {
      // Taken before the element's lock, which then covers only the product data and the message
      // below.
      const PrintingDevice koDevice = p->GetDeviceCopy();
      OwnedCriticalResource oLock(p->m_oLock);
      p->m_oProductData.UpdateCachedMapData(true);
      const HANDLE khPrinter = p->m_oProductData.GetAssociatedPrinterHandle();
      const bool kbByObject = !CXString(koDevice.m_strSysObjectId.c_str()).IsBlank();
      if (kbByObject)
        p->m_oProductData.Initialize(khPrinter, CXString(koDevice.m_strSysObjectId.c_str()),
                                     ProductData::MT_SYS_OBJECT_ID_ONLY, p->m_sModelId);
      else
        p->m_oProductData.Initialize(khPrinter, CXString(koDevice.m_strModelName.c_str()),
                                     ProductData::MT_MODEL_NAME_ONLY, p->m_sModelId);
      // Last resort when neither identifier nor name is validated: the product data is set up from
      // the element's own model id.
      if (!p->m_oProductData.IsValidated())
        p->m_oProductData.Initialize(khPrinter, CXString(), ProductData::MT_INI_MODEL_ID, p->m_sModelId);
      // Posted, so the handler does not run inside this call while the element is locked. The
      // message carries the bare pointer, so the element must still exist when it is handled.
      PostMessageW(m_hWndParent, kuElementChangedMessage, 0, reinterpret_cast<LPARAM>(p));
    }
  }
  UpdateTheOkButton();
}

// Moves the heading 18 dialog units to the right to make room for the indicator;
// HideDiscoveryIndicator moves it back. Without a heading neither method does anything.
void DeviceDiscoveryUIMolecule::ShowDiscoveryIndicator() {
  if (m_pHeading == nullptr) return;
  const POINT kpt = DialogPointToPixels(m_rcArea.left + 18, m_rcArea.top + 44);
  m_pHeading->setLocation(kpt, true);
  if (m_hwndDiscoveryIndicator != nullptr) ShowWindow(m_hwndDiscoveryIndicator, SW_SHOW);
}

void DeviceDiscoveryUIMolecule::HideDiscoveryIndicator() {
  if (m_pHeading == nullptr) return;
  const POINT kpt = DialogPointToPixels(m_rcArea.left, m_rcArea.top + 44);
  m_pHeading->setLocation(kpt, true);
  if (m_hwndDiscoveryIndicator != nullptr) ShowWindow(m_hwndDiscoveryIndicator, SW_HIDE);
}

void DeviceDiscoveryUIMolecule::HandleAdvancedSearchComplete() {
  // Equal counts mean that no element was added since AdvancedSearch saved the number: 12 before
  // and 12 now brings the message, 13 does not.
  if (m_apoElementStore && static_cast<int>(m_apoElementStore->GetCount()) == m_iSavedSearchCount)
    MessageBoxW(m_hWndParent, TextResourceLoader::LoadStringW(2823).GetLpcwstr(),
                TextResourceLoader::LoadStringW(3274).GetLpcwstr(), MB_ICONWARNING | m_uMessageBoxFlags);
}

bool DeviceDiscoveryUIMolecule::IsElementVisible(DeviceListElement* pElement, UIListBoxControl* pList) {
  if (pElement == nullptr || pList == nullptr) return false;
  HWND hwnd = pList->getHwnd();
  const int kiTop = static_cast<int>(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0));
  // At least 1, because the height is a divisor below and a failed query returns -1.
  const int kiRowHeight = std::max(1, static_cast<int>(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0)));
  RECT rc{0, 0, 0, 0};
  GetClientRect(hwnd, &rc);
  const int kiCount = static_cast<int>(SendMessageW(hwnd, LB_GETCOUNT, 0, 0));
  // The extra row covers one that is only partly visible at the bottom. With top row 5, a height
  // of 100 and rows of 20 the result is 11, cut to 7 if the list has 8 rows. An empty list gives
  // -1 and the loop does not run.
  const int kiLast = std::min(kiTop + 1 + static_cast<int>(rc.bottom - rc.top) / kiRowHeight, kiCount - 1);
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  for (int i = std::max(kiTop, 0); i <= kiLast; ++i) {
    const LRESULT kl = SendMessageW(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    auto* pRecord = kl == LB_ERR ? nullptr : reinterpret_cast<_UIOptionDataStruct*>(kl);
    if (pRecord != nullptr && pRecord->data != nullptr &&
        SamePrinter(static_cast<DeviceListElement*>(pRecord->data)->GetDeviceCopy(), koDevice))
      return true;
  }
  return false;
}

// Returns the selected row's element or, with no row selected, the printer behind the typed
// address. The second way can take a while and can add an element to the store, so this is more
// than a plain query. Null means that neither gave a printer.
DeviceListElement* DeviceDiscoveryUIMolecule::GetSelectedElement() {
  OwnedCriticalResource oLock(m_oCallbackLock);
  UIListBoxControl* pList = ListOfContext(m_iCurrentContext);
  // Walk-up has no list and must not get here; GetSelectedDevice and IsSelectedDeviceColor handle
  // it before calling.
  if (DisplayListOfContext(m_iCurrentContext) == nullptr) {
    X_ASSERT((0), u"unreachable code");
    return nullptr;
  }
  // Tells afterwards where the answer came from: false for a selected row, true for the typed
  // address, even if that leads to no printer.
  m_bUserEnteredDeviceIp = false;
  const LRESULT klSelection = pList != nullptr ? SendMessageW(pList->getHwnd(), LB_GETCURSEL, 0, 0) : LB_ERR;
  if (klSelection >= 0) {
    const LRESULT kl = SendMessageW(pList->getHwnd(), LB_GETITEMDATA, static_cast<WPARAM>(klSelection), 0);
    auto* pRecord = kl == LB_ERR ? nullptr : reinterpret_cast<_UIOptionDataStruct*>(kl);
    return pRecord != nullptr ? static_cast<DeviceListElement*>(pRecord->data) : nullptr;
  }
  m_bUserEnteredDeviceIp = true;
  const CXString kcsTyped = m_pAddressBox != nullptr ? TextOfControl(2056) : CXString();
  PrintingDevice oTyped;
  oTyped.m_strIPAddress = kcsTyped.GetLpcwstr();
  // A printer already known by the typed address is returned at once, without being identified
  // again.
  if (DeviceListElement* p = m_apoElementStore->FindElement(oTyped)) return p;
  MouseCursor oWait(IDC_WAIT, nullptr);
  PrintingDevice oDevice;
  if (kcsTyped.IsBlank() || !oDevice.GetIdentification(kcsTyped.GetLpcwstr(), true, false, true,
                                                       m_sCommunity.GetLpcwstr()))
    return nullptr;
  // The store's element is returned, since oDevice ends with this method.
  return m_apoElementStore->AddOrUpdateDevice(oDevice);
}

// The returned pointer belongs to the element or the panel, not to the caller, and can be null. In
// the cloud context it is null unless the user is signed in.
PrintingDevice* DeviceDiscoveryUIMolecule::GetSelectedDevice() {
  if (m_iCurrentContext == CONTEXT_WALKUP) return m_pWalkupDevice;
  if (m_iCurrentContext == CONTEXT_CLOUD) {
    if (!m_bCloudPrintingSupported || !IsCloudSignedIn()) return nullptr;
    DeviceListElement* p = GetSelectedElement();
    return p != nullptr ? p->m_pPrintingDevice : nullptr;
  }
  DeviceListElement* p = GetSelectedElement();
  if (p == nullptr) return nullptr;
  // Blocks until the element has finished gathering, so the caller does not see a half-filled
  // device. The cloud branch does not wait.
  p->WaitForGathering();
  return p->m_pPrintingDevice;
}

// False also covers walk-up and the case of no printer, so it does not prove that a device is
// monochrome.
bool DeviceDiscoveryUIMolecule::IsSelectedDeviceColor() {
  DeviceListElement* p = m_iCurrentContext == CONTEXT_WALKUP ? nullptr : GetSelectedElement();
  if (p == nullptr) return false;
  p->WaitForGathering();
  return p->GetDeviceCopy().m_iMonochrome == 0;
}

void DeviceDiscoveryUIMolecule::GetMyPrintersAsPrintingDevices(std::vector<PrintingDevice*>& rvDevices) {
  // Called before the store is walked, because it may itself add an element for a typed address.
  PrintingDevice* pSelected = GetSelectedDevice();
  if (!m_apoElementStore) return;
  const PrintingDevice koSelected = pSelected != nullptr ? *pSelected : PrintingDevice();
  for (DeviceListElement* p : m_apoElementStore->GetElements()) {
    if (!p->m_bMyPrinter) continue;
    // The selected printer goes to the front, the others keep the store's order: A, B, C with B
    // selected gives B, A, C. A selected printer without the My Printers mark is left out. The
    // vector is not emptied first, and the pointers still belong to their elements.
    if (pSelected != nullptr && SamePrinter(p->GetDeviceCopy(), koSelected))
      rvDevices.insert(rvDevices.begin(), p->m_pPrintingDevice);
    else
      rvDevices.push_back(p->m_pPrintingDevice);
  }
}

void DeviceDiscoveryUIMolecule::AddSelectedPrinterToMyPrinterList(PrintingDevice* pDevice) {
  if (pDevice == nullptr || !m_apoElementStore) return;
  // A device that is not in the store is ignored. Only the mark is set; the My Printers rows are
  // not rebuilt here.
  if (DeviceListElement* p = m_apoElementStore->FindElement(*pDevice)) p->m_bMyPrinter = true;
}

void DeviceDiscoveryUIMolecule::UpdateLocationName(const CXString& krcsName) {
  m_sLocationName = krcsName;
  // The name is part of the heading, so the whole context is applied again. This also repeats its
  // side effects, such as the selection message to the parent and, in the address search, moving
  // the focus to the search box.
  UpdateUiContext(m_iCurrentContext);
}
