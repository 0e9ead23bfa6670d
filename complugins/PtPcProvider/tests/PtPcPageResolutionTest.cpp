// The resolution handler: the core driver's resolutions keep the device's
// own names, and those the device does not list go.
#include <gtest/gtest.h>

#include <string>

#include "PtPcPageHandlerTestSupport.h"
#include "PtPcPageResolution.h"
#include "User.h"

namespace resolutiontest {

using handlertest::Occurrences;
using handlertest::PrinterSetup;
using handlertest::Resolution;

const char16_t kConnector[] = u"C:\\Windows\\System32\\printconnectorsvc.exe";

std::string Integer(const std::string& krsName, int iValue) {
  return "<psf:ScoredProperty name=\"psk:" + krsName + "\"><psf:Value xsi:type=\"xsd:integer\">" +
         std::to_string(iValue) + "</psf:Value></psf:ScoredProperty>";
}

std::string DisplayName(const std::string& krsText) {
  return "<psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">" + krsText +
         "</psf:Value></psf:Property>";
}

// The core driver's feature with one option per resolution.
std::string CoreResolutions(const std::vector<std::pair<int, int>>& kvDpi) {
  std::string s = "<psf:Feature name=\"psk:PageResolution\">" + DisplayName("Core Resolution");
  for (const auto& [kiX, kiY] : kvDpi)
    s += "<psf:Option>" + DisplayName("core " + std::to_string(kiX) + "x" + std::to_string(kiY)) +
         Integer("ResolutionX", kiX) + Integer("ResolutionY", kiY) + "</psf:Option>";
  return s + "</psf:Feature>";
}

class PtPcPageResolutionTest : public handlertest::PtPcHandlerTest {
 protected:
  OrdanPtProvider& ResolutionProvider(const std::vector<Resolution>& kvDevice) {
    PrinterSetup oSetup;
    oSetup.strProductMapData = u"FAMPATH=TST1;";
    if (!kvDevice.empty())
      oSetup.vCaches.push_back({DevCapsRecords::kszResolutions, handlertest::ResolutionRecord(kvDevice)});
    return Provider(oSetup);
  }
  HRESULT Complete(OrdanPtProvider& roProvider, IXMLDOMDocument2* pCapabilities) {
    PrintCapabilitiesXmlDocument oCapabilities(pCapabilities);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    return PtPcPageResolution(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr);
  }
};

TEST_F(PtPcPageResolutionTest, TheDevicesResolutionsKeepTheirNamesAndTheOthersGo) {
  OrdanPtProvider& roProvider = ResolutionProvider(
      {{600, 600, u"600 dpi Fine"}, {1200, 1200, u"1200 dpi Super"}, {600, 1200, u"600x1200"}});
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
      CoreResolutions({{300, 300}, {600, 600}, {1200, 1200}, {1200, 600}, {600, 1200}})));
  EXPECT_EQ(Complete(roProvider, capabilities.get()), S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  EXPECT_EQ(Occurrences(kstrXml, "<psf:Option>"), 3u) << kstrXml;
  EXPECT_EQ(Occurrences(kstrXml, ">600 dpi Fine<"), 1u);
  EXPECT_EQ(Occurrences(kstrXml, ">1200 dpi Super<"), 1u);
  EXPECT_EQ(Occurrences(kstrXml, ">600x1200<"), 1u) << "only the exact pair";
  EXPECT_EQ(Occurrences(kstrXml, ">core "), 0u);
  EXPECT_EQ(Occurrences(kstrXml, ">300<"), 0u);
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

TEST_F(PtPcPageResolutionTest, WithoutDeviceResolutionsOrTheFeatureTheCapabilitiesStay) {
  const struct {
    const char* pszCase;
    std::vector<Resolution> vDevice;
    std::string strBody;
  } kCases[] = {
      {"no device resolutions", {}, CoreResolutions({{300, 300}, {600, 600}})},
      {"no PageResolution", {{600, 600, u"600"}}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = ResolutionProvider(c.vDevice);
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(c.strBody));
    const std::string kstrBefore = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(Complete(roProvider, capabilities.get()), E_FAIL);
    EXPECT_EQ(filtkittest::Xml(capabilities.get()), kstrBefore);
  }
}

// The setting names the product; only the Universal Print application
// loses its low resolutions.
TEST_F(PtPcPageResolutionTest, TheNamedProductOffersNoLowResolutionsToUniversalPrint) {
  const struct {
    const char* pszCase;
    const char16_t* pszSetting;
    bool fConnector;
    size_t cOptions;
  } kCases[] = {
      {"the named product in the connector", u"tst1", true, 1},
      {"the named product elsewhere", u"TST1", false, 3},
      {"another product in the connector", u"ABCD", true, 3},
      {"no setting", nullptr, true, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    User oMachine(HKeyRegistry::Hkey_Local_Machine, CXString(u"PrinterDriver"));
    if (c.pszSetting != nullptr)
      oMachine.StoreDataStringInHklmRegistry(CXString(PtPcPageResolution::kszSettingsKey),
                                             CXString(PtPcPageResolution::kszLowResolutionProductValue),
                                             false, CXString(c.pszSetting), true);
    else
      oMachine.DeleteUserDataInRegistry(CXString(PtPcPageResolution::kszSettingsKey),
                                        CXString(PtPcPageResolution::kszLowResolutionProductValue), true);
    plat::SetExecutablePathForTesting(c.fConnector ? kConnector : nullptr);
    OrdanPtProvider& roProvider =
        ResolutionProvider({{200, 200, u"200"}, {300, 300, u"300"}, {600, 600, u"600"}});
    EXPECT_EQ(PtPcPageResolution::GetUniversalPrintLowResolutionProduct().Compare(c.pszSetting ? c.pszSetting
                                                                                               : u""),
              0);
    XmlRef<IXMLDOMDocument2> capabilities =
        filtkittest::Load(filtkittest::Capabilities(CoreResolutions({{200, 200}, {300, 300}, {600, 600}})));
    EXPECT_EQ(Complete(roProvider, capabilities.get()), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(Occurrences(kstrXml, "<psf:Option>"), c.cOptions) << kstrXml;
    EXPECT_EQ(Occurrences(kstrXml, ">600<"), 3u) << "600 dpi stays, with the device's name";
  }
}

}  // namespace resolutiontest
