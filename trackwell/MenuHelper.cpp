#include "MenuHelper.h"

#include "AboutBox.h"
#include "DataModelIds.h"
#include "OrdanUtilities.h"
#include "ProductData.h"
#include "OrdanAssert.h"
#include "TextResourceLoader.h"
#include "UiMenus.h"

const char16_t kszTrackwellVersion[] = u"5.979.3.0N 2023.12.14";

namespace {
constexpr UINT kuVersionText = 1821;
constexpr UINT kuCopyrightText = 4825;
}  // namespace

bool MakeTrackerAboutBoxParameters(const CXString& krcsModelName, int iCompanyName, _AboutBoxParameters& rParameters,
                                   std::vector<CXString>& rvLines) {
  bool fBrand = false;
  switch (iCompanyName) {
    case DataModelIds::VAL_PRINTER_COMPANY_NAME_ORDAN:
    case DataModelIds::VAL_PRINTER_COMPANY_NAME_CORVANE:
    case DataModelIds::VAL_PRINTER_COMPANY_NAME_VANTREL:
      fBrand = false;
      break;
    case DataModelIds::VAL_PRINTER_COMPANY_NAME_VELMONT:
      fBrand = true;
      break;
    default:
      return false;
  }
  rvLines.assign(1, OrdanUtilities::SafeFormatString(TextResourceLoader::LoadStringW(kuCopyrightText).GetLpcwstr(), u"2000"));
  rParameters.title = krcsModelName;
  rParameters.version =
      OrdanUtilities::SafeFormatString(TextResourceLoader::LoadStringW(kuVersionText).GetLpcwstr(), kszTrackwellVersion);
  rParameters.lines = &rvLines;
  rParameters.link = CXString();
  rParameters.layout = fBrand ? 1 : 0;
  rParameters.closeOnAnyCommand = true;
  return true;
}

void ShowTrackerAboutBox(const CXString& krcsModelName, ProductData& roProductData, HWND hwndTracker) {
  _AboutBoxParameters oParameters;
  std::vector<CXString> vLines;
  // A product whose data names no company is the maker's own, as the device
  // interface and the sheets take it; it would otherwise show no box at all.
  DataModelIds::tagValueEnum eCompany = roProductData.GetCompanyName();
  if (eCompany == DataModelIds::VAL_UNSPECIFIED) eCompany = DataModelIds::VAL_PRINTER_COMPANY_NAME_ORDAN;
  if (!MakeTrackerAboutBoxParameters(krcsModelName, static_cast<int>(eCompany), oParameters, vLines)) return;
  AboutBox oBox(hwndTracker);
  oBox.Display(&oParameters);
}

void MenuHelper::InsertMenuItemW(HMENU hMenu, const CXString& krcsText, UINT uPosition, UINT uId, UINT uState) {
  if (hMenu == nullptr) return;
  std::u16string strText(krcsText.GetLpcwstr());
  MENUITEMINFOW oItem{};
  oItem.cbSize = sizeof(oItem) - sizeof(oItem.hbmpItem);
  oItem.fMask = MIIM_ID | MIIM_STATE | MIIM_TYPE;
  oItem.fType = MFT_STRING;
  oItem.fState = uState;
  oItem.wID = uId;
  oItem.dwTypeData = strText.data();
  oItem.cch = static_cast<UINT>(strText.size());
  if (!::InsertMenuItemW(hMenu, uPosition, TRUE, &oItem)) X_ASSERT(0, u"InsertMenuItem Failed");
}

void MenuHelper::InsertSeparator(HMENU hMenu, UINT uPosition) {
  MENUITEMINFOW oItem{};
  oItem.cbSize = sizeof(oItem) - sizeof(oItem.hbmpItem);
  oItem.fMask = MIIM_TYPE;
  oItem.fType = MFT_SEPARATOR;
  if (!::InsertMenuItemW(hMenu, uPosition, TRUE, &oItem)) X_ASSERT(0, u"InsertSeparator Failed");
}
