// The view settings of the printer-selection panel: their storage, the view
// menu and the comparisons of a typed address's printer with the models the
// host looks for.
#include <algorithm>

#include "AdvancedSearchDialog.h"
#include "CActivityIndicator.h"
#include "CIPAddress.h"
#include "DeviceDiscovery.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceDisplayListManager.h"
#include "DeviceListElement.h"
#include "DevlinkPeers.h"
#include "MouseCursor.h"
#include "PopupMenu.h"
#include "ProductData.h"
#include "SubnetList.h"
#include "UIListBoxControl.h"
#include "UIOptionDataStruct.h"
#include "RegistryKey.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace {

// The stored view preferences, in the order they are read and written.
const char16_t kszMPSort[] = u"MPSort";
const char16_t kszMPGroup[] = u"MPGroup";
const char16_t kszMPMore[] = u"MPMore";
const char16_t kszMPUnavailable[] = u"MPUnavailable";
const char16_t kszMPAuthCloud[] = u"MPAuthCloud";
const char16_t kszDiscoverySort[] = u"DiscoverySort";
const char16_t kszDiscoveryMore[] = u"DiscoveryMore";
const char16_t kszDiscoveryOrdanOnly[] = u"DiscoveryOrdanOnly";

// A stored number outside the orders reads as the default order, so a list
// is never left without one.
SortOrder ToSortOrder(LONG l) {
  // The test relies on SORT_DEFAULT being the lowest order and SORT_DEVICE_NAME the highest. An
  // order added beyond either end would be stored but read back as the default.
  // ApplyViewMenuChoice uses the same two bounds.
  return (l >= SORT_DEFAULT && l <= SORT_DEVICE_NAME) ? static_cast<SortOrder>(l) : SORT_DEFAULT;
}

// Reads the first nCount entries of both vectors without checking their sizes, so callers must
// first make sure that both hold at least that many. A count of zero answers true.
bool SameTokens(const std::vector<CXString>& krv1, const std::vector<CXString>& krv2, size_t nCount) {
  for (size_t i = 0; i < nCount; ++i) {
    if (krv1[i].Compare(krv2[i].GetLpcwstr()) != 0) return false;
  }
  return true;
}

// Splits the name at spaces and drops each token that equals the maker word, wherever it stands;
// the others keep their order. "Ordan X 200" and "X 200" both become the tokens X and 200.
std::vector<CXString> WithoutMakerWord(const CXString& krcs) {
  std::vector<CXString> v = krcs.Tokenize(u' ');
  v.erase(std::remove_if(v.begin(), v.end(), [](const CXString& krcsToken) { return krcsToken.Compare(u"Ordan") == 0; }),
          v.end());
  return v;
}

}  // namespace

// Has to run before the view settings are used. m_bAllowMakerOnlyChoice is set ahead of
// InitializeViewData because that method derives both lists' bMakerOnly from it.
void DeviceDiscoveryUIMolecule::OpenPreferences(RegistryKey& roBaseKey, bool bReadOnly, bool bAllowMakerOnlyChoice) {
  m_bReadOnly = bReadOnly;
  LONG lStatus = 0;
  // The access asked for follows the read-only flag. PersistViewData tests the same flag, so a key
  // opened for reading only is never written to.
  m_apoPreferencesKey = RegistryKey::CreateRegistryKey(roBaseKey, CXString(u"Preferences"),
                                                       bReadOnly ? KEY_READ : KEY_ALL_ACCESS, lStatus, false);
  m_bAllowMakerOnlyChoice = bAllowMakerOnlyChoice;
  InitializeViewData();
}

