// The printer-selection panel's owner-drawn lists: measuring, the icon
// sets and the tooltip texts.
#include <algorithm>

#include "ConfiguredProductCodes.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceListElement.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PageSizeDictionaryEntry.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIImageUtility.h"
#include "UIOptionDataStruct.h"
#include "UIStatusMolecule.h"
#include "ValueId.h"
#include "GdiBitmapResources.h"
#include "GdiExtText.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"
#include "PlatformProcess.h"
#include "UiDialogs.h"
#include "GdiFonts.h"
#include "Gdi.h"
#include "UiPaint.h"
#include "UiWindows.h"

bool DeviceDiscoveryUIMolecule::SetMaxItemandTextHeight(HWND hwnd) {
  int iLine = 13;
  if (HDC hdc = GetDC(hwnd)) {
    HGDIOBJ hOld = m_hFont != nullptr ? SelectObject(hdc, m_hFont) : nullptr;
    SIZE size{0, 0};
    if (hOld != nullptr && GetTextExtentPoint32W(hdc, u"A", 1, &size) && size.cy > 0) iLine = size.cy;
    if (hOld != nullptr) SelectObject(hdc, hOld);
    ReleaseDC(hwnd, hdc);
  }
  m_iLineHeight = iLine;
  m_iTopMargin = iLine / 2;
  m_iIconSize = iLine + 3;
  m_iSmallItemHeight = 2 * (iLine / 2) + 3 * iLine;
  m_iLargeItemHeight = 2 * (iLine / 2) + 6 * (iLine + 3);
  return true;
}

namespace {

DataModelIds::tagValueEnum TrayStatusValue(const char16_t* psz) {
  ValueId o;
  return ValueId::FindValueId(FeatureId(CXString(u"tray-status")), CXString(psz), o) ? o.GetValueEnum()
                                                                                    : DataModelIds::VAL_UNSPECIFIED;
}

bool IsStatus(DataModelIds::tagValueEnum e, const char16_t* psz) {
  const DataModelIds::tagValueEnum k = TrayStatusValue(psz);
  return k != DataModelIds::VAL_UNSPECIFIED && e == k;
}

}  // namespace

CXString DeviceDiscoveryUIMolecule::TrayLevelText(DataModelIds::tagValueEnum eStatus, int iLevel) {
  const auto Text = [](UINT u) { return TextResourceLoader::LoadStringW(u); };
  for (const char16_t* psz : {u"disabled", u"jammed", u"missing", u"open", u"stock-mismatch"})
    if (IsStatus(eStatus, psz)) return Text(3906);
  if (IsStatus(eStatus, u"not-ready") && iLevel < 0) return Text(3906);
  if (iLevel == 100) return Text(1605);
  if (iLevel == -1) return IsStatus(eStatus, u"ready") ? Text(2519) : IsStatus(eStatus, u"empty") ? Text(3717) : Text(2218);
  if (iLevel == -3) return Text(2519);
  if (iLevel == -5) return Text(3260);
  if (iLevel == 0) return Text(3717);
  if (iLevel > 100) return Text(3906);
  if (iLevel < 0) return Text(2218);
  CXString cs;
  cs.Format(u"%d%%", iLevel);
  return cs;
}

