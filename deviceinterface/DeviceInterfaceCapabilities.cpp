// The driver's own features the device interface declares while a model is
// built: which exist for the product in use, their values and defaults.
#include <vector>

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "CurrentBuildDriverVersion.h"
#include "DeviceInterface.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FileNameDecoration.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

FeatureId CapFeature(const char16_t* psz) { return FeatureId(CXString(psz)); }
SettingIdentifier CapPath(const char16_t* psz) { return SettingIdentifier(CapFeature(psz)); }
SettingIdentifier CapPath(const char16_t* psz1, const char16_t* psz2) {
  return SettingIdentifier(CapFeature(psz1), CapFeature(psz2));
}
SettingIdentifier CapPath(const char16_t* psz1, const char16_t* psz2, const char16_t* psz3) {
  return SettingIdentifier(CapFeature(psz1), CapFeature(psz2), CapFeature(psz3));
}
ValueId CapValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(CapFeature(pszFeature), CXString(pszValue));
}
std::vector<ValueId> CapValues(const char16_t* pszFeature, std::initializer_list<const char16_t*> ilValues) {
  std::vector<ValueId> v;
  for (const char16_t* psz : ilValues) v.push_back(CapValue(pszFeature, psz));
  return v;
}
FeatureIdList CapList(std::initializer_list<const char16_t*> ilFeatures) {
  FeatureIdList o;
  for (const char16_t* psz : ilFeatures) o.AddFeature(CapFeature(psz));
  return o;
}

constexpr ULONGLONG kullPdlPclXl = 0x40, kullPdlPcl5 = 0x80, kullPdlXps = 0x400, kullPdlPostScript = 0x200;

// The value of a driver capability mask naming exactly one language.
DM::tagValueEnum CapDriverLanguage(ULONGLONG ullFlags) {
  struct Row {
    ULONGLONG ullBit;
    const char16_t* pszValue;
  };
  static const Row kaRows[] = {{0x40, u"pdl-pclxl"}, {0x80, u"pdl-pcl5"}, {0x100, u"pdl-raster"},
                               {0x200, u"pdl-ps"},   {0x400, u"pdl-xps"}, {0x80000, u"pdl-pdf"}};
  for (const Row& kr : kaRows)
    if (ullFlags == kr.ullBit) return CapValue(u"kvnd-driver-pdl", kr.pszValue).GetValueEnum();
  return DM::VAL_UNSPECIFIED;
}

}  // namespace