// Only the My Printers and discovery settings come from storage, and of those only the eight named
// values. The address-search and cloud views get fixed values here.
void DeviceDiscoveryUIMolecule::InitializeViewData() {
  // Without the key every setting takes its default.
  const auto Long = [this](const char16_t* pszName, LONG lDefault) {
    return m_apoPreferencesKey ? m_apoPreferencesKey->GetLongValue(CXString(pszName), lDefault) : lDefault;
  };
  _ViewData& rMP = m_oMyPrintersViewData;
  rMP.eSortOrder = ToSortOrder(Long(kszMPSort, SORT_DEFAULT));
  rMP.bGroup = Long(kszMPGroup, 0) != 0;
  rMP.bShowMore = Long(kszMPMore, 0) != 0;
  // Unlike grouping and the longer rows, this defaults to 1: with nothing stored, unavailable
  // printers are shown.
  rMP.bShowUnavailable = Long(kszMPUnavailable, 1) != 0;
  rMP.bAuthCloudOnly = Long(kszMPAuthCloud, 1) != 0;
  // Filters are not stored, so this list starts unfiltered whatever was typed in an earlier
  // session.
  rMP.sFilter.Empty();
  rMP.bMakerOnly = !m_bAllowMakerOnlyChoice;

  _ViewData& rD = m_oDiscoveryViewData;
  rD.eSortOrder = ToSortOrder(Long(kszDiscoverySort, SORT_DEFAULT));
  rD.bShowMore = Long(kszDiscoveryMore, 0) != 0;
  // The stored choice counts only when the host offers it. Otherwise the value is forced to true,
  // even if a 0 is stored, because the view menu then has no entry to change it.
  rD.bMakerOnly = m_bAllowMakerOnlyChoice ? Long(kszDiscoveryOrdanOnly, 1) != 0 : true;
  rD.bShowUnavailable = true;
  rD.bGroup = false;
  rD.bAuthCloudOnly = false;
  rD.sFilter.Empty();

  _ViewData& rA = m_oAddressSearchViewData;
  rA.eSortOrder = SORT_DEFAULT;
  rA.bShowMore = false;
  rA.bAuthCloudOnly = true;

  // The view menu never edits this data: CurrentMenuViewData hands out only the My Printers or the
  // discovery settings.
  _ViewData& rC = m_oCloudViewData;
  rC.eSortOrder = SORT_DEFAULT;
  rC.bShowUnavailable = true;
  rC.bGroup = false;
  rC.bShowMore = false;
  rC.bMakerOnly = false;
  rC.bAuthCloudOnly = true;
  rC.sFilter.Empty();
}

// Writes the same eight names that InitializeViewData reads, flags as 1 or 0 to match its test
// against zero. A setting added to one method has to be added to the other, or it will not survive
// a restart of the panel.
void DeviceDiscoveryUIMolecule::PersistViewData() {
  if (m_bReadOnly || !m_apoPreferencesKey) return;
  // The first write that throws skips the ones after it, while those already made stay. The stored
  // set can therefore mix new and old values, which reading copes with because each value is read
  // on its own.
  try {
    RegistryKey& r = *m_apoPreferencesKey;
    r.SetLongValue(CXString(kszMPSort), m_oMyPrintersViewData.eSortOrder);
    r.SetLongValue(CXString(kszMPGroup), m_oMyPrintersViewData.bGroup ? 1 : 0);
    r.SetLongValue(CXString(kszMPMore), m_oMyPrintersViewData.bShowMore ? 1 : 0);
    r.SetLongValue(CXString(kszMPUnavailable), m_oMyPrintersViewData.bShowUnavailable ? 1 : 0);
    r.SetLongValue(CXString(kszMPAuthCloud), m_oMyPrintersViewData.bAuthCloudOnly ? 1 : 0);
    r.SetLongValue(CXString(kszDiscoverySort), m_oDiscoveryViewData.eSortOrder);
    r.SetLongValue(CXString(kszDiscoveryMore), m_oDiscoveryViewData.bShowMore ? 1 : 0);
    r.SetLongValue(CXString(kszDiscoveryOrdanOnly), m_oDiscoveryViewData.bMakerOnly ? 1 : 0);
  } catch (...) {
    // The preferences are a convenience; the panel works on without them.
  }
}

// Each context other than My Printers is answered with the discovery settings. The const overload
// must pick the same way, or the check marks in the menu would describe other data than the
// commands change.
_ViewData& DeviceDiscoveryUIMolecule::CurrentMenuViewData() {
  return m_iCurrentContext == CONTEXT_MY_PRINTERS ? m_oMyPrintersViewData : m_oDiscoveryViewData;
}

const _ViewData& DeviceDiscoveryUIMolecule::CurrentMenuViewData() const {
  return m_iCurrentContext == CONTEXT_MY_PRINTERS ? m_oMyPrintersViewData : m_oDiscoveryViewData;
}

