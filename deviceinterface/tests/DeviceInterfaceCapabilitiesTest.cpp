// The driver's own features the device interface declares for a model,
// against a capabilities test model standing in for the model being built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "BidiTestSupport.h"
#include "DeviceInterface.h"
#include "DeviceInterfaceTestAccess.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionFeatureRef.h"
#include "PlatformProcess.h"
#include "TestPrinter.h"
#include "ValueId.h"

namespace {

using capabilitiestests::CapabilitiesTestModel;

// Runs a device interface for a made-up product against a test capabilities model and checks which
// features, options, ranges and defaults come out. Each case first builds the product and
// interface with Make, then declares in the model the features it starts from, and only then
// integrates, since the outcome depends on both. Features are named by keyword and turned into ids
// or setting paths by the small helpers, and results are read back from the model or from the
// integrator's default settings.
int32_t CapTestFeature(const char16_t* psz) { return FeatureId(CXString(psz)).GetFeatureEnum(); }
SettingIdentifier CapTestPath(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
// The option keywords offered for the feature, in order, joined by " ".
std::string CapTestOptions(ICapabilitiesIntegrator& ro, const char16_t* pszFeature) {
  // A feature without supported values gives "(none)", which keeps it apart from a feature whose
  // list is present but empty, which gives "".
  std::vector<ValueId> v;
  if (!ro.GetSupportedValues(CapTestPath(pszFeature), v)) return "(none)";
  std::string str;
  for (const ValueId& kro : v) {
    if (!str.empty()) str += " ";
    str += kro.GetValueName().GetAsMultiByte(0).data();
  }
  return str;
}

// The fixture holds the interface under test; the product it is built on comes from the product
// map that Make fills, so a case is described by code, map data and language flags alone.
class DeviceInterfaceCapabilitiesTest : public biditest::BidiTest {
 protected:
  // A product of this code, family and company; a device interface without a device.
  void Make(const std::u16string& krstrCode, const std::u16string& krstrMapData, ULONGLONG ullPdl,
            DeviceInterface::Requester eRequester = DeviceInterface::FOR_APPLICATION) {
    MakeProduct(krstrCode, u"");
    // Both maps are static and outlive a case, so they are emptied first; otherwise the entry of
    // the previous loop pass would still be there beside the new one.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    // With code TST and map data "CONTROLLERFAMILY=D;" the entry reads
    // "FAMPATH=TST;PRINTERLANG=pscript;CONTROLLERFAMILY=D;". The map data must therefore bring its
    // own closing semicolons, and may be empty.
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString((u"FAMPATH=" + krstrCode + u";PRINTERLANG=pscript;" + krstrMapData).c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    // ASSERT_TRUE returns from the function it stands in, which is why Make has to return void.
    ASSERT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    m_apoInterface = std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                                       m_apoProduct.get(), nullptr, CXString(), CXString(), false,
                                                       eRequester);
    // Written after construction so that the case's value, not one the constructor may have set,
    // is what the integration sees.
    m_apoInterface->m_ullDriverPdlFlags = ullPdl;
  }
  // The integrator may end with this call because the capabilities stay in the model. Tests that
  // also read default settings make their own integrator and keep it alive.
  void Integrate(CapabilitiesTestModel& roModel) {
    portiontests::PortionTestIntegrator oIntegrator(roModel);
    DeviceInterfaceTestAccess::IntegrateProductCapabilities(*m_apoInterface, oIntegrator);
  }
  std::unique_ptr<DeviceInterface> m_apoInterface;
};

// Both directions are tested: without the media type feature all four tab features must be
// missing, with it all four must be there.
TEST_F(DeviceInterfaceCapabilitiesTest, TabFeaturesExistOnlyWithTheBypassTraysMediaType) {
  for (bool fBypass : {false, true}) {
    SCOPED_TRACE(fBypass);
    Make(u"TST", u"", 0x200);
    CapabilitiesTestModel oModel;
    // The empty SettingIdentifier is the root, so the feature is declared at the top level of the
    // model before integration looks for it.
    if (fBypass)
      capabilitiestests::Support(oModel.Capabilities(), SettingIdentifier(), {CapTestFeature(u"kvnd-bypass-tray-media-type")});
    Integrate(oModel);
    ICapabilitiesIntegrator& ro = oModel.m_oCapabilities;
    for (const char16_t* psz : {u"kvnd-tab-image-margin-shift", u"kvnd-priv-ui-bypass-tab-margin",
                                u"kvnd-tab-media-order-count", u"kvnd-tab-image-shift-units"})
      EXPECT_EQ(fBypass, ro.IsSupported(CapTestPath(psz), true, true));
    // The range and the options are checked only in the pass where the features are expected to
    // exist.
    if (!fBypass) continue;
    // Both start at -1, outside the expected 0 to 99, so a call that leaves them untouched cannot
    // pass.
    int iLower = -1, iUpper = -1;
    EXPECT_TRUE(ro.GetIntegerRange(CapTestPath(u"kvnd-tab-media-order-count"), iLower, iUpper));
    EXPECT_EQ(0, iLower);
    EXPECT_EQ(99, iUpper);
    EXPECT_EQ("kvnd-priv-ui-bypass-tab-margin-none kvnd-priv-ui-bypass-tab-margin-inches "
              "kvnd-priv-ui-bypass-tab-margin-mm kvnd-priv-ui-bypass-tab-margin-custom",
              CapTestOptions(ro, u"kvnd-priv-ui-bypass-tab-margin"));
  }
}

// Each case starts with job-sheets declared, so a false fJobSheetsAfter means the integration took
// it away. That happens only for S1B0 with 0x200; the same code with 0x80 keeps it. The
// kvnd-darevi case shows that the two results are separate: job-sheets stays, yet the banner sheet
// option is not offered.
TEST_F(DeviceInterfaceCapabilitiesTest, JobIdentificationFollowsBannerSheetsProductAndFamily) {
  const struct {
    const char* pszName;
    const char16_t* pszCode;
    const char16_t* pszMapData;
    ULONGLONG ullPdl;
    bool fJobSheetsAfter;
    const char* pszOptions;
  } kaCases[] = {
      {"banner sheets offered", u"TST", u"", 0x200, true, "print-id-banner-sheet print-id-first-page print-id-all-pages"},
      {"code S under PostScript", u"S1B0", u"", 0x200, false, "print-id-first-page print-id-all-pages"},
      {"code S under PCL", u"S1B0", u"", 0x80, true, "print-id-banner-sheet print-id-first-page print-id-all-pages"},
      {"kvnd-darevi", u"TST", u"CONTROLLERFAMILY=D;", 0x80, true, "print-id-first-page print-id-all-pages"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Make(c.pszCode, c.pszMapData, c.ullPdl);
    CapabilitiesTestModel oModel;
    capabilitiestests::Support(oModel.Capabilities(), SettingIdentifier(), {CapTestFeature(u"job-sheets")});
    Integrate(oModel);
    ICapabilitiesIntegrator& ro = oModel.m_oCapabilities;
    EXPECT_EQ(c.fJobSheetsAfter, ro.IsSupported(CapTestPath(u"job-sheets"), true, true));
    // The comparison is on the whole joined string, so an extra option or a changed order fails as
    // well as a missing one.
    EXPECT_EQ(c.pszOptions, CapTestOptions(ro, u"kvnd-job-identification"));
  }
}

// The company must appear both as the one option offered and as the default, while the quality
// default is written in the last three cases only. E1Q0 with family T expects "enhanced" where TST
// with the same family and flags expects "standard", so the product code overrides the family's
// choice.
TEST_F(DeviceInterfaceCapabilitiesTest, CompanyAndPrintQualityDefaults) {
  const struct {
    const char16_t* pszCode;
    const char16_t* pszMapData;
    ULONGLONG ullPdl;
    const char* pszCompany;
    const char* pszQuality;  // the default written, or "" when none
  } kaCases[] = {
      {u"TST", u"COMPANYNAME=VM;", 0x200, "kvnd-printer-company-name-velmont", ""},
      {u"TST", u"COMPANYNAME=CV;", 0x200, "kvnd-printer-company-name-corvane", ""},
      {u"TST", u"COMPANYNAME=OR;", 0x200, "kvnd-printer-company-name-ordan", ""},
      {u"TST", u"COMPANYNAME=XX;", 0x200, "kvnd-printer-company-name-ordan", ""},  // none of the three
      {u"TST", u"", 0x200, "kvnd-printer-company-name-ordan", ""},
      {u"TST", u"CONTROLLERFAMILY=T;", 0x80, "kvnd-printer-company-name-ordan", "standard"},
      {u"E1Q0", u"CONTROLLERFAMILY=T;", 0x80, "kvnd-printer-company-name-ordan", "enhanced"},  // the last test wins
      {u"Q1S0", u"", 0x400, "kvnd-printer-company-name-ordan", "standard"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(CXString(c.pszCode).GetAsMultiByte(0).data()) + " " +
                 CXString(c.pszMapData).GetAsMultiByte(0).data());
    Make(c.pszCode, c.pszMapData, c.ullPdl);
    CapabilitiesTestModel oModel;
    // Kept in the test rather than made through Integrate, because the default settings are read
    // from this integrator afterwards.
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    DeviceInterfaceTestAccess::IntegrateProductCapabilities(*m_apoInterface, oIntegrator);
    EXPECT_EQ(c.pszCompany, CapTestOptions(oModel.m_oCapabilities, u"kvnd-printer-company-name"));
    ListOfFeaturesRef oDefaults = oIntegrator.GetDefaultSettings();
    ValueId oCompany;
    // A missing company default ends the test here, before oCompany is read below.
    ASSERT_TRUE(oDefaults.GetOptionFeatureFromContext(CapTestPath(u"kvnd-printer-company-name"))
                    .GetDefaultValue(oCompany, DataModelIds::E_UNSUPPORTED_OK));
    EXPECT_EQ(c.pszCompany, std::string(oCompany.GetValueName().GetAsMultiByte(0).data()));
    ValueId oQuality;
    // Having no default is a valid result here, so the return value is kept instead of asserted.
    const bool fQuality = oDefaults.GetOptionFeatureFromContext(CapTestPath(u"print-quality-level"))
                              .GetDefaultValue(oQuality, DataModelIds::E_UNSUPPORTED_OK);
    // No default can show up in two ways, a failed lookup or an unspecified value; both become ""
    // to match the table.
    EXPECT_EQ(c.pszQuality, fQuality && oQuality.GetValueEnum() != DataModelIds::VAL_UNSPECIFIED
                                ? std::string(oQuality.GetValueName().GetAsMultiByte(0).data())
                                : std::string());
  }
}

// Declaring the language needs both the monitor as requester and family D. The second row keeps
// the monitor but changes the program and still expects it, the fourth keeps the program but
// changes the requester and does not, and the last changes only the family.
TEST_F(DeviceInterfaceCapabilitiesTest, TheDriverLanguageIsDeclaredForTheJobStatusMonitorOnly) {
  // The monitor says so through its device interface; the program's name
  // decides nothing.
  constexpr DeviceInterface::Requester keMonitor = DeviceInterface::FOR_JOB_STATUS_MONITOR;
  constexpr DeviceInterface::Requester keApplication = DeviceInterface::FOR_APPLICATION;
  const struct {
    const char16_t* pszProgram;
    DeviceInterface::Requester eRequester;
    const char16_t* pszFamily;
    bool fDeclared;
  } kaCases[] = {
      {u"C:\\Program Files\\Ordan\\mondesk.exe", keMonitor, u"CONTROLLERFAMILY=D;", true},
      {u"C:\\Program Files\\Ordan\\uisheet.exe", keMonitor, u"CONTROLLERFAMILY=D;", true},
      {u"C:\\Program Files\\Office\\WinWord.exe", keApplication, u"CONTROLLERFAMILY=D;", false},
      {u"C:\\Program Files\\Ordan\\mondesk.exe", keApplication, u"CONTROLLERFAMILY=D;", false},
      {u"C:\\Program Files\\Ordan\\mondesk.exe", keMonitor, u"CONTROLLERFAMILY=T;", false},
  };
  // The driver the language comes from: a PostScript personality.
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(std::string(CXString(kr.pszProgram).GetAsMultiByte(0).data()) + " " +
                 CXString(kr.pszFamily).GetAsMultiByte(0).data());
    // The path override is process-wide and is set before Make, so it already holds while the
    // interface is constructed.
    plat::SetExecutablePathForTesting(kr.pszProgram);
    Make(u"TST", kr.pszFamily, 0x200, kr.eRequester);
    CapabilitiesTestModel oModel;
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    // Runs this one integration step alone, so a declared language cannot come from the product
    // capabilities step used by the other tests.
    DeviceInterfaceTestAccess::IntegrateDriverLanguageForMonitor(*m_apoInterface, oIntegrator);
    EXPECT_EQ(kr.fDeclared, oIntegrator.GetCapabilitiesIntegrator().IsSupported(CapTestPath(u"kvnd-driver-pdl"), true, true));
    // Takes the override back so that it does not reach later tests; the EXPECT above does not
    // return, so this line runs even after a mismatch.
    plat::SetExecutablePathForTesting(nullptr);
  }
}

}  // namespace
