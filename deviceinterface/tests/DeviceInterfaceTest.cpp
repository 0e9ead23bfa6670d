// The device interface against snmpd and the tests' HTTP server on one
// device address: detection, the model check, the status object it makes
// and the downloads each bidi mode starts; destruction waits for them all.
#include <gtest/gtest.h>

#include <string>

#include "BidiTestSupport.h"
#include "DeviceInterface.h"
#include "DeviceInterfaceTestAccess.h"
#include "DeviceStatusQlnk.h"
#include "DeviceStatusSnmp.h"
#include "DataModelManager.h"
#include "DownloadModelTestSupport.h"
#include "LoopbackHttpServer.h"
#include "IntegerFeatureRef.h"
#include "JobStatusTestSupport.h"
#include "ListOfFeaturesRef.h"
#include "PeerProgram.h"
#include "RecordedReports.h"
#include "SnmpdPeer.h"
#include "TestPrinter.h"

namespace {

const char16_t kszInterfaceDevice[] = u"192.0.2.89";
const char kszInterfaceMib[] =
    ".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.7.3\n.1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Bidi Test\n";

class DeviceInterfaceTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    // The driver: a PostScript personality, whose module the spooler knows.
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    const std::u16string strPdl = u"PostScript";
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(strPdl.c_str())), DWORD((strPdl.size() + 1) * 2));
    DevlinkPeers::MapAddressToLoopbackPort(kszInterfaceDevice, m_oWeb.Port());
  }
  // The model the device's sysObjectID names, with these map data.
  void MakeDeviceProduct(const std::u16string& krstrCode, const std::u16string& krstrMapData) {
    MakeProduct(krstrCode, u"");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test,1.3.6.1.4.1.253.8.7"), CXString((u"FAMPATH=" + krstrCode + u";" + krstrMapData).c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
  }
  std::unique_ptr<DeviceInterface> Make(DeviceInterface::_BidiFlag eFlag, const char16_t* pszPort,
                                        ULONGLONG ullFlags = 2) {
    CXString csName(u"Bidi Printer"), csPort(pszPort);
    return std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, eFlag, ullFlags, m_apoProduct.get(), nullptr,
                                             CXString(u"public"), CXString(u"private"), false);
  }
  bool Asked(const std::string& krstrPath, const std::string& krstrQueryPart = std::string()) {
    for (const auto& kr : m_oWeb.Requests())
      if (kr.strPath == krstrPath && kr.strQuery.find(krstrQueryPart) != std::string::npos) return true;
    return false;
  }
  ordantest::LoopbackHttpServer m_oWeb;
};

TEST_F(DeviceInterfaceTest, AFreshObjectAnswersTheDefaultInterval) {
  MakeDeviceProduct(u"TST", u"PRINTERLANG=pscript;");
  auto apo = Make(DeviceInterface::BIDI_DISABLED, kszInterfaceDevice);
  EXPECT_EQ(3000, apo->SetRefreshInterval(5000, 5000));
  EXPECT_EQ(5000, apo->SetRefreshInterval(7000, 7000));
}

TEST_F(DeviceInterfaceTest, WithoutBidiOrPortNothingIsDetected) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  MakeDeviceProduct(u"TST", u"PRINTERLANG=pscript;CBR_SUPPORT=1;Qlnk_SUPPORT=1;CONTROLLERFAMILY=T;PLATFORMVERSION=3.7;"
                            u"Dvcf=TST\\dvcf.xml;");
  WriteProductFile(ProductData::PD_DVCF, "<dvcf/>");
  const struct {
    DeviceInterface::_BidiFlag eFlag;
    const char16_t* pszPort;
  } kaCases[] = {{DeviceInterface::BIDI_DISABLED, kszInterfaceDevice}, {DeviceInterface::BIDI_ENABLED, u""},
                 {DeviceInterface::BIDI_ENABLED, u"  "}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.eFlag);
    m_oWeb.ClearRequests();
    auto apo = Make(c.eFlag, c.pszPort);
    EXPECT_FALSE(apo->IsValid());
    EXPECT_EQ(2, apo->GetDeviceModelCheckState());
    EXPECT_EQ(nullptr, apo->GetDeviceStatus());
    EXPECT_EQ(0, apo->GetModelName().GetLength());
    // The capabilities document is loaded all the same, without a device.
    EXPECT_EQ("<dvcf/>", biditest::Text(apo->m_oDevCapInterface.m_oCapabilitiesDocument));
    apo.reset();
    EXPECT_TRUE(m_oWeb.Requests().empty());
  }
}