// The entries' command numbers are the contract with ApplyViewMenuChoice: a sort entry carries its
// SortOrder value, the others carry 2000 to 2005. The returned vector owns the entries and must be
// kept while the menu uses them.
std::vector<std::unique_ptr<PopupMenuData>> DeviceDiscoveryUIMolecule::BuildViewMenuEntries() const {
  const bool kbMyPrinters = m_iCurrentContext == CONTEXT_MY_PRINTERS;
  const _ViewData& krV = CurrentMenuViewData();
  std::vector<std::unique_ptr<PopupMenuData>> v;
  const auto Add = [&v](int iCommand, UINT uText, bool bChecked) {
    v.push_back(std::make_unique<PopupMenuData>(iCommand, TextResourceLoader::LoadStringW(uText), bChecked, true));
  };
  const auto Separator = [&v] { v.push_back(std::make_unique<PopupMenuData>(false)); };
  // The order doubles as the command number, so SortOrder values must stay clear of 2000 to 2005,
  // which ApplyViewMenuChoice tests first. The entry matching the current order gets the check
  // mark.
  const auto Sort = [&](SortOrder e, UINT uText) { Add(e, uText, krV.eSortOrder == e); };
  if (kbMyPrinters) {
    // Ordering by SORT_NAME is offered for My Printers only, and the default order has a different
    // text in each of the two lists.
    Sort(SORT_DEFAULT, 3896);
    Sort(SORT_NAME, 945);
  } else {
    Sort(SORT_DEFAULT, 2364);
  }
  Sort(SORT_DEVICE_NAME, 166);
  Sort(SORT_MODEL, 3326);
  Sort(SORT_DNS_NAME, 1101);
  Sort(SORT_IP_ADDRESS, 4278);
  Sort(SORT_LOCATION, 1079);
  Sort(SORT_STATUS, 1949);
  Separator();
  // 2005 and 2002 are the two sides of one flag, so exactly one of them is checked: with bShowMore
  // false it is 2005.
  Add(2005, 47, !krV.bShowMore);
  Add(2002, 2263, krV.bShowMore);
  if (kbMyPrinters) {
    Separator();
    // These two are independent switches. Each shows its own flag, and choosing it flips that
    // flag.
    Add(2000, 2914, krV.bShowUnavailable);
    Add(2001, 2051, krV.bGroup);
  } else if (m_bAllowMakerOnlyChoice) {
    Separator();
    // Another pair for a single flag, left out altogether when the host fixes the maker choice.
    Add(2003, 542, krV.bMakerOnly);
    Add(2004, 46, !krV.bMakerOnly);
  }
  return v;
}

// Shows the menu, applies the choice to the view settings and reports which list is now out of
// date. It rebuilds nothing itself; RunViewMenu passes the answer on to RebuildList.
DeviceDiscoveryUIMolecule::ListToRebuild DeviceDiscoveryUIMolecule::HandleViewMenu() {
  // Owns the entries for the whole call. The menu and kpChosen hold plain pointers into this
  // vector, so it must outlive both.
  const std::vector<std::unique_ptr<PopupMenuData>> kvEntries = BuildViewMenuEntries();
  std::vector<PopupMenuData*> vpEntries;
  for (const auto& krap : kvEntries) vpEntries.push_back(krap.get());
  PopupMenu oMenu(m_hWndParent, reinterpret_cast<HFONT>(SendMessageW(m_hWndParent, WM_GETFONT, 0, 0)));
  // Points at a local object, so it is valid only while the menu is up and is cleared again before
  // returning.
  m_pViewMenu = &oMenu;
  oMenu.initialize(vpEntries, 500);
  RECT rc{0, 0, 0, 0};
  // GetWindowRect gives screen coordinates, so the menu opens at the button's lower left corner.
  // Without the button the rectangle stays zero and the menu opens at the screen origin.
  if (HWND hwndButton = GetDlgItem(m_hWndParent, 2057)) GetWindowRect(hwndButton, &rc);
  const PopupMenuData* kpChosen = oMenu.displayMenu(POINT{rc.left, rc.bottom}, true);
  // A null result is taken as no choice, which changes no setting and asks for no rebuild.
  const ListToRebuild keRebuild = kpChosen != nullptr ? ApplyViewMenuChoice(kpChosen->getID()) : REBUILD_NONE;
  m_pViewMenu = nullptr;
  return keRebuild;
}