CXString DeviceDiscoveryUIMolecule::GenerateTrayTooltip(DeviceListElement* pElement) {
  if (pElement == nullptr) return CXString();
  const int kiStatus = pElement->m_nStatus;
  if (kiStatus != 0 && kiStatus != 1 && kiStatus != 3) return CXString();
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  ProductData oProduct(m_hPrinter, CXString(koDevice.m_strSysObjectId.c_str()), ProductData::MT_SYS_OBJECT_ID,
                       CXString());
  ProductStringLoader oStrings(oProduct);
  // The product's text of a value, else the dictionary's display text.
  const auto Display = [&](DataModelIds::tagValueEnum e) {
    CXString cs = oStrings.GetStringForValue(e);
    if (cs.IsEmpty() && ValueId::DoesValueIdExist(e)) cs = ValueId(e).GetDisplayString();
    return cs;
  };
  CXString csAll;
  Dimension::UnitsEnum eUnits = Dimension::UNITS_THOUSANDTHS_OF_MMS;
  for (const DeviceStatus::_TrayState& kro : pElement->GetTrays()) {
    const CXString csName = Display(kro.eTrayID);
    const CXString csLevel = TrayLevelText(kro.eTrayStatus, kro.iLevel);
    if (kro.iDimensionUnit == 0) eUnits = Dimension::UNITS_THOUSANDTHS_OF_MMS;
    else if (kro.iDimensionUnit == 1) eUnits = Dimension::UNITS_TEN_THOUSANDTHS_OF_INCHES;
    CXString csSize;
    if (kro.iMediaWidth <= 0 && kro.iMediaLength <= 0) {
      csSize = TextResourceLoader::LoadStringW(3202);
    } else if (ValueId(kro.eMediaSize).IsDynamicallyGeneratedAttributeId()) {
      if (kro.iDimensionUnit != 0 && kro.iDimensionUnit != 1)
        X_ASSERT((false), u"Invalid Unit Value from Device for Tray sizes, must correct or investigate!");
      const CXString csDimensions = PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(
          Dimension(Number(kro.iMediaWidth), eUnits), Dimension(Number(kro.iMediaLength), eUnits), GetDefaultUnits(),
          true);
      csSize.Format(TextResourceLoader::LoadStringW(1311).GetLpcwstr(), csDimensions.GetLpcwstr());
    } else if (!IsStatus(kro.eTrayStatus, u"ready") && kro.iLevel < 0 &&
               (kro.iMediaWidth == 0 || kro.iMediaLength == 0)) {
      csSize = TextResourceLoader::LoadStringW(2218);
    } else if (kro.eMediaSize != DataModelIds::VAL_UNSPECIFIED) {
      csSize = Display(kro.eMediaSize);
    }
    CXString csMedia = kro.sMediaTypeName;
    if (csMedia.IsEmpty() && kro.eMediaType != DataModelIds::VAL_UNSPECIFIED &&
        !ValueId(kro.eMediaType).IsDynamicallyGeneratedAttributeId())
      csMedia = Display(kro.eMediaType);
    CXString csLine;
    // Both formats take the four texts; the short one's empty texts leave
    // blanks at the end.
    if (csSize.IsEmpty() && csMedia.IsEmpty()) {
      csLine.Format(TextResourceLoader::LoadStringW(4487).GetLpcwstr(), csName.GetLpcwstr(), csLevel.GetLpcwstr(),
                    csSize.GetLpcwstr(), csMedia.GetLpcwstr());
      csLine.TrimRight();
    } else
      csLine.Format(TextResourceLoader::LoadStringW(3673).GetLpcwstr(), csName.GetLpcwstr(), csLevel.GetLpcwstr(),
                    csSize.GetLpcwstr(), csMedia.GetLpcwstr());
    if (!csAll.IsEmpty()) csAll += u"\n";
    csAll += csLine;
  }
  return csAll;
}

int DeviceDiscoveryUIMolecule::LevelIconIndex(int iLevel) {
  if (iLevel == 0) return 0;
  if ((iLevel >= 1 && iLevel <= 24) || iLevel == -5) return 1;
  if (iLevel >= 25 && iLevel <= 49) return 2;
  if (iLevel >= 50 && iLevel <= 74) return 3;
  if (iLevel >= 75 && iLevel <= 98) return 4;
  if (iLevel == 99 || iLevel == 100 || iLevel == -3) return 5;
  return 6;
}

int DeviceDiscoveryUIMolecule::ShownTrayLevel(const DeviceStatus::_TrayState& kroTray) {
  const DataModelIds::tagValueEnum e = kroTray.eTrayStatus;
  if (kroTray.iLevel == -1) {
    if (IsStatus(e, u"low") || IsStatus(e, u"not-low") || IsStatus(e, u"ready")) return 100;
    return IsStatus(e, u"empty") ? 0 : -1;
  }
  return IsStatus(e, u"not-ready") || IsStatus(e, u"open") ? 0 : kroTray.iLevel;
}

