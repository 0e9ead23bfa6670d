// The monitor's usage event: one "Run" event per process when the
// printer's device settings allow diagnostic data to be shared.
#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "ConfiguredProductCodes.h"
#include "DeviceSettingsManager.h"
#include "FeatureId.h"
#include "Printer.h"
#include "TelemetryUtil4Driver.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "User.h"
#include "ValueId.h"

namespace {}  // namespace

CXString TrackerDlg::UsageRunContext(LONG lDevSettingsMode) {
  if (lDevSettingsMode == DataModelIds::VAL_DEV_SETTINGS_MODE_ADMIN_DEV_DEFAULTS_CONTEXT)
    return CXString(u"Admin");  // admin-dev-defaults-context
  if (lDevSettingsMode == DataModelIds::VAL_DEV_SETTINGS_MODE_USER_DEV_DEFAULTS_CONTEXT)
    return CXString(u"User");  // user-dev-defaults-context
  return CXString(u"Application");
}

CXString TrackerDlg::UsageUserType(bool fAdmin, bool fGuest) {
  return CXString(fAdmin ? u"Admin" : fGuest ? u"Guest" : u"User");
}

CXString TrackerDlg::UsageProductModel(const CXString& krcsModelName, const CXString& krcsProductId) {
  if (!ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER, krcsProductId)) return krcsModelName;
  static const struct {
    const char16_t* pszModel;
    const char16_t* pszReported;
  } kaNames[] = {{u"kvnd-hyl-family_m", u"Basic Printing Mode"},
                 {u"kvnd-hyl-family_e", u"Ordan Deskforge - Color"},
                 {u"kvnd-hyl-family_e_mono", u"Ordan Deskforge - Black and White"},
                 {u"kvnd-hyl-family_d", u"Ordan Streamwell Device"}};
  for (const auto& k : kaNames)
    if (krcsModelName.CompareNoCase(k.pszModel) == 0) return CXString(k.pszReported);
  return krcsModelName;
}

void TrackerDlg::SendUsageEvent() {
  if (!Printer::IsValidHandle(m_hPrinter)) return;
  Printer oPrinter;
  oPrinter.CreateHandle(m_hPrinter, nullptr);
  TelemetryUtil4Driver::TextProperties mapText;
  try {
    DeviceSettingsManager oDeviceSettings(oPrinter);
    const AttributeBytesIndexedList& kroSettings = oDeviceSettings.GetAttributeBytesIndexedListRef();
    // Not shared: asked again at the next opening.
    if (kroSettings.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA)) !=
        DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED) {
      oPrinter.GetPrinterHandle(true);
      return;
    }
    m_bUsageEventSent = true;
    mapText[CXString(u"RunContext")] = UsageRunContext(
        kroSettings.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_SETTINGS_MODE)));
    mapText[CXString(u"UserType")] = UsageUserType(User::IsThreadRunningAsAdmin(), User::IsThreadRunningAsGuest());
    mapText[CXString(u"ProductModel")] = UsageProductModel(m_productData.GetModelName(), oPrinter.GetPrinterProductUniqueIdFromIniFile());
    const LONG klLanguageValue =
        kroSettings.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE));
    mapText[CXString(u"ClientAppLang")] = TextResourceLoader::GetTelemetryStringForLanguage(
        ValueId(static_cast<DataModelIds::tagValueEnum>(klLanguageValue)).GetAsQtsyString());
  } catch (...) {
    oPrinter.GetPrinterHandle(true);
    return;
  }
  TelemetryUtil4Driver::LaunchTelemetryHelperExe(m_hPrinter, CXString(u"Run|RunEventType:Trackwell"), mapText,
                                                 TelemetryUtil4Driver::NumberProperties());
  oPrinter.GetPrinterHandle(true);
}