// Turns a command number from BuildViewMenuEntries into a change of the current settings and names
// the list to rebuild. The fixed numbers are handled first; what remains is tried as a sort order.
DeviceDiscoveryUIMolecule::ListToRebuild DeviceDiscoveryUIMolecule::ApplyViewMenuChoice(int iCommand) {
  const bool kbMyPrinters = m_iCurrentContext == CONTEXT_MY_PRINTERS;
  _ViewData& rV = CurrentMenuViewData();
  switch (iCommand) {
    case 2000:
      // 2000 and 2001 flip their flag, so the same entry turns the setting on and off again.
      rV.bShowUnavailable = !rV.bShowUnavailable;
      return REBUILD_MY_PRINTERS;
    case 2001:
      rV.bGroup = !rV.bGroup;
      return REBUILD_MY_PRINTERS;
    case 2002:
    case 2005:
      // Sets the flag instead of flipping it: 2002 gives true and 2005 false. Choosing the entry
      // that is already checked leaves the value alone but still asks for a rebuild.
      rV.bShowMore = iCommand == 2002;
      return kbMyPrinters ? REBUILD_MY_PRINTERS : REBUILD_DISCOVERY;
    case 2003:
    case 2004:
      // 2003 gives true and 2004 false. The menu offers these outside My Printers only, hence the
      // fixed answer.
      rV.bMakerOnly = iCommand == 2003;
      return REBUILD_DISCOVERY;
    default:
      break;
  }
  // Keeps the cast below within the known orders and drops a choice of the order already in use,
  // so the list is not rebuilt for nothing.
  if (iCommand < SORT_DEFAULT || iCommand > SORT_DEVICE_NAME || iCommand == rV.eSortOrder) return REBUILD_NONE;
  return ProcessSortRequest(static_cast<SortOrder>(iCommand));
}

// Stores the order without comparing it with the old one, so a direct call always asks for a
// rebuild. ApplyViewMenuChoice filters out the unchanged order beforehand.
DeviceDiscoveryUIMolecule::ListToRebuild DeviceDiscoveryUIMolecule::ProcessSortRequest(SortOrder eOrder) {
  if (m_iCurrentContext == CONTEXT_MY_PRINTERS) {
    m_oMyPrintersViewData.eSortOrder = eOrder;
    return REBUILD_MY_PRINTERS;
  }
  m_oDiscoveryViewData.eSortOrder = eOrder;
  return REBUILD_DISCOVERY;
}

// Names the printer by its display name, or by its device name when that is empty. A null element
// gives an empty question.
CXString DeviceDiscoveryUIMolecule::DeleteEntryQuestion(DeviceListElement* pElement) {
  if (pElement == nullptr) return CXString();
  // Both names are read from one copy, so they belong to the same state of the element.
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  const CXString kcsName((koDevice.m_strDisplayName.empty() ? koDevice.m_strDeviceName : koDevice.m_strDisplayName).c_str());
  CXString cs;
  cs.Format(TextResourceLoader::LoadStringW(84).GetLpcwstr(), kcsName.GetLpcwstr());
  // The question's buffer holds 260 characters with its terminator.
  return cs.GetLength() > 259 ? cs.Left(259) : cs;
}

// The caption reuses a text that can carry an ampersand as access-key marker. A message box title
// would show it as a character, so it is taken out.
CXString DeviceDiscoveryUIMolecule::DeleteEntryCaption() {
  CXString cs = TextResourceLoader::LoadStringW(3454);
  cs.Remove(u'&');
  return cs;
}

// The result is meant to be combined with other message box flags; 0 adds nothing to them.
UINT DeviceDiscoveryUIMolecule::MessageBoxFlags() {
  return TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0;
}