void DeviceInterface::IntegrateProductCapabilities(SourceDataIntegratorInterfaces& roInterfaces) {
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  ListOfFeaturesRef oDefaults = roInterfaces.GetDefaultSettings();
  const SettingIdentifier koRoot;
  auto fnSupported = [&](const SettingIdentifier& kro) { return roCaps.IsSupported(kro, true, true); };
  auto fnOptions = [&](const SettingIdentifier& kro, const std::vector<ValueId>& krv) {
    roCaps.AddOptionsCapability(kro, krv, true);
  };
  auto fnOptionDefault = [&](const SettingIdentifier& kro, const ValueId& kroValue) {
    oDefaults.GetOptionFeatureFromContext(kro).SetValue(kroValue, true, false);
  };

  const bool fProduct = m_pProductData != nullptr;
  const CXString kcsProduct = fProduct ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  const DM::tagValueEnum keFamily = fProduct ? m_pProductData->GetControllerFamily(true) : DM::VAL_UNSPECIFIED;
  const DM::tagValueEnum keCompany = fProduct ? m_pProductData->GetCompanyName() : DM::VAL_UNSPECIFIED;
  auto fnCode = [&](ConfiguredProductCodes::ListEnum eList) { return ConfiguredProductCodes::IsListed(eList, kcsProduct); };
  auto fnFamily = [&](const char16_t* psz) {
    return keFamily != DM::VAL_UNSPECIFIED && keFamily == CapValue(u"kvnd-printer-controller-family", psz).GetValueEnum();
  };
  const bool fCodeT = fnCode(ConfiguredProductCodes::TRUE_GRAY_GRAPHICS);

  // A. Identification features.
  {
    FeatureIdList oList = CapList({u"kvnd-ms-separator"});
    const bool fTracks = fProduct && JobStatus::DoesPrinterTrackJobs(*m_pProductData) &&
                         !fnCode(ConfiguredProductCodes::NO_JOB_NOTIFICATION);
    if (fTracks || Printer(m_hPrinter).IsOrdanRoamlineDriver()) oList.AddFeature(CapFeature(u"kvnd-job-notification"));
    for (const char16_t* psz :
         {u"kvnd-printpreview", u"kvnd-printer-model-id", u"kvnd-printer-product-uid", u"kvnd-printer-model-version",
          u"kvnd-driver-version-high", u"kvnd-driver-version-low", u"kvnd-driver-unique-filename-chars",
          u"kvnd-printer-controller-family", u"kvnd-printer-company-name"})
      oList.AddFeature(CapFeature(psz));
    if ((fProduct && m_pProductData->IsVTKQSupported()) || fnFamily(u"kvnd-fennick"))
      oList.AddFeature(CapFeature(u"kvnd-finishing-binding-edge"));
    if (fCodeT) oList.AddFeature(CapFeature(u"kvnd-true-gray-graphics"));
    if (fnSupported(CapPath(u"installable-options-actual-col", u"installable-document-encryption-all-job-actual")))
      oList.AddFeature(CapFeature(u"kvnd-adv-doc-encryption"));
    roCaps.AddListOfFeaturesSupportedCapability(koRoot, oList, true);
    roCaps.AddListOfFeaturesRequiredCapability(koRoot, oList, true);
  }

  // B. Tab margins, only where the model knows the bypass tray's media type.
  if (fnSupported(CapPath(u"kvnd-bypass-tray-media-type"))) {
    roCaps.AddListOfFeaturesSupportedCapability(
        koRoot,
        CapList({u"kvnd-tab-image-margin-shift", u"kvnd-priv-ui-bypass-tab-margin", u"kvnd-tab-media-order-count",
                 u"kvnd-tab-image-shift-units"}),
        true);
    for (const char16_t* psz : {u"kvnd-tab-media-order-count", u"kvnd-tab-image-shift-units", u"kvnd-tab-image-margin-shift"})
      roCaps.AddListOfFeaturesRequiredCapability(koRoot, CapList({psz}), true);
    fnOptions(CapPath(u"kvnd-priv-ui-bypass-tab-margin"),
              CapValues(u"kvnd-priv-ui-bypass-tab-margin",
                        {u"kvnd-priv-ui-bypass-tab-margin-none", u"kvnd-priv-ui-bypass-tab-margin-inches",
                         u"kvnd-priv-ui-bypass-tab-margin-mm", u"kvnd-priv-ui-bypass-tab-margin-custom"}));
    roCaps.AddDimensionRangeCapability(CapPath(u"kvnd-tab-image-margin-shift"),
                                       Dimension(0.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                       Dimension(1500.0, Dimension::UNITS_HUNDREDTHS_OF_MMS));
    roCaps.AddIntegerRangeCapability(CapPath(u"kvnd-tab-media-order-count"), 0, 99);
    fnOptions(CapPath(u"kvnd-tab-image-shift-units"),
              CapValues(u"kvnd-tab-image-shift-units", {u"drv-units-inches", u"drv-units-millimeters"}));
    oDefaults.GetDimensionFeatureFromContext(CapPath(u"kvnd-tab-image-margin-shift"))
        .SetValue(Dimension(0.0, Dimension::UNITS_HUNDREDTHS_OF_MMS));
    fnOptionDefault(CapPath(u"kvnd-priv-ui-bypass-tab-margin"),
                    CapValue(u"kvnd-priv-ui-bypass-tab-margin", u"kvnd-priv-ui-bypass-tab-margin-none"));
    oDefaults.GetIntegerFeatureFromContext(CapPath(u"kvnd-tab-media-order-count")).SetValue(3);
    fnOptionDefault(CapPath(u"kvnd-tab-image-shift-units"),
                    CapValue(u"kvnd-tab-image-shift-units",
                             OperatingSystem().UseEnglishPaperSizes() ? u"drv-units-inches" : u"drv-units-millimeters"));
  }

  // C. Device facts and switches.
  roCaps.AddListOfFeaturesSupportedCapability(
      koRoot,
      CapList({u"kvnd-device-printrate", u"kvnd-device-printrateppm", u"kvnd-device-printrateunit", u"kvnd-dev-sys-obj-id",
               u"kvnd-dev-printer-make-and-model", u"kvnd-driver-collate-req"}),
      true);
  roCaps.AddListOfFeaturesSupportedCapability(koRoot, CapList({u"kvnd-xps-mirrored-image"}), true);
  fnOptions(CapPath(u"kvnd-xps-mirrored-image"), CapValues(u"kvnd-xps-mirrored-image", {u"ms-off", u"ms-on"}));
  fnOptions(CapPath(u"kvnd-device-printrateunit"), CapValues(u"kvnd-device-printrateunit", {u"pages-per-min"}));
  fnOptions(CapPath(u"kvnd-driver-collate-req"), CapValues(u"kvnd-driver-collate-req", {u"Enabled", u"Disabled"}));

  // D. Accounting selections follow the installed options.
  {
    struct Pair {
      const char16_t *pszInstalled, *pszSelection, *pszDefault;
    };
    static const Pair kaPairs[] = {
        {u"installable-job-accounting-system-actual", u"kvnd-dev-job-accounting-system-selection", u"none"},
        {u"installable-job-accounting-fdi-option-actual", u"kvnd-dev-job-accounting-fdi-option-selection",
         u"not-installed"}};
    for (const Pair& kr : kaPairs) {
      if (!fnSupported(CapPath(u"installable-options-actual-col", kr.pszInstalled))) continue;
      roCaps.AddSupportedFeatureCapability(CapPath(u"installable-options-actual-col"), CapFeature(kr.pszSelection), true);
      roCaps.BeginFeatureClone(CapPath(u"installable-options-actual-col", kr.pszSelection),
                               CapPath(u"installable-options-actual-col", kr.pszInstalled));
      fnOptionDefault(CapPath(u"installable-options-actual-col", kr.pszSelection),
                      CapValue(kr.pszSelection, kr.pszDefault));
    }
  }

  // E. PDL encryption.
  if (fnSupported(CapPath(u"installable-options-actual-col", u"installable-document-encryption-actual")) ||
      fnSupported(CapPath(u"installable-options-actual-col", u"installable-document-encryption-all-job-actual"))) {
    roCaps.AddListOfFeaturesSupportedCapability(koRoot, CapList({u"kvnd-pdl-encryption-enabled"}), true);
    oDefaults.GetBooleanFeatureFromContext(CapPath(u"kvnd-pdl-encryption-enabled")).SetValue(false);
    fnOptionDefault(CapPath(u"document-encryption-col", u"encryption-algorithm"),
                    CapValue(u"encryption-algorithm", u"none"));
    oDefaults.GetIntegerFeatureFromContext(CapPath(u"document-encryption-col", u"key-generation-iteration")).SetValue(1);
    fnOptionDefault(CapPath(u"document-encryption-col", u"hash-algorithm"), CapValue(u"hash-algorithm", u"sha-256"));
  }

  // F. Options of the identification switches.
  if (fnSupported(CapPath(u"kvnd-job-notification")))
    fnOptions(CapPath(u"kvnd-job-notification"),
              CapValues(u"kvnd-job-notification", {u"kvnd-notification-off", u"kvnd-notification-on"}));
  fnOptions(CapPath(u"kvnd-printpreview"),
            CapValues(u"kvnd-printpreview", {u"kvnd-printpreview-on", u"kvnd-printpreview-off"}));
  if (fnSupported(CapPath(u"kvnd-finishing-binding-edge")))
    fnOptions(CapPath(u"kvnd-finishing-binding-edge"),
              CapValues(u"kvnd-finishing-binding-edge", {u"bind-automatic", u"bind-on-long-edge", u"bind-on-short-edge"}));
  if (fnSupported(CapPath(u"kvnd-adv-doc-encryption")))
    fnOptions(CapPath(u"kvnd-adv-doc-encryption"),
              CapValues(u"kvnd-adv-doc-encryption", {u"doc-encryption-on", u"doc-encryption-off"}));
  if (fCodeT)
    fnOptions(CapPath(u"kvnd-true-gray-graphics"), CapValues(u"kvnd-true-gray-graphics", {u"Disabled", u"Enabled"}));

  // G. Job identification.
  {
    const bool fJobSheets = fnSupported(CapPath(u"job-sheets"));
    roCaps.AddListOfFeaturesSupportedCapability(koRoot, CapList({u"kvnd-job-identification"}), true);
    bool fRemoved = false;
    if (fnCode(ConfiguredProductCodes::NO_BANNER_SHEET_UNDER_POSTSCRIPT) && (m_ullDriverPdlFlags & kullPdlPostScript) != 0) {
      roCaps.RemoveFeatureCapability(CapPath(u"job-sheets"));
      fRemoved = true;
    }
    const bool fBanner = fJobSheets && !fRemoved && !fnFamily(u"kvnd-darevi");
    std::vector<ValueId> vOptions;
    if (fBanner) vOptions.push_back(CapValue(u"kvnd-job-identification", u"print-id-banner-sheet"));
    vOptions.push_back(CapValue(u"kvnd-job-identification", u"print-id-first-page"));
    vOptions.push_back(CapValue(u"kvnd-job-identification", u"print-id-all-pages"));
    if (fnSupported(CapPath(u"job-sheets-col", u"job-sheet-count")))
      vOptions.push_back(CapValue(u"kvnd-job-identification", u"custom-banner-sheet"));
    fnOptions(CapPath(u"kvnd-job-identification"), vOptions);
    if (fBanner)
      fnOptionDefault(CapPath(u"kvnd-job-identification"), CapValue(u"kvnd-job-identification", u"print-id-banner-sheet"));
  }

  // H. Defaults of the switches.
  if (fnSupported(CapPath(u"kvnd-finishing-binding-edge")))
    fnOptionDefault(CapPath(u"kvnd-finishing-binding-edge"), CapValue(u"kvnd-finishing-binding-edge", u"bind-automatic"));
  if (fnSupported(CapPath(u"kvnd-adv-doc-encryption")))
    fnOptionDefault(CapPath(u"kvnd-adv-doc-encryption"), CapValue(u"kvnd-adv-doc-encryption", u"doc-encryption-off"));
  if (fnSupported(CapPath(u"kvnd-xps-mirrored-image")))
    fnOptionDefault(CapPath(u"kvnd-xps-mirrored-image"), CapValue(u"kvnd-xps-mirrored-image", u"ms-off"));
  if (fCodeT) fnOptionDefault(CapPath(u"kvnd-true-gray-graphics"), CapValue(u"kvnd-true-gray-graphics", u"Enabled"));

  // I. Default print quality; a later test overwrites an earlier one.
  {
    const SettingIdentifier koQuality = CapPath(u"print-quality-level");
    if (fnFamily(u"kvnd-tarvos") && (m_ullDriverPdlFlags & kullPdlPcl5) != 0)
      fnOptionDefault(koQuality, CapValue(u"print-quality-level", u"standard"));
    if ((m_ullDriverPdlFlags & (kullPdlPclXl | kullPdlPcl5 | kullPdlXps)) != 0 &&
        fnCode(ConfiguredProductCodes::STANDARD_PRINT_QUALITY))
      fnOptionDefault(koQuality, CapValue(u"print-quality-level", u"standard"));
    if ((m_ullDriverPdlFlags & (kullPdlPclXl | kullPdlPcl5)) != 0 && fnCode(ConfiguredProductCodes::ENHANCED_PRINT_QUALITY))
      fnOptionDefault(koQuality, CapValue(u"print-quality-level", u"enhanced"));
  }

  // J. Company name: the three partner brands (8726 to 8728) keep theirs,
  // every other company is the maker.
  {
    const bool fPartner = keCompany >= DM::VAL_PRINTER_COMPANY_NAME_VELMONT &&
                          keCompany <= DM::VAL_PRINTER_COMPANY_NAME_VANTREL;
    const ValueId koCompany(fPartner ? keCompany : DM::VAL_PRINTER_COMPANY_NAME_ORDAN);
    fnOptions(CapPath(u"kvnd-printer-company-name"), {koCompany});
    fnOptionDefault(CapPath(u"kvnd-printer-company-name"), koCompany);
  }

  // K. Booklet trimming.
  if (fnSupported(CapPath(u"finishings-col", u"booklet-making", u"booklet-trim-width"))) {
    roCaps.AddSupportedFeatureCapability(CapPath(u"kvnd-job"), CapFeature(u"kvnd-enable-booklet-trim"), true);
    fnOptions(CapPath(u"kvnd-enable-booklet-trim"), CapValues(u"kvnd-enable-booklet-trim", {u"kvnd-trim"}));
  }
  if (fnSupported(CapPath(u"installable-options-actual-col", u"installable-two-sided-trimmer-actual"))) {
    const FeatureId koTrim = CapFeature(u"kvnd-enable-booklet-trim-top-bottom");
    const std::vector<ValueId> kvTrim = CapValues(u"kvnd-enable-booklet-trim-top-bottom", {u"kvnd-trim-top-bottom"});
    const ValueId koUnspecified(DM::VAL_UNSPECIFIED);
    roCaps.AddSupportedFeatureCapability(CapPath(u"kvnd-job"), koTrim, true);
    fnOptions(SettingIdentifier(koTrim), kvTrim);
    fnOptionDefault(SettingIdentifier(CapPath(u"kvnd-job"), koTrim), koUnspecified);
    const SettingIdentifier koTrimming = CapPath(u"finishings-col", u"trimming-col");
    roCaps.AddSupportedFeatureCapability(koTrimming, koTrim, true);
    fnOptions(SettingIdentifier(koTrimming, koTrim), kvTrim);
    fnOptionDefault(SettingIdentifier(koTrimming, koTrim), koUnspecified);
    const SettingIdentifier koBooklet = CapPath(u"finishings-col", u"booklet-making");
    roCaps.AddSupportedFeatureCapability(koBooklet, koTrim, true);
    fnOptions(SettingIdentifier(koBooklet, koTrim), kvTrim);
    const SettingIdentifier koPad = CapPath(u"pad-printing");
    roCaps.AddSupportedFeatureCapability(koPad, koTrim, true);
    fnOptions(SettingIdentifier(koPad, koTrim), kvTrim);
    fnOptionDefault(SettingIdentifier(koPad, koTrim), koUnspecified);
  }

  // L. Identification values.
  {
    if (fProduct) oDefaults.GetStringFeatureFromContext(CapPath(u"kvnd-printer-model-id")).SetValue(m_pProductData->GetModelName());
    oDefaults.GetStringFeatureFromContext(CapPath(u"kvnd-printer-product-uid")).SetValue(kcsProduct);
    oDefaults.GetIntegerFeatureFromContext(CapPath(u"kvnd-printer-model-version"))
        .SetValue(static_cast<int>(Printer(m_hPrinter).GetPrinterModelVersion()));
    LONG lHigh = 0, lLow = 0;
    gkoCurrentBuildDriverVersion.GetLongComponents(lHigh, lLow);
    oDefaults.GetIntegerFeatureFromContext(CapPath(u"kvnd-driver-version-high")).SetValue(static_cast<int>(lHigh));
    oDefaults.GetIntegerFeatureFromContext(CapPath(u"kvnd-driver-version-low")).SetValue(static_cast<int>(lLow));
    // What every decorated file name of the driver shares: its prefix, then its suffix.
    oDefaults.GetStringFeatureFromContext(CapPath(u"kvnd-driver-unique-filename-chars"))
        .SetValue(CXString(kszFileNameDecorationPrefix) + CXString(kszFileNameDecorationSuffix));
    oDefaults.GetBooleanFeatureFromContext(CapPath(u"kvnd-ms-separator")).SetValue(false);
    fnOptionDefault(CapPath(u"kvnd-device-connection"), CapValue(u"kvnd-device-connection", u"device-connection-none"));
    if (fnSupported(CapPath(u"kvnd-job-notification")))
      fnOptionDefault(CapPath(u"kvnd-job-notification"), CapValue(u"kvnd-job-notification", u"kvnd-notification-on"));
    fnOptionDefault(CapPath(u"kvnd-printpreview"), CapValue(u"kvnd-printpreview", u"kvnd-printpreview-on"));
    oDefaults.GetStringFeatureFromContext(CapPath(u"kvnd-dev-sys-obj-id")).SetValue(CXString());
    oDefaults.GetStringFeatureFromContext(CapPath(u"kvnd-dev-printer-make-and-model")).SetValue(CXString());
  }
}

void DeviceInterface::IntegrateDriverLanguageForMonitor(SourceDataIntegratorInterfaces& roInterfaces) {
  ICapabilitiesIntegrator& roCaps = roInterfaces.GetCapabilitiesIntegrator();
  const SettingIdentifier koPdl(CapFeature(u"kvnd-driver-pdl"));
  if (roCaps.IsSupported(koPdl, true, true)) return;
  const DM::tagValueEnum keDarevi = CapValue(u"kvnd-printer-controller-family", u"kvnd-darevi").GetValueEnum();
  if (m_pProductData == nullptr || m_pProductData->GetControllerFamily(true) != keDarevi) return;
  if (!m_fForJobStatusMonitor) return;
  const ValueId koLanguage(CapDriverLanguage(PrintDriver().GetCapabilities(m_hPrinter) & kullDriverPdlMask));
  roCaps.AddSupportedFeatureCapability(CapPath(u"kvnd-job"), CapFeature(u"kvnd-driver-pdl"), true);
  roCaps.AddOptionsCapability(koPdl, {koLanguage}, false);
  roInterfaces.GetDefaultSettings().GetOptionFeatureFromContext(koPdl).SetValue(koLanguage, true, false);
}