namespace {

DataModelIds::tagValueEnum Keyword(const char16_t* pszFeature, const char16_t* psz) {
  ValueId o;
  return ValueId::FindValueId(FeatureId(CXString(pszFeature)), CXString(psz), o) ? o.GetValueEnum()
                                                                                : DataModelIds::VAL_UNSPECIFIED;
}

// The dictionary's trays, resolved once: the bypass and inserter trays
// and tray-1 to tray-9.
struct TrayKinds {
  std::vector<DataModelIds::tagValueEnum> vBypass;
  DataModelIds::tagValueEnum aeNumbered[9];
  DataModelIds::tagValueEnum eBypassPath;
  TrayKinds() {
    for (const char16_t* psz :
         {u"bypass-tray", u"post-fuser-inserter", u"wrap-cover-inserter", u"kvnd-tray-a1-1", u"kvnd-tray-a1-2",
          u"kvnd-tray-t1", u"kvnd-tray-t2", u"kvnd-tray1-insert-a", u"kvnd-tray1-insert-b", u"kvnd-tray2-insert-a",
          u"kvnd-tray2-insert-b", u"kvnd-tray3-insert-a", u"kvnd-tray3-insert-b", u"kvnd-tray4-insert-a",
          u"kvnd-tray4-insert-b"}) {
      const DataModelIds::tagValueEnum e = Keyword(u"tray-name", psz);
      if (e != DataModelIds::VAL_UNSPECIFIED) vBypass.push_back(e);
    }
    const char16_t* const kapszNumbered[] = {u"tray-1", u"tray-2", u"tray-3", u"tray-4", u"tray-5",
                                             u"tray-6", u"tray-7", u"tray-8", u"tray-9"};
    for (int i = 0; i < 9; ++i) aeNumbered[i] = Keyword(u"tray-name", kapszNumbered[i]);
    eBypassPath = Keyword(u"tray-paper-path", u"bypass-tray");
  }
};

const TrayKinds& Trays() {
  static const TrayKinds s_o;
  return s_o;
}

}  // namespace

std::vector<int> DeviceDiscoveryUIMolecule::TrayIconSets(const std::vector<DeviceStatus::_TrayState>& krvTrays,
                                                         const CXString& krcsProductCode) {
  static const int kaiNumbered[9] = {395, 402, 409, 416, 423, 430, 469, 476, 483};
  constexpr int kiBypassSet = 12092;
  const TrayKinds& kr = Trays();
  std::vector<int> v;
  int iLast = 0;
  for (const DeviceStatus::_TrayState& kro : krvTrays) {
    int iSet = 0;
    const bool kbBypass =
        std::find(kr.vBypass.begin(), kr.vBypass.end(), kro.eTrayID) != kr.vBypass.end() ||
        (kr.eBypassPath != DataModelIds::VAL_UNSPECIFIED && kro.eReserved == kr.eBypassPath);
    if (kbBypass) {
      iSet = kiBypassSet;
    } else {
      for (int i = 0; i < 9; ++i) {
        if (kr.aeNumbered[i] != DataModelIds::VAL_UNSPECIFIED && kro.eTrayID == kr.aeNumbered[i]) iSet = kaiNumbered[i];
      }
      if (iSet == 395 &&
          ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_STATUS_TRAY_1_BYPASS_PICTURE, krcsProductCode))
        iSet = kiBypassSet;
    }
    if (iSet != 0) iLast = iSet;
    v.push_back(iLast);
  }
  return v;
}

CXString DeviceDiscoveryUIMolecule::OutputDNSOrIPLine(DeviceListElement* pElement) {
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  const CXString kcsDns = pElement->GetDnsName();
  const CXString kcsIp(koDevice.m_strIPAddress.c_str());
  if (!kcsDns.IsEmpty()) return kcsIp.IsEmpty() ? kcsDns : kcsDns + CXString(u" (") + kcsIp + CXString(u")");
  return koDevice.IsUsb() ? TextResourceLoader::LoadStringW(4483) : kcsIp;
}

CXString DeviceDiscoveryUIMolecule::GenerateTonerTooltip(DeviceListElement* pElement) {
  if (pElement == nullptr) return CXString();
  const int kiStatus = pElement->m_nStatus;
  if (kiStatus != 0 && kiStatus != 1 && kiStatus != 3) return CXString();
  CXString csColor;
  CXString csProductCode;
  {
    OwnedCriticalResource oLock(pElement->m_oLock);
    csColor = pElement->m_oProductData.GetInfo(CXString(u"COLORCAPABLE"));
    csProductCode = pElement->m_oProductData.GetPrinterProductUniqueId();
  }
  csColor.MakeLower();
  std::vector<CXString> vLines;
  if (!csColor.IsEmpty() && csColor.Compare(u"monochrome") != 0) {
    vLines.push_back(UIStatusMolecule::buildColorantToolTipText(pElement->m_nCyanLevel, 3063, csProductCode));
    vLines.push_back(UIStatusMolecule::buildColorantToolTipText(pElement->m_nMagentaLevel, 682, csProductCode));
    vLines.push_back(UIStatusMolecule::buildColorantToolTipText(pElement->m_nYellowLevel, 1650, csProductCode));
  }
  vLines.push_back(UIStatusMolecule::buildColorantToolTipText(pElement->m_nBlackLevel, 2444, csProductCode));
  CXString csAll;
  for (const CXString& krcs : vLines) {
    if (krcs.IsEmpty()) continue;
    if (!csAll.IsEmpty()) csAll += u"\n";
    csAll += krcs;
  }
  return csAll;
}