void DeviceDiscoveryUIMolecule::NotifyUserOfInvalidPort() {
  // The address search has its own box, 2066; in the other contexts the typed text stands in 2056.
  // If the box is missing the message still appears, with an empty argument.
  HWND hwndBox = GetDlgItem(m_hWndParent, m_iCurrentContext == CONTEXT_ADDRESS_SEARCH ? 2066 : 2056);
  CXString csTyped;
  if (hwndBox != nullptr) {
    const int kiLength = GetWindowTextLengthW(hwndBox);
    // One character more than the reported length leaves room for the terminator.
    LPWSTR psz = csTyped.GetBuffer(kiLength + 1);
    const int kiRead = GetWindowTextW(hwndBox, psz, kiLength + 1);
    // The reported length can be larger than the text really copied, so the string is cut to the
    // count GetWindowTextW returned. A failed read gives an empty string.
    csTyped.ReleaseBuffer(kiRead > 0 ? kiRead : 0);
  }
  // The typed text is an argument, never part of the format.
  CXString csText;
  csText.Format(TextResourceLoader::LoadStringW(2137).GetLpcwstr(), csTyped.GetLpcwstr());
  MessageBoxW(m_hWndParent, csText.GetLpcwstr(), TextResourceLoader::LoadStringW(4038).GetLpcwstr(),
              MB_ICONERROR | MessageBoxFlags());
  if (hwndBox != nullptr) SetFocus(hwndBox);
}

// The names match when the same tokens remain in the same order once the maker word is gone.
// "Ordan X 200" matches "X 200", but "X 200 Pro" does not, having three tokens against two. The
// size test also protects SameTokens from reading past the shorter vector.
bool DeviceDiscoveryUIMolecule::CompareModelName(const CXString& krcsWanted, const CXString& krcsDevice) {
  const std::vector<CXString> kvWanted = WithoutMakerWord(krcsWanted);
  const std::vector<CXString> kvDevice = WithoutMakerWord(krcsDevice);
  return kvWanted.size() == kvDevice.size() && SameTokens(kvWanted, kvDevice, kvWanted.size());
}

bool DeviceDiscoveryUIMolecule::CompareSysObjectID(const CXString& krcsWanted, const CXString& krcsDevice) {
  // A quick way out only; a hit can lie in the middle of a number or further along, so the token
  // comparison decides.
  if (krcsDevice.Find(krcsWanted.GetLpcwstr()) < 0) return false;
  const std::vector<CXString> kvWanted = krcsWanted.Tokenize(u'.');
  const std::vector<CXString> kvDevice = krcsDevice.Tokenize(u'.');
  // SameTokens reads as many tokens as the wanted identifier has, so a shorter device identifier
  // must be turned away here.
  if (kvDevice.size() < kvWanted.size()) return false;
  return SameTokens(kvWanted, kvDevice, kvWanted.size());
}

// The rebuild starts after HandleViewMenu has returned, when the menu is gone and m_pViewMenu is
// null again.
void DeviceDiscoveryUIMolecule::RunViewMenu() { RebuildList(HandleViewMenu()); }

void DeviceDiscoveryUIMolecule::RebuildList(ListToRebuild e) {
  if (e == REBUILD_MY_PRINTERS) ResetMyPrinterListContents();
  else if (e == REBUILD_DISCOVERY) ResetDiscoveryListContents();
}

// The My Printers and discovery lists share box 2056, so its text filters both. Both filters are
// set and both lists rebuilt, including the hidden one, so switching context shows the same
// filter.
void DeviceDiscoveryUIMolecule::HandleFilterChange() {
  const CXString kcsFilter = TextOfControl(2056);
  m_oMyPrintersViewData.sFilter = kcsFilter;
  m_oDiscoveryViewData.sFilter = kcsFilter;
  ResetMyPrinterListContents();
  ResetDiscoveryListContents();
}

namespace {

// The product knows the identified printer's model: by its system object
// when it reports one, else by its model name.
bool ProductKnowsModel(HANDLE hPrinter, const PrintingDevice& kroDevice) {
  ProductData oProduct;
  const CXString kcsObject(kroDevice.m_strSysObjectId.c_str());
  // The identifier alone decides when there is one: if the product does not validate it, the model
  // name is not tried afterwards.
  if (!kcsObject.IsBlank())
    oProduct.Initialize(hPrinter, kcsObject, ProductData::MT_SYS_OBJECT_ID_ONLY, CXString());
  else
    oProduct.Initialize(hPrinter, CXString(kroDevice.m_strModelName.c_str()), ProductData::MT_MODEL_NAME_ONLY,
                        CXString());
  return oProduct.IsValidated();
}

}  // namespace