// The capabilities document is imported into a model from the sources, and
// not into one from the printer's learned state (made with it), unless
// packs were installed since. A document that is no XML shows each import:
// the model's population fails on it.
TEST_F(DeviceInterfaceTest, TheCapabilitiesDocumentIsImportedUnlessTheModelStartsFromTheLearnedState) {
  MakeDeviceProduct(u"TST", u"PRINTERLANG=pscript;Dvcf=TST\\dvcf.xml;");
  WriteProductFile(ProductData::PD_DVCF, "<dvcf");
  const struct {
    bool fLearnedState;
    bool fPacksInstalled;
    bool fImported;
  } kaCases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::to_string(c.fLearnedState) + std::to_string(c.fPacksInstalled));
    auto apo = Make(DeviceInterface::BIDI_DISABLED, kszInterfaceDevice);
    ASSERT_EQ("<dvcf", biditest::Text(apo->m_oDevCapInterface.m_oCapabilitiesDocument));
    apo->SetJoinsLearnedState(c.fLearnedState);
    if (c.fPacksInstalled) DeviceInterfaceTestAccess::SetPacksInstalled(*apo);
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false,
                            false);
    std::vector<DataSource*> vpo{&m_oSource, apo.get()};
    bool fFailed = false;
    try {
      oModel.PopulateFromSourceData(vpo, false);
    } catch (const std::exception&) {
      fFailed = true;
    }
    EXPECT_EQ(c.fImported, fFailed);
  }
}

TEST_F(DeviceInterfaceTest, TheModelCheckDecidesTheStatusObject) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  const struct {
    const char16_t* pszCode;
    const char16_t* pszMapData;
    int iState;
    const char* pszStatus;  // the status object's kind
  } kaCases[] = {
      {u"TST", u"PRINTERLANG=pscript;", 0, "snmp"},                 // blank Qlnk_SUPPORT
      {u"TST", u"PRINTERLANG=pscript;Qlnk_SUPPORT=1;", 0, "qlnk"},
      {u"TST", u"PRINTERLANG=pcl6;", 1, "none"},                    // not installed with the driver
      {u"N1S0", u"PRINTERLANG=pscript;", 0, "none"},                // a code that gets no status object
      {u"N2S0", u"PRINTERLANG=pscript;Qlnk_SUPPORT=1;", 0, "none"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszStatus) + " " + std::to_string(c.iState));
    MakeDeviceProduct(c.pszCode, c.pszMapData);
    auto apo = Make(DeviceInterface::BIDI_ENABLED_ONCE, kszInterfaceDevice);
    EXPECT_EQ(c.iState, apo->GetDeviceModelCheckState());
    EXPECT_EQ(c.iState == 0, apo->IsValid());
    EXPECT_EQ("Ordan Bidi Test", std::string(apo->GetModelName().GetAsMultiByte(0).data()));
    DeviceStatus* p = apo->GetDeviceStatus();
    const std::string strKind = p == nullptr                                ? "none"
                                : dynamic_cast<DeviceStatusSNMP*>(p) != nullptr ? "snmp"
                                : dynamic_cast<DeviceStatusQlnk*>(p) != nullptr ? "qlnk"
                                                                                : "other";
    EXPECT_EQ(c.pszStatus, strKind);
  }
}

