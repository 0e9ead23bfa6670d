// The view settings of the printer-selection panel: their storage, the view
// menu and the comparisons of a typed address's printer with the models the
// host looks for.
#include <algorithm>

#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceListElement.h"
#include "PopupMenu.h"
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
  return (l >= SORT_DEFAULT && l <= SORT_DEVICE_NAME) ? static_cast<SortOrder>(l) : SORT_DEFAULT;
}

bool SameTokens(const std::vector<CXString>& krv1, const std::vector<CXString>& krv2, size_t nCount) {
  for (size_t i = 0; i < nCount; ++i) {
    if (krv1[i].Compare(krv2[i].GetLpcwstr()) != 0) return false;
  }
  return true;
}

std::vector<CXString> WithoutMakerWord(const CXString& krcs) {
  std::vector<CXString> v = krcs.Tokenize(u' ');
  v.erase(std::remove_if(v.begin(), v.end(), [](const CXString& krcsToken) { return krcsToken.Compare(u"Ordan") == 0; }),
          v.end());
  return v;
}

}  // namespace

void DeviceDiscoveryUIMolecule::OpenPreferences(RegistryKey& roBaseKey, bool bReadOnly, bool bAllowMakerOnlyChoice) {
  m_bReadOnly = bReadOnly;
  LONG lStatus = 0;
  m_apoPreferencesKey = RegistryKey::CreateRegistryKey(roBaseKey, CXString(u"Preferences"),
                                                       bReadOnly ? KEY_READ : KEY_ALL_ACCESS, lStatus, false);
  m_bAllowMakerOnlyChoice = bAllowMakerOnlyChoice;
  InitializeViewData();
}

void DeviceDiscoveryUIMolecule::InitializeViewData() {
  // Without the key every setting takes its default.
  const auto Long = [this](const char16_t* pszName, LONG lDefault) {
    return m_apoPreferencesKey ? m_apoPreferencesKey->GetLongValue(CXString(pszName), lDefault) : lDefault;
  };
  _ViewData& rMP = m_oMyPrintersViewData;
  rMP.eSortOrder = ToSortOrder(Long(kszMPSort, SORT_DEFAULT));
  rMP.bGroup = Long(kszMPGroup, 0) != 0;
  rMP.bShowMore = Long(kszMPMore, 0) != 0;
  rMP.bShowUnavailable = Long(kszMPUnavailable, 1) != 0;
  rMP.bAuthCloudOnly = Long(kszMPAuthCloud, 1) != 0;
  rMP.sFilter.Empty();
  rMP.bMakerOnly = !m_bAllowMakerOnlyChoice;

  _ViewData& rD = m_oDiscoveryViewData;
  rD.eSortOrder = ToSortOrder(Long(kszDiscoverySort, SORT_DEFAULT));
  rD.bShowMore = Long(kszDiscoveryMore, 0) != 0;
  rD.bMakerOnly = m_bAllowMakerOnlyChoice ? Long(kszDiscoveryOrdanOnly, 1) != 0 : true;
  rD.bShowUnavailable = true;
  rD.bGroup = false;
  rD.bAuthCloudOnly = false;
  rD.sFilter.Empty();

  _ViewData& rA = m_oAddressSearchViewData;
  rA.eSortOrder = SORT_DEFAULT;
  rA.bShowMore = false;
  rA.bAuthCloudOnly = true;

  _ViewData& rC = m_oCloudViewData;
  rC.eSortOrder = SORT_DEFAULT;
  rC.bShowUnavailable = true;
  rC.bGroup = false;
  rC.bShowMore = false;
  rC.bMakerOnly = false;
  rC.bAuthCloudOnly = true;
  rC.sFilter.Empty();
}