// Identifies the typed printer, puts it in the element store, then refills the discovery list and
// selects it. Blank text, a printer that cannot be identified and a model the product does not
// know all end the call quietly, with store and list unchanged.
void DeviceDiscoveryUIMolecule::HandleManualDiscovery() {
  const CXString kcsTyped = TextOfControl(2056);
  MouseCursor oWait(IDC_WAIT, nullptr);
  PrintingDevice oDevice;
  if (kcsTyped.IsBlank() ||
      !oDevice.GetIdentification(kcsTyped.GetLpcwstr(), true, false, true, m_sCommunity.GetLpcwstr()))
    return;
  if (!ProductKnowsModel(m_hPrinter, oDevice)) return;
  m_bUserEnteredDeviceIp = true;
  oDevice.m_iDiscoveryType = 3;
  DeviceListElement* pElement = m_apoElementStore->AddOrUpdateDevice(oDevice);
  // The device is already stored at this point, so it is kept even when the panel has no discovery
  // list.
  if (m_pDiscoveryList == nullptr) return;
  ClearListBoxAndDeleteDataItems(m_pDiscoveryList, m_vDiscoveryRecords);
  m_vDiscoveryDisplay = m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_DISCOVERY, m_oDiscoveryViewData, nullptr);
  // Row 0 is the fallback when the view settings keep the new element out of the display list.
  int iSelect = 0, iRow = 0;
  for (DeviceListElement* p : m_vDiscoveryDisplay) {
    AddRow(m_pDiscoveryList, m_vDiscoveryRecords, p, true);
    m_sLastManualDiscoveryAddress = CXString(p->GetDeviceCopy().m_strIPAddress.c_str());
    if (p == pElement) iSelect = iRow;
    ++iRow;
  }
  HWND hwnd = m_pDiscoveryList->getHwnd();
  SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(iSelect), 0);
  // LB_SETCURSEL sends no selection notification, so the parent is told explicitly. The row is
  // read back from the box because an empty list refuses the selection and answers -1.
  SendMessageW(m_hWndParent, kuDiscoverySelectionMessage, static_cast<WPARAM>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)),
               1);
}