CXString DeviceDiscoveryUIMolecule::GenerateFullTooltip(DeviceListElement* pElement) {
  if (pElement == nullptr) return CXString();
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  CXString csAll;
  const auto Line = [&csAll](const CXString& krcs) {
    if (krcs.IsEmpty()) return;
    if (!csAll.IsEmpty()) csAll += u"\n";
    csAll += krcs;
  };
  const auto Text = [](const std::u16string& kstr) { return CXString(kstr.c_str()); };
  Line(Text(koDevice.m_strDisplayName));
  Line(Text(koDevice.m_strDeviceName));
  if (pElement->m_bCloud) {
    Line(Text(koDevice.m_strCloudAccountEmail));
    if (!koDevice.m_strCloudExpiration.empty()) {
      // The expiration of the sign-in now in effect, not the one copied into the record.
      CXString cs;
      const CXString kcsExpiration = m_apoCloudPrintAPI != nullptr ? GetCloudExpiration() : m_sCloudExpiration;
      cs.Format(TextResourceLoader::LoadStringW(664).GetLpcwstr(), kcsExpiration.GetLpcwstr());
      Line(cs);
    }
    return csAll;
  }
  Line(Text(koDevice.m_strModelName));
  // The address line always takes a line of its own, even an empty one.
  csAll += u"\n";
  csAll += OutputDNSOrIPLine(pElement);
  Line(Text(koDevice.m_strLocation));
  CXString csCapabilities;
  pElement->GetCapabilitiesText(csCapabilities);
  Line(csCapabilities);
  const int kiStatus = pElement->m_nStatus;
  const UINT kuStatus = (kiStatus == 0 || kiStatus == 1) ? 1151 : kiStatus == 3 ? 3906 : 2218;
  CXString csStatus;
  csStatus.Format(TextResourceLoader::LoadStringW(3276).GetLpcwstr(), TextResourceLoader::LoadStringW(kuStatus).GetLpcwstr());
  Line(csStatus);
  if (!csStatus.IsEmpty()) {
    Line(GenerateTonerTooltip(pElement));
    Line(GenerateTrayTooltip(pElement));
  }
  return csAll;
}