TEST_F(DeviceInterfaceTest, TheBidiModeDecidesTheDownloads) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  MakeDeviceProduct(u"TST", u"PRINTERLANG=pscript;CBR_SUPPORT=1;Qlnk_SUPPORT=1;CONTROLLERFAMILY=T;PLATFORMVERSION=3.7;");
  m_oWeb.SetBody("/device.xml", "<customPaperTypes><version>0.1a</version><printer/></customPaperTypes>");
  m_oWeb.SetBody("/get-context-based-restrictions", "<context-based-restrictions/>");
  m_oWeb.SetBody("/get-printer-attributes", "<GetPrinterElementsResponse/>");
  const struct {
    DeviceInterface::_BidiFlag eFlag;
    bool fRestrictions, fStatus;
  } kaCases[] = {{DeviceInterface::BIDI_ENABLED, true, true}, {DeviceInterface::BIDI_ENABLED_ONCE, false, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.eFlag);
    m_oWeb.ClearRequests();
    auto apo = Make(c.eFlag, kszInterfaceDevice);
    ASSERT_TRUE(apo->IsValid());
    ASSERT_NE(nullptr, apo->GetDeviceStatus());
    // The one-time downloads of both modes, and what only BIDI_ENABLED adds.
    EXPECT_TRUE(biditest::PumpUntil([&] {
      return Asked("/device.xml", "custompapertypes=1") && Asked("/get-printer-attributes") &&
             (!c.fRestrictions || Asked("/get-context-based-restrictions")) &&
             (!c.fStatus || Asked("/get-printer-attributes", "alert-status-col"));
    }));
    int cRounds = 0;
    biditest::PumpUntil([&] { return ++cRounds == 40; });
    EXPECT_EQ(c.fRestrictions, Asked("/get-context-based-restrictions"));
    EXPECT_EQ(c.fStatus, Asked("/get-printer-attributes", "alert-status-col"));
    apo.reset();  // returns once every download thread has ended
    m_oWeb.ClearRequests();
    cRounds = 0;
    biditest::PumpUntil([&] { return ++cRounds == 40; });
    EXPECT_TRUE(m_oWeb.Requests().empty());
  }
}

TEST_F(DeviceInterfaceTest, AModelNotInstalledWithTheDriverGetsNoStatusAndNoJobs) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  m_oWeb.SetBody("/get-jobs", "<GetJobsResponse/>");
  m_oWeb.SetBody("/get-printer-attributes", "<GetPrinterElementsResponse/>");
  const struct {
    const char16_t* pszMapData;
    bool fValid;
  } kaCases[] = {{u"PRINTERLANG=pcl6;Qlnk_SUPPORT=1;", false}, {u"PRINTERLANG=pscript;Qlnk_SUPPORT=1;", true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.fValid);
    MakeDeviceProduct(u"TST", c.pszMapData);
    m_oWeb.ClearRequests();
    // As the job-status monitor makes it: job monitoring on.
    auto apo = Make(DeviceInterface::BIDI_ENABLED, kszInterfaceDevice, 3);
    EXPECT_EQ(c.fValid, apo->IsValid());
    EXPECT_EQ(c.fValid, apo->GetDeviceStatus() != nullptr);
    EXPECT_EQ(c.fValid, apo->DoesPrinterTrackJobs());
    if (c.fValid) {
      EXPECT_TRUE(biditest::PumpUntil([&] { return Asked("/get-jobs"); }));
      continue;
    }
    int cRounds = 0;
    biditest::PumpUntil([&] { return ++cRounds == 40; });
    EXPECT_FALSE(Asked("/get-jobs"));
    m_oWeb.ClearRequests();
    EXPECT_EQ(-1, apo->DeleteActivePrintJob(1));
    JobStatus::_CompletedJob oJob;
    oJob.ClientJobId = u"7";
    EXPECT_FALSE(apo->FindCompletedTarvosJob(oJob));
    apo->ForcedRefreshDeviceStatus();
    cRounds = 0;
    biditest::PumpUntil([&] { return ++cRounds == 40; });
    EXPECT_TRUE(m_oWeb.Requests().empty());
    EXPECT_EQ("", oAgent.RecordedSets());
  }
}

