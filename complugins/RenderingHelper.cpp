#include "RenderingHelper.h"

#include <utility>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "DriverCallScope.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanAssert.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "User.h"
#include "XDevmode.h"

namespace {

constexpr WORD kRhUserNameItem = 4;
constexpr SHORT kRhDmColorMonochrome = 1;
constexpr LONG kRhMaxJobIndex = 999;
constexpr bool kRhVersionedPath = true;  // the user-preference key's own path
constexpr char16_t kszRhPreferencesKey[] = u"UserPreferenceVerticalFeature";
constexpr char16_t kszRhJobIndexValue[] = u"JobIndex";

// Present and true.
bool DeviceFlag(DeviceSettingsManager& roSettings, LONG lFeature) {
  bool fFound = false;
  const bool kfValue = roSettings.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), &fFound);
  return fFound && kfValue;
}

bool HasColorCode(const CXString& krcsDocumentName) {
  for (LPCWSTR pszCode : {u"@C", u"@c", u"%40c", u"%40C"})
    if (krcsDocumentName.Find(pszCode) >= 0) return true;
  return false;
}

// Whether the colour mode says colour or monochrome, and which.
bool ColorModeSays(LONG lColorMode, bool& rfMonochrome) {
  rfMonochrome = lColorMode == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE ||
                 lColorMode == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_CUSTOM;
  return rfMonochrome || lColorMode == DataModelIds::VAL_MS_COLOR_MODE_COLOR;
}

}  // namespace

bool RenderingHelper::IsOkToPrintInColor(HANDLE hPrinter, LONG lColorMode, const DEVMODEW* pDm,
                                         const CXString& krcsDocumentName) {
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  if (DeviceFlag(oSettings, DataModelIds::FEAT_DEVICE_CHECK_DOC_NAME_FOR_COLOR_CODE) &&
      !HasColorCode(krcsDocumentName))
    return false;
  bool fFound = false;
  const LONG klBlackAndWhite = oSettings.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BLACK_AND_WHITE_ONLY), &fFound);
  if (fFound && klBlackAndWhite == DataModelIds::VAL_DEVICE_BLACK_AND_WHITE_ONLY_ENABLED) return false;
  PrintDriver oDriver;
  const ULONGLONG kullPdl = CallDriverCapability(oDriver, hPrinter, DRVCAP_PDL_MASK);
  if ((kullPdl & (DRVCAP_PDL_XPS | DRVCAP_PDL_PDF)) != 0) return true;
  bool fMonochrome = false;
  X_ASSERT(pDm != nullptr || ColorModeSays(lColorMode, fMonochrome), u"");
  return !AsksForMonochrome(lColorMode, pDm);
}

bool RenderingHelper::AsksForMonochrome(LONG lColorMode, const DEVMODEW* pDm) {
  bool fMonochrome = false;
  if (ColorModeSays(lColorMode, fMonochrome)) return fMonochrome;
  return pDm != nullptr && pDm->dmColor == kRhDmColorMonochrome;
}

bool RenderingHelper::AsksForMonochrome(MsDevmodeValueMapper& roSettings) {
  return AsksForMonochrome(roSettings.GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLOR_MODE),
                           roSettings.GetXDevmode().GetPPublicDevmode());
}

bool RenderingHelper::IsOkToPrintInColor(HANDLE hPrinter, const DEVMODEW* pDm, const CXString& krcsDocumentName) {
  return IsOkToPrintInColor(hPrinter, DataModelIds::VAL_UNSPECIFIED, pDm, krcsDocumentName);
}

bool RenderingHelper::IsOkToPrintInColor(HANDLE hPrinter, MsDevmodeValueMapper* pSettings,
                                         const CXString& krcsDocumentName) {
  if (pSettings == nullptr) return IsOkToPrintInColor(hPrinter, static_cast<const DEVMODEW*>(nullptr), krcsDocumentName);
  return IsOkToPrintInColor(hPrinter, pSettings->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLOR_MODE),
                            pSettings->GetXDevmode().GetPPublicDevmode(), krcsDocumentName);
}

CXString RenderingHelper::OneLine(CXString csText) {
  csText.Replace(u'\r', u' ');
  csText.Replace(u'\n', u' ');
  return csText;
}

CXString RenderingHelper::GetJobName(XDevmode& rXDevmode, HANDLE hPrinter, CXString csDocumentName) {
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  if (!DeviceFlag(oSettings, DataModelIds::FEAT_DEVICE_HIDE_JOB_NAME))
    return OneLine(std::move(csDocumentName));
  CXString csUserName;
  rXDevmode.InitializeMapOnFirstUse();
  rXDevmode.GetStringItem(kRhUserNameItem, csUserName);
  const bool bSuccess = !csUserName.IsEmpty();
  X_ASSERT((bSuccess), u"Attempt to get user name failed in RenderingHelper::GetJobName()");
  User oUser(CXString(u"PrinterDriver"));
  const CXString kcsKey(kszRhPreferencesKey), kcsValue(kszRhJobIndexValue);
  LONG lIndex = oUser.GetUserDataLongFromRegistry(kcsKey, kcsValue, 1, kRhVersionedPath);
  if (lIndex > kRhMaxJobIndex) lIndex = 1;
  CXString csSuffix;
  csSuffix.Format(u"%03d", static_cast<int>(lIndex));
  oUser.StoreUserDataLongInRegistry(kcsKey, kcsValue, false, lIndex + 1, kRhVersionedPath);
  return csUserName + csSuffix;
}