std::vector<DeviceDiscoveryUIMolecule::ItemTextLine> DeviceDiscoveryUIMolecule::GetItemTextLines(
    DeviceListElement* pElement, const _ViewData* pView) {
  std::vector<ItemTextLine> v;
  if (pElement == nullptr || pView == nullptr) return v;
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  const auto Text = [](const std::u16string& kstr) { return CXString(kstr.c_str()); };
  const CXString kcsDisplay = Text(koDevice.m_strDisplayName);
  const CXString kcsDevice = Text(koDevice.m_strDeviceName);
  const CXString kcsModel = Text(koDevice.m_strModelName);
  const CXString kcsLocation = Text(koDevice.m_strLocation);
  const bool kbMore = pView->bShowMore;
  const auto Add = [&v](const CXString& krcs, bool bBold) { v.push_back({krcs, bBold}); };
  const auto N = [&v] { return static_cast<int>(v.size()); };
  // Modes 6 and 7 (7 draws nothing when both names are empty); mode 3 the
  // display name or the device name. False when nothing is drawn.
  const auto OutputNameLine = [&](int iMode, bool bBold) {
    if (iMode == 3) {
      if (kcsDisplay.IsEmpty() && kcsDevice.IsEmpty()) return false;
      Add(kcsDisplay.IsEmpty() ? kcsDevice : kcsDisplay, bBold);
      return true;
    }
    if (iMode == 7 && kcsDisplay.IsEmpty() && kcsDevice.IsEmpty()) return false;
    CXString cs = kcsDevice.IsEmpty() ? kcsModel : kcsDevice;
    if (cs.IsEmpty() && bBold) cs = CXString(u"<Name Not Available>");
    Add(cs, bBold);
    return true;
  };
  const CXString kcsAddressText = koDevice.IsUsb()     ? TextResourceLoader::LoadStringW(4483)
                                  : pElement->m_bCloud ? Text(koDevice.m_strCloudAddress)
                                                       : Text(koDevice.m_strIPAddress);
  std::vector<CXString> vCapabilities;
  if (kbMore) {
    CXString cs;
    pElement->GetCapabilitiesText(cs);
    const int kiBreak = cs.Find(u'\n');
    if (kiBreak < 0) {
      vCapabilities.push_back(cs);
    } else {
      vCapabilities.push_back(cs.Left(kiBreak));
      vCapabilities.push_back(cs.Mid(kiBreak + 1));
    }
  }
  const auto Capabilities = [&] {
    if (kbMore)
      for (const CXString& krcs : vCapabilities) Add(krcs, false);
  };
  const auto LocationIfFew = [&] {
    if ((kbMore || N() < 3) && !kcsLocation.IsEmpty()) Add(kcsLocation, false);
  };
  const auto LocationIfRoom = [&] {
    const int kiWith = N() + static_cast<int>(vCapabilities.size());
    if (((kbMore && kiWith < 6) || N() < 3) && !kcsLocation.IsEmpty()) Add(kcsLocation, false);
  };
  const auto DisplayIfAny = [&](bool bBold) {
    if (!kcsDisplay.IsEmpty()) Add(kcsDisplay, bBold);
  };
  switch (pView->eSortOrder) {
    case SORT_DEFAULT:
      if (pElement->m_bCloud) {
        if (kcsDisplay.IsEmpty()) OutputNameLine(6, true);
        else Add(kcsDisplay, true);
        Add(Text(koDevice.m_strCloudAccountEmail), false);
        CXString cs;
        cs.Format(TextResourceLoader::LoadStringW(664).GetLpcwstr(), koDevice.m_strCloudExpiration.c_str());
        Add(cs, false);
        return v;
      }
      DisplayIfAny(true);
      OutputNameLine(6, kcsDisplay.IsEmpty());
      Add(OutputDNSOrIPLine(pElement), false);
      LocationIfFew();
      Capabilities();
      break;
    case SORT_NAME:
      Add(kcsDisplay, true);
      OutputNameLine(6, false);
      Add(OutputDNSOrIPLine(pElement), false);
      if (kbMore && !kcsLocation.IsEmpty()) Add(kcsLocation, false);
      Capabilities();
      break;
    case SORT_MODEL:
      Add(kcsModel, true);
      OutputNameLine(3, false);
      Add(OutputDNSOrIPLine(pElement), false);
      LocationIfFew();
      Capabilities();
      break;
    case SORT_DNS_NAME:
      DisplayIfAny(false);
      OutputNameLine(6, false);
      Add(pElement->GetDnsName(), true);
      if ((kbMore || N() < 3) && !kcsAddressText.IsEmpty()) Add(kcsAddressText, false);
      LocationIfRoom();
      Capabilities();
      break;
    case SORT_IP_ADDRESS: {
      DisplayIfAny(false);
      OutputNameLine(6, false);
      Add(kcsAddressText, true);
      const CXString kcsDns = pElement->GetDnsName();
      if ((kbMore || N() < 3) && !kcsDns.IsEmpty()) Add(kcsDns, false);
      LocationIfRoom();
      Capabilities();
      break;
    }
    case SORT_LOCATION:
      DisplayIfAny(false);
      // A name line that reports nothing still takes its line.
      if (!OutputNameLine(7, false)) Add(CXString(), false);
      Add(kcsLocation, true);
      if (kbMore || N() < 3) Add(OutputDNSOrIPLine(pElement), false);
      Capabilities();
      break;
    case SORT_STATUS:
      DisplayIfAny(false);
      OutputNameLine(6, false);
      Add(OutputDNSOrIPLine(pElement), false);
      LocationIfFew();
      Capabilities();
      break;
    case SORT_DEVICE_NAME:
      DisplayIfAny(false);
      Add(kcsDevice, true);
      Add(OutputDNSOrIPLine(pElement), false);
      LocationIfFew();
      Capabilities();
      break;
    default:
      X_ASSERT((false), u"Unhandled sort option 'SORT_FEATURES'");
      break;
  }
  return v;
}

int DeviceDiscoveryUIMolecule::DrawTextItems(const tagDRAWITEMSTRUCT& krItem, DeviceListElement* pElement,
                                             const _ViewData* pView) {
  const std::vector<ItemTextLine> kv = GetItemTextLines(pElement, pView);
  const int kiX = krItem.rcItem.left + m_iSmallItemHeight + 2;
  int iY = krItem.rcItem.top + m_iTopMargin;
  for (const ItemTextLine& kr : kv) {
    HFONT hFont = kr.bBold && m_hBoldFont != nullptr ? m_hBoldFont : m_hFont;
    HGDIOBJ hOld = hFont != nullptr ? SelectObject(krItem.hDC, hFont) : nullptr;
    ExtTextOutW(krItem.hDC, kiX, iY, 0, nullptr, kr.sText.GetLpcwstr(), static_cast<UINT>(kr.sText.GetLength()), nullptr);
    if (hOld != nullptr) SelectObject(krItem.hDC, hOld);
    iY += m_iLineHeight;
  }
  return static_cast<int>(kv.size());
}