TEST_F(DeviceInterfaceTest, WithoutADeviceOnlyTheFamilyMModelAutoConfiguresOverItsPort) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(std::string(kszInterfaceMib) + ".1.3.6.1.2.1.43.5.1.1.1.1 integer 3\n", m_oWeb.Port()));
  const struct {
    const char16_t* pszModel;
    DeviceInterface::_BidiFlag eFlag;
    const char* pszPairs;
  } kaCases[] = {
      {u"kvnd-hyl-family_m", DeviceInterface::BIDI_DISABLED, "k1=fromdevice;"},
      {u"Ordan Bidi Test", DeviceInterface::BIDI_DISABLED, ""},   // started without the port
      {u"kvnd-hyl-family_m", DeviceInterface::BIDI_ENABLED, ""},  // no port to keep
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(CXString(c.pszModel).GetAsMultiByte(0).data()) + " " + std::to_string(c.eFlag));
    MakeProduct(u"TST", u"");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(c.pszModel), CXString(u"FAMPATH=TST;PRINTERLANG=pscript;AUTO=TST\\auto.txt;"));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(c.pszModel), ProductData::MT_MODEL_NAME_ONLY,
                                                 CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
    WriteProductFile(ProductData::PD_AUTO,
                     "ACF_VALUE_EQUALS_MAP;k1;1.3.6.1.2.1.43.5.1.1.1.1;\n3;fromdevice;\ndefault;d1;\nend;\n");
    auto apo = Make(c.eFlag, c.eFlag == DeviceInterface::BIDI_DISABLED ? kszInterfaceDevice : u"");
    EXPECT_FALSE(apo->IsValid());
    // The one download ran within the constructor.
    std::vector<CXString> vFeatures, vValues;
    apo->m_oAutoConfig.GetFeatureValuePairs(vFeatures, vValues);
    std::string strPairs;
    for (size_t i = 0; i < vFeatures.size(); ++i)
      strPairs += std::string(vFeatures[i].GetAsMultiByte(0).data()) + "=" + vValues[i].GetAsMultiByte(0).data() + ";";
    EXPECT_EQ(c.pszPairs, strPairs);
  }
}

TEST_F(DeviceInterfaceTest, TheModelCheckDecidesTheConnectionInTheModel) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  const struct {
    const char16_t* pszMapData;
    const char16_t* pszConnection;
  } kaCases[] = {{u"PRINTERLANG=pscript;", u"device-connection-connected"},
                 {u"PRINTERLANG=pcl6;", u"device-connection-none"}};  // not installed: nothing to disconnect
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(CXString(c.pszMapData).GetAsMultiByte(0).data()));
    MakeDeviceProduct(u"TST", c.pszMapData);
    auto apo = Make(DeviceInterface::BIDI_ENABLED_ONCE, kszInterfaceDevice);
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false,
                            false);
    std::vector<DataSource*> vpo{&m_oSource, apo.get()};
    oModel.PopulateFromSourceData(vpo, false);
    EXPECT_EQ(c.pszConnection, dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-device-connection"})));
  }
}

TEST_F(DeviceInterfaceTest, AModelOnALoopbackDeviceEndsConnectedWithTheDevicesData) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  MakeDeviceProduct(u"TST", u"PRINTERLANG=pscript;");
  dlmodel::TableSource oTable({{{u"kvnd-device-connection"},
                                {u"device-connection-none", u"device-connection-connected",
                                 u"device-connection-connected-with-data", u"device-connection-disconnected"}}});
  // No status groups asked (flags 0): the status walk needs no tables of the agent.
  auto apo = Make(DeviceInterface::BIDI_ENABLED, kszInterfaceDevice, 0);
  ASSERT_EQ(0, apo->GetDeviceModelCheckState());
  DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false, false);
  std::vector<DataSource*> vpo{&m_oSource, &oTable, apo.get()};
  oModel.PopulateFromSourceData(vpo, false);
  // The status object's first update on the model's thread brings the data.
  EXPECT_TRUE(biditest::PumpUntil([&] {
    return dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-device-connection"})) ==
           u"device-connection-connected-with-data";
  }));
  EXPECT_NE(nullptr, apo->GetDeviceStatus());
  EXPECT_TRUE(apo->GetDeviceStatus()->LastUpdateSucceeded());
}