void DeviceDiscoveryUIMolecule::PersistViewData() {
  if (m_bReadOnly || !m_apoPreferencesKey) return;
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

_ViewData& DeviceDiscoveryUIMolecule::CurrentMenuViewData() {
  return m_iCurrentContext == CONTEXT_MY_PRINTERS ? m_oMyPrintersViewData : m_oDiscoveryViewData;
}

const _ViewData& DeviceDiscoveryUIMolecule::CurrentMenuViewData() const {
  return m_iCurrentContext == CONTEXT_MY_PRINTERS ? m_oMyPrintersViewData : m_oDiscoveryViewData;
}

std::vector<std::unique_ptr<PopupMenuData>> DeviceDiscoveryUIMolecule::BuildViewMenuEntries() const {
  const bool kbMyPrinters = m_iCurrentContext == CONTEXT_MY_PRINTERS;
  const _ViewData& krV = CurrentMenuViewData();
  std::vector<std::unique_ptr<PopupMenuData>> v;
  const auto Add = [&v](int iCommand, UINT uText, bool bChecked) {
    v.push_back(std::make_unique<PopupMenuData>(iCommand, TextResourceLoader::LoadStringW(uText), bChecked, true));
  };
  const auto Separator = [&v] { v.push_back(std::make_unique<PopupMenuData>(false)); };
  const auto Sort = [&](SortOrder e, UINT uText) { Add(e, uText, krV.eSortOrder == e); };
  if (kbMyPrinters) {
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
  Add(2005, 47, !krV.bShowMore);
  Add(2002, 2263, krV.bShowMore);
  if (kbMyPrinters) {
    Separator();
    Add(2000, 2914, krV.bShowUnavailable);
    Add(2001, 2051, krV.bGroup);
  } else if (m_bAllowMakerOnlyChoice) {
    Separator();
    Add(2003, 542, krV.bMakerOnly);
    Add(2004, 46, !krV.bMakerOnly);
  }
  return v;
}

DeviceDiscoveryUIMolecule::ListToRebuild DeviceDiscoveryUIMolecule::HandleViewMenu() {
  const std::vector<std::unique_ptr<PopupMenuData>> kvEntries = BuildViewMenuEntries();
  std::vector<PopupMenuData*> vpEntries;
  for (const auto& krap : kvEntries) vpEntries.push_back(krap.get());
  PopupMenu oMenu(m_hWndParent, reinterpret_cast<HFONT>(SendMessageW(m_hWndParent, WM_GETFONT, 0, 0)));
  m_pViewMenu = &oMenu;
  oMenu.initialize(vpEntries, 500);
  RECT rc{0, 0, 0, 0};
  if (HWND hwndButton = GetDlgItem(m_hWndParent, 2057)) GetWindowRect(hwndButton, &rc);
  const PopupMenuData* kpChosen = oMenu.displayMenu(POINT{rc.left, rc.bottom}, true);
  const ListToRebuild keRebuild = kpChosen != nullptr ? ApplyViewMenuChoice(kpChosen->getID()) : REBUILD_NONE;
  m_pViewMenu = nullptr;
  return keRebuild;
}

DeviceDiscoveryUIMolecule::ListToRebuild DeviceDiscoveryUIMolecule::ApplyViewMenuChoice(int iCommand) {
  const bool kbMyPrinters = m_iCurrentContext == CONTEXT_MY_PRINTERS;
  _ViewData& rV = CurrentMenuViewData();
  switch (iCommand) {
    case 2000:
      rV.bShowUnavailable = !rV.bShowUnavailable;
      return REBUILD_MY_PRINTERS;
    case 2001:
      rV.bGroup = !rV.bGroup;
      return REBUILD_MY_PRINTERS;
    case 2002:
    case 2005:
      rV.bShowMore = iCommand == 2002;
      return kbMyPrinters ? REBUILD_MY_PRINTERS : REBUILD_DISCOVERY;
    case 2003:
    case 2004:
      rV.bMakerOnly = iCommand == 2003;
      return REBUILD_DISCOVERY;
    default:
      break;
  }
  if (iCommand < SORT_DEFAULT || iCommand > SORT_DEVICE_NAME || iCommand == rV.eSortOrder) return REBUILD_NONE;
  return ProcessSortRequest(static_cast<SortOrder>(iCommand));
}

DeviceDiscoveryUIMolecule::ListToRebuild DeviceDiscoveryUIMolecule::ProcessSortRequest(SortOrder eOrder) {
  if (m_iCurrentContext == CONTEXT_MY_PRINTERS) {
    m_oMyPrintersViewData.eSortOrder = eOrder;
    return REBUILD_MY_PRINTERS;
  }
  m_oDiscoveryViewData.eSortOrder = eOrder;
  return REBUILD_DISCOVERY;
}

CXString DeviceDiscoveryUIMolecule::DeleteEntryQuestion(DeviceListElement* pElement) {
  if (pElement == nullptr) return CXString();
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  const CXString kcsName((koDevice.m_strDisplayName.empty() ? koDevice.m_strDeviceName : koDevice.m_strDisplayName).c_str());
  CXString cs;
  cs.Format(TextResourceLoader::LoadStringW(84).GetLpcwstr(), kcsName.GetLpcwstr());
  // The question's buffer holds 260 characters with its terminator.
  return cs.GetLength() > 259 ? cs.Left(259) : cs;
}

CXString DeviceDiscoveryUIMolecule::DeleteEntryCaption() {
  CXString cs = TextResourceLoader::LoadStringW(3454);
  cs.Remove(u'&');
  return cs;
}

UINT DeviceDiscoveryUIMolecule::MessageBoxFlags() {
  return TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0;
}

void DeviceDiscoveryUIMolecule::NotifyUserOfInvalidPort() {
  HWND hwndBox = GetDlgItem(m_hWndParent, m_iCurrentContext == CONTEXT_ADDRESS_SEARCH ? 2066 : 2056);
  CXString csTyped;
  if (hwndBox != nullptr) {
    const int kiLength = GetWindowTextLengthW(hwndBox);
    LPWSTR psz = csTyped.GetBuffer(kiLength + 1);
    const int kiRead = GetWindowTextW(hwndBox, psz, kiLength + 1);
    csTyped.ReleaseBuffer(kiRead > 0 ? kiRead : 0);
  }
  // The typed text is an argument, never part of the format.
  CXString csText;
  csText.Format(TextResourceLoader::LoadStringW(2137).GetLpcwstr(), csTyped.GetLpcwstr());
  MessageBoxW(m_hWndParent, csText.GetLpcwstr(), TextResourceLoader::LoadStringW(4038).GetLpcwstr(),
              MB_ICONERROR | MessageBoxFlags());
  if (hwndBox != nullptr) SetFocus(hwndBox);
}

bool DeviceDiscoveryUIMolecule::CompareModelName(const CXString& krcsWanted, const CXString& krcsDevice) {
  const std::vector<CXString> kvWanted = WithoutMakerWord(krcsWanted);
  const std::vector<CXString> kvDevice = WithoutMakerWord(krcsDevice);
  return kvWanted.size() == kvDevice.size() && SameTokens(kvWanted, kvDevice, kvWanted.size());
}

bool DeviceDiscoveryUIMolecule::CompareSysObjectID(const CXString& krcsWanted, const CXString& krcsDevice) {
  if (krcsDevice.Find(krcsWanted.GetLpcwstr()) < 0) return false;
  const std::vector<CXString> kvWanted = krcsWanted.Tokenize(u'.');
  const std::vector<CXString> kvDevice = krcsDevice.Tokenize(u'.');
  if (kvDevice.size() < kvWanted.size()) return false;
  return SameTokens(kvWanted, kvDevice, kvWanted.size());
}