namespace {

HINSTANCE PanelkitModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PanelkitModule)));
}

HBITMAP PanelBitmap(int iId) { return LoadBitmapW(PanelkitModule(), MAKEINTRESOURCEW(iId)); }

// Draws the whole bitmap stretched to the square; the bitmap is deleted.
void DrawSquare(HBITMAP hbm, HDC hdc, int x, int y, int iSide) {
  if (hbm == nullptr) return;
  BITMAP bm{};
  GetObjectW(hbm, sizeof(bm), &bm);
  UIImageUtility().TransStretchBlt(hbm, hdc, x, y, bm.bmWidth, bm.bmHeight, iSide, iSide);
  DeleteObject(hbm);
}

}  // namespace

_ViewData* DeviceDiscoveryUIMolecule::ViewDataOfList(UINT uControlId) {
  switch (uControlId) {
    case 2055: return &m_oMyPrintersViewData;
    case 2061: return &m_oDiscoveryViewData;
    case 2068: return &m_oAddressSearchViewData;
    case 2077: return &m_oCloudViewData;
    default: return nullptr;
  }
}

int DeviceDiscoveryUIMolecule::HandleOwnerDrawMessage(int& rbHandled, HWND hwnd, UINT uMsg, WPARAM wParam,
                                                      LPARAM lParam) {
  if (uMsg == WM_DRAWITEM) {
    const DRAWITEMSTRUCT* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (kp == nullptr) return 0;
    if (kp->CtlType == ODT_BUTTON) {
      if (auto* p = reinterpret_cast<UIBitmapButtonControl*>(GetWindowLongPtrW(kp->hwndItem, GWLP_USERDATA)))
        p->Draw(kp);
      rbHandled = 1;
      return 1;
    }
    if (!ListDrawItem(*kp)) return 0;
    rbHandled = 1;
    return 1;
  }
  if (uMsg == WM_MEASUREITEM) {
    auto* p = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (p == nullptr) return 0;
    const _ViewData* kpView = ViewDataOfList(p->CtlID);
    if (kpView == nullptr) return 0;
    SetMaxItemandTextHeight(hwnd);
    const int kiHeight = kpView->bShowMore ? m_iLargeItemHeight : m_iSmallItemHeight;
    p->itemHeight = static_cast<UINT>(kiHeight != 0 ? kiHeight : (kpView->bShowMore ? 108 : 48));
    rbHandled = 1;
    return 1;
  }
  return 0;
}

bool DeviceDiscoveryUIMolecule::ShowTonerOrTrayIcon(int iLevel, const tagDRAWITEMSTRUCT& krItem, int iBaseId,
                                                    int iLineIndex, int iXOffset, RECT& rRect) {
  HBITMAP hbm = PanelBitmap(iBaseId + LevelIconIndex(iLevel));
  if (hbm == nullptr) return false;
  const int kiX = krItem.rcItem.left + m_iSmallItemHeight + 2 + iXOffset;
  const int kiY = krItem.rcItem.top + iLineIndex * m_iLineHeight + 2 * m_iTopMargin;
  DrawSquare(hbm, krItem.hDC, kiX, kiY, m_iIconSize);
  if (rRect.left == -1) rRect = RECT{kiX, kiY, kiX + m_iIconSize, kiY + m_iIconSize};
  else rRect.right = kiX + m_iIconSize;
  return true;
}