// A Pellor device whose agent answers the auto-configuration, the status
// groups and the job table as well as its identity.
const char kszPathDeviceMib[] =
    ".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.7.3\n"
    ".1.3.6.1.2.1.1.6.0 string Lab\n"
    ".1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Bidi Test\n"
    // the auto-configuration's answer
    ".1.3.6.1.2.1.43.9.2.1.4.1.3 string Finisher X\n"
    // an alert, one black toner, one tray
    ".1.3.6.1.2.1.43.18.1.1.2.1.7 integer 4\n.1.3.6.1.2.1.43.18.1.1.8.1.7 string Toner low\n"
    ".1.3.6.1.2.1.43.11.1.1.8.1.1 integer 100\n.1.3.6.1.2.1.43.11.1.1.9.1.1 integer 60\n"
    ".1.3.6.1.2.1.43.8.2.1.11.1.1 integer 0\n.1.3.6.1.2.1.43.8.2.1.10.1.1 integer 15\n"
    ".1.3.6.1.2.1.43.8.2.1.9.1.1 integer 100\n.1.3.6.1.2.1.43.8.2.1.13.1.1 string Tray 2\n"
    ".1.3.6.1.2.1.43.8.2.1.21.1.1 string Plain\n.1.3.6.1.2.1.43.8.2.1.3.1.1 integer 3\n"
    ".1.3.6.1.2.1.43.8.2.1.7.1.1 integer 85000\n.1.3.6.1.2.1.43.8.2.1.6.1.1 integer 110000\n"
    // the saved-job storage level: ample
    ".1.3.6.1.4.1.253.8.74.6.2.1.7.22.600.348.1 integer 4\n"
    // the job table: one active job in partition 7, the completed jobs device elsewhere
    ".1.3.6.1.2.1.25.3.2.1.2.1 objectid .1.3.6.1.2.1.25.3.1.5\n"
    ".1.3.6.1.2.1.25.3.2.1.2.8 objectid .1.3.6.1.4.1.253.8.52.2.55\n"
    ".1.3.6.1.4.1.253.8.59.6.1.1.5.7.1.3.58.100 integer 5\n"
    ".1.3.6.1.4.1.253.8.59.6.1.1.6.7.1.3.58.100 integer 6\n"
    ".1.3.6.1.4.1.253.8.51.5.1.1.4.7.5.3 string report.pdf\n"
    ".1.3.6.1.4.1.253.8.51.5.1.1.4.7.6.3 string alice\n"
    ".1.3.6.1.4.1.253.8.59.6.1.1.9.7.1.3.58.100 integer 3\n"
    ".1.3.6.1.4.1.253.8.59.6.1.1.10.7.1.3.58.100 integer 0\n"
    ".1.3.6.1.4.1.253.8.59.10.1.1.10.7.1.3.58.100 octet 07 ea 03 04 09 00 05 00 2b 00 00\n"
    ".1.3.6.1.4.1.253.8.59.10.1.1.4.7.1.3.58.100 integer 2\n";

// The links are status features, present where the product's capabilities
// give them a value; the device then names itself in them.
class LoopbackPathLinkSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oList;
    oList.AddFeature(dlmodel::F(u"web-link-system"));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
    ro.GetDefaultSettings()
        .GetStringFeatureFromContext(dlmodel::Path({u"web-link-system"}))
        .SetValue(CXString(u"http://product/"));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The whole path: a model with the device interface on a loopback device