// Decides whether the typed printer is acceptable to the host, then stores, lists and selects it.
// A refused one ends in an error box or, if the host takes unidentified addresses, in a message to
// the parent.
void DeviceDiscoveryUIMolecule::HandleManualSearch() {
  const CXString kcsTyped = TextOfControl(2066);
  // Held by pointer so the wait cursor can be ended before a message box opens, not just at the
  // end of the method.
  auto apoWait = std::make_unique<MouseCursor>(IDC_WAIT, nullptr);
  PrintingDevice oDevice;
  const bool kbIdentified =
      !kcsTyped.IsBlank() &&
      oDevice.GetIdentification(kcsTyped.GetLpcwstr(), true, false, true, m_sCommunity.GetLpcwstr());
  bool bAccepted = false;
  if (kbIdentified) {
    // This setting skips both the product check and the list of wanted models, but the printer
    // must still have been identified.
    if (m_bAcceptAnyModel) {
      bAccepted = true;
    } else if (ProductKnowsModel(m_hPrinter, oDevice)) {
      // An empty list of wanted models sets no limit: each model the product knows is accepted.
      if (m_vModelsToDiscover.empty()) {
        bAccepted = true;
      } else if (!CXString(oDevice.m_strSysObjectId.c_str()).IsBlank()) {
        // A printer that reports an object identifier is judged by it alone. The model name is
        // compared only when the identifier is blank.
        const CXString kcsObject(oDevice.m_strSysObjectId.c_str());
        for (const _ModelToDiscover& kr : m_vModelsToDiscover)
          if (CompareSysObjectID(kr.sSysObjectId, kcsObject)) {
            bAccepted = true;
            break;
          }
      } else {
        const CXString kcsModel(oDevice.m_strModelName.c_str());
        for (const _ModelToDiscover& kr : m_vModelsToDiscover)
          if (CompareModelName(kr.sModelName, kcsModel)) {
            bAccepted = true;
            break;
          }
      }
    }
  }
  if (!bAccepted) {
    if (!m_bAcceptUnidentifiedAddress) {
      apoWait.reset();
      // The typed text is an argument, never part of the format.
      CXString csText;
      csText.Format(TextResourceLoader::LoadStringW(4365).GetLpcwstr(), kcsTyped.GetLpcwstr());
      MessageBoxW(m_hWndParent, csText.GetLpcwstr(), TextResourceLoader::LoadStringW(4362).GetLpcwstr(),
                  MB_ICONERROR | m_uMessageBoxFlags);
      SetFocus(GetDlgItem(m_hWndParent, 2066));
      return;
    }
    // Only text in valid address form is passed to the host as unidentified; other text is
    // reported to the user.
    if (CIPAddressFormat::ValidateIPFormat(kcsTyped.GetLpcwstr(), 0, false)) {
      // The message carries a pointer into the local string. It must be sent, not posted, and a
      // receiver that needs the text later has to copy it.
      SendMessageW(m_hWndParent, kuUnidentifiedAddressMessage, 0, reinterpret_cast<LPARAM>(kcsTyped.GetLpcwstr()));
    } else {
      apoWait.reset();
      NotifyUserOfInvalidPort();
    }
    return;
  }
  CIPAddress::ConvertDNSToIPAddress(kcsTyped.GetLpcwstr(), oDevice.m_strIPAddress);
  // If conversion leaves the text unchanged, the user typed an address. Otherwise the text was a
  // host name, and it fills the DNS name unless the device already has one.
  if (std::u16string(kcsTyped.GetLpcwstr()) == oDevice.m_strIPAddress) {
    m_bSearchedByIp = true;
  } else {
    m_bSearchedByIp = false;
    if (oDevice.m_strDNSName.empty()) oDevice.m_strDNSName = kcsTyped.GetLpcwstr();
  }
  m_bUserEnteredDeviceIp = true;
  oDevice.m_iDiscoveryType = 3;
  // A printer already in the store is updated in place, so rows and lists that point to its
  // element stay valid and it gets no second one.
  DeviceListElement* pElement = m_apoElementStore->FindElement(oDevice);
  if (pElement != nullptr) {
    pElement->UpdateFromDevice(oDevice, true);
  } else {
    pElement = new DeviceListElement(oDevice, m_hPrinter, m_sModelId, m_sCommunity, this, false, false, true, false,
                                     m_bAcceptUnidentifiedAddress);
    m_apoElementStore->AddElement(pElement);
  }
  if (m_pAddressSearchList == nullptr) return;
  ClearListBoxAndDeleteDataItems(m_pAddressSearchList, m_vAddressSearchRecords);
  m_vAddressSearchDisplay =
      m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_ADDRESS_SEARCH, m_oAddressSearchViewData, nullptr);
  // As in manual discovery, the first row is chosen if the printer does not appear in the list.
  int iSelect = 0, iRow = 0;
  for (DeviceListElement* p : m_vAddressSearchDisplay) {
    AddRow(m_pAddressSearchList, m_vAddressSearchRecords, p, true);
    if (p == pElement) iSelect = iRow;
    ++iRow;
  }
  HWND hwnd = m_pAddressSearchList->getHwnd();
  SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(iSelect), 0);
  SendMessageW(m_hWndParent, kuAddressSelectionMessage, static_cast<WPARAM>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)),
               1);
  // Comes last because the button's state depends on the row just selected.
  UpdateTheOkButton();
}

// Removing a printer only takes away its My Printers mark. The element stays in the store and can
// still appear in other lists.
void DeviceDiscoveryUIMolecule::DeleteSelectedMyPrinter() {
  if (m_pMyPrintersList == nullptr) return;
  HWND hwnd = m_pMyPrintersList->getHwnd();
  const LRESULT klSelection = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
  if (klSelection < 0) return;
  const LRESULT kl = SendMessageW(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(klSelection), 0);
  // Each row's item data is the record AddRow attached, whose data member points to the element.
  // LB_ERR is ruled out before the cast because it is not an address.
  auto* pRecord = kl == LB_ERR ? nullptr : reinterpret_cast<_UIOptionDataStruct*>(kl);
  if (pRecord == nullptr || pRecord->data == nullptr) return;
  auto* pElement = static_cast<DeviceListElement*>(pRecord->data);
  if (MessageBoxW(m_hWndParent, DeleteEntryQuestion(pElement).GetLpcwstr(), DeleteEntryCaption().GetLpcwstr(),
                  MB_YESNO | m_uMessageBoxFlags) == IDYES) {
    pElement->m_bMyPrinter = false;
    // This frees the row records, so pRecord must not be used from here on. pElement remains
    // usable because the records do not own their elements.
    ClearListBoxAndDeleteDataItems(m_pMyPrintersList, m_vMyPrintersRecords);
    AddPrintersToMyPrintersList(false);
    if (m_vMyPrintersDisplay.empty()) DisableEditAndDeleteButtons();
    m_bMyPrintersDirty = true;
  }
  SetFocus(GetDlgItem(m_hWndParent, 2055));
}

