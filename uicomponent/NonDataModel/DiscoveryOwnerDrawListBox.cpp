// The printer-selection panel's owner-drawn lists: measuring.
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceListElement.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "PageSizeDictionaryEntry.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "GdiFonts.h"
#include "Gdi.h"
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