bool DeviceDiscoveryUIMolecule::ListDrawItem(const tagDRAWITEMSTRUCT& krItem) {
  if (krItem.CtlType != ODT_LISTBOX) return false;
  auto* pOption = reinterpret_cast<_UIOptionDataStruct*>(krItem.itemData);
  if (pOption == nullptr || pOption->data == nullptr) return false;
  auto* pElement = static_cast<DeviceListElement*>(pOption->data);
  const bool kbAvailable = pElement->IsAvailable();
  pOption->enabled = kbAvailable;
  const PrintingDevice koDevice = pElement->GetDeviceCopy();
  ProductData oProduct(m_hPrinter, CXString(koDevice.m_strSysObjectId.c_str()), ProductData::MT_SYS_OBJECT_ID,
                       CXString());
  const _ViewData* kpView = ViewDataOfList(krItem.CtlID);
  HDC hdc = krItem.hDC;
  if (krItem.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    COLORREF crText = GetTextColor(hdc), crBack = GetBkColor(hdc);
    if (!kbAvailable || (krItem.hwndItem != nullptr && !IsWindowEnabled(krItem.hwndItem))) {
      crText = GetSysColor(COLOR_GRAYTEXT);
      crBack = GetSysColor(COLOR_WINDOW);
    } else if (krItem.itemState & ODS_SELECTED) {
      crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
      crBack = GetSysColor(COLOR_HIGHLIGHT);
    }
    const COLORREF kcrOldText = SetTextColor(hdc, crText);
    const COLORREF kcrOldBack = SetBkColor(hdc, crBack);
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &krItem.rcItem, nullptr, 0, nullptr);
    const int kiLines = DrawTextItems(krItem, pElement, kpView);

    HBITMAP hbmPicture = pElement->GetPrinterMimic(kbAvailable);
    if (hbmPicture == nullptr) {
      int iId = 0;
      if (pElement->m_bCloud) {
        iId = kbAvailable ? 353 : 354;
      } else {
        pElement->WaitForGathering();
        iId = pElement->m_bMakerDevice ? (kbAvailable ? 349 : 350) : (kbAvailable ? 351 : 352);
      }
      hbmPicture = PanelBitmap(iId);
    }
    DrawSquare(hbmPicture, hdc, krItem.rcItem.left, krItem.rcItem.top, m_iSmallItemHeight);

    const int kiStatus = pElement->m_nStatus;
    if (kbAvailable && pElement->m_bHaveModelData && (kiStatus == 0 || kiStatus == 1 || kiStatus == 3)) {
      DrawSquare(PanelBitmap(kiStatus == 3 ? 391 : 392), hdc, krItem.rcItem.left + 2,
                 krItem.rcItem.top + m_iSmallItemHeight - 3 * m_iTopMargin, m_iIconSize);
    }

    RECT rcToner{-1, -1, -1, -1};
    RECT rcTrays{-1, -1, -1, -1};
    if (kpView != nullptr && kpView->bShowMore && kbAvailable && pElement->m_bHaveModelData) {
      pElement->WaitForGathering();
      int iX = 0;
      bool bToner = false;
      const auto Toner = [&](int iLevel, int iBase) {
        if (iLevel < 0) return;
        if (ShowTonerOrTrayIcon(iLevel, krItem, iBase, kiLines, iX, rcToner)) {
          iX += m_iIconSize + 2;
          bToner = true;
        }
      };
      if (koDevice.m_iMonochrome == 0) {
        Toner(pElement->m_nCyanLevel, 368);
        Toner(pElement->m_nMagentaLevel, 375);
        Toner(pElement->m_nYellowLevel, 382);
      }
      Toner(pElement->m_nBlackLevel, 361);
      if (bToner) iX += 5;
      const std::vector<DeviceStatus::_TrayState> kvTrays = pElement->GetTrays();
      const std::vector<int> kvSets = TrayIconSets(kvTrays, oProduct.GetPrinterProductUniqueId());
      for (size_t i = 0; i < kvTrays.size(); ++i) {
        if (kvSets[i] == 0) continue;
        if (ShowTonerOrTrayIcon(ShownTrayLevel(kvTrays[i]), krItem, kvSets[i], kiLines, iX, rcTrays))
          iX += m_iIconSize + 2;
      }
    }
    {
      OwnedCriticalResource oLock(pElement->m_oLock);
      pElement->m_rcTonerIcons = rcToner;
      pElement->m_rcTrayIcons = rcTrays;
    }
    SetTextColor(hdc, kcrOldText);
    SetBkColor(hdc, kcrOldBack);
  }
  if ((krItem.itemAction & ODA_FOCUS) || (krItem.itemState & ODS_FOCUS)) {
    DrawFocusRect(hdc, &krItem.rcItem);
  } else {
    MoveToEx(hdc, krItem.rcItem.left, krItem.rcItem.bottom - 1, nullptr);
    LineTo(hdc, krItem.rcItem.right, krItem.rcItem.bottom - 1);
  }
  return true;
}

namespace {

// LB_GETTOPINDEX; a list that does not know it answers 0, its first row.
constexpr UINT kuGetTopIndex = 0x018E;

}  // namespace

