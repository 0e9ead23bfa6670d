// The current settings the device interface fills late in a model's
// population: the device's web links, the connection state, the rated
// speed and identification, and the booklet trim sizes.
#include <string>

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DevlinkPeers.h"
#include "DeviceInterface.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "Printer.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr int32_t kiEventObtainZevozeRegistryValues = 21052;
constexpr int32_t kiEventBidiAttemptsFailed = 21053;

SettingIdentifier CurSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
SettingIdentifier CurPath(const char16_t* psz1, const char16_t* psz2, const char16_t* psz3) {
  return SettingIdentifier(FeatureId(CXString(psz1)), FeatureId(CXString(psz2)), FeatureId(CXString(psz3)));
}
ValueId CurValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(FeatureId(CXString(pszFeature)), CXString(pszValue));
}
CXString CurWrapped(const CXString& krcsAddress) {
  std::u16string str(krcsAddress.GetLpcwstr());
  CIPAddressFormat::WrapIPv6URLIfNeeded(str);
  return CXString(str.c_str());
}

}  // namespace

void DeviceInterface::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  auto& roServices = static_cast<DataModelFeatureServices&>(roFeatureServices);
  for (int32_t iEvent : {static_cast<int32_t>(DM::EVENT_UPDATE_DATA_MODEL_WITH_STATUS), kiEventObtainZevozeRegistryValues,
                         static_cast<int32_t>(DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE),
                         static_cast<int32_t>(DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE)})
    roServices.RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(iEvent)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_oContextBasedRestrictions.UpdateDataModel(m_poDataModelObserverInterfaces, m_pFeatureServices,
                                              m_poCapabilitiesIntegrator);
  m_oAutoConfig.UpdateDataModel(m_poDataModelObserverInterfaces, m_pFeatureServices, m_poCapabilitiesIntegrator);
  m_oK52CustomType.UpdateDataModel(m_poDataModelObserverInterfaces, m_pFeatureServices, m_poCapabilitiesIntegrator);
  m_oTarvosVCDs.UpdateDataModel(m_poDataModelObserverInterfaces, m_pFeatureServices, m_poCapabilitiesIntegrator);
  m_oK52ColorPin.UpdateDataModel(m_poDataModelObserverInterfaces, m_pFeatureServices, m_poCapabilitiesIntegrator);

  auto fnSupported = [&](const char16_t* psz) { return roServices.IsFeatureSupported(CurSetting(psz), true); };
  auto fnSetLink = [&](const char16_t* psz, const CXString& krcs) { roServices.GetStringFeature(CurSetting(psz)).SetValue(krcs); };
  const CXString kcsWrapped = CurWrapped(m_sPort);
  const CXString kcsLanguageCodes = TextResourceLoader::GetHyperlinkLanguageCodes();

  // The system link from the printer's address.
  if (!(m_iDeviceModelCheckState == 1 && m_eBidiFlag != BIDI_DISABLED) && fnSupported(u"web-link-system")) {
    CXString csAddress;
    // No device address names no link: "http://" alone would replace the product's.
    if (m_eBidiFlag == BIDI_ENABLED && !kcsWrapped.IsBlank()) {
      csAddress = kcsWrapped;
      fnSetLink(u"web-link-system", CXString::FormatString(u"http://%s", csAddress.GetLpcwstr()));
    }
    if (csAddress.IsBlank() && m_eBidiFlag == BIDI_DISABLED) {
      CXString csDescription;
      Printer().GetPrinterIPOrHostFromPort(m_hPrinter, csAddress, csDescription);
    }
    csAddress = CurWrapped(csAddress);
    if (!csAddress.IsBlank() && CIPAddressFormat::ValidateIPFormat(csAddress.GetLpcwstr(), 2, false))
      fnSetLink(u"web-link-system", CXString::FormatString(u"http://%s", csAddress.GetLpcwstr()));
  }

  // The device's web pages.
  auto fnAppendCodes = [&](const char16_t* psz) {
    if (!fnSupported(psz)) return;
    CXString csLink;
    roServices.GetStringFeature(CurSetting(psz)).GetValue(csLink, DM::E_UNSUPPORTED_OK);
    if (!csLink.IsEmpty())
      fnSetLink(psz, CXString::FormatString(u"%s%s", csLink.GetLpcwstr(), kcsLanguageCodes.GetLpcwstr()));
  };
  const bool fWithoutQlnk = m_iDeviceModelCheckState == 0 && m_pProductData != nullptr &&
                            m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank();
  if (fWithoutQlnk) {
    if (fnSupported(u"web-link-system"))
      fnSetLink(u"web-link-system", CXString::FormatString(u"http://%s", kcsWrapped.GetLpcwstr()));
    if (fnSupported(u"web-link-support")) {
      ValueId oBranding;
      roServices.GetOptionFeature(CurSetting(u"web-link-support-branding")).GetValue(oBranding, DM::E_UNSUPPORTED_OK);
      CXString csLink;
      // By number: the second branding's keyword differs between sources.
      if (oBranding.GetValueEnum() == DM::VAL_WEB_LINK_SUPPORT_BRANDING_GLINTER_SMART)
        csLink = CXString::FormatString(u"http://%s/ordan_upr_tech_post", kcsWrapped.GetLpcwstr());
      else if (oBranding.GetValueEnum() == DM::VAL_WEB_LINK_SUPPORT_BRANDING_SMART_TALLORIN)
        csLink = CXString::FormatString(u"http://%s/support/ma", kcsWrapped.GetLpcwstr());
      fnSetLink(u"web-link-support", csLink);
    }
    for (const char16_t* psz : {u"web-link-registration", u"web-link-supplies", u"web-link-documentation", u"web-link-homepage"})
      fnAppendCodes(psz);
    if (fnSupported(u"web-link-saved-jobs"))
      fnSetLink(u"web-link-saved-jobs", CXString::FormatString(u"http://%s/sharedsavedjobs.html", kcsWrapped.GetLpcwstr()));
  } else {
    for (const char16_t* psz : {u"web-link-support", u"web-link-registration", u"web-link-supplies",
                                u"web-link-documentation", u"web-link-homepage"})
      fnAppendCodes(psz);
  }

  // The connection state.
  {
    if (m_iDeviceModelCheckState != 0) roServices.ProcessEvent(kiEventBidiAttemptsFailed);
    OptionFeatureRef oConnection = roServices.GetOptionFeature(CurSetting(u"kvnd-device-connection"));
    ValueId oState;
    oConnection.GetValue(oState, DM::E_UNSUPPORTED_OK);
    const ValueId koWithData = CurValue(u"kvnd-device-connection", u"device-connection-connected-with-data");
    if (m_iDeviceModelCheckState == 0 && oState != koWithData)
      oConnection.SetValue(CurValue(u"kvnd-device-connection", u"device-connection-connected"), true, false);
    if (m_iDeviceModelCheckState != 0 && oState == koWithData)
      oConnection.SetValue(CurValue(u"kvnd-device-connection", u"device-connection-disconnected"), true, false);
  }

  // The product's and the printer's facts.
  {
    ListOfFeaturesRef oRoot = roServices.GetFeatures();
    if (m_pProductData != nullptr) {
      const int iSpeed = m_pProductData->GetRatedSpeed();
      X_ASSERT_AS(
          iSpeed != 0, "dwRatedSpeed",
          u"ProductData::GetRatedSpeed() failed.  Rated speed must be specified in the product data.");
      oRoot.GetIntegerFeature(FeatureId(CXString(u"kvnd-device-printrate"))).SetValue(iSpeed);
      oRoot.GetIntegerFeature(FeatureId(CXString(u"kvnd-device-printrateppm"))).SetValue(iSpeed);
      oRoot.GetOptionFeature(FeatureId(CXString(u"kvnd-device-printrateunit")))
          .SetValue(CurValue(u"kvnd-device-printrateunit", u"pages-per-min"), true, false);
    }
    // The information lives in the wrapper's buffer: the wrapper outlives its use.
    Printer oPrinter;
    const auto* kpInfo2 = static_cast<const PRINTER_INFO_2W*>(oPrinter.GetPrinterInfo(m_hPrinter, 2));
    oRoot.GetBooleanFeature(FeatureId(CXString(u"kvnd-ms-separator")))
        .SetValue(kpInfo2 != nullptr && kpInfo2->pSepFile != nullptr && kpInfo2->pSepFile[0] != 0);
    if (m_pProductData != nullptr)
      oRoot.GetBooleanFeature(FeatureId(CXString(u"kvnd-unidrv-changecolormodeondoc")))
          .SetValue(m_pProductData->AllowColorChangeOnDoc());
    if (!m_oBasicDeviceDetection.m_sSysObjectId.IsBlank())
      oRoot.GetStringFeature(FeatureId(CXString(u"sys-obj-id"))).SetValue(m_oBasicDeviceDetection.m_sSysObjectId);
  }

  // No top-and-bottom trimming chosen anywhere: the trim sizes are unset.
  if (roServices.IsFeatureSupported(SettingIdentifier(FeatureId(CXString(u"installable-options-actual-col")),
                                                      FeatureId(CXString(u"installable-two-sided-trimmer-actual"))),
                                    true)) {
    const char16_t kszTrim[] = u"kvnd-enable-booklet-trim-top-bottom";
    bool fNoneChosen = true;
    for (const SettingIdentifier& kro : {CurPath(u"finishings-col", u"trimming-col", kszTrim),
                                         CurPath(u"finishings-col", u"booklet-making", kszTrim),
                                         SettingIdentifier(FeatureId(CXString(u"pad-printing")), FeatureId(CXString(kszTrim)))}) {
      ValueId o;
      roServices.GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
      fNoneChosen = fNoneChosen && o.GetValueEnum() == DM::VAL_UNSPECIFIED;
    }
    if (fNoneChosen)
      for (const char16_t* psz : {u"trim-final-height", u"trim-position-offset"})
        roServices.GetDimensionFeature(CurPath(u"finishings-col", u"trimming-col", psz)).SetIsSpecified(false, false);
  }
}