// ends with the device's installable options, status, jobs and links, and
// connected with data; the same printer without a port keeps the product's
// facts and no connection.
TEST_F(DeviceInterfaceTest, AModelOnALoopbackDeviceEndsWithItsOptionsStatusJobsAndLinks) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszPathDeviceMib, m_oWeb.Port()));
  // A Tarvos device gives its jobs on its own page.
  m_oWeb.SetBody("/device.xml",
                 "<device><completedJobs></completedJobs><activeJobs><job><jobName>report.pdf</jobName>"
                 "<jobOwner>alice</jobOwner><activeReason>job-printing</activeReason><copies>2</copies>"
                 "<submissionTime>0</submissionTime></job></activeJobs></device>");
  const struct {
    const char* pszName;
    const char16_t* pszFamily;
    ULONGLONG ullFlags;  // 1 jobs, 2 the status groups
    const char16_t* pszAddress;  // one per device: the status caches by port
    const char16_t* pszLocation;  // read with the status groups
  } kaDevices[] = {
      {"Pellor: status groups and jobs over SNMP", u"CONTROLLERFAMILY=P;", 3, kszInterfaceDevice, u"Lab"},
      {"Tarvos: jobs from the device's page", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.7;", 1, u"192.0.2.88", u""},
  };
  for (const auto& kd : kaDevices) {
    for (const bool kfPort : {true, false}) {
      SCOPED_TRACE(std::string(kd.pszName) + (kfPort ? ", on the device" : ", without a port"));
      DevlinkPeers::MapAddressToLoopbackPort(kd.pszAddress, m_oWeb.Port());
      m_oWeb.ClearRequests();
      MakeDeviceProduct(u"TST", std::u16string(u"PRINTERLANG=pscript;TONERTYPE=MonoSingleBlack;RATEDSPEED=45;"
                                               u"AUTO=TST\\auto.txt;") + kd.pszFamily);
      WriteProductFile(ProductData::PD_AUTO,
                       "ACF_VALUE_EQUALS_MAP;installable-output-delivery-unit-actual;1.3.6.1.2.1.43.9.2.1.4.1.3;\n"
                       "Finisher X;office-finisher;\nend;\n");
      dlmodel::TableSource oTable(
          {{{u"kvnd-device-connection"},
            {u"device-connection-none", u"device-connection-connected", u"device-connection-connected-with-data",
             u"device-connection-disconnected"}},
           {{u"installable-options-actual-col"}, {}},
           {{u"installable-options-actual-col", u"installable-output-delivery-unit-actual"},
            {u"not-installed", u"office-finisher"}},
           {{u"kvnd-saved-job-disk-avail"}, {u"disk-space-too-low", u"disk-space-warning", u"disk-space-ample"}},
           {{u"printer-location"}, {}}});
      jobstatustest::JobModelSource oJobs;
      LoopbackPathLinkSource oLinks;
      // As the job-status monitor makes it: status and job monitoring on.
      auto apo = Make(DeviceInterface::BIDI_ENABLED, kfPort ? kd.pszAddress : u"", kd.ullFlags);
      ASSERT_EQ(kfPort ? 0 : 2, apo->GetDeviceModelCheckState());
      DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false,
                              false);
      std::vector<DataSource*> vpo{&m_oSource, &oLinks, &oTable, &oJobs, apo.get()};
      oModel.PopulateFromSourceData(vpo, false);
      DataModelFeatureServices& roServices = dlmodel::Services(oModel);
      auto fnString = [&](const char16_t* psz) {
        CXString cs;
        roServices.GetStringFeature(dlmodel::Path({psz})).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
        return std::u16string(cs.GetLpcwstr());
      };
      const SettingIdentifier koDelivery =
          dlmodel::Path({u"installable-options-actual-col", u"installable-output-delivery-unit-actual"});
      auto fnJobs = [&] {
        std::string str;
        for (const jobstatustest::ModelJob& kro : jobstatustest::ModelJobs(roServices))
          str += "[" + kro.strName + "|" + kro.strOwner + "|" + kro.strState + "|" + std::to_string(kro.iCopies) + "]";
        return str;
      };
      // The product's facts either way.
      int iSpeed = 0;
      roServices.GetIntegerFeature(dlmodel::Path({u"kvnd-device-printrate"}))
          .GetValue(iSpeed, DataModelIds::E_UNSUPPORTED_OK);
      EXPECT_EQ(45, iSpeed);
      if (!kfPort) {
        int cRounds = 0;
        biditest::PumpUntil([&] { return ++cRounds == 40; });
        EXPECT_EQ(u"device-connection-none", dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-device-connection"})));
        EXPECT_EQ(u"not-installed", dlmodel::OptionOf(oModel, koDelivery));
        EXPECT_EQ("", fnJobs());
        EXPECT_EQ(u"", fnString(u"printer-location"));
        // No address names no link: the product's stays.
        EXPECT_EQ(u"http://product/", fnString(u"web-link-system"));
        EXPECT_EQ(nullptr, apo->GetDeviceStatus());
        continue;
      }
      EXPECT_EQ(u"http://" + std::u16string(kd.pszAddress), fnString(u"web-link-system"));
      // The downloads' first updates on the model's thread bring the device's data.
      EXPECT_TRUE(biditest::PumpUntil([&] {
        return dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-device-connection"})) ==
                   u"device-connection-connected-with-data" &&
               dlmodel::OptionOf(oModel, koDelivery) == u"office-finisher" && !fnJobs().empty() &&
               apo->GetDeviceStatus() != nullptr && apo->GetDeviceStatus()->LastUpdateSucceeded();
      }));
      EXPECT_EQ(u"device-connection-connected-with-data",
                dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-device-connection"})));
      EXPECT_EQ(u"office-finisher", dlmodel::OptionOf(oModel, koDelivery));
      EXPECT_EQ(kd.pszLocation, fnString(u"printer-location"));
      EXPECT_EQ(u"disk-space-ample", dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-saved-job-disk-avail"})));
      EXPECT_EQ("[report.pdf|alice|5|2]", fnJobs());
      ASSERT_NE(nullptr, apo->GetDeviceStatus());
      EXPECT_TRUE(apo->GetDeviceStatus()->LastUpdateSucceeded());
      EXPECT_TRUE(apo->DoesPrinterTrackJobs());
      EXPECT_EQ(kd.ullFlags == 1, Asked("/device.xml", "activejobstatus=1"));
    }
  }
}

TEST_F(DeviceInterfaceTest, TheLinksNameTheDeviceTheBrandingAndTheLanguage) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  DevlinkPeers::MapAddressToLoopbackPort(u"[2001:db8:0:0:0:0:0:89]", m_oWeb.Port());
  const struct {
    const char16_t* pszPort;
    const char16_t* pszBranding;  // null: neither of the two
    const char16_t* pszHost;
    const char16_t* pszSupportPath;
  } kaCases[] = {
      {kszInterfaceDevice, u"glinter-smart", u"192.0.2.89", u"/ordan_upr_tech_post"},
      {kszInterfaceDevice, u"smart-tallorin", u"192.0.2.89", u"/support/ma"},
      {kszInterfaceDevice, nullptr, u"192.0.2.89", nullptr},
      {u"2001:db8::89", u"glinter-smart", u"[2001:db8:0:0:0:0:0:89]", u"/ordan_upr_tech_post"},
  };
  MakeDeviceProduct(u"TST", u"PRINTERLANG=pscript;");
  const std::u16string kstrCodes = TextResourceLoader::GetHyperlinkLanguageCodes().GetLpcwstr();
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(std::string(CXString(kr.pszPort).GetAsMultiByte(0).data()) + " " +
                 (kr.pszBranding != nullptr ? CXString(kr.pszBranding).GetAsMultiByte(0).data() : "none"));
    auto apo = Make(DeviceInterface::BIDI_ENABLED_ONCE, kr.pszPort, 0);
    ASSERT_EQ(0, apo->GetDeviceModelCheckState());
    dlmodel::TableSource oTable({{{u"web-link-support-branding"}, {u"glinter-smart", u"smart-tallorin"}}});
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false,
                            false);
    std::vector<DataSource*> vpo{&m_oSource, apo.get(), &oTable};
    oModel.PopulateFromSourceData(vpo, false);
    DataModelFeatureServices& roServices = dlmodel::Services(oModel);
    // The links are the device's status: present once the device named them.
    for (const char16_t* psz : {u"web-link-system", u"web-link-support", u"web-link-saved-jobs"})
      roServices.GetStringFeature(dlmodel::Path({psz})).SetValue(CXString(u"http://old/"));
    roServices.GetStringFeature(dlmodel::Path({u"web-link-registration"})).SetValue(CXString(u"http://reg/"));
    if (kr.pszBranding != nullptr) {
      roServices.GetOptionFeature(dlmodel::Path({u"web-link-support-branding"}))
          .SetValue(dlmodel::V(u"web-link-support-branding", kr.pszBranding), true, false);
    } else {
      roServices.GetOptionFeature(dlmodel::Path({u"web-link-support-branding"}))
          .SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), false, false);
    }
    apo->UpdateCurrentSettings(oModel.GetFeatureServices());
    auto fnString = [&](const char16_t* psz) {
      CXString cs;
      roServices.GetStringFeature(dlmodel::Path({psz})).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
      return std::u16string(cs.GetLpcwstr());
    };
    const std::u16string kstrBase = u"http://" + std::u16string(kr.pszHost);
    EXPECT_EQ(kstrBase, fnString(u"web-link-system"));
    EXPECT_EQ(kr.pszSupportPath != nullptr ? kstrBase + kr.pszSupportPath : u"", fnString(u"web-link-support"));
    EXPECT_EQ(kstrBase + u"/sharedsavedjobs.html", fnString(u"web-link-saved-jobs"));
    EXPECT_EQ(u"http://reg/" + kstrCodes, fnString(u"web-link-registration"));
  }
}