void DeviceDiscoveryUIMolecule::ProcessListBoxMouseMove(int x, int y) {
  UINT uList = 0;
  switch (m_iCurrentContext) {
    case CONTEXT_MY_PRINTERS: uList = 2055; break;
    case CONTEXT_DISCOVERY: uList = 2061; break;
    case CONTEXT_ADDRESS_SEARCH: uList = 2068; break;
    case CONTEXT_CLOUD: uList = 2077; break;
    default: return;
  }
  HWND hwndList = GetDlgItem(m_hWndParent, static_cast<int>(uList));
  const _ViewData* kpView = ViewDataOfList(uList);
  if (hwndList == nullptr || kpView == nullptr) return;
  int iHeight = kpView->bShowMore ? m_iLargeItemHeight : m_iSmallItemHeight;
  if (m_iLargeItemHeight == 0 && m_iSmallItemHeight == 0) iHeight = kpView->bShowMore ? 108 : 48;
  if (iHeight <= 0) return;
  const int kiItem = static_cast<int>(SendMessageW(hwndList, kuGetTopIndex, 0, 0)) + y / iHeight;
  const auto SetTip = [&](int iItem, int iKind, DeviceListElement* pElement) {
    if (iItem == m_iLastTooltipItem && iKind == m_iLastTooltipKind) return;
    CXString cs;
    if (iKind == 1) cs = GenerateFullTooltip(pElement);
    else if (iKind == 2) cs = GenerateTonerTooltip(pElement);
    else if (iKind == 3) cs = GenerateTrayTooltip(pElement);
    if (m_apoToolTips)
      m_apoToolTips->UpdateTipMessage(hwndList, TextResourceLoader::GetInstance(),
                                      reinterpret_cast<INT_PTR>(cs.GetLpcwstr()));
    m_iLastTooltipItem = iKind == 0 ? -1 : iItem;
    m_iLastTooltipKind = iKind;
  };
  const auto Clear = [&] { SetTip(-1, 0, nullptr); };
  const LRESULT klCount = SendMessageW(hwndList, LB_GETCOUNT, 0, 0);
  if (kiItem < 0 || klCount == LB_ERR || kiItem >= klCount) return Clear();
  const LRESULT klData = SendMessageW(hwndList, LB_GETITEMDATA, static_cast<WPARAM>(kiItem), 0);
  auto* pOption = klData == LB_ERR ? nullptr : reinterpret_cast<_UIOptionDataStruct*>(klData);
  auto* pElement = pOption != nullptr ? static_cast<DeviceListElement*>(pOption->data) : nullptr;
  if (x <= m_iSmallItemHeight && y % iHeight <= m_iSmallItemHeight) return SetTip(kiItem, 1, pElement);
  if (pElement == nullptr) return Clear();
  RECT rcToner, rcTrays;
  {
    OwnedCriticalResource oLock(pElement->m_oLock);
    rcToner = pElement->m_rcTonerIcons;
    rcTrays = pElement->m_rcTrayIcons;
  }
  // The icon rectangles were drawn in the list's client coordinates.
  const POINT kpt{x, y};
  const auto Inside = [&kpt](const RECT& krc) {
    return krc.left != -1 && kpt.x >= krc.left && kpt.x < krc.right && kpt.y >= krc.top && kpt.y < krc.bottom;
  };
  if (Inside(rcToner)) return SetTip(kiItem, 2, pElement);
  if (Inside(rcTrays)) return SetTip(kiItem, 3, pElement);
  Clear();
}

bool DeviceDiscoveryUIMolecule::ButtonDrawItem(const tagDRAWITEMSTRUCT& krItem) {
  if (krItem.CtlType != ODT_BUTTON) return false;
  if (auto* p = reinterpret_cast<UIBitmapButtonControl*>(GetWindowLongPtrW(krItem.hwndItem, GWLP_USERDATA)))
    p->Draw(&krItem);
  return true;
}

HFONT DeviceDiscoveryUIMolecule::SetBoldFont(HDC hdc, bool bBold) {
  HFONT hFont = bBold && m_hBoldFont != nullptr ? m_hBoldFont : m_hFont;
  return hFont != nullptr ? static_cast<HFONT>(SelectObject(hdc, hFont)) : nullptr;
}

bool DeviceDiscoveryUIMolecule::ShowUnknownIcon(int iBitmapId, const tagDRAWITEMSTRUCT& krItem, int iLineIndex,
                                                int& riSlot) {
  HBITMAP hbm = PanelBitmap(iBitmapId);
  if (hbm == nullptr) return false;
  const int kiX = krItem.rcItem.left + m_iSmallItemHeight + 2 + riSlot * (m_iIconSize + 2);
  const int kiY = krItem.rcItem.top + iLineIndex * m_iLineHeight + 2 * m_iTopMargin;
  DrawSquare(hbm, krItem.hDC, kiX, kiY, m_iIconSize);
  ++riSlot;
  return true;
}