// Clears the mark on every element in the store, including printers that the current filter or
// view settings keep out of sight.
void DeviceDiscoveryUIMolecule::DeleteAllMyPrinters() {
  if (MessageBoxW(m_hWndParent, TextResourceLoader::LoadStringW(2305).GetLpcwstr(), DeleteEntryCaption().GetLpcwstr(),
                  MB_YESNO | m_uMessageBoxFlags) != IDYES)
    return;
  for (DeviceListElement* p : m_apoElementStore->GetElements()) p->m_bMyPrinter = false;
  ClearListBoxAndDeleteDataItems(m_pMyPrintersList, m_vMyPrintersRecords);
  // The display list is renewed too, since UpdateTheOkButton looks at it, not at the rows, to tell
  // whether a context is empty.
  m_vMyPrintersDisplay =
      m_apoDisplayListManager->GetPrintersToDisplay(CONTEXT_MY_PRINTERS, m_oMyPrintersViewData, nullptr);
  DisableEditAndDeleteButtons();
  m_bMyPrintersDirty = true;
}

// Blocks the calling thread until the search has been started and the minimum display time has
// passed.
void DeviceDiscoveryUIMolecule::ExtendSearch(HWND hwnd) {
  const DWORD kdwStart = GetTickCount();
  CActivityIndicator oActivity(hwnd, TextResourceLoader::LoadStringW(2280), TextResourceLoader::LoadStringW(988), 100,
                               200, 0, nullptr);
  {
    MouseCursor oWait(IDC_WAIT, nullptr);
    if (m_pDeviceDiscovery != nullptr && m_pDeviceDiscovery->ExtendSearchAutomatically()) {
      ShowDiscoveryIndicator();
      m_bDiscoveryRunning = true;
    }
    // The activity window stays at least three seconds.
    const DWORD kdwPassed = GetTickCount() - kdwStart;
    // The comparison keeps the unsigned subtraction from going below zero. With a minimum of 3000
    // and 1200 passed it sleeps 1800 more; with 3500 passed it does not sleep.
    if (kdwPassed < m_dwExtendSearchMinimumMs) Sleep(m_dwExtendSearchMinimumMs - kdwPassed);
  }
  oActivity.StopActivity(false);
}

// Needs the search-data key; without it no dialog opens. A dialog result other than 1 changes
// nothing.
void DeviceDiscoveryUIMolecule::AdvancedSearch(HWND hwnd) {
  if (!m_apoSearchDataKey) return;
  AdvancedSearchDialog oDialog(m_pServices, *m_apoSearchDataKey, m_sSearchCriteria, m_sHelpPath, m_sCommunity,
                               m_sAddressOptionText, m_pSubnetList != nullptr, m_bReadOnly);
  if (oDialog.LaunchDialog(hwnd, m_hFont, m_hBoldFont) != 1) return;
  const CXString kcsGateway = oDialog.GetGatewayString(), kcsMask = oDialog.GetSubnetMaskString();
  if (oDialog.AddSubnetToDiscovery() && m_pSubnetList != nullptr)
    m_pSubnetList->AddSubnet(kcsGateway + CXString(u" / ") + kcsMask);
  // Taken before the search starts, because HandleAdvancedSearchComplete compares it with the
  // later count to tell whether the search added a printer.
  m_iSavedSearchCount = static_cast<int>(m_apoElementStore->GetCount());
  if (m_pDeviceDiscovery != nullptr)
    m_pDeviceDiscovery->ExtendSearchToNetwork(kcsMask.GetLpcwstr(), kcsGateway.GetLpcwstr());
  m_bDiscoveryRunning = true;
  ShowDiscoveryIndicator();
}