TEST_F(DeviceInterfaceTest, AnUnknownDeviceDisconnectsADeviceWithDataAndTheSpeedComesFromTheProduct) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(kszInterfaceMib, m_oWeb.Port()));
  const struct {
    const char16_t* pszMapData;
    int iState;
    const char16_t* pszBefore;
    const char16_t* pszAfter;
    int cFailedEvents;
    int iSpeed;
  } kaCases[] = {
      {u"PRINTERLANG=pscript;RATEDSPEED=45;", 0, u"device-connection-connected-with-data",
       u"device-connection-connected-with-data", 0, 45},
      {u"PRINTERLANG=pscript;RATEDSPEED=45;", 0, u"device-connection-none", u"device-connection-connected", 0, 45},
      {u"PRINTERLANG=pcl6;RATEDSPEED=30;", 1, u"device-connection-connected-with-data",
       u"device-connection-disconnected", 1, 30},
      {u"PRINTERLANG=pcl6;", 1, u"device-connection-connected", u"device-connection-connected", 1, 0},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(std::string(CXString(kr.pszMapData).GetAsMultiByte(0).data()) + " " +
                 CXString(kr.pszBefore).GetAsMultiByte(0).data());
    recordedreports::ClearReports();
    MakeDeviceProduct(u"TST", kr.pszMapData);
    auto apo = Make(DeviceInterface::BIDI_ENABLED_ONCE, kszInterfaceDevice, 0);
    ASSERT_EQ(kr.iState, apo->GetDeviceModelCheckState());
    dlmodel::TableSource oTable({{{u"kvnd-device-connection"},
                                  {u"device-connection-none", u"device-connection-connected",
                                   u"device-connection-connected-with-data", u"device-connection-disconnected"}},
                                 {{u"kvnd-device-printrateunit"}, {u"pages-per-min"}}});
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false,
                            false);
    std::vector<DataSource*> vpo{&m_oSource, apo.get(), &oTable};
    oModel.PopulateFromSourceData(vpo, false);
    DataModelFeatureServices& roServices = dlmodel::Services(oModel);
    dlmodel::EventCounter oFailed;
    roServices.RegisterObserver(oFailed, EventId(static_cast<DataModelIds::EventEnum>(21053)),
                                DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
    roServices.GetOptionFeature(dlmodel::Path({u"kvnd-device-connection"}))
        .SetValue(dlmodel::V(u"kvnd-device-connection", kr.pszBefore), true, false);
    recordedreports::ClearReports();
    apo->UpdateCurrentSettings(oModel.GetFeatureServices());
    EXPECT_EQ(kr.pszAfter, dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-device-connection"})));
    EXPECT_EQ(kr.cFailedEvents, oFailed.m_c);
    int iRate = -1, iPpm = -1;
    ListOfFeaturesRef oRoot = roServices.GetFeatures();
    oRoot.GetIntegerFeature(FeatureId(CXString(u"kvnd-device-printrate"))).GetValue(iRate, DataModelIds::E_UNSUPPORTED_OK);
    oRoot.GetIntegerFeature(FeatureId(CXString(u"kvnd-device-printrateppm"))).GetValue(iPpm, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(kr.iSpeed, iRate);
    EXPECT_EQ(kr.iSpeed, iPpm);
    EXPECT_EQ(kr.iSpeed == 0 ? 1u : 0u,
              recordedreports::CountReports(
                  u"ProductData::GetRatedSpeed() failed.  Rated speed must be specified in the product data."));
    roServices.UnregisterObserver(oFailed, EventId(static_cast<DataModelIds::EventEnum>(21053)),
                                  DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
}

}  // namespace
